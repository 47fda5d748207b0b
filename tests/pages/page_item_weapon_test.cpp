// SPDX-License-Identifier: GPL-2.0-or-later
// The Item - Weapon page on its real form.
#include "pages/page_item_weapon.h"

#include <gtest/gtest.h>

#include "page_fixture.h"

namespace {

// The table each test starts from. Switches are 0 or 1, the damage and the two bounds are
// integers, and the armour values and the respawn are reals with two decimals. allow_bfg is the
// one switch that is off, which lets a test turn one switch on and another off.
constexpr std::string_view kItemWeaponDefaults =
    "[Items]\n"
    "allow_ammo_cells 1\n"
    "allow_ammo_grenades 1\n"
    "allow_bfg 0\n"
    "allow_chaingun 1\n"
    "allow_grenadelauncher 1\n"
    "allow_hyperblaster 1\n"
    "allow_item_invul 1\n"
    "allow_item_pack 1\n"
    "allow_item_powerscreen 1\n"
    "allow_item_powershield 1\n"
    "allow_item_quad 1\n"
    "allow_machinegun 1\n"
    "allow_railgun 1\n"
    "allow_shotgun 1\n"
    "allow_supershotgun 1\n"
    "damage_railgun 100\n"
    "allow_rocketlauncher 1\n"
    "power_armor_screen 1.00\n"
    "power_armor_shield 2.00\n"
    "fast_maxpbound 16\n"
    "fast_minpbound 2\n"
    "fast_respawn 0.50\n"
    "MASTER master.q2servers.com\n"
    "MAP q2dm1\n";

// The constructor lays down the defaults before each test body, so Open loads a known table. The
// range tests then type into the boxes and store: a refused store brings up a message, an accepted
// one is checked through the table.
class ItemWeaponPageTest : public PageTest<CPage11> {
protected:
    ItemWeaponPageTest() { UseDefaults(kItemWeaponDefaults); }
};

TEST_F(ItemWeaponPageTest, TheFormHasTheTemplatesControlsInTabOrder) {
    Open();
    EXPECT_EQ(m_page.TemplateId(), 140);
    EXPECT_EQ(m_page.Caption(), "Item - Weapon");
    // One list serves two checks: its order is the expected tab order, and each entry carries the
    // control's number. The numbers do not follow the tab order: 1111 stands between 1104 and
    // 1105.
    const struct {
        const char* name;
        int controlId;
    } controls[] = {
        {"allow_shotgun", 1094},          {"allow_supershotgun", 1095},
        {"allow_machinegun", 1096},       {"allow_chaingun", 1097},
        {"allow_grenadelauncher", 1098},  {"allow_rocketlauncher", 1099},
        {"allow_hyperblaster", 1100},     {"allow_railgun", 1101},
        {"damage_railgun", 1102},         {"allow_bfg", 1103},
        {"allow_item_powerscreen", 1104}, {"power_armor_screen", 1111},
        {"allow_item_powershield", 1105}, {"power_armor_shield", 1112},
        {"allow_item_quad", 1106},        {"allow_item_invul", 1107},
        {"allow_item_pack", 1108},        {"fast_respawn", 1113},
        {"fast_minpbound", 1114},         {"fast_maxpbound", 1115},
        {"allow_ammo_cells", 1109},       {"allow_ammo_grenades", 1110},
    };
    QStringList expected;
    for (const auto& control : controls) {
        expected.push_back(control.name);
        EXPECT_EQ(m_page.Control(control.name)->property("controlId").toInt(), control.controlId)
            << control.name;
    }
    // Compares the whole list, so an additional tab stop fails as well as a missing or misplaced
    // one.
    EXPECT_EQ(TabOrder(m_page), expected);

    EXPECT_EQ(TextOf(Box("allow_bfg")), "BFG 10k");
    EXPECT_EQ(ControlOf<QLabel>(m_page, "damage_railgunLabel")->buddy(), Edit("damage_railgun"));
    // Both armour boxes are labelled "Damage saved per cell:"; their names say whose they are.
    EXPECT_EQ(Edit("power_armor_screen")->accessibleName(), "Power Screen: Damage saved per cell:");
    EXPECT_EQ(Edit("power_armor_shield")->accessibleName(), "Power Shield: Damage saved per cell:");
}

TEST_F(ItemWeaponPageTest, TheNumbersAreCheckedAgainstTheirRanges) {
    // A null message means the value is accepted. The upper limits belong to the range: 999 passes
    // and 1000 does not, 250 passes and 250.5 does not. Text that is no number gets a message of
    // its own, without the range.
    const RangeCase cases[] = {
        {"damage_railgun", "999", nullptr},
        {"damage_railgun", "1000", "Please enter an integer between 0 and 999."},
        {"damage_railgun", "-1", "Please enter an integer between 0 and 999."},
        {"power_armor_screen", "250", nullptr},
        {"power_armor_screen", "250.5", "Please enter a number between 0 and 250."},
        {"power_armor_shield", "-0.5", "Please enter a number between 0 and 250."},
        {"fast_maxpbound", "9999", nullptr},
        {"fast_maxpbound", "10000", "Please enter an integer between 0 and 9999."},
        {"fast_minpbound", "10000", "Please enter an integer between 0 and 9999."},
        {"fast_respawn", "999", nullptr},
        {"fast_respawn", "1000", "Please enter a number between 0 and 999."},
        {"fast_respawn", "fast", "Please enter a number."},
    };
    Open();
    ExpectRanges(cases);
}

// The boxes are read in the order of their variables' binding, which is not the order they
// stand in on the form: the first of several values out of range is the one reported.
TEST_F(ItemWeaponPageTest, TheFirstValueOutOfRangeInBindingOrderIsReported) {
    // The rows must stay in binding order, since the loop below expects their messages one after
    // another. The last three tell it from the tab order: here fast_maxpbound, fast_minpbound,
    // fast_respawn, on the form exactly the reverse.
    const struct {
        const char* control;
        const char* wrong;
        const char* right;
        const char* message;
    } inBindingOrder[] = {
        {"damage_railgun", "1000", "50", "Please enter an integer between 0 and 999."},
        {"power_armor_screen", "251", "1.5", "Please enter a number between 0 and 250."},
        {"power_armor_shield", "300", "2.5", "Please enter a number between 0 and 250."},
        {"fast_maxpbound", "10000", "20", "Please enter an integer between 0 and 9999."},
        {"fast_minpbound", "10000", "3", "Please enter an integer between 0 and 9999."},
        {"fast_respawn", "1000", "0.25", "Please enter a number between 0 and 999."},
    };
    Open();
    // All six boxes are made wrong before the first store, so that every round but the last has
    // several errors to choose from.
    for (const auto& c : inBindingOrder) {
        Type(Edit(c.control), c.wrong);
    }
    // Each round expects one message and then mends that box, which makes the next row the first
    // error. With damage_railgun set to 50, the next store stops at the 251 in power_armor_screen.
    for (const auto& c : inBindingOrder) {
        m_platform.ExpectMessage(c.message, Mb::Ok | Mb::IconExclamation, Id::Ok);
        EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Refused);
        // The focus tells which box was refused. The message alone cannot: the two armour boxes
        // share one text, and so do the two bounds.
        EXPECT_EQ(m_page.focusWidget(), Edit(c.control));
        Type(Edit(c.control), c.right);
    }
    // The last box was mended at the end of the loop, so this store goes through and all six
    // values can be checked.
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("damage_railgun"), "50");
    EXPECT_EQ(Value("power_armor_screen"), "1.50");
    EXPECT_EQ(Value("power_armor_shield"), "2.50");
    EXPECT_EQ(Value("fast_maxpbound"), "20");
    EXPECT_EQ(Value("fast_minpbound"), "3");
    EXPECT_EQ(Value("fast_respawn"), "0.25");
}

TEST_F(ItemWeaponPageTest, AStoreWritesTheSwitchesAndRealsWithTwoDecimals) {
    Open();
    EXPECT_TRUE(Box("allow_item_pack")->isChecked());
    EXPECT_FALSE(Box("allow_bfg")->isChecked());
    EXPECT_EQ(Edit("fast_respawn")->text(), "0.50");
    // The two clicks go opposite ways: the pack from 1 to 0, the BFG from 0 to 1.
    Box("allow_item_pack")->click();
    Box("allow_bfg")->click();
    // Typed with one decimal and stored with two, so the table ends with the same 0.50 it began
    // with.
    Type(Edit("fast_respawn"), "0.5");
    Type(Edit("power_armor_screen"), "3");
    EXPECT_TRUE(m_page.IsDirty());
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("allow_item_pack"), "0");
    EXPECT_EQ(Value("allow_bfg"), "1");
    EXPECT_EQ(Value("fast_respawn"), "0.50");
    EXPECT_EQ(Value("power_armor_screen"), "3.00");
    // Controls that were not touched keep their values, and the integer damage gets no decimals.
    EXPECT_EQ(Value("allow_ammo_cells"), "1");
    EXPECT_EQ(Value("damage_railgun"), "100");
}

}  // namespace
