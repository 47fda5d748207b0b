// SPDX-License-Identifier: GPL-2.0-or-later
// The Weapon Inits page on its real form.
#include "pages/page_weapon_inits.h"

#include <gtest/gtest.h>

#include "page_fixture.h"

namespace {

// Checks a page on which two settings act on each other: a list with the initial weapon and a set
// of bits, shown as check boxes, with the weapons held. Several tests write a pair of values with
// Reload, work the controls, and read the pair back with Store. Choosing a weapon in the list adds
// its bit to the inventory, and clearing the box of the initial weapon sends the list back to the
// Blaster. The remaining tests cover the form itself, variables missing from the table, and the
// armour type.
constexpr std::string_view kAmounts =
    "[Weapon Inits]\n"
    "max_bullets 200\n"
    "max_cells 200\n"
    "max_grenades 50\n"
    "max_health 100\n"
    "max_rockets 50\n"
    "max_shells 100\n"
    "max_slugs 50\n"
    "pack_bullets 300\n"
    "pack_cells 300\n"
    "pack_grenades 100\n"
    "pack_health 100\n"
    "pack_rockets 100\n"
    "pack_shells 200\n"
    "pack_slugs 100\n"
    "start_armor 0\n"
    "start_bullets 0\n"
    "start_cells 0\n"
    "start_grenades 0\n"
    "start_health 100\n"
    "start_rockets 0\n"
    "start_shells 0\n"
    "start_slugs 0\n";
// Kept apart from the amounts so that each test can put its own armour and weapon lines between
// the two, still inside the [Weapon Inits] section.
constexpr std::string_view kEnd =
    "MASTER master.q2servers.com\n"
    "MAP q2dm1\n";

// Bits of weapon_have.
constexpr int kShotgun = 0, kSuperShotgun = 1, kMachinegun = 2, kChaingun = 3, kRailgun = 8,
              kBfg = 9;
// Items of the initial weapon list.
constexpr int kBlasterItem = 0, kMachinegunItem = 3, kChaingunItem = 4, kRocketLauncherItem = 7,
              kRailgunItem = 9, kBfgItem = 10;

class WeaponInitsPageTest : public PageTest<CPage12> {
protected:
    // Starts with no armour type, the Blaster and an empty inventory. A test that needs another
    // table calls UseDefaults again before Open.
    WeaponInitsPageTest() {
        UseDefaults(std::string(kAmounts) + "start_armortype 0\nweapon_initial 0\nweapon_have 0\n" +
                    std::string(kEnd));
    }

    // Shows the page's values anew after the table was changed.
    void Reload(int initial, int have) {
        // These writes go to the table and not through the controls, so the load has to come after
        // both for the page to show the new pair.
        SetTable("weapon_initial", initial);
        SetTable("weapon_have", have);
        m_page.SyncWithDocument(SyncDirection::Load);
    }
    std::string Store() {
        // The result is the initial weapon, a blank and the inventory: "8 1037" means 8 and 1037.
        EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
        return Value("weapon_initial") + " " + Value("weapon_have");
    }

    QComboBox* Initial() const { return ControlOf<QComboBox>(m_page, "weapon_initial"); }
    // Boxes exist for bits 0 to 9 only; a higher bit of the value can be seen in the caption
    // alone.
    QAbstractButton* Box(int bit) const {
        return ControlOf<QAbstractButton>(m_page, "weapon_have_" + std::to_string(bit));
    }
    QString Caption() const { return ControlOf<QGroupBox>(m_page, "weapon_haveLabel")->title(); }
    // The bits whose boxes are checked.
    int Checked() const {
        int bits = 0;
        // Rebuilds the value from the boxes: with bits 0 and 2 checked the result is 1 + 4 = 5.
        for (int bit = 0; bit < 10; ++bit) {
            bits |= Box(bit)->isChecked() ? 1 << bit : 0;
        }
        return bits;
    }
};

TEST_F(WeaponInitsPageTest, TheFormHasTheTemplatesControlsInTabOrder) {
    Open();
    EXPECT_EQ(m_page.TemplateId(), 137);
    EXPECT_EQ(m_page.Caption(), "Weapon Inits");
    // The rows stand in tab order and feed the expected list. In the grid Tab goes through start,
    // maximum and pack of one kind before it moves to the next.
    const struct {
        const char* name;
        int controlId;
    } controls[] = {
        {"weapon_initial", 1142},  {"weapon_have_0", 1143}, {"weapon_have_1", 1150},
        {"weapon_have_2", 1151},   {"weapon_have_3", 1152}, {"weapon_have_4", 1153},
        {"weapon_have_5", 1154},   {"weapon_have_6", 1155}, {"weapon_have_7", 1156},
        {"weapon_have_8", 1157},   {"weapon_have_9", 1158}, {"start_shells", 1144},
        {"max_shells", 1162},      {"pack_shells", 1170},   {"start_bullets", 1145},
        {"max_bullets", 1163},     {"pack_bullets", 1171},  {"start_cells", 1146},
        {"max_cells", 1164},       {"pack_cells", 1172},    {"start_grenades", 1147},
        {"max_grenades", 1165},    {"pack_grenades", 1173}, {"start_rockets", 1148},
        {"max_rockets", 1166},     {"pack_rockets", 1174},  {"start_slugs", 1149},
        {"max_slugs", 1167},       {"pack_slugs", 1175},    {"start_health", 1160},
        {"max_health", 1169},      {"pack_health", 1177},   {"start_armor", 1159},
        {"start_armortype", 1161},
    };
    QStringList expected;
    for (const auto& control : controls) {
        expected.push_back(control.name);
        EXPECT_EQ(m_page.Control(control.name)->property("controlId").toInt(), control.controlId)
            << control.name;
    }
    EXPECT_EQ(TabOrder(m_page), expected);
    // The frame around the boxes is no tab stop, so its id is checked apart from the list.
    EXPECT_EQ(m_page.Control("weapon_haveLabel")->property("controlId").toInt(), 1168);

    // The Blaster and the ten weapons. Asserted, because the items are read by index right after.
    ASSERT_EQ(Initial()->count(), 11);
    // The blank at the end belongs to the expected text.
    EXPECT_EQ(Initial()->itemText(5), "16 - Grenade ");
    EXPECT_EQ(Initial()->itemText(kBfgItem), "512 - BFG 10k");
    EXPECT_EQ(TextOf(Box(kBfg)), "BFG 10K");
    EXPECT_EQ(Box(kBfg)->parentWidget(), m_page.Control("weapon_haveLabel"));
    // A row's label names its first box; every box of the grid has a name of its own.
    EXPECT_EQ(ControlOf<QLabel>(m_page, "start_shellsLabel")->buddy(),
              m_page.Control("start_shells"));
    QStringList names;
    for (const char* row :
         {"shells", "bullets", "cells", "grenades", "rockets", "slugs", "health"}) {
        for (const char* column : {"start_", "max_", "pack_"}) {
            names.push_back(ControlOf(m_page, std::string(column) + row)->accessibleName());
        }
    }
    EXPECT_EQ(names.mid(0, 3), (QStringList{"Shells: Start", "Shells: Maximum", "Shells: Pack"}));
    EXPECT_EQ(names.last(), "Health: Pack");
    // Seven rows of three columns give 21 names; with duplicates removed first, 21 left over means
    // that no two are alike.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 21);
}

// What the list shows is what a save writes.
TEST_F(WeaponInitsPageTest, TheInitialWeaponShowsTheHighestWeaponBitOfItsValue) {
    // The item is the number of the highest weapon bit plus one, as item 0 is the Blaster: 4 is
    // bit 2 and so item 3. 1024 is bit 10, one past the BFG, and has no item.
    const struct {
        int stored;
        int item;
        int saved;
    } cases[] = {
        {4, kMachinegunItem, 4},
        {6, kMachinegunItem, 4},  // super shotgun and machinegun: the higher bit decides
        {0, kBlasterItem, 0},
        {-1, kBfgItem, 512},  // every bit set, as a missing variable reads
        {1024, -1, 1024},     // no weapon: nothing shown, and the value is kept
    };
    Open();
    for (const auto& c : cases) {
        Reload(c.stored, 0);
        EXPECT_EQ(Initial()->currentIndex(), c.item) << c.stored;
        // Loading is no edit, so a change is reported by hand to make the save write what the list
        // shows: the stored 6 becomes 4.
        m_page.OnFieldChanged();
        // The inventory stays 0: a weapon that is merely loaded, unlike one chosen in the list, is
        // not added to it.
        EXPECT_EQ(Store(), std::to_string(c.saved) + " 0");
    }
    // A choice is stored as the weapon's value, not as its item.
    Initial()->setCurrentIndex(kRocketLauncherItem);
    // Item 7 is bit 6, so the value is 64, and the choice puts the same bit into the empty
    // inventory.
    EXPECT_EQ(Store(), "64 64");
    Reload(64, 64);
    EXPECT_EQ(Initial()->currentIndex(), kRocketLauncherItem);
}

// A config written by hand may lack the weapons and hold no armour type.
TEST_F(WeaponInitsPageTest, MissingWeaponsShowEveryWeaponAndNoArmourTypeShowsNone) {
    // Replaces the constructor's table before the page loads; both weapon variables are left out
    // of it.
    UseDefaults(std::string(kAmounts) + "start_armortype -1\n" + std::string(kEnd));
    Open();
    EXPECT_EQ(Initial()->currentIndex(), kBfgItem);
    // A missing variable reads as -1, which has every bit set; the ten boxes show 1023 of it, and
    // the caption gives the full value.
    EXPECT_EQ(Checked(), 1023);
    EXPECT_EQ(Caption(), "Respawn Weapon Inventory: -1");
    // An index of -1 is how Qt says that no item is selected.
    EXPECT_EQ(ControlOf<QComboBox>(m_page, "start_armortype")->currentIndex(), -1);

    ControlOf(m_page, "start_armor")->setText("25");
    m_page.SyncWithDocument(SyncDirection::Store);
    EXPECT_EQ(Value("start_armor"), "25");
    // An edit elsewhere on the page must not turn the unselected armour type into the first item
    // on saving.
    EXPECT_EQ(Value("start_armortype"), "-1");
}

TEST_F(WeaponInitsPageTest, TheInventoryKeepsTheBitsItHasNoBoxForThroughAClick) {
    Open();
    Reload(0, 5);
    EXPECT_EQ(Checked(), 5);
    EXPECT_EQ(Caption(), "Respawn Weapon Inventory: 5");

    Reload(0, 1029);
    EXPECT_EQ(Caption(), "Respawn Weapon Inventory: 1029");
    // 1029 is 1024 + 4 + 1. Bit 10 has no box, so just the shotgun and the machinegun are checked.
    EXPECT_EQ(Checked(), (1 << kShotgun) | (1 << kMachinegun));
    Box(kChaingun)->click();
    // The click adds 8 to the whole value. Rebuilding it from the boxes would give 13 and lose the
    // 1024.
    EXPECT_EQ(Caption(), "Respawn Weapon Inventory: 1037");
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.IsModified());
    Box(kShotgun)->click();
    EXPECT_EQ(Caption(), "Respawn Weapon Inventory: 1036");
    EXPECT_EQ(Store(), "0 1036");
}

TEST_F(WeaponInitsPageTest, TakingTheInitialWeaponOutOfTheInventoryFallsBackToTheBlaster) {
    Open();
    Reload(256, 256 + 8);
    EXPECT_EQ(Initial()->currentIndex(), kRailgunItem);
    // Another weapon leaves the initial weapon alone.
    Box(kChaingun)->click();
    EXPECT_EQ(Initial()->currentIndex(), kRailgunItem);
    Box(kRailgun)->click();
    EXPECT_EQ(Initial()->currentIndex(), kBlasterItem);
    // The inventory was 264: the first click took out 8 and the second 256.
    EXPECT_EQ(Caption(), "Respawn Weapon Inventory: 0");
    EXPECT_EQ(Store(), "0 0");

    // A value of two weapons shows the higher one, and that one is the one that counts.
    Reload(6, 6);
    // Takes out the 2 and leaves 4. The list showed the machinegun, so the initial weapon stays.
    Box(kSuperShotgun)->click();
    EXPECT_EQ(Initial()->currentIndex(), kMachinegunItem);
    Box(kMachinegun)->click();
    EXPECT_EQ(Initial()->currentIndex(), kBlasterItem);
    // Nothing of the old 6 may remain, not even the 2 that the list did not show.
    EXPECT_EQ(Store(), "0 0");
}

TEST_F(WeaponInitsPageTest, ChoosingAnInitialWeaponPutsItIntoTheInventory) {
    Open();
    Reload(0, 1029);
    Initial()->setCurrentIndex(kChaingunItem);
    EXPECT_TRUE(Box(kChaingun)->isChecked());
    // The Chaingun's 8 is added to the 1029 already held, and the bit without a box is kept.
    EXPECT_EQ(Caption(), "Respawn Weapon Inventory: 1037");
    EXPECT_EQ(Store(), "8 1037");

    // A weapon already held, and the Blaster, leave the inventory as it is.
    Initial()->setCurrentIndex(kMachinegunItem);
    Initial()->setCurrentIndex(kBlasterItem);
    EXPECT_EQ(Caption(), "Respawn Weapon Inventory: 1037");
    // Going back to the Blaster changes the initial weapon alone; the Chaingun stays in the
    // inventory.
    EXPECT_EQ(Store(), "0 1037");
    EXPECT_TRUE(m_platform.messages.empty());
}

// The armour type only marks the page: an amount half typed brings up no message.
TEST_F(WeaponInitsPageTest, TheArmourTypeReadsNoOtherControl) {
    Open();
    auto* shells = ControlOf(m_page, "start_shells");
    // Not a number, so a page that read this field on the next change would bring up a message.
    Type(shells, "x");
    ControlOf<QComboBox>(m_page, "start_armortype")->setCurrentIndex(2);
    EXPECT_TRUE(m_platform.messages.empty());
    EXPECT_TRUE(m_page.IsDirty());
    EXPECT_EQ(shells->text(), "x");
    // The armour type's value is the index of its item, unlike the initial weapon, whose items
    // stand for bit values.
    EXPECT_EQ(m_page.CurrentValue("start_armortype"), "2");
    // The store does read the amounts, so the x has to give way to a number first.
    Type(shells, "5");
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("start_armortype"), "2");
    EXPECT_EQ(Value("start_shells"), "5");
}

}  // namespace
