// SPDX-License-Identifier: GPL-2.0-or-later
// The Gladiator Bots page on its real form.
#include "pages/page_bots.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "page_fixture.h"
#include "pages/property_sheet.h"

namespace {

// Each name serves twice: as the key of the setting in the document's table and as the object name
// of its control on the form.
constexpr std::string_view kAutoload = "bots_autoload", kBotfile = "bots_botfile",
                           kMinPlayers = "bots_minplayers", kNoClients = "bots_noclients",
                           kWarmupTime = "bots_warmuptime";

constexpr std::string_view kBotsDefaults =
    "[Bots]\n"
    "bots_autoload 2\n"
    "bots_minplayers 4\n"
    "bots_noclients 0\n"
    "bots_warmuptime 10\n"
    "bots_botfile \"bots.cfg\"\n";

// Runs CPage13 over a table that holds the bot settings followed by the shared page defaults. The
// shared part also supplies t_int, which the CTestPage in the last test needs.
class BotsPageTest : public PageTest<CPage13> {
protected:
    BotsPageTest() { UseDefaults(std::string(kBotsDefaults) + std::string(kPageDefaults)); }

    // The game lives in C:\Quake2 on a Windows machine.
    void UseWindowsDirectories() {
        // Replaces the temporary game folder that PageFixture sets, so the expected paths are the
        // same text on every machine. The tests call it before Open.
        m_directories.Separator = '\\';
        m_directories.SetGameDirectory("C:\\Quake2");
    }

    QComboBox* Autoload() const { return ControlOf<QComboBox>(m_page, kAutoload); }
};

TEST_F(BotsPageTest, TheFormHasTheControlsAndTextsOfTheTemplateInTabOrder) {
    Open();
    EXPECT_EQ(m_page.TemplateId(), 139);
    EXPECT_EQ(m_page.Caption(), "Gladiator Bots");
    // Passing a control, not the page, picks the overload that starts there and follows the ring
    // until it returns. The Edit button comes last, after the check box, although Browse directly
    // follows the file name.
    EXPECT_EQ(TabOrder(Autoload()),
              (QStringList{"bots_autoload", "bots_botfile", "bots_botfileBrowse", "bots_warmuptime",
                           "bots_minplayers", "bots_noclients", "bots_botfileEdit"}));
    const struct {
        std::string_view control;
        int id;
    } ids[] = {{kAutoload, 1027},         {kBotfile, 1028},    {"bots_botfileBrowse", 1029},
               {kNoClients, 1030},        {kWarmupTime, 1031}, {kMinPlayers, 1032},
               {"bots_botfileEdit", 1187}};
    for (const auto& c : ids) {
        EXPECT_EQ(m_page.Control(c.control)->property("controlId").toInt(), c.id) << c.control;
    }

    // The index of an item is the number kept in the table: a table value of 2 selects item 2, and
    // choosing item 3 stores "3". Reordering the items would change what existing files mean.
    ASSERT_EQ(Autoload()->count(), 4);
    EXPECT_EQ(Autoload()->itemText(0), "0 - No bots loaded");
    EXPECT_EQ(Autoload()->itemText(1), "1 - Loads ALL of the bots, regardless of player counts");
    EXPECT_EQ(Autoload()->itemText(2),
              "2 - Loads maximum number of bots at the start of each level (1v1 restrictions)");
    EXPECT_EQ(Autoload()->itemText(3), "3 - Same as above, but without 1v1 restrictions");
    EXPECT_EQ(TextOf(Button(kNoClients)), "Bots stay even if all real players leave the server");
    EXPECT_EQ(Button("bots_botfileBrowse")->text(), "...");
    EXPECT_EQ(TextOf(Button("bots_botfileEdit")), "Edit");
    // Each label names its control; the bot count's label is not its variable's name.
    const struct {
        std::string_view control;
        const char* label;
    } labels[] = {{kAutoload, "Auto-loading of bots:"},
                  {kBotfile, "Bot Character Files:"},
                  {kWarmupTime, "Warmup Time:"},
                  {kMinPlayers, "Maximum Number of Bots:"}};
    for (const auto& c : labels) {
        // A label is found by its control's name with "Label" added, and its buddy is the control
        // that its mnemonic moves the focus to.
        const auto* label = ControlOf<QLabel>(m_page, std::string(c.control) + "Label");
        EXPECT_EQ(TextOf(label), c.label);
        EXPECT_EQ(label->buddy(), m_page.Control(c.control)) << c.label;
    }
    // Four labels for six other controls and a check box would hide a stray one, so the count is
    // checked as well as the names.
    EXPECT_EQ(m_page.findChildren<QLabel*>().size(), 4);
}

TEST_F(BotsPageTest, ALoadShowsTheTableAndAnAbsentAutoloadSelectsNoItem) {
    Open();
    EXPECT_EQ(Autoload()->currentIndex(), 2);
    EXPECT_EQ(Edit(kBotfile)->text(), "bots.cfg");
    EXPECT_EQ(Edit(kWarmupTime)->text(), "10");
    EXPECT_EQ(Edit(kMinPlayers)->text(), "4");
    EXPECT_FALSE(Button(kNoClients)->isChecked());

    UseDefaults("bots_botfile \"bots.cfg\"\nMASTER m\nMAP q2dm1\n");
    // UseDefaults changes only the document, so the page shows the new table after this load.
    m_page.SyncWithDocument(SyncDirection::Load);
    // A number missing from the table loads as -1. In the list that means no item, and in the
    // warmup box it appears as "-1", although a typed -1 would be outside the range. Loading marks
    // neither the page nor the document.
    EXPECT_EQ(Autoload()->currentIndex(), -1);
    EXPECT_EQ(Edit(kWarmupTime)->text(), "-1");
    EXPECT_FALSE(m_page.IsDirty());
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(BotsPageTest, EveryEditMarksThePageAndACommitStoresEachInItsForm) {
    Open();
    Type(Edit(kWarmupTime), "1000");
    EXPECT_TRUE(m_page.IsDirty());
    EXPECT_TRUE(m_doc.IsModified());
    Type(Edit(kMinPlayers), "65");
    Button(kNoClients)->click();
    // A bot file typed by hand counts like any other edit.
    Type(Edit(kBotfile), "bots/duel.cfg");
    // Typing has marked the page and the document, yet the table still holds the old name until
    // the store below.
    EXPECT_EQ(Value("bots_botfile"), "\"bots.cfg\"");
    m_page.SyncWithDocument(SyncDirection::Store);
    // Cleared so that the mark checked after the next choice can only come from the edits that
    // follow.
    m_doc.SetModifiedFlag(false);
    // Choosing how bots load marks the page without reading the other controls, so a number
    // still being typed is not reported yet.
    Type(Edit(kMinPlayers), "66");
    Autoload()->setCurrentIndex(3);
    EXPECT_TRUE(m_page.IsDirty());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_platform.messages.empty());
    // The 66 typed above is over the limit of 65 and would make the store refuse, so it is
    // replaced first. 0 is the lowest number allowed.
    Type(Edit(kMinPlayers), "0");

    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_FALSE(m_page.IsDirty());
    EXPECT_EQ(Value("bots_autoload"), "3");
    EXPECT_EQ(Value("bots_minplayers"), "0");
    EXPECT_EQ(Value("bots_noclients"), "1");
    EXPECT_EQ(Value("bots_warmuptime"), "1000");
    EXPECT_EQ(Value("bots_botfile"), "\"bots/duel.cfg\"");
}

TEST_F(BotsPageTest, TheBotCountAndWarmupTimeAreCheckedAgainstTheirRanges) {
    // Values on a limit pass and the next one beyond is refused, as with 65 and 66. "ten" is no
    // integer at all, so its message names no range.
    const RangeCase cases[] = {
        {kMinPlayers, "65", nullptr},
        {kMinPlayers, "66", "Please enter an integer between 0 and 65."},
        {kMinPlayers, "-1", "Please enter an integer between 0 and 65."},
        {kWarmupTime, "0", nullptr},
        {kWarmupTime, "1000", nullptr},
        {kWarmupTime, "1001", "Please enter an integer between 0 and 1000."},
        {kWarmupTime, "ten", "Please enter an integer."},
    };
    Open();
    // The page is loaded again before each case, so a refused text does not disturb the next one.
    ExpectRanges(cases);
    // Of two values out of range, the bot count is reported first.
    m_page.SyncWithDocument(SyncDirection::Load);
    Type(Edit(kWarmupTime), "1001");
    Type(Edit(kMinPlayers), "66");
    // The answer is set up before the store because the message box appears during it.
    m_platform.ExpectMessage("Please enter an integer between 0 and 65.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    // The warmup time was typed first, yet only the bot count is reported: the page's own order
    // decides, and the first refusal ends the check. The table keeps its warmup time of 10.
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Refused);
    EXPECT_EQ(m_page.focusWidget(), Edit(kMinPlayers));
    EXPECT_EQ(Value("bots_warmuptime"), "10");
}

TEST_F(BotsPageTest, BrowseTakesABotFileBelowTheModDirectoryWithForwardSlashes) {
    UseWindowsDirectories();
    Open();
    // A file below the mod directory loses that part: C:\Quake2\skarrow\bots\team.cfg becomes
    // bots\team.cfg and then bots/team.cfg. A file elsewhere keeps its full path, with only the
    // slashes turned.
    const struct {
        std::optional<std::filesystem::path> chosen;
        const char* field;
    } cases[] = {
        {std::nullopt, "bots.cfg"},  // cancelled: no change
        {"C:\\Quake2\\skarrow\\bots\\team.cfg", "bots/team.cfg"},
        {"D:\\Bots\\team.cfg", "D:/Bots/team.cfg"},
    };
    for (const auto& c : cases) {
        // The cancelled case has to stay first. The loop never clears the document's modified
        // flag, so after a chosen file a cancel could no longer be seen to leave it unset.
        m_platform.AnswerFileDialog(c.chosen);
        Button("bots_botfileBrowse")->click();
        EXPECT_EQ(Edit(kBotfile)->text().toStdString(), c.field);
        EXPECT_EQ(m_doc.IsModified(), c.chosen.has_value()) << c.field;
        if (c.chosen) {
            m_page.SyncWithDocument(SyncDirection::Store);
            EXPECT_EQ(Value("bots_botfile"), "\"" + std::string(c.field) + "\"");
        }
    }
    // This is the request of the cancelled case. The box held bots.cfg at that time, yet the
    // dialog is given no initial file name.
    const FileDialogRequest& request = m_platform.dialogs.at(0);
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.flags, 0x1406u);
    EXPECT_EQ(request.defaultExtension, "");
    EXPECT_EQ(request.initialFileName, "");
    EXPECT_EQ(request.initialDirectory, "C:\\Quake2\\skarrow\\");
    EXPECT_EQ(request.filters, (std::vector<FileFilter>{{"Config Files (*.cfg)", "*.cfg"},
                                                        {"All Files (*.*)", "*.*"}}));
}

TEST_F(BotsPageTest, EditOpensTheBotFileAndNamesItsOwnFailure) {
    UseWindowsDirectories();
    Open();
    QAbstractButton* edit = Button("bots_botfileEdit");
    edit->click();
    m_platform.AnswerFileDialog("C:\\Quake2\\skarrow\\bots\\team.cfg");
    Button("bots_botfileBrowse")->click();
    // The editor gets the newly browsed file with no store in between.
    edit->click();
    // SetTable reaches only the table, so the load after it is needed to empty the box.
    SetTable("bots_botfile", "\"\"");
    m_page.SyncWithDocument(SyncDirection::Load);
    edit->click();
    // The path is the mod directory with the box's text added unchanged, which is why the second
    // one mixes both slashes. An empty box leaves the directory alone.
    EXPECT_EQ(
        m_platform.editorFiles,
        (std::vector<std::string>{"C:\\Quake2\\skarrow\\bots.cfg",
                                  "C:\\Quake2\\skarrow\\bots/team.cfg", "C:\\Quake2\\skarrow\\"}));

    m_platform.processesStart = false;
    m_platform.ExpectMessage("Couldn't run notepad!", Mb::Ok, Id::Ok);
    edit->click();
}

// The page's typing waits for the document's commit, or for the focus to leave the box; a page
// beside it still stores on leaving. A choice from a list reaches the table at once.
TEST_F(BotsPageTest, SwitchingTabsLeavesTheTypingOutOfTheTableUntilTheCommit) {
    // Two pages built here share m_doc, and the fixture's own m_page is not opened. They are
    // attached before the sheet is shown, since showing it initializes the first page.
    CPropertySheet sheet;
    auto* bots = new CPage13(m_platform, m_directories);
    auto* test = new CTestPage(m_platform, m_directories);
    sheet.AddPage(bots);
    sheet.AddPage(test);
    bots->AttachDocument(&m_doc);
    test->AttachDocument(&m_doc);
    sheet.show();
    ASSERT_TRUE(bots->IsInitialized());

    Type(ControlOf(*bots, kWarmupTime), "30");
    sheet.setCurrentIndex(1);
    ASSERT_EQ(sheet.currentIndex(), 1);
    EXPECT_EQ(Value("bots_warmuptime"), "10");
    Type(ControlOf(*test, "t_int"), "3");
    // Leaving the test page stores its 3 at once, which shows that the switch itself works and
    // that keeping the typed 30 back belongs to the bots page.
    sheet.setCurrentIndex(0);
    EXPECT_EQ(Value("t_int"), "3");
    sheet.setCurrentIndex(1);
    EXPECT_EQ(Value("bots_warmuptime"), "10");
    EXPECT_TRUE(bots->IsDirty());

    EXPECT_EQ(bots->SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("bots_warmuptime"), "30");
    // No store follows: with no typing left pending, the choice goes into the table and the page
    // ends up clean.
    ControlOf<QComboBox>(*bots, kAutoload)->setCurrentIndex(1);
    EXPECT_EQ(Value("bots_autoload"), "1");
    EXPECT_FALSE(bots->IsDirty());
}

}  // namespace
