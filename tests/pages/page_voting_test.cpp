// SPDX-License-Identifier: GPL-2.0-or-later
// The Voting page on its real form.
#include "pages/page_voting.h"

#include <gtest/gtest.h>

#include "page_fixture.h"

namespace {

// A file outside the mod's folder, named as the platform names it.
#ifdef _WIN32
constexpr const char* kElsewhere = "D:\\q2\\lists\\configs.txt";
#else
constexpr const char* kElsewhere = "/srv/q2/lists/configs.txt";
#endif

// The threshold of 40 lies inside the track bar's range of 0 to 100, so a bar left at either end
// fails the opening test. The file names are quoted here but shown without quotes in their fields.
constexpr std::string_view kVotingDefaults =
    "[Voting]\n"
    "vote_threshold 40\n"
    "menu_fragstep 10\n"
    "menu_maxfrag 100\n"
    "menu_maxtime 60\n"
    "menu_timestep 5\n"
    "vote_bots_max 4\n"
    "vote_carryover 0\n"
    "vote_config_list \"configs.txt\"\n"
    "vote_enable 1\n"
    "vote_enable_bots 0\n"
    "vote_enable_config 1\n"
    "vote_enable_frag 1\n"
    "vote_enable_hook 0\n"
    "vote_enable_map 1\n"
    "vote_enable_time 1\n"
    "vote_time 60\n"
    "vote_enable_runes 1\n"
    "vote_enable_kick 0\n"
    "vote_config_default 0\n"
    "vote_config_defaultname \"default.cfg\"\n"
    "MASTER master.q2servers.com\n"
    "MAP q2dm1\n";

// Opens the page over kVotingDefaults and works its controls. The threshold has two of them, an
// edit box and a track bar, and several tests check that a change in one reaches the other and the
// table; Slider gives access to the bar. File dialogs, messages and editor calls go through
// m_platform, which takes the answers beforehand and records the requests.
class VotingPageTest : public PageTest<CPage07> {
protected:
    VotingPageTest() { UseDefaults(kVotingDefaults); }

    QSlider* Slider() const { return ControlOf<QSlider>(m_page, "vote_thresholdSlider"); }
};

TEST_F(VotingPageTest, TheFormHasTheTemplatesControlsInTabOrder) {
    Open();
    EXPECT_EQ(m_page.TemplateId(), 133);
    EXPECT_EQ(m_page.Caption(), "Voting");
    // The rows stand in tab order: the loop below builds the expected list from them while it
    // checks the ids, so moving a row changes the order that is tested.
    const struct {
        const char* name;
        int controlId;
    } controls[] = {
        {"vote_enable", 1086},
        {"vote_carryover", 1091},
        {"vote_time", 1110},
        {"vote_thresholdSlider", 1092},
        {"vote_threshold", 1093},
        {"vote_enable_map", 1087},
        {"vote_enable_hook", 1090},
        {"vote_enable_frag", 1088},
        {"menu_maxfrag", 1111},
        {"menu_fragstep", 1113},
        {"vote_enable_time", 1089},
        {"menu_maxtime", 1112},
        {"menu_timestep", 1114},
        {"vote_enable_bots", 1115},
        {"vote_bots_max", 1116},
        {"vote_enable_runes", 1120},
        {"vote_enable_kick", 1121},
        {"vote_enable_config", 1117},
        {"vote_config_list", 1118},
        {"vote_config_listBrowse", 1119},
        {"vote_config_listEdit", 1186},
        {"vote_config_default", 1210},
        {"vote_config_defaultname", 1122},
        {"vote_config_defaultnameBrowse", 1123},
        {"vote_config_defaultnameEdit", 1187},
    };
    QStringList expected;
    for (const auto& control : controls) {
        expected.push_back(control.name);
        EXPECT_EQ(m_page.Control(control.name)->property("controlId").toInt(), control.controlId)
            << control.name;
    }
    EXPECT_EQ(TabOrder(m_page), expected);

    EXPECT_EQ(Slider()->minimum(), 0);
    EXPECT_EQ(Slider()->maximum(), 100);
    EXPECT_EQ(Slider()->tickInterval(), 20);
    // Qt draws no marks with NoTicks whatever the interval is, so the interval alone would not
    // show that the marks are visible.
    EXPECT_NE(Slider()->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(ControlOf<QLabel>(m_page, "vote_timeLabel")->buddy(), Edit("vote_time"));
    EXPECT_EQ(TextOf(Button("vote_config_default")), "Enable default config loading");
    // The menu's edit boxes share the texts of their rows; screen readers tell them apart by
    // their columns.
    EXPECT_EQ(Edit("menu_maxfrag")->accessibleName(), "Fraglimit: Maximum");
    EXPECT_EQ(Edit("menu_fragstep")->accessibleName(), "Fraglimit: Increment");
    EXPECT_EQ(Edit("menu_maxtime")->accessibleName(), "Timelimit: Maximum");
    EXPECT_EQ(Edit("menu_timestep")->accessibleName(), "Timelimit: Increment");
    EXPECT_EQ(Edit("vote_bots_max")->accessibleName(), "Bots: Maximum");
    EXPECT_EQ(Slider()->accessibleName(), "Voting Threshold");
}

TEST_F(VotingPageTest, OpeningThePageShowsTheTableAndPutsTheTrackBarAtTheThreshold) {
    Open();
    EXPECT_EQ(Edit("vote_threshold")->text(), "40");
    EXPECT_EQ(Slider()->value(), 40);
    EXPECT_EQ(Edit("vote_time")->text(), "60");
    EXPECT_EQ(Edit("menu_maxfrag")->text(), "100");
    EXPECT_EQ(Edit("vote_config_list")->text(), "configs.txt");
    EXPECT_EQ(Edit("vote_config_defaultname")->text(), "default.cfg");
    EXPECT_TRUE(Button("vote_enable_config")->isChecked());
    EXPECT_FALSE(Button("vote_enable_hook")->isChecked());
    // Loading moves the track bar to 40, and that move must not be taken for one made by the user.
    EXPECT_FALSE(m_page.IsDirty());
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(VotingPageTest, ASingleClickReachesTheTableAtOnce) {
    Open();
    Button("vote_carryover")->click();
    EXPECT_TRUE(m_doc.IsModified());
    // No store is asked for between the click and this line; the click itself has to write the
    // table.
    EXPECT_EQ(Value("vote_carryover"), "1");
    // The immediate write leaves the other variables as they were, the quotes of the file name
    // included.
    EXPECT_EQ(Value("vote_threshold"), "40");
    EXPECT_EQ(Value("vote_config_list"), "\"configs.txt\"");
}

TEST_F(VotingPageTest, TheTrackBarShowsItsPositionInTheEditBox) {
    Open();
    Slider()->setValue(60);
    EXPECT_EQ(Edit("vote_threshold")->text(), "60");
    // Moving the bar also writes the table without an explicit store.
    EXPECT_EQ(Value("vote_threshold"), "60");
    EXPECT_TRUE(m_doc.IsModified());
    // An arrow key moves the bar by a single step, here from 60 to 61, so the keyboard takes the
    // same path as setValue.
    QTest::keyClick(Slider(), Qt::Key_Right);
    EXPECT_EQ(Edit("vote_threshold")->text(), "61");
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("vote_threshold"), "61");
    EXPECT_TRUE(m_platform.messages.empty());
}

TEST_F(VotingPageTest, ATypedThresholdMovesTheTrackBarAndIsCheckedAsItIsTyped) {
    Open();
    QLineEdit* threshold = Edit("vote_threshold");
    Type(threshold, "75");
    EXPECT_EQ(Slider()->value(), 75);
    EXPECT_TRUE(m_page.IsDirty());

    // 150, one key at a time: the track bar follows to 1 and 15, the third digit is refused.
    threshold->selectAll();
    // The old text is selected, so this key replaces it; added at the end it would make 751.
    QTest::keyClick(threshold, Qt::Key_1);
    EXPECT_EQ(Slider()->value(), 1);
    QTest::keyClick(threshold, Qt::Key_5);
    EXPECT_EQ(Slider()->value(), 15);
    m_platform.ExpectMessage("Please enter an integer between 0 and 100.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    // The check runs at each key: 1 and 15 pass, 150 does not, so the message is expected just
    // before the third one.
    QTest::keyClick(threshold, Qt::Key_0);
    // After a refusal the two controls differ: the box keeps 150 as typed and the bar stays at the
    // last accepted value.
    EXPECT_EQ(Slider()->value(), 15);
    EXPECT_EQ(threshold->text(), "150");
    EXPECT_EQ(m_page.focusWidget(), threshold);

    // The refused text is selected: a key wipes it, and the empty box is refused too.
    m_platform.ExpectMessage("Please enter an integer.", Mb::Ok | Mb::IconExclamation, Id::Ok);
    // With the text selected, one Backspace empties the box. Without the selection it would leave
    // 15, a valid number, and the queued message would stay unanswered.
    QTest::keyClick(threshold, Qt::Key_Backspace);
    EXPECT_EQ(Slider()->value(), 15);

    Type(threshold, "30");
    // A valid number brings the box and the bar together again, and the store below goes through.
    EXPECT_EQ(Slider()->value(), 30);
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("vote_threshold"), "30");
    EXPECT_TRUE(m_platform.AllAnswered());
}

TEST_F(VotingPageTest, TheConfigFilesAreBrowsedInTheModDirectoryAndOpenedFromTheirOwnFields) {
    Open();
    // The folder must end in a separator, since file names are appended to it directly.
    const std::string mod = m_directories.ModDirectory;
    // A file in the mod folder is kept by its bare name, one elsewhere by its full path.
    m_platform.AnswerFileDialog(mod + "default.cfg");
    // The click asks for the file at once, so the answer has to be queued before it.
    Button("vote_config_defaultnameBrowse")->click();
    m_platform.AnswerFileDialog(kElsewhere);
    Button("vote_config_listBrowse")->click();
    EXPECT_EQ(Edit("vote_config_defaultname")->text(), "default.cfg");
    EXPECT_EQ(Edit("vote_config_list")->text(), kElsewhere);
    EXPECT_TRUE(m_doc.IsModified());
    // The loop below would pass on an empty list, so the count is asserted first: one request for
    // each of the two clicks.
    ASSERT_EQ(m_platform.dialogs.size(), 2u);
    for (const FileDialogRequest& request : m_platform.dialogs) {
        EXPECT_TRUE(request.open);
        EXPECT_EQ(request.flags, 0x1406u);
        // The dialog starts without a file name, although both fields held one when their buttons
        // were clicked.
        EXPECT_EQ(request.initialFileName, "");
        EXPECT_EQ(request.initialDirectory, mod);
        EXPECT_EQ(request.filters, (std::vector<FileFilter>{{"Config Files (*.cfg)", "*.cfg"},
                                                            {"All Files (*.*)", "*.*"}}));
    }

    // A cancelled dialog changes nothing.
    m_platform.AnswerFileDialog(std::nullopt);
    Button("vote_config_listBrowse")->click();
    EXPECT_EQ(Edit("vote_config_list")->text(), kElsewhere);

    // Each Edit button opens its own field's file.
    Button("vote_config_defaultnameEdit")->click();
    Button("vote_config_listEdit")->click();
    // The bare name is completed with the mod folder before it goes to the editor, while the full
    // path goes unchanged. The order is that of the two clicks.
    EXPECT_EQ(m_platform.editorFiles, (std::vector<std::string>{mod + "default.cfg", kElsewhere}));

    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("vote_config_defaultname"), "\"default.cfg\"");
    // Quotes are put around the path and nothing inside it is escaped; the backslashes of the
    // Windows path are stored as they are.
    EXPECT_EQ(Value("vote_config_list"), std::string("\"") + kElsewhere + "\"");
}

}  // namespace
