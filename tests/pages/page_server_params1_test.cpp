// SPDX-License-Identifier: GPL-2.0-or-later
// The Server Params I page on its real form.
#include "pages/page_server_params1.h"

#include <gtest/gtest.h>

#include "page_fixture.h"

namespace {

constexpr std::string_view kServerDefaults =
    "[Server]\n"
    "motd_file \"motd/motd.txt\"\n"
    "numgibs 4\n"
    "ffa_hurtself 1\n"
    "referee_password none\n"
    "referee_enable 0\n"
    "allow_id 1\n"
    "camera_depth 80.00\n"
    "camera_pitch 20.00\n"
    "nextlevel_click 5.00\n"
    "nextlevel_default 20.00\n"
    "flood_msgs 4\n"
    "flood_waitdelay 10\n"
    "respawn_delay 0\n"
    "flood_persecond 4\n"
    "player_file \"players.txt\"\n"
    "player_ban 0\n"
    "console_timestamp 0\n"
    "MASTER master.q2servers.com\n"
    "MAP q2dm1\n";

constexpr std::string_view kMotd = "motd_file", kPlayerFile = "player_file",
                           kRefereePassword = "referee_password";

class ServerParams1PageTest : public PageTest<CPage02> {
protected:
    ServerParams1PageTest() { UseDefaults(kServerDefaults); }

    // Game and mod directories as Windows names them: "C:\Quake2", "C:\Quake2\skarrow\".
    void UseWindowsDirectories() {
        // Naming the separator here makes the expected paths the same on whichever system the
        // tests run.
        m_directories.Separator = '\\';
        m_directories.SetGameDirectory("C:\\Quake2");
    }
};

TEST_F(ServerParams1PageTest, TheFormHasTheControlsAndTextsOfTheTemplateInTabOrder) {
    Open();
    EXPECT_EQ(m_page.TemplateId(), 107);
    EXPECT_EQ(m_page.Caption(), "Server Params I");
    // The rows stand in tab order: the loop below builds the expected order from them while it
    // checks the ids, so moving a row changes the order that is expected.
    const struct {
        const char* name;
        int id;
    } controls[] = {
        {"motd_file", 1059},         {"motd_fileBrowse", 1060},  {"motd_fileEdit", 1180},
        {"allow_id", 1052},          {"player_ban", 1181},       {"player_file", 1068},
        {"player_fileBrowse", 1069}, {"player_fileEdit", 1182},  {"console_timestamp", 1184},
        {"numgibs", 1058},           {"respawn_delay", 1057},    {"ffa_hurtself", 1056},
        {"referee_enable", 1050},    {"referee_password", 1051}, {"camera_depth", 1066},
        {"camera_pitch", 1067},      {"flood_msgs", 1047},       {"flood_persecond", 1048},
        {"flood_waitdelay", 1049},   {"nextlevel_click", 1064},  {"nextlevel_default", 1065},
    };
    QStringList expectedOrder;
    for (const auto& control : controls) {
        expectedOrder.push_back(control.name);
        EXPECT_EQ(m_page.Control(control.name)->property("controlId").toInt(), control.id)
            << control.name;
    }
    EXPECT_EQ(TabOrder(Edit(kMotd)), expectedOrder);

    QStringList labels;
    // The texts are compared together with their order, so a label that moves in the form's object
    // tree fails the check even if its text is the same.
    for (const QLabel* label : m_page.findChildren<QLabel*>()) {
        labels.push_back(TextOf(label));
    }
    EXPECT_EQ(
        labels,
        (QStringList{
            "MOTD File:", "Allow ID:", "Player Ban:", "Player List:", "Console Timestamp:", "maps",
            "Num Gibs:", "Player Respawn Delay:", "s",
            "Password:", "Camera Depth:", "Camera Pitch:", "Number of Messages:", "Time interval:",
            "Muzzle waitdelay:", "Next Level Click:", "Next Level Default:"}));
    QStringList groups;
    for (const QGroupBox* group : m_page.findChildren<QGroupBox*>()) {
        groups.push_back(group->title());
    }
    EXPECT_EQ(groups, (QStringList{"Referee Settings", "Chase Cam Settings", "Flood Settings",
                                   "Next Level"}));
    EXPECT_EQ(TextOf(Button("ffa_hurtself")), "Players Hurt Themselves");
    EXPECT_EQ(TextOf(Button("referee_enable")), "Enable Referee");
    EXPECT_EQ(Button("referee_enable")->parentWidget(), m_page.Control("refereeGroup"));
    EXPECT_EQ(Edit(kRefereePassword)->echoMode(), QLineEdit::Password);
    for (const std::string_view file : {kMotd, kPlayerFile}) {
        EXPECT_EQ(Button(std::string(file) + "Browse")->text(), "...");
        EXPECT_EQ(TextOf(Button(std::string(file) + "Edit")), "Edit");
    }
    const auto items = [](const QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts.push_back(list->itemText(i));
        }
        return texts;
    };
    // The position in the list is the number that is stored, and the digit in the text repeats it:
    // index 3 is stored as 3. Reordering the items would change the meaning of settings already
    // stored.
    EXPECT_EQ(items(List("allow_id")),
              (QStringList{"0 - ID tagging OFF by default, but can be changed by client",
                           "1 - ID tagging ON by default, but can be changed by client",
                           "2 - ID tagging OFF, and cannot be changed by client",
                           "3 - ID tagging ON, and cannot be changed by client"}));
    EXPECT_EQ(items(List("player_ban")),
              (QStringList{"0 - Players listed CANNOT play", "1 - ONLY players listed can play"}));
}

TEST_F(ServerParams1PageTest, ALoadShowsTheTableWithoutAWordAndMarksNothing) {
    // Open loads the page, so the status line has to be set before it: a warning given during the
    // load would replace "Ready".
    m_platform.statusLine = "Ready";
    Open();
    EXPECT_EQ(Edit(kMotd)->text(), "motd/motd.txt");
    EXPECT_EQ(Edit(kPlayerFile)->text(), "players.txt");
    EXPECT_EQ(List("allow_id")->currentIndex(), 1);
    EXPECT_EQ(List("player_ban")->currentIndex(), 0);
    EXPECT_EQ(Edit("numgibs")->text(), "4");
    EXPECT_TRUE(Button("ffa_hurtself")->isChecked());
    EXPECT_FALSE(Button("referee_enable")->isChecked());
    EXPECT_EQ(Edit("camera_depth")->text(), "80.00");
    EXPECT_EQ(Edit("nextlevel_click")->text(), "5.00");
    EXPECT_EQ(Edit("flood_waitdelay")->text(), "10");
    // The stored "none" shows as no password, and showing it is no change to warn about.
    EXPECT_EQ(Edit(kRefereePassword)->text(), "");
    EXPECT_EQ(m_platform.statusLine, "Ready");
    EXPECT_FALSE(m_page.IsDirty());
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(ServerParams1PageTest, ListsMissingFromTheTableShowNoSelection) {
    UseDefaults("numgibs 4\nMASTER m\nMAP q2dm1\n");
    Open();
    // -1 is Qt's index for no selection. Index 0 would show a real choice that the table does not
    // hold.
    EXPECT_EQ(List("allow_id")->currentIndex(), -1);
    EXPECT_EQ(List("player_ban")->currentIndex(), -1);
}

TEST_F(ServerParams1PageTest, AStoreWritesEveryFieldInItsForm) {
    Open();
    Type(Edit(kMotd), "motd/welcome.txt");
    List("allow_id")->setCurrentIndex(3);
    List("player_ban")->setCurrentIndex(1);
    Type(Edit(kPlayerFile), "lists\\banned.txt");
    Type(Edit("console_timestamp"), "20");
    Type(Edit("numgibs"), "0");
    Type(Edit("respawn_delay"), "60");
    // The defaults are 1 for ffa_hurtself and 0 for referee_enable, so one click on each stores 0
    // and 1.
    Button("ffa_hurtself")->click();
    Button("referee_enable")->click();
    Type(Edit(kRefereePassword), "s3cret");
    // 1000000 is the upper limit of camera_depth and still passes, as 45, 15, 300 and 60 do in the
    // boxes below that they are typed into.
    Type(Edit("camera_depth"), "1000000");
    Type(Edit("camera_pitch"), "45");
    Type(Edit("flood_msgs"), "15");
    Type(Edit("flood_persecond"), "0");
    Type(Edit("flood_waitdelay"), "300");
    Type(Edit("nextlevel_click"), "0.5");
    Type(Edit("nextlevel_default"), "60");
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    // File names are stored in quotes and with the backslash as typed, the password without
    // quotes, and real numbers with two decimals, so 0.5 becomes 0.50.
    const struct {
        const char* variable;
        const char* stored;
    } expected[] = {
        {"motd_file", "\"motd/welcome.txt\""},
        {"allow_id", "3"},
        {"player_ban", "1"},
        {"player_file", "\"lists\\banned.txt\""},
        {"console_timestamp", "20"},
        {"numgibs", "0"},
        {"respawn_delay", "60"},
        {"ffa_hurtself", "0"},
        {"referee_enable", "1"},
        {"referee_password", "s3cret"},
        {"camera_depth", "1000000.00"},
        {"camera_pitch", "45.00"},
        {"flood_msgs", "15"},
        {"flood_persecond", "0"},
        {"flood_waitdelay", "300"},
        {"nextlevel_click", "0.50"},
        {"nextlevel_default", "60.00"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(Value(e.variable), e.stored) << e.variable;
    }
}

TEST_F(ServerParams1PageTest, TheNumbersAreCheckedAgainstTheirLimits) {
    // A null message marks an accepted value. The upper limit is inside the range, so 20 passes
    // for numgibs and 21 does not. An empty box counts as no number rather than as 0.
    const RangeCase cases[] = {
        {"numgibs", "20", nullptr},
        {"numgibs", "21", "Please enter an integer between 0 and 20."},
        {"numgibs", "-1", "Please enter an integer between 0 and 20."},
        {"console_timestamp", "21", "Please enter an integer between 0 and 20."},
        {"respawn_delay", "61", "Please enter an integer between 0 and 60."},
        {"flood_msgs", "16", "Please enter an integer between 0 and 15."},
        {"flood_persecond", "61", "Please enter an integer between 0 and 60."},
        {"flood_waitdelay", "301", "Please enter an integer between 0 and 300."},
        {"flood_waitdelay", "ten", "Please enter an integer."},
        {"camera_depth", "1000000", nullptr},
        {"camera_depth", "1000000.5", "Please enter a number between 0 and 1000000."},
        {"camera_pitch", "45", nullptr},
        {"camera_pitch", "45.5", "Please enter a number between 0 and 45."},
        {"camera_pitch", "-0.5", "Please enter a number between 0 and 45."},
        {"nextlevel_click", "60.5", "Please enter a number between 0 and 60."},
        {"nextlevel_default", "60.5", "Please enter a number between 0 and 60."},
        {"nextlevel_default", "", "Please enter a number."},
    };
    Open();
    ExpectRanges(cases);
}

TEST_F(ServerParams1PageTest, TheTextBoxesAcceptNoMoreThanTheirLimits) {
    Open();
    Type(Edit(kMotd), QString(60, 'm'));
    Type(Edit(kRefereePassword), QString(15, 'p'));
    EXPECT_EQ(Edit(kMotd)->text().size(), 50);
    EXPECT_EQ(Edit(kRefereePassword)->text().size(), 10);
}

TEST_F(ServerParams1PageTest, LeavingAnEmptyMotdFilePutsBackTheUsualOne) {
    Open();
    m_platform.statusLine = "Ready";
    Type(Edit(kMotd), "welcome.txt");
    LeaveControl(Edit(kMotd));
    EXPECT_EQ(m_platform.statusLine, "Ready");

    Type(Edit(kMotd), "");
    // The empty name is stored and the flag cleared first. The modified flag and the usual name
    // that the checks below find must then come from leaving the box, as no Store follows.
    m_page.SyncWithDocument(SyncDirection::Store);
    m_doc.SetModifiedFlag(false);
    LeaveControl(Edit(kMotd));
    EXPECT_EQ(m_platform.statusLine, "Must specify MOTD: using \"motd/motd.txt\"");
    EXPECT_EQ(Edit(kMotd)->text(), "motd/motd.txt");
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(Value("motd_file"), "\"motd/motd.txt\"") << "stored as the focus left";
}

TEST_F(ServerParams1PageTest, AnEmptyRefereePasswordIsWarnedOfAndStoredEmpty) {
    // The password has to be in the table before Open loads it. Unlike "none", "old" fills the
    // box, so the page starts with a password that can be replaced and then emptied.
    SetTable("referee_password", "old");
    Open();
    m_platform.statusLine = "Ready";
    Type(Edit(kRefereePassword), "ref");
    EXPECT_EQ(m_platform.statusLine, "Ready");
    EXPECT_TRUE(m_page.IsDirty());

    // The warning reads the password box alone: a number out of range elsewhere on the page
    // brings up no message while the password is typed.
    Type(Edit("numgibs"), "25");
    // numgibs holds 25 here, above its limit of 20. The warning still comes at once, as the
    // password box is emptied and without a store.
    Type(Edit(kRefereePassword), "");
    EXPECT_EQ(m_platform.statusLine, "Referee password will not be set!");
    EXPECT_TRUE(m_platform.messages.empty());

    // The number goes back into its range, because the 25 would have the store refused.
    Type(Edit("numgibs"), "5");
    ASSERT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    // The empty password is stored as it is and not turned into "none".
    EXPECT_EQ(Value("referee_password"), "");
}

// What a browse button keeps of the chosen file, with the separators of Windows and of POSIX
// systems: the MOTD name relative to the mod directory with forward slashes, the player list
// relative to it as the system writes it.
TEST_F(ServerParams1PageTest, BrowseKeepsTheChosenFileRelativeToTheModDirectory) {
    const struct {
        char separator;
        const char* game;
        std::string_view field;
        const char* chosen;
        const char* kept;
    } cases[] = {
        {'\\', "C:\\Quake2", kMotd, "C:\\Quake2\\skarrow\\motd\\motd.txt", "motd/motd.txt"},
        {'\\', "C:\\Quake2", kMotd, "C:\\Quake2\\skarrow\\welcome.txt", "welcome.txt"},
        {'\\', "C:\\Quake2", kMotd, "D:\\Texts\\motd.txt", "D:/Texts/motd.txt"},
        // The mod directory is matched case for case.
        {'\\', "C:\\Quake2", kMotd, "c:\\quake2\\skarrow\\motd\\a.txt",
         "c:/quake2/skarrow/motd/a.txt"},
        {'\\', "C:\\Quake2", kPlayerFile, "C:\\Quake2\\skarrow\\lists\\players.txt",
         "lists\\players.txt"},
        {'\\', "C:\\Quake2", kPlayerFile, "C:\\Quake2\\skarrow\\players.txt", "players.txt"},
        {'\\', "C:\\Quake2", kPlayerFile, "C:\\Quake2\\baseq2\\players.txt",
         "C:\\Quake2\\baseq2\\players.txt"},
        {'/', "/opt/quake2", kMotd, "/opt/quake2/skarrow/motd/motd.txt", "motd/motd.txt"},
        {'/', "/opt/quake2", kMotd, "/srv/texts/motd.txt", "/srv/texts/motd.txt"},
        {'/', "/opt/quake2", kPlayerFile, "/opt/quake2/skarrow/lists/players.txt",
         "lists/players.txt"},
        {'/', "/opt/quake2", kPlayerFile, "/opt/quake2/baseq2/players.txt",
         "/opt/quake2/baseq2/players.txt"},
    };
    Open();
    for (const auto& c : cases) {
        // The directories change while the page is open, so the page has to work with the ones in
        // force at the click and not with those from Open.
        m_directories.Separator = c.separator;
        m_directories.SetGameDirectory(c.game);
        // The answer is set before the click, since the click opens the dialog and takes the
        // answer within the call.
        m_platform.AnswerFileDialog(std::filesystem::path(c.chosen));
        Button(std::string(c.field) + "Browse")->click();
        // The kept name is checked in three places: the page's own value and the box right after
        // the click, and the table, with quotes, after a store.
        EXPECT_EQ(std::get<std::string>(m_page.Value(c.field)), c.kept) << c.chosen;
        EXPECT_EQ(Edit(c.field)->text().toStdString(), c.kept) << c.chosen;
        ASSERT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
        EXPECT_EQ(Value(c.field), "\"" + std::string(c.kept) + "\"") << c.chosen;
    }
}

TEST_F(ServerParams1PageTest, BrowseLooksForTextFilesThatExistAndACancelChangesNothing) {
    UseWindowsDirectories();
    Open();
    // std::nullopt stands for a cancelled dialog, and each of the two clicks is given an answer of
    // its own.
    m_platform.AnswerFileDialog(std::nullopt);
    Button("motd_fileBrowse")->click();
    m_platform.AnswerFileDialog(std::nullopt);
    Button("player_fileBrowse")->click();
    EXPECT_EQ(Edit(kMotd)->text(), "motd/motd.txt");
    EXPECT_EQ(Edit(kPlayerFile)->text(), "players.txt");
    EXPECT_FALSE(m_page.IsDirty());

    // This is an ASSERT because the indexed reads below would run past the end of a shorter
    // vector.
    ASSERT_EQ(m_platform.dialogs.size(), 2u);
    // The MOTD dialog starts in the motd folder below the mod directory, the player list dialog in
    // the mod directory itself.
    EXPECT_EQ(m_platform.dialogs[0].initialDirectory, "C:\\Quake2\\skarrow\\motd");
    EXPECT_EQ(m_platform.dialogs[1].initialDirectory, "C:\\Quake2\\skarrow\\");
    for (const FileDialogRequest& request : m_platform.dialogs) {
        EXPECT_TRUE(request.open);
        EXPECT_EQ(request.flags, 0x1406u);
        EXPECT_EQ(request.defaultExtension, "");
        EXPECT_EQ(request.initialFileName, "");
        EXPECT_EQ(request.filters, (std::vector<FileFilter>{{"Text Files (*.txt)", "*.txt"},
                                                            {"All Files (*.*)", "*.*"}}));
    }
}

TEST_F(ServerParams1PageTest, EachEditButtonOpensItsOwnFileBelowTheModDirectory) {
    UseWindowsDirectories();
    Open();
    Button("motd_fileEdit")->click();
    Button("player_fileEdit")->click();
    // The file name is put behind the mod directory as it stands, so the MOTD path mixes
    // backslashes with a forward slash.
    EXPECT_EQ(m_platform.editorFiles,
              (std::vector<std::string>{"C:\\Quake2\\skarrow\\motd/motd.txt",
                                        "C:\\Quake2\\skarrow\\players.txt"}));

    // From here on no process starts, and the click on the edit button has to end in a message
    // instead of silence.
    m_platform.processesStart = false;
    m_platform.ExpectMessage("Couldn't run notepad", Mb::Ok, Id::Ok);
    Button("player_fileEdit")->click();
}

}  // namespace
