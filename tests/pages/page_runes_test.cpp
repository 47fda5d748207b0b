// SPDX-License-Identifier: GPL-2.0-or-later
// The Runes page on its real form.
#include "pages/page_runes.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "page_fixture.h"
#include "pages/property_sheet.h"

namespace {

// Checks the Runes page, which spreads one integer, runes_enable, over five rune boxes, a "No
// Runes" box and a group caption that shows the number itself. A Load takes the number from the
// table to these controls; a click changes one bit, or clears the number through "No Runes", and
// refreshes the caption. The tests use the fixture's page, document and platform, except that the
// last one puts two pages of its own on the same document. Bits without a box matter too: they
// survive clicks on rune boxes and keep "No Runes" clear.
constexpr std::string_view kNoRunes = "runes_enableNone", kFlash = "runes_flash",
                           kModel = "runes_model", kMax = "runes_max", kMin = "runes_min",
                           kPerPlayer = "runes_perplayer", kRegenArmor = "runes_regen_amax",
                           kRegenHealth = "runes_regen_hmax", kResist = "runes_resist",
                           kStrength = "runes_strength", kVampire = "runes_vampire",
                           kVampireMax = "runes_vampire_max";

// The rune bits: Resist, Strength, Haste, Regeneration, Vampire.
constexpr int kRuneCount = 5;

constexpr std::string_view kRunesDefaults =
    "[Runes]\n"
    "runes_enable 0\n"
    "runes_flash 1\n"
    "runes_model \"models/items/keys/pyramid/tris.md2\"\n"
    "runes_max 5\n"
    "runes_min 1\n"
    "runes_perplayer 1.00\n"
    "runes_regen_amax 150\n"
    "runes_regen_hmax 150\n"
    "runes_resist 2.00\n"
    "runes_strength 2.00\n"
    "runes_vampire 0.50\n"
    "runes_vampire_max 200\n";

// The box of rune bit `bit`.
std::string RuneBox(int bit) {
    return "runes_enable_" + std::to_string(bit);
}

class RunesPageTest : public PageTest<CPage14> {
protected:
    // One std::string is built because a std::string_view cannot be joined with +. kPageDefaults
    // follows the rune settings; the last test reads t_int, which kRunesDefaults does not name.
    RunesPageTest() { UseDefaults(std::string(kRunesDefaults) + std::string(kPageDefaults)); }

    // Loads `runes_enable` from the table as `value`.
    void LoadRunes(const char* value) {
        // The table is written behind the page's back, so the Load after it is what brings the
        // number to the controls.
        SetTable("runes_enable", value);
        m_page.SyncWithDocument(SyncDirection::Load);
    }

    // The total is the title of a group box, although its name ends in "Label". It is therefore no
    // QLabel and stays out of the label count.
    QString Caption() const { return ControlOf<QGroupBox>(m_page, "runes_enableLabel")->title(); }
    // The bits whose rune boxes are checked.
    int CheckedRunes() const {
        int set = 0;
        for (int bit = 0; bit < kRuneCount; ++bit) {
            // Boxes 0, 2 and 4 checked give 1 + 4 + 16 = 21. Bits from 5 up have no box and cannot
            // show here, so the caption has to be checked as well.
            set |= Box(RuneBox(bit))->isChecked() ? 1 << bit : 0;
        }
        return set;
    }
};

TEST_F(RunesPageTest, TheFormHasTheControlsAndTextsOfTheTemplateInTabOrder) {
    Open();
    EXPECT_EQ(m_page.TemplateId(), 151);
    EXPECT_EQ(m_page.Caption(), "Runes");
    EXPECT_EQ(
        TabOrder(Box(kNoRunes)),
        (QStringList{"runes_enableNone", "runes_enable_0", "runes_resist", "runes_enable_1",
                     "runes_strength", "runes_enable_2", "runes_enable_3", "runes_regen_hmax",
                     "runes_regen_amax", "runes_enable_4", "runes_vampire", "runes_vampire_max",
                     "runes_perplayer", "runes_max", "runes_min", "runes_flash", "runes_model"}));
    const struct {
        std::string_view control;
        int id;
    } ids[] = {{"runes_enableLabel", 1198},
               {kNoRunes, 1192},
               {"runes_enable_0", 1193},
               {"runes_enable_4", 1197},
               {kPerPlayer, 1175},
               {kMin, 1176},
               {kMax, 1177},
               {kRegenHealth, 1178},
               {kVampire, 1179},
               {kRegenArmor, 1180},
               {kVampireMax, 1181},
               {kResist, 1182},
               {kStrength, 1183},
               {kFlash, 1190},
               {kModel, 1191}};
    for (const auto& c : ids) {
        EXPECT_EQ(m_page.Control(c.control)->property("controlId").toInt(), c.id) << c.control;
    }

    const char* runes[] = {"Resist Rune", "Strength Rune", "Haste Rune", "Regeneration Rune",
                           "Vampire Rune"};
    for (int bit = 0; bit < kRuneCount; ++bit) {
        EXPECT_EQ(TextOf(Box(RuneBox(bit))), runes[bit]);
        EXPECT_EQ(Box(RuneBox(bit))->parentWidget(), m_page.Control("runes_enableLabel"));
    }
    EXPECT_EQ(TextOf(Box(kNoRunes)), "No Runes");
    EXPECT_EQ(Box(kNoRunes)->parentWidget(), m_page.Control("runes_enableLabel"));
    EXPECT_EQ(TextOf(Box(kFlash)), "Players \"flash\" when using rune's powers");
    const struct {
        std::string_view control;
        const char* label;
    } labels[] = {{kResist, "Received Damage Divider:"},
                  {kStrength, "Inflicted Damage Multipler:"},
                  {kRegenHealth, "Max Health Regened:"},
                  {kRegenArmor, "Max Armor Regened:"},
                  {kVampire, "Vampire Health Factor:"},
                  {kVampireMax, "Max Health Vampired:"},
                  {kPerPlayer, "Runes Per Player:"},
                  {kMax, "Maximum Runes:"},
                  {kMin, "Minimum Runes:"},
                  {kModel, "Runes Model:"}};
    for (const auto& c : labels) {
        // A label is found by its control's name plus "Label", such as "runes_resistLabel". The
        // buddy check makes sure that an access key in the text would move the focus to that same
        // control.
        const auto* label = ControlOf<QLabel>(m_page, std::string(c.control) + "Label");
        EXPECT_EQ(TextOf(label), c.label);
        EXPECT_EQ(label->buddy(), m_page.Control(c.control)) << c.label;
    }
    // Ten is the number of rows in the labels table, so a label added to the form without a row
    // there fails here.
    EXPECT_EQ(m_page.findChildren<QLabel*>().size(), 10);
}

TEST_F(RunesPageTest, ALoadShowsTheRuneSetAndNoRunesExactlyForAnEmptySet) {
    Open();
    EXPECT_EQ(Edit(kModel)->text(), "models/items/keys/pyramid/tris.md2");
    EXPECT_EQ(Edit(kPerPlayer)->text(), "1.00");
    EXPECT_EQ(Edit(kVampire)->text(), "0.50");
    EXPECT_EQ(Edit(kVampireMax)->text(), "200");
    EXPECT_TRUE(Box(kFlash)->isChecked());

    // 21 is 16 + 4 + 1 and checks boxes 4, 2 and 0. 32 is bit 5 alone: no box is checked, yet the
    // set is not empty, so "No Runes" stays clear. An absent variable counts as -1, whose bits are
    // all set, and so checks the five boxes, which makes 31.
    const struct {
        const char* stored;  // null: runes_enable is not in the table
        int checked;
        bool noRunes;
        const char* caption;
    } cases[] = {
        {"0", 0, true, "Enabled Runes: 0"},     {"21", 1 + 4 + 16, false, "Enabled Runes: 21"},
        {"32", 0, false, "Enabled Runes: 32"},  // no rune that the page knows
        {"31", 31, false, "Enabled Runes: 31"}, {nullptr, 31, false, "Enabled Runes: -1"},
    };
    for (const auto& c : cases) {
        if (c.stored != nullptr) {
            LoadRunes(c.stored);
        } else {
            UseDefaults("runes_flash 1\nMASTER m\nMAP q2dm1\n");
            m_page.SyncWithDocument(SyncDirection::Load);
        }
        const char* what = c.stored != nullptr ? c.stored : "absent";
        EXPECT_EQ(CheckedRunes(), c.checked) << what;
        EXPECT_EQ(Box(kNoRunes)->isChecked(), c.noRunes) << what;
        EXPECT_EQ(Caption(), c.caption) << what;
    }
    // Loading checks boxes and rewrites the caption, and none of that may count as an edit by the
    // user.
    EXPECT_FALSE(m_page.IsDirty());
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(RunesPageTest, ARuneClickUpdatesTheTotalAndNoRunesFollowsAnEmptySet) {
    Open();
    Box(RuneBox(0))->click();
    EXPECT_EQ(Caption(), "Enabled Runes: 1");
    EXPECT_FALSE(Box(kNoRunes)->isChecked());
    EXPECT_TRUE(m_doc.IsModified());
    Box(RuneBox(4))->click();
    EXPECT_EQ(Caption(), "Enabled Runes: 17");
    Box(RuneBox(0))->click();
    Box(RuneBox(4))->click();
    EXPECT_EQ(Caption(), "Enabled Runes: 0");
    EXPECT_TRUE(Box(kNoRunes)->isChecked());
    Box(RuneBox(2))->click();
    m_page.SyncWithDocument(SyncDirection::Store);
    EXPECT_EQ(Value("runes_enable"), "4");

    // A reset to the empty default set shows "No Runes" as a load does.
    m_page.ResetToDefault("runes_enable");
    EXPECT_EQ(Caption(), "Enabled Runes: 0");
    EXPECT_EQ(CheckedRunes(), 0);
    EXPECT_TRUE(Box(kNoRunes)->isChecked());

    // Runes that the page shows no box for stay enabled, so "No Runes" stays clear.
    LoadRunes("32");
    // Bit 2 adds 4 to 32 and the second click takes it away again; bit 5 is left as it was both
    // times.
    Box(RuneBox(2))->click();
    EXPECT_EQ(Caption(), "Enabled Runes: 36");
    Box(RuneBox(2))->click();
    EXPECT_EQ(Caption(), "Enabled Runes: 32");
    EXPECT_FALSE(Box(kNoRunes)->isChecked());
    m_page.SyncWithDocument(SyncDirection::Store);
    EXPECT_EQ(Value("runes_enable"), "32");

    // An absent set shows every rune; a click clears just its own bit.
    UseDefaults("runes_flash 1\nMASTER m\nMAP q2dm1\n");
    m_page.SyncWithDocument(SyncDirection::Load);
    // Clearing bit 0 of -1 gives -2. Its low five bits are 11110, so boxes 1 to 4 stay checked: 2
    // + 4 + 8 + 16 = 30.
    Box(RuneBox(0))->click();
    EXPECT_EQ(Caption(), "Enabled Runes: -2");
    EXPECT_EQ(CheckedRunes(), 30);
    EXPECT_FALSE(Box(kNoRunes)->isChecked());
}

TEST_F(RunesPageTest, NoRunesClearsEveryRuneAndCannotBeClearedItself) {
    Open();
    // Checked for the empty set: a click leaves it checked and the set empty.
    Box(kNoRunes)->click();
    EXPECT_TRUE(Box(kNoRunes)->isChecked());
    EXPECT_EQ(Caption(), "Enabled Runes: 0");
    EXPECT_EQ(CheckedRunes(), 0);
    QTest::keyClick(Box(kNoRunes), Qt::Key_Space);
    EXPECT_TRUE(Box(kNoRunes)->isChecked());
    // A screen reader toggles the box without a click: the same holds.
    Box(kNoRunes)->toggle();
    EXPECT_TRUE(Box(kNoRunes)->isChecked());
    // A rune set by toggle() updates the total too: bit 1 gives 2. The next toggle of "No Runes"
    // goes from clear to checked and empties the set.
    Box(RuneBox(1))->toggle();
    EXPECT_EQ(Caption(), "Enabled Runes: 2");
    Box(kNoRunes)->toggle();
    EXPECT_EQ(CheckedRunes(), 0);
    EXPECT_EQ(Caption(), "Enabled Runes: 0");

    // Runes with and without boxes are all cleared; what was typed elsewhere stays typed.
    LoadRunes("53");
    // The clicks above left the document modified. With the flag cleared, the check below speaks
    // for the typing and the click that follow.
    m_doc.SetModifiedFlag(false);
    // The typed 7 is not stored yet when "No Runes" is clicked; a click that reloaded the page
    // would put back the 5 of the table.
    Type(Edit(kMax), "7");
    Box(kNoRunes)->click();
    EXPECT_TRUE(Box(kNoRunes)->isChecked());
    EXPECT_EQ(CheckedRunes(), 0);
    EXPECT_EQ(Caption(), "Enabled Runes: 0");
    EXPECT_EQ(Edit(kMax)->text(), "7");
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("runes_enable"), "0");
    EXPECT_EQ(Value("runes_max"), "7");
}

TEST_F(RunesPageTest, TheNumbersAreCheckedAgainstTheirRangesAndRealsKeepTwoDecimals) {
    // A null message marks a value that is accepted. The limits belong to the range: 10 runes per
    // player pass and 10.5 do not. A text that is no number gets a message without a range.
    const RangeCase cases[] = {
        {kPerPlayer, "10", nullptr},
        {kPerPlayer, "10.5", "Please enter a number between 0 and 10."},
        {kResist, "5.01", "Please enter a number between 0 and 5."},
        {kStrength, "-0.5", "Please enter a number between 0 and 5."},
        {kVampire, "5", nullptr},
        {kVampire, "much", "Please enter a number."},
        {kRegenArmor, "400", nullptr},
        {kRegenArmor, "401", "Please enter an integer between 0 and 400."},
        {kRegenHealth, "501", "Please enter an integer between 0 and 500."},
        {kVampireMax, "500", nullptr},
        {kVampireMax, "501", "Please enter an integer between 0 and 500."},
        {kMax, "9999", nullptr},
        {kMin, "10000", "Please enter an integer between 0 and 9999."},
    };
    Open();
    ExpectRanges(cases);

    // Of several values out of range, the first in binding order is reported.
    m_page.SyncWithDocument(SyncDirection::Load);
    // The boxes are filled in another order than the binding order: runes_perplayer comes last
    // here and is still the one reported.
    Type(Edit(kVampire), "6");
    Type(Edit(kRegenArmor), "401");
    Type(Edit(kPerPlayer), "11");
    m_platform.ExpectMessage("Please enter a number between 0 and 10.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Refused);
    EXPECT_EQ(m_page.focusWidget(), Edit(kPerPlayer));

    // The refused 401 is still in its box. The Load replaces it with the table's value, or the
    // next store would be refused as well.
    m_page.SyncWithDocument(SyncDirection::Load);
    Type(Edit(kVampire), "5");
    Type(Edit(kPerPlayer), "2.5");
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("runes_vampire"), "5.00");
    EXPECT_EQ(Value("runes_perplayer"), "2.50");
    EXPECT_EQ(Value("runes_model"), "\"models/items/keys/pyramid/tris.md2\"");
}

// The page's typing waits for the document's commit, or for the focus to leave the box; a page
// beside it still stores on leaving. A click on a rune reaches the table at once.
TEST_F(RunesPageTest, SwitchingTabsLeavesTheTypingOutOfTheTableUntilTheCommit) {
    CPropertySheet sheet;
    auto* runes = new CPage14(m_platform, m_directories);
    auto* test = new CTestPage(m_platform, m_directories);
    sheet.AddPage(runes);
    sheet.AddPage(test);
    runes->AttachDocument(&m_doc);
    test->AttachDocument(&m_doc);
    sheet.show();
    // Showing the sheet initialises the page on the first tab, which the clicks and typing below
    // rely on.
    ASSERT_TRUE(runes->IsInitialized());

    ControlOf<QAbstractButton>(*runes, RuneBox(1))->click();
    EXPECT_EQ(Value("runes_enable"), "2");
    Type(ControlOf(*runes, kMin), "2");
    // Leaving the tab keeps runes_min at the stored 1 although the box says 2.
    sheet.setCurrentIndex(1);
    ASSERT_EQ(sheet.currentIndex(), 1);
    EXPECT_EQ(Value("runes_min"), "1");
    Type(ControlOf(*test, "t_int"), "3");
    // The page left this time is CTestPage, and its typed 3 does reach the table.
    sheet.setCurrentIndex(0);
    EXPECT_EQ(Value("t_int"), "3");
    // Leaving the Runes page a second time stores nothing either, and it stays dirty until the
    // explicit Store below.
    sheet.setCurrentIndex(1);
    EXPECT_EQ(Value("runes_min"), "1");
    EXPECT_TRUE(runes->IsDirty());

    EXPECT_EQ(runes->SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("runes_enable"), "2");
    EXPECT_EQ(Value("runes_min"), "2");
}

}  // namespace
