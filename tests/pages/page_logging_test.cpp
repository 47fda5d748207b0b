// SPDX-License-Identifier: GPL-2.0-or-later
// The Logging Params page on its real form.
#include "pages/page_logging.h"

#include <gtest/gtest.h>

#include "page_fixture.h"
#include "store/constants.h"

namespace {

// The table each test starts from. Log style 0 leaves the ngStats group disabled, so tests that
// click in that group set the style to 4 before they open the page. Texts stand in quotes here and
// without them in the boxes.
constexpr std::string_view kLoggingDefaults =
    "[Logging]\n"
    "nglog_logstyle 0\n"
    "nglog_worldstats 1\n"
    "nglog_logchat 0\n"
    "nglog_buffer 5\n"
    "nglog_logname \"skarrow/log.log\"\n"
    "sl_filename \"skarrow/frags.log\"\n"
    "sl_log_flush 2\n"
    "sl_log_style 0\n"
    "nglog_flush 0\n"
    "sl_log_logbots 0\n"
    "nglog_ngstats_exec 0\n"
    "nglog_ngstats_cfg \"\"\n"
    "nglog_logallpickups 0\n"
    "nglog_ngstats_browser 0\n"
    "nglog_ngstats_logdir \"\"\n"
    "sl_log_method 0\n"
    "nglog_ngstats_vidrestart 0\n"
    "MASTER master.q2servers.com\n"
    "MAP q2dm1\n";

// The controls of the ngStats group, which only log style 4 makes usable.
constexpr const char* kNgStatsControls[] = {"ngStatsGroup",
                                            "nglog_ngstats_exec",
                                            "nglog_ngstats_browser",
                                            "nglog_ngstats_vidrestart",
                                            "nglog_ngstats_cfgLabel",
                                            "nglog_ngstats_cfg",
                                            "nglog_ngstats_cfgBrowse",
                                            "nglog_ngstats_logdirLabel",
                                            "nglog_ngstats_logdir",
                                            "nglog_ngstats_logdirBrowse"};

// Adds to the page fixture the switch to Windows paths and two views of the ngStats group. A value
// set in the table after Open reaches the controls through a load, and a changed control reaches
// the table through a store; most tests here go round that circle once for each case.
class LoggingPageTest : public PageTest<CPage03> {
protected:
    LoggingPageTest() { UseDefaults(kLoggingDefaults); }

    // Windows paths: "C:\Quake2" with backslashes.
    void UseWindowsDirectories() {
        m_directories.Separator = '\\';
        m_directories.SetGameDirectory("C:\\Quake2");
    }

    QString NgStatsCaption() const { return ControlOf<QGroupBox>(m_page, "ngStatsGroup")->title(); }
    // Whether every control of the ngStats group is usable; fails when they differ.
    bool NgStatsEnabled() const {
        // The group's own state is the measure for the others. A control that differs fails the
        // test without ending it, and the caller still gets the group's state.
        const bool enabled = m_page.Control("ngStatsGroup")->isEnabled();
        for (const char* name : kNgStatsControls) {
            EXPECT_EQ(m_page.Control(name)->isEnabled(), enabled) << name;
        }
        return enabled;
    }
};

TEST_F(LoggingPageTest, TheFormHasTheControlsAndTextsOfTheTemplateInTabOrder) {
    Open();
    EXPECT_EQ(m_page.TemplateId(), 129);
    EXPECT_EQ(m_page.Caption(), "Logging Params");
    std::vector<QString> order;
    QWidget* first = List("nglog_logstyle");
    // Qt's focus chain is a ring, so the walk ends when it comes back to the first list. The test
    // stands at the end of the loop because the start and the end are the same widget.
    QWidget* widget = first;
    do {
        // The chain also holds widgets that the Tab key passes over, such as labels; these are
        // left out of the order.
        if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
            order.push_back(widget->objectName());
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    const std::vector<QString> expected = {"nglog_logstyle",
                                           "nglog_logname",
                                           "nglog_lognameBrowse",
                                           "nglog_flush",
                                           "nglog_buffer",
                                           "nglog_logchat",
                                           "nglog_worldstats",
                                           "nglog_logallpickups",
                                           "nglog_ngstats_exec",
                                           "nglog_ngstats_browser",
                                           "nglog_ngstats_vidrestart",
                                           "nglog_ngstats_cfg",
                                           "nglog_ngstats_cfgBrowse",
                                           "nglog_ngstats_logdir",
                                           "nglog_ngstats_logdirBrowse",
                                           "sl_log_style",
                                           "sl_log_method",
                                           "sl_filename",
                                           "sl_filenameBrowse",
                                           "sl_log_flush",
                                           "sl_log_logbots"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(m_page.Control("ngStatsGroup")->property("controlId").toInt(), 1200);
    EXPECT_EQ(m_page.Control("nglog_ngstats_cfgLabel")->property("controlId").toInt(), 1201);
    EXPECT_EQ(Button("nglog_ngstats_logdirBrowse")->property("controlId").toInt(), 1080);
    for (const char* browse : {"nglog_lognameBrowse", "nglog_ngstats_cfgBrowse",
                               "nglog_ngstats_logdirBrowse", "sl_filenameBrowse"}) {
        EXPECT_EQ(Button(browse)->text(), "...") << browse;
    }

    QStringList labels;
    // Labels without text are skipped. The rest are compared in order, so "Log Style:", "Log
    // name:" and "Flush method:" each appear twice, once for either kind of logging.
    for (const QLabel* label : m_page.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            labels.push_back(TextOf(label));
        }
    }
    EXPECT_EQ(labels, (QStringList{"DirOzave DED's ngLog Logging",
                                   "Log Style:", "Log name:", "Flush method:", "Buffer-size:",
                                   "Configuration File:", "Output directory:", "Standard Logging",
                                   "Log Style:", "Log Method:", "Log name:", "Flush method:"}));
    EXPECT_EQ(TextOf(Button("nglog_logallpickups")),
              "Logs every single item picked up in the game");
    EXPECT_EQ(List("nglog_flush")->itemText(1), "1 - Flush after \"nglog_buffer\" entries");
}

TEST_F(LoggingPageTest, TheNgStatsGroupIsUsableForLogStyleFourOnly) {
    // The styles run on one open page, so the group is switched on, off and on again. The last one
    // leaves it enabled for the step after the loop.
    const struct {
        const char* stored;
        bool enabled;
    } cases[] = {{"0", false}, {"3", false}, {"4", true}, {"-1", false}, {"4", true}};
    SetTable("nglog_ngstats_cfg", "\"duel.cfg\"");
    Open();
    for (const auto& c : cases) {
        SetTable("nglog_logstyle", c.stored);
        // The load is what shows the new style; setting the table alone does not change the
        // controls.
        m_page.SyncWithDocument(SyncDirection::Load);
        EXPECT_EQ(NgStatsEnabled(), c.enabled) << c.stored;
        EXPECT_EQ(NgStatsCaption(), c.enabled ? "ngStats Enabled" : "ngStats") << c.stored;
        // Enabling or disabling the group during a load must not count as an edit.
        ExpectUnchanged();
    }

    // Choosing another style disables the group and keeps its values, which store as usual.
    List("nglog_logstyle")->setCurrentIndex(2);
    EXPECT_FALSE(NgStatsEnabled());
    EXPECT_EQ(NgStatsCaption(), "ngStats");
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("nglog_logstyle"), "2");
    // The box was disabled when the page was stored, and its value still came through.
    EXPECT_EQ(Value("nglog_ngstats_cfg"), "\"duel.cfg\"");
    List("nglog_logstyle")->setCurrentIndex(4);
    EXPECT_TRUE(NgStatsEnabled());
    EXPECT_EQ(NgStatsCaption(), "ngStats Enabled");

    // A reset to the default style shows the group as a load does.
    m_page.ResetToDefault("nglog_logstyle");
    EXPECT_EQ(List("nglog_logstyle")->currentIndex(), 0);
    EXPECT_FALSE(NgStatsEnabled());
    EXPECT_EQ(NgStatsCaption(), "ngStats");

    // A table without the log style leaves the group disabled.
    UseDefaults("nglog_buffer 5\nMASTER m\nMAP q2dm1\n");
    m_page.SyncWithDocument(SyncDirection::Load);
    // In Qt an index of -1 means that no entry is selected.
    EXPECT_EQ(List("nglog_logstyle")->currentIndex(), -1);
    EXPECT_FALSE(NgStatsEnabled());
    EXPECT_EQ(NgStatsCaption(), "ngStats");
}

TEST_F(LoggingPageTest, LogFilesAreNamedRelativeToTheGameDirectoryWithForwardSlashes) {
    // A file below the game directory loses that part of its path; any other keeps its full path
    // with forward slashes. "C:\Quake2x" shares the first letters but is another folder, and
    // "c:\quake2" differs in case, so both stay absolute.
    const struct {
        bool windows;
        const char* chosen;  // below the game directory when relative
        const char* field;
    } cases[] = {
        {true, "C:\\Quake2\\skarrow\\log.log", "skarrow/log.log"},
        {true, "C:\\Quake2\\baseq2\\logs\\server.log", "baseq2/logs/server.log"},
        {true, "D:\\logs\\a.log", "D:/logs/a.log"},
        {true, "C:\\Quake2x\\a.log", "C:/Quake2x/a.log"},
        {true, "c:\\quake2\\skarrow\\log.log", "c:/quake2/skarrow/log.log"},
        {false, "skarrow/log.log", "skarrow/log.log"},
        {false, "baseq2/server.log", "baseq2/server.log"},
        {false, "/var/log/q2/a.log", "/var/log/q2/a.log"},
    };
    Open();
    // A copy, taken before the first Windows case overwrites the directory. The later cases and
    // the second variable need it to get back.
    const std::string posixGame = m_directories.GameDirectory;
    for (const char* variable : {"nglog_logname", "sl_filename"}) {
        for (const auto& c : cases) {
            if (c.windows) {
                UseWindowsDirectories();
            } else {
                m_directories.Separator = '/';
                m_directories.SetGameDirectory(posixGame);
            }
            // Windows paths and those starting with "/" are used as they stand. The others are put
            // below the game directory: "skarrow/log.log" becomes that directory, "/" and the
            // name.
            const std::string chosen =
                (c.windows || c.chosen[0] == '/') ? c.chosen : posixGame + "/" + c.chosen;
            // Emptied for each case, so that the name found afterwards must come from the file
            // dialog and not from the case before.
            SetTable(variable, "\"\"");
            m_page.SyncWithDocument(SyncDirection::Load);
            // The answer must be waiting before the click, which opens the dialog and uses it at
            // once.
            m_platform.AnswerFileDialog(chosen);
            Button(std::string(variable) + "Browse")->click();
            EXPECT_EQ(Edit(variable)->text().toStdString(), c.field) << variable << " " << chosen;
            EXPECT_TRUE(m_doc.IsModified());
            m_page.SyncWithDocument(SyncDirection::Store);
            EXPECT_EQ(Value(variable), "\"" + std::string(c.field) + "\"");
        }
        // Cancelled: no change.
        m_platform.AnswerFileDialog(std::nullopt);
        Button(std::string(variable) + "Browse")->click();
        EXPECT_EQ(Edit(variable)->text(), "/var/log/q2/a.log");
        EXPECT_FALSE(m_page.IsDirty());
    }
    // The first request of all belongs to nglog_logname and the first Windows case, hence the
    // Windows directory expected here.
    const FileDialogRequest& request = m_platform.dialogs.front();
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.flags, 0x406u);
    EXPECT_EQ(request.initialFileName, "");
    EXPECT_EQ(request.initialDirectory, "C:\\Quake2\\skarrow\\");
    EXPECT_EQ(request.filters, (std::vector<FileFilter>{{"Log Files (*.log)", "*.log"},
                                                        {"All Files (*.*)", "*.*"}}));
}

TEST_F(LoggingPageTest, TheNgStatsConfigurationMustLieInTheNgStatsFolder) {
    // The expected folder is put together by hand, so that the page's own answer can be held
    // against it at the end.
    const std::string windowsFolder =
        std::string("C:\\Quake2\\") + kNgStatsVendorFolder + "\\ngStats";
    // The file must lie in the folder itself or below it, and the field gets the rest of the path.
    // The fourth case adds "Old" directly to the folder's name: "ngStatsOld" begins with the same
    // letters but is a different folder, so it is refused.
    const struct {
        bool windows;
        std::string chosen;
        const char* field;  // null: refused
    } cases[] = {
        {true, windowsFolder + "\\duel.cfg", "duel.cfg"},
        // A sub-folder keeps the platform's separator.
        {true, windowsFolder + "\\conf\\team.cfg", "conf\\team.cfg"},
        {true, "C:\\Quake2\\skarrow\\ngstats.cfg", nullptr},
        {true, windowsFolder + "Old\\duel.cfg", nullptr},
        {false, "ngStats/conf/team.cfg", "conf/team.cfg"},
        {false, "/etc/ngstats.cfg", nullptr},
    };
    // Style 4 enables the group. Qt ignores click() on a disabled button, so without it the browse
    // button would open nothing.
    SetTable("nglog_logstyle", "4");
    Open();
    const std::string posixGame = m_directories.GameDirectory;
    for (const auto& c : cases) {
        if (c.windows) {
            UseWindowsDirectories();
        } else {
            m_directories.Separator = '/';
            m_directories.SetGameDirectory(posixGame);
        }
        // Asked anew in each round, after the directories have been switched, since both the
        // dialog's start and the refusal's text depend on it.
        const std::string folder = m_page.NgStatsDirectory();
        // The relative case starts at "ngStats", so the game directory and the vendor folder go
        // before it.
        const std::string chosen = (c.windows || c.chosen.front() == '/')
                                       ? c.chosen
                                       : posixGame + "/" + kNgStatsVendorFolder + "/" + c.chosen;
        // A known old value tells the outcomes apart: a refusal leaves "old.cfg" in the field, an
        // accepted file replaces it.
        SetTable("nglog_ngstats_cfg", "\"old.cfg\"");
        m_page.SyncWithDocument(SyncDirection::Load);
        // Cleared after the load, so that the flag checked below speaks for the click alone.
        m_doc.SetModifiedFlag(false);
        if (c.field == nullptr) {
            m_platform.ExpectMessage("The configuration file MUST be under\n" + folder + "!",
                                     Mb::Ok, Id::Ok);
        }
        m_platform.AnswerFileDialog(chosen);
        Button("nglog_ngstats_cfgBrowse")->click();
        EXPECT_TRUE(m_platform.AllAnswered()) << chosen;
        EXPECT_EQ(Edit("nglog_ngstats_cfg")->text().toStdString(),
                  c.field != nullptr ? c.field : "old.cfg")
            << chosen;
        EXPECT_EQ(m_doc.IsModified(), c.field != nullptr) << chosen;
        EXPECT_EQ(m_doc.IsModified(), c.field != nullptr) << chosen;
        // The newest request. A refused file has been through the dialog too, so the folder and
        // filters are checked in every case.
        const FileDialogRequest& request = m_platform.dialogs.back();
        EXPECT_EQ(request.initialDirectory, folder);
        EXPECT_EQ(request.flags, 0x406u);
        EXPECT_EQ(request.filters, (std::vector<FileFilter>{{"Config Files (*.cfg)", "*.cfg"},
                                                            {"All Files (*.*)", "*.*"}}));
        m_page.SyncWithDocument(SyncDirection::Store);
    }
    // Inside the loop the folder was compared with what the page itself answers; this ties that
    // answer to the path written out above.
    EXPECT_EQ(m_platform.dialogs.front().initialDirectory, windowsFolder);
    // The last case is a refusal, so its store writes back the old value.
    EXPECT_EQ(Value("nglog_ngstats_cfg"), "\"old.cfg\"");
}

TEST_F(LoggingPageTest, TheOutputDirectoryButtonOnlySaysItDoesNothing) {
    // The button stands in the ngStats group and can be clicked only with style 4.
    SetTable("nglog_logstyle", "4");
    SetTable("nglog_ngstats_logdir", "\"stats\"");
    Open();
    m_platform.ExpectMessage("havent implemented it yet... sorry", Mb::Ok, Id::Ok);
    Button("nglog_ngstats_logdirBrowse")->click();
    EXPECT_TRUE(m_platform.dialogs.empty());
    EXPECT_EQ(Edit("nglog_ngstats_logdir")->text(), "stats");
    ExpectUnchanged();
}

TEST_F(LoggingPageTest, EveryCheckBoxMarksThePageAndReachesTheTable) {
    // Three of the boxes below belong to the ngStats group and would ignore the clicks under the
    // default style.
    SetTable("nglog_logstyle", "4");
    Open();
    for (const char* box :
         {"nglog_logchat", "nglog_worldstats", "nglog_logallpickups", "nglog_ngstats_exec",
          "nglog_ngstats_browser", "nglog_ngstats_vidrestart", "sl_log_logbots"}) {
        // Read from the table before the click, so that one rule fits every box: nglog_worldstats
        // goes from 1 to 0, the others from 0 to 1.
        const std::string before = Value(box);
        Button(box)->click();
        EXPECT_TRUE(m_doc.IsModified()) << box;
        EXPECT_TRUE(m_doc.IsModified()) << box;
        EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
        EXPECT_EQ(Value(box), before == "0" ? "1" : "0") << box;
        // Without this the next box would find the document already marked, and its own mark would
        // prove nothing.
        m_doc.SetModifiedFlag(false);
    }
}

TEST_F(LoggingPageTest, OnlyLogMethodMarksThePageWithoutReadingTheControls) {
    Open();
    // The default is 0, so this is a real change; Qt sends no change signal when the index stays
    // the same.
    List("sl_log_method")->setCurrentIndex(1);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("sl_log_method"), "1");

    // An invalid buffer size: Log Method brings up no message, the other lists do.
    Type(Edit("nglog_buffer"), "100000");
    List("sl_log_method")->setCurrentIndex(0);
    EXPECT_TRUE(m_platform.messages.empty());
    // Index 1 differs from the present entry in each of these lists: the first two stand at 0 and
    // sl_log_flush at 2. Each therefore signals a change, and the page reads its controls.
    for (const char* list : {"nglog_logstyle", "nglog_flush", "sl_log_flush"}) {
        m_platform.ExpectMessage("Please enter an integer between 0 and 99999.",
                                 Mb::Ok | Mb::IconExclamation, Id::Ok);
        List(list)->setCurrentIndex(1);
        EXPECT_TRUE(m_platform.AllAnswered()) << list;
        // The refusal takes the focus to the box with the wrong value, away from the list that was
        // changed.
        EXPECT_EQ(m_page.focusWidget(), Edit("nglog_buffer")) << list;
    }
}

}  // namespace
