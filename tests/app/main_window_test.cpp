// SPDX-License-Identifier: GPL-2.0-or-later
// The real main window, started as the program starts: its menus and bars, its remembered
// size, an edit that travels from the General page through Save into the config file and
// into the game server's command line, and printing through the print dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QWhatsThis>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/cfgwright_app.h"
#include "app/cfgwright_view.h"
#include "app/disk_change_bar.h"
#include "app/find_box.h"
#include "app/help/help_window.h"
#include "app/listing_printer.h"
#include "app/main_frame.h"
#include "app/maps/map_index_keeper.h"
#include "app/maps/maps_window.h"
#include "app/script/changed_settings_window.h"
#include "app/script/check_window.h"
#include "app/script/script_window.h"
#include "app/settings_dialog.h"
#include "document/print_layout.h"
#include "game/server_command.h"
#include "pages/page.h"
#include "pages/property_sheet.h"
#include "settings/setting_help.h"
#include "store/config_file.h"
#include "support/accessibility.h"
#include "support/map_installation.h"
#include "support/modal_script.h"
#include "support/pdf_text.h"
#include "support/scripted_qt_platform.h"
#include "support/temp_dir.h"
#include "support/test_profile.h"

namespace fs = std::filesystem;

namespace {

// Splits at line feeds, so "a\nb\n" gives {"a", "b"}: the final line feed adds no empty entry, and
// empty text gives no entries. A carriage return would stay at the end of its line. Comparing
// whole entries is stricter than a substring search, where "set timelimit 45" would also match
// "set timelimit 450".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class MainWindowTest : public ::testing::Test {
protected:
    // The initialisers build both paths from m_root, which works because m_root is declared ahead
    // of them. The profile is emptied first, so that what an earlier run left there can't decide
    // how this start goes.
    MainWindowTest() : m_startup(m_root / "start"), m_game(m_root / "quake2") {
        ClearProfile();
        fs::create_directories(m_startup);
        fs::create_directories(m_game / "skarrow");
        // StartUpProblemsAreToldPlainly removes this copy again to see the start fail, so the
        // program must find its defaults in the directory it is started from, not beside the
        // shipped file.
        fs::copy_file(CFGWRIGHT_SHIPPED_DEFAULTS, m_startup / "skarrow.ini");
        fs::copy_file(CFGWRIGHT_FAKE_GAME, m_game / "quake2");
        // Read before the change below, as the destructor has to bring the test program back to
        // where it was.
        m_previousDirectory = fs::current_path();
        fs::current_path(m_startup);
        qputenv("CFGWRIGHT_FAKE_GAME_LOG", (m_root / "game.log").string().c_str());
    }
    ~MainWindowTest() override {
        // The program goes first, while its directory and profile are still those of the test.
        // Left to the member's own destruction it would end after this body, and anything it wrote
        // to the profile on its way out would outlive ClearProfile. The directory is left before
        // m_root is destroyed, since Windows doesn't remove a directory that is some process's
        // current one.
        m_app.reset();
        fs::current_path(m_previousDirectory);
        ClearProfile();
    }

    // Writes what the first-start warning asks for, so it has to run before Start; without it the
    // unexpected "Program settings not set!" message would fail the test. Autoload is 0 by default
    // here, so a start without arguments opens "Untitled" and not the last edited file.
    void ConfigureGame(int autoload = 0) {
        m_platform.WriteProfileString(kSettingsSection, "Quake2Dir", m_game.string());
        m_platform.WriteProfileString(kSettingsSection, "Quake2Exe", "quake2");
        m_platform.WriteProfileInt(kSettingsSection, "Autoload", autoload);
    }

    // Starts the program as main would, with the command-line arguments given, and returns its
    // main window, or null when InitInstance refuses to go on. A second call replaces the program
    // of the first, so a test must take the frame and its controls anew.
    CMainFrame* Start(QStringList arguments = {}) {
        m_app = std::make_unique<CCfgwrightApp>(m_platform);
        // On failure m_app keeps the program object, so that a test can still ask it for its
        // ExitCode.
        if (!m_app->InitInstance(arguments)) {
            return nullptr;
        }
        CMainFrame* frame = m_app->MainFrame();
        // Focus and visibility are checked right after the start, and both need the window to be
        // really on the screen first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
        return frame;
    }

    // Looks a control up by its object name, which for a setting is the name of its variable, with
    // "Label" or "Slider" added for the parts around it. ASSERT can't be used in a function that
    // returns a value, so a miss is recorded with the name and null goes back to the caller.
    template <typename Widget>
    Widget* Control(CMainFrame* frame, const QString& name) {
        auto* widget = frame->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // The game's log once the stand-in game has written a whole run, or empty after 10 s.
    std::string WaitForGameLog() {
        // A thousand waits of 10 ms make the ten seconds. The game runs as a process of its own,
        // so its log may be caught half written; "--end--" as the last thing written tells a whole
        // run from a part of one.
        for (int i = 0; i < 1000; ++i) {
            const std::string log = ReadFile(m_root / "game.log");
            if (log.find("--end--") != std::string::npos) {
                return log;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // directory tree goes after everything that may have files open in it.
    TempDir m_root;
    fs::path m_startup;
    fs::path m_game;
    fs::path m_previousDirectory;
    // The program is built with a reference to this platform, so the platform has to be declared
    // before m_app and thereby outlive it.
    ScriptedQtPlatform m_platform;
    std::unique_ptr<CCfgwrightApp> m_app;
};

TEST_F(MainWindowTest, AnEditTravelsThroughSaveIntoTheFileAndTheServersCommandLine) {
    ConfigureGame();
    const fs::path config = m_root / "ffa.cfg";
    WriteFile(config, "set timelimit 20\nset hostname \"Old Name\"\n");
    CMainFrame* frame = Start({QString::fromStdString(config.string())});
    ASSERT_NE(frame, nullptr);
    // windowTitle() gives the title as it was set, with Qt's "[*]" placeholder still in it; on the
    // screen Qt puts the modified mark there or nothing at all. The mark itself is checked through
    // isWindowModified().
    EXPECT_EQ(frame->windowTitle(), "ffa.cfg[*] - Cfgwright");

    auto* timelimit = Control<QLineEdit>(frame, "timelimit");
    auto* hostname = Control<QLineEdit>(frame, "hostname");
    EXPECT_EQ(hostname->text(), "Old Name");
    timelimit->setFocus();
    // With the old text selected the typed digits replace it: 20 becomes 45, not 2045 or 4520.
    timelimit->selectAll();
    QTest::keyClicks(timelimit, "45");
    EXPECT_TRUE(frame->isWindowModified());
    // The key goes to the edit box while it still has the focus, so the save can't rely on the
    // focus leaving the box to take the new text over; it has to fetch that text itself.
    QTest::keyClick(timelimit, Qt::Key_S, Qt::ControlModifier);
    const std::vector<std::string> lines = Lines(ReadTextFile(config));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "set timelimit 45"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "set hostname \"Old Name\""), lines.end());
    EXPECT_FALSE(frame->isWindowModified());

    const std::string game = m_game.string();
    // The expected message has to be registered before the action is triggered, because the
    // question is asked and answered inside trigger(). The answer Yes is what lets the game start.
    m_platform.script.ExpectMessage(
        "Run Quake2 with the following command?\n\n" + game + kNativeSeparator +
            "quake2 +set game skarrow +set basedir \"" + game + "\" +exec ffa.cfg",
        Mb::YesNo | Mb::IconQuestion, Id::Yes);
    frame->Action(ID_RUN_QUAKE2)->trigger();
    // The first line is the game's directory, and after it stands one argument to a line. The
    // quotes that the message shows around the base directory are gone here: they belong to the
    // command as shown, and the game gets the path as a single argument.
    EXPECT_EQ(Lines(WaitForGameLog()),
              (std::vector<std::string>{game, "+set", "game", "skarrow", "+set", "basedir", game,
                                        "+exec", "ffa.cfg", "--end--"}));
}

// A value the page refuses stops the save: the file keeps what it had, nothing is half-saved,
// and the document stays modified until the value is put right.
TEST_F(MainWindowTest, ASaveStopsAtAValueThePageRefuses) {
    ConfigureGame();
    const fs::path config = m_root / "ffa.cfg";
    WriteFile(config, "set maxclients 16\n");
    CMainFrame* frame = Start({QString::fromStdString(config.string())});
    ASSERT_NE(frame, nullptr);
    auto* maxclients = Control<QLineEdit>(frame, "maxclients");
    auto* timelimit = Control<QLineEdit>(frame, "timelimit");
    // A good edit is made first, on the same page as the bad one. Without it the test couldn't
    // tell a save that stops as a whole from one that writes the good values and leaves out the
    // refused one.
    timelimit->setFocus();
    timelimit->selectAll();
    QTest::keyClicks(timelimit, "45");
    maxclients->setFocus();
    maxclients->selectAll();
    // 3 is just below the lowest value allowed, 4, so the page refuses it when the save asks the
    // page for its values.
    QTest::keyClicks(maxclients, "3");

    m_platform.script.ExpectMessage("Please enter an integer between 4 and 65.",
                                    Mb::Ok | Mb::IconExclamation, Id::Ok);
    frame->Action(ID_FILE_SAVE)->trigger();
    // The whole content is compared and not just one line, as a save would also have written a
    // header and the other settings.
    EXPECT_EQ(ReadFile(config), "set maxclients 16\n");
    EXPECT_TRUE(frame->isWindowModified());
    // The focus is back in the refused box with its text selected, which is why the next keys can
    // be typed without selecting anything.
    EXPECT_EQ(QApplication::focusWidget(), maxclients);

    QTest::keyClicks(maxclients, "32");  // the refused text is selected
    frame->Action(ID_FILE_SAVE)->trigger();
    const std::vector<std::string> lines = Lines(ReadTextFile(config));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "set maxclients 32"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "set timelimit 45"), lines.end());
    EXPECT_FALSE(frame->isWindowModified());
}

// Opens the help on one tab after another and reads the text shown, so a setting added to a page
// without a word in its topic fails here. The same window is looked up by its type again and
// again: help that is already open changes its topic.
TEST_F(MainWindowTest, F1OpensTheTopicOfTheTabInFrontAndTheHelpMenuItsTopics) {
    ConfigureGame();
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    CPropertySheet* sheet = frame->View()->Sheet();
    const auto pages = SettingsPages();
    // The loop below uses the tab's index as the index into SettingsPages(), so the sheet must
    // hold its tabs in that same order and number.
    ASSERT_EQ(sheet->count(), static_cast<int>(pages.size()));
    for (int tab = 0; tab < sheet->count(); ++tab) {
        sheet->setCurrentIndex(tab);
        frame->Action(ID_HELP)->trigger();
        ASSERT_NE(frame->findChild<CHelpWindow*>(), nullptr);
        const PageDescription& page = *pages[static_cast<std::size_t>(tab)];
        EXPECT_EQ(frame->findChild<CHelpWindow*>()->CurrentTopic(), PageTopic(page));
        const QString shown = frame->findChild<CHelpWindow*>()->Browser()->toPlainText();
        // The caption goes over with its length, so it needs no terminating null. The topic has to
        // begin with it, which also shows that the text belongs to this tab and not to the topic
        // before.
        EXPECT_TRUE(shown.startsWith(QString::fromLatin1(page.caption.data(), page.caption.size())))
            << page.caption;
        for (const SettingDescription& setting : page.settings) {
            EXPECT_TRUE(shown.contains(QString::fromLatin1(
                setting.name.data(), static_cast<qsizetype>(setting.name.size()))))
                << setting.name;
        }
    }
    EXPECT_TRUE(frame->findChild<CHelpWindow*>()->isVisible());

    frame->Action(ID_HELP_SERVER_SETTINGS)->trigger();
    EXPECT_EQ(frame->findChild<CHelpWindow*>()->CurrentTopic(), "server-settings");
    frame->Action(ID_HELP_FINDER)->trigger();
    EXPECT_EQ(frame->findChild<CHelpWindow*>()->CurrentTopic(), "contents");
    // Links lead from topic to topic, and Back returns.
    frame->findChild<CHelpWindow*>()->Browser()->setSource(QUrl(QStringLiteral("help:page-133")));
    EXPECT_EQ(frame->findChild<CHelpWindow*>()->CurrentTopic(), "page-133");
    // The contents were shown just before the link was followed, so one step back has to end
    // there.
    frame->findChild<CHelpWindow*>()->findChild<QToolButton*>(QStringLiteral("back"))->click();
    EXPECT_EQ(frame->findChild<CHelpWindow*>()->CurrentTopic(), "contents");

    // Shift+F1 asks which control to tell about; each control of a setting can tell.
    frame->Action(ID_CONTEXT_HELP)->trigger();
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // What's This mode holds for the whole program and would swallow the next click, so it is left
    // before the test goes on.
    QWhatsThis::leaveWhatsThisMode();
    auto* maxclients = Control<QLineEdit>(frame, "maxclients");
    // Label, variable and allowed range come together in this text: "Max Clients", maxclients, and
    // 4 to 65. The tooltip below has the same range without the label and the markup.
    EXPECT_EQ(maxclients->whatsThis(),
              "<b>Max Clients</b> (<code>maxclients</code>)<br>A whole number from 4 to 65.");
    EXPECT_EQ(maxclients->toolTip(), "maxclients: A whole number from 4 to 65.");
}

TEST_F(MainWindowTest, TheAboutBoxNamesTheProgramItsLicenceAndItsCredits) {
    ConfigureGame();
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // The script has to exist before the action is triggered: the box is modal, so trigger()
    // doesn't return until something inside has closed it. The function runs meanwhile, with the
    // open dialog handed to it.
    ModalScript script({[](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "About Cfgwright");
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            // Labels that carry a picture have no text to compare and are checked by name further
            // down.
            if (label->pixmap().isNull()) {
                texts.push_back(label->text());
            }
        }
        EXPECT_TRUE(texts.contains("Skarrow DM"));
        EXPECT_TRUE(texts.contains("DirOzave DED"));
        EXPECT_TRUE(texts.contains("Skarrow Config Editor v2.5"));
        EXPECT_TRUE(texts.contains("Copyright (C) 2026 Vandreth"));
        // contains() on a string list wants a whole entry to be equal, whereas filter() finds a
        // part of one. The licence is looked for with filter() because its label may say more than
        // these words, and the count of 1 keeps it from standing there twice.
        EXPECT_EQ(texts.filter("License GPL-2.0-or-later").size(), 1)
            << texts.join(u'|').toStdString();
        const auto picture = [dialog](const char* name) {
            return dialog->findChild<QLabel*>(QLatin1String(name))->pixmap().size();
        };
        EXPECT_EQ(picture("modPicture"), QSize(123, 48));
        EXPECT_EQ(picture("dedPicture"), QSize(123, 24));
        EXPECT_FALSE(picture("programIcon").isEmpty());
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
        EXPECT_TRUE(ok->isDefault());
        // Return presses the default button, which the line before has just checked. It also
        // closes the box, and without that the trigger() below would not come back.
        QTest::keyClick(dialog, Qt::Key_Return);
    }});
    frame->Action(ID_APP_ABOUT)->trigger();
}

// Ctrl+F, a few letters and Enter put the focus in the setting found, on a tab never shown.
TEST_F(MainWindowTest, FindOpensTheSettingTypedOnAnyTab) {
    ConfigureGame();
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    CPropertySheet* sheet = frame->View()->Sheet();
    // The box that has the focus before the search is kept, since Escape has to bring the focus
    // back to exactly this one.
    QWidget* start = Control<QLineEdit>(frame, "timelimit");
    start->setFocus();
    QTest::keyClick(start, Qt::Key_F, Qt::ControlModifier);
    CFindBox* box = frame->FindBox();
    ASSERT_EQ(QApplication::focusWidget(), box);

    // By label, by variable and by value; searching changes nothing.
    QTest::keyClicks(box, "max cl");
    ASSERT_FALSE(box->Results().isEmpty());
    // The letters typed were lower case and the label has capitals, so case doesn't count. A
    // result holds the label, the variable, its value and the tab, in that order, and the best
    // match stands first.
    EXPECT_TRUE(
        box->Results().front().startsWith("Max Clients \u2014 maxclients = 16 \u2014 General"))
        << box->Results().front().toStdString();
    box->clear();
    QTest::keyClicks(box, "master.q2");
    // "master.q2" is part of a value and of no label, so the one result proves that values are
    // searched too.
    ASSERT_EQ(box->Results().size(), 1);
    EXPECT_TRUE(box->Results().front().contains("MASTER"));
    EXPECT_FALSE(frame->isWindowModified());

    // Escape gives the focus back; Enter opens the best match.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), start);
    QTest::keyClick(start, Qt::Key_F, Qt::ControlModifier);
    // Whatever the box still held after Escape is removed, so that the letters typed next are the
    // whole query.
    box->clear();
    QTest::keyClicks(box, "camera_pitch");
    QTest::keyClick(box, Qt::Key_Return);
    // camera_pitch is on the second tab, which this test has not opened before, so the jump must
    // also work for a page that was never in front.
    EXPECT_EQ(sheet->currentIndex(), 1);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->objectName(), "camera_pitch");
    EXPECT_FALSE(frame->isWindowModified());
}

// A jump to a setting of another tab has to leave the page in front, and leaving validates it. 99
// is above the limit of 65, so the page complains once, GoToSetting returns false, and both the
// tab and the focus stay where the user can put the value right.
TEST_F(MainWindowTest, AJumpLeavesAPageThatDoesNotValidateWhereItIs) {
    ConfigureGame();
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    auto* maxclients = Control<QLineEdit>(frame, "maxclients");
    maxclients->setFocus();
    maxclients->selectAll();
    QTest::keyClicks(maxclients, "99");
    m_platform.script.ExpectMessage("Please enter an integer between 4 and 65.",
                                    Mb::Ok | Mb::IconExclamation, Id::Ok);
    EXPECT_FALSE(frame->View()->GoToSetting("camera_pitch"));
    EXPECT_EQ(frame->View()->Sheet()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), maxclients);
}

// A config written by hand, with comments after its values and quoted numbers, shows on the
// General page what the server runs, and the page can be left without a complaint.
TEST_F(MainWindowTest, AHandWrittenConfigShowsWhatTheServerRuns) {
    ConfigureGame();
    const fs::path config = m_root / "hand.cfg";
    // These four lines cover comments after a value, quotes around numbers, a command with a
    // capital letter and Windows line ends. Had a quote or a comment stayed in the text of
    // maxclients, it would be no number between 4 and 65, and the change of tab below would bring
    // up a message.
    WriteFile(config,
              "set hostname \"Frag Fest Railwarz\"   // name shown in the server browser\r\n"
              "set timelimit \"15\" // game timelimit in minutes\r\n"
              "set maxclients \"16\" // max players\r\n"
              "Set fraglimit 5\r\n");
    CMainFrame* frame = Start({QString::fromStdString(config.string())});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Control<QLineEdit>(frame, "hostname")->text(), "Frag Fest Railwarz");
    EXPECT_EQ(Control<QLineEdit>(frame, "timelimit")->text(), "15");
    EXPECT_EQ(Control<QLineEdit>(frame, "maxclients")->text(), "16");
    EXPECT_EQ(Control<QLineEdit>(frame, "fraglimit")->text(), "5");
    // The strict message double fails the test on any message box the tab change brings up.
    EXPECT_TRUE(frame->View()->GoToSetting("camera_pitch"));
    EXPECT_EQ(frame->View()->Sheet()->currentIndex(), 1);
}

// Another program rewrites the open config: a bar offers to reload; with unsaved edits it says
// so and offers to keep them. A .cfg dropped on the window opens.
TEST_F(MainWindowTest, AFileChangedOnDiskShowsABarAndADroppedFileOpens) {
    ConfigureGame();
    const fs::path config = m_root / "watched.cfg";
    WriteFile(config, "set timelimit 30\n");
    CMainFrame* frame = Start({QString::fromStdString(config.string())});
    ASSERT_NE(frame, nullptr);
    CDiskChangeBar* bar = frame->DiskChangeBar();
    EXPECT_FALSE(bar->isVisible());

    // Another program writes a temporary file and renames it over the config, as editors do.
    WriteFile(m_root / "watched.tmp", "set timelimit 40\n");
    // The rename puts a different file under the old name. A watch that clings to the file it
    // first saw would lose it here, so this case is harder than a write into the same file.
    fs::rename(m_root / "watched.tmp", config);
    // The change is noticed through the event loop, which qWaitFor keeps running, at most for five
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 5000));
    EXPECT_EQ(bar->Text()->text(), "watched.cfg was changed by another program.");
    // The button for the differences is offered when there are unsaved edits to compare, and so
    // far there are none.
    EXPECT_FALSE(bar->DifferencesButton()->isVisible());
    bar->ReloadButton()->click();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(Control<QLineEdit>(frame, "timelimit")->text(), "40");

    // With unsaved edits the bar says so; Keep Mine keeps them for the next save.
    auto* timelimit = Control<QLineEdit>(frame, "timelimit");
    timelimit->selectAll();
    QTest::keyClicks(timelimit, "45");
    // This time the file is written under its own name. It also shows that the config is still
    // watched after the rename and the reload above.
    WriteFile(config, "set timelimit 50\n");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bar->isVisible() && bar->Text()->text().contains("unsaved edits"); }, 5000));
    EXPECT_TRUE(bar->DifferencesButton()->isVisible());
    bar->KeepMineButton()->click();
    EXPECT_FALSE(bar->isVisible());
    frame->Action(ID_FILE_SAVE)->trigger();
    // The file on disk had 50 and the window 45. After Keep Mine the save writes 45 over the other
    // program's value without asking again.
    EXPECT_NE(ReadTextFile(config).find("set timelimit 45"), std::string::npos);

    const fs::path dropped = m_root / "dropped.cfg";
    WriteFile(dropped, "set timelimit 25\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped.string()))});
    // The events are made and sent by hand, without a real drag, so the data object has to live
    // until both are delivered. Qt offers a drop to a widget that accepted the drag when it
    // entered, hence the check between the two.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &drop);
    // The file opens without a question because the save above left nothing unsaved; with an edit
    // pending, a message would have come up that this test doesn't expect.
    EXPECT_EQ(frame->windowTitle(), "dropped.cfg[*] - Cfgwright");
    EXPECT_EQ(Control<QLineEdit>(frame, "timelimit")->text(), "25");
}

// The script window reads each line as the game does: comments grey, each command's first word
// bold, and a command the game refuses underlined.
TEST_F(MainWindowTest, TheScriptWindowMarksCommentsCommandsAndRefusedLines) {
    ConfigureGame();
    const fs::path config = m_root / "marked.cfg";
    // The second line gives set two map names without quotes, and that is the line the window has
    // to mark as refused.
    WriteFile(config, "set timelimit \"15\" // minutes\nset sv_maplist q2dm1 q2dm2\n");
    CMainFrame* frame = Start({QString::fromStdString(config.string())});
    ASSERT_NE(frame, nullptr);
    frame->Action(ID_VIEW_SCRIPT)->trigger();
    QPlainTextEdit* script = frame->findChild<CScriptWindow*>()->Script();
    // A syntax highlighter leaves the document's own text formats alone and puts its colours into
    // the layout of each block, so the formats are read from there. The function finds the block
    // with the line, then the range that covers the first character of the part. In "set timelimit
    // 15 // minutes" the 15 starts at 14 and the comment at 17. Where no range covers the place a
    // plain format comes back, which is what an unmarked value looks like.
    auto formatAt = [&](const QString& line, const QString& part) {
        const QTextBlock block = script->document()->find(line).block();
        const int at = static_cast<int>(block.text().indexOf(part));
        EXPECT_GE(at, 0) << line.toStdString();
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.start <= at && at < range.start + range.length) {
                return range.format;
            }
        }
        return QTextCharFormat();
    };
    // The config has "15" in quotes, while the window shows the line as a save would write it,
    // without them. The search therefore uses the form without quotes.
    EXPECT_TRUE(formatAt("set timelimit 15 // minutes", "// minutes").fontItalic());
    EXPECT_EQ(formatAt("set timelimit 15 // minutes", "set").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt("set timelimit 15 // minutes", "15").fontWeight(), QFont::Normal);
    EXPECT_EQ(formatAt("set sv_maplist q2dm1 q2dm2", "q2dm2").underlineStyle(),
              QTextCharFormat::WaveUnderline);
}

// A hand-made config keeps its other lines through a save; the script window shows what the
// save writes and what it changes on disk, and the check follows each edit.
TEST_F(MainWindowTest, ScriptAndCheckWindowsFollowTheEditsAndShowWhatASaveWrites) {
    ConfigureGame();
    const fs::path config = m_root / "hand.cfg";
    // One line for each case: allow_download belongs to no page, maxclients 80 is over the limit
    // of 65, maps.cfg doesn't exist, and fraglmit is misspelled.
    WriteFile(config, "set allow_download 1\nset maxclients 80\nexec maps.cfg\nset fraglmit 3\n");
    CMainFrame* frame = Start({QString::fromStdString(config.string())});
    ASSERT_NE(frame, nullptr);
    // The two threes count different lines. Kept are allow_download, exec and fraglmit, which no
    // page edits; the findings are maxclients, exec and fraglmit. allow_download is kept without
    // being a finding, and maxclients is a finding but has its place on a page.
    EXPECT_EQ(frame->statusBar()->currentMessage(),
              "Opened hand.cfg: 3 lines that no page edits kept, 3 findings (View > Check "
              "Configuration). Values may come from maps.cfg, which isn't in the mod's folder "
              "or baseq2.");
    EXPECT_FALSE(Control<QLabel>(frame, "id57345")->isVisible()) << "the idle text is covered";

    frame->Action(ID_VIEW_SCRIPT)->trigger();
    frame->Action(ID_VIEW_CHECK)->trigger();
    QPlainTextEdit* script = frame->findChild<CScriptWindow*>()->Script();
    QPlainTextEdit* changes = frame->findChild<CScriptWindow*>()->Changes();
    QTreeWidget* findings = frame->findChild<CCheckWindow*>()->List();
    frame->findChild<CScriptWindow*>()->Tabs()->setCurrentWidget(changes);
    EXPECT_TRUE(script->isReadOnly());
    // The kept lines follow one another in their old order under a heading of their own.
    // maxclients, which stood between the first two, has left them because the script writes it
    // with the settings.
    EXPECT_TRUE(script->toPlainText().contains(
        "\n// Other commands\nset allow_download 1\nexec maps.cfg\nset fraglmit 3\n// setmaster "))
        << script->toPlainText().toStdString();
    EXPECT_TRUE(changes->toPlainText().contains("+   ") &&
                changes->toPlainText().contains("-     1  set allow_download 1"))
        << changes->toPlainText().toStdString();
    // The findings come in the order of the lines in the config: 2, 3 and 4.
    ASSERT_EQ(findings->topLevelItemCount(), 3);
    EXPECT_EQ(findings->topLevelItem(0)->text(1), "maxclients");
    EXPECT_EQ(findings->topLevelItem(1)->text(1), "exec");
    EXPECT_EQ(findings->topLevelItem(2)->text(1), "fraglmit");

    // Double-click goes to the setting; putting it right takes the finding away at once.
    emit findings->itemActivated(findings->topLevelItem(0), 0);
    auto* maxclients = Control<QLineEdit>(frame, "maxclients");
    EXPECT_EQ(QApplication::focusWidget(), maxclients);
    maxclients->selectAll();
    QTest::keyClicks(maxclients, "24");
    // 24 is within 4 to 65, so the first finding goes and two are left, although the focus is
    // still in the box: the check, the script and the changes follow the typing and don't wait for
    // the value to be left.
    EXPECT_EQ(findings->topLevelItemCount(), 2);
    EXPECT_TRUE(script->toPlainText().contains("\nset maxclients 24\n"));
    EXPECT_TRUE(changes->toPlainText().contains("\n+   ") &&
                changes->toPlainText().contains("  set maxclients 24\n"));

    frame->Action(ID_FILE_SAVE)->trigger();
    const std::string saved = ReadTextFile(config);
    const std::vector<std::string> savedLines = Lines(saved);
    const std::vector<std::string> shownLines = Lines(script->toPlainText().toStdString());
    // Both sides must have the same number of lines before the loop may use one index for the two.
    ASSERT_EQ(savedLines.size(), shownLines.size());
    for (std::size_t i = 0; i < savedLines.size(); ++i) {
        // The index starts at 0 and kHeaderDateLine counts from 1, hence the added 1. That line
        // carries the date, which can differ between the text shown and the moment of the save, so
        // it alone is left out.
        if (i + 1 != kHeaderDateLine) {
            EXPECT_EQ(shownLines[i], savedLines[i]) << "line " << i + 1;
        }
    }
    EXPECT_EQ(changes->toPlainText(), "A save would write the file as it is.");

    // New drops the kept lines.
    frame->Action(ID_FILE_NEW)->trigger();
    EXPECT_FALSE(script->toPlainText().contains("Other commands"));
    // The new script has no file to be compared with, so the window says so instead of listing its
    // lines as added.
    EXPECT_EQ(changes->toPlainText(), "The script has not been saved to a file yet.");
}

// A config in the mod's folder that runs another file: each control tells where its value was
// set, in its tooltip and on the status line when it takes the focus, for as long as the value
// is the one read; the script window lists the files the config runs and the one it can't.
TEST_F(MainWindowTest, EachValueTellsWhereTheConfigSetItAndTheScriptWindowListsItsFiles) {
    ConfigureGame();
    WriteFile(m_game / "skarrow" / "common.cfg", "set timelimit 25\r\nset fraglimit 30\r\n");
    const fs::path config = m_game / "skarrow" / "server.cfg";
    // The line numbers matter below: the first line runs common.cfg, the second sets the host
    // name, and the third asks for a file that doesn't exist. The Windows line ends of common.cfg
    // must not shift its numbers.
    WriteFile(config, "exec common.cfg\nset hostname \"Tree\"\nexec nosuch.cfg\n");
    CMainFrame* frame = Start({QString::fromStdString(config.string())});
    ASSERT_NE(frame, nullptr);
    auto* timelimit = Control<QLineEdit>(frame, "timelimit");
    auto* fraglimit = Control<QLineEdit>(frame, "fraglimit");
    auto* hostname = Control<QLineEdit>(frame, "hostname");
    auto* maxclients = Control<QLineEdit>(frame, "maxclients");
    // Kept to show later that the name a screen reader speaks doesn't change when the origin comes
    // and goes in the tooltip.
    const QString spoken = SpokenName(timelimit);
    EXPECT_EQ(timelimit->text(), "25");
    EXPECT_TRUE(timelimit->toolTip().startsWith("timelimit: ")) << "the help stays first";
    EXPECT_TRUE(timelimit->toolTip().endsWith("\nset in common.cfg, line 1"));
    EXPECT_EQ(Control<QLabel>(frame, "timelimitLabel")->toolTip(), timelimit->toolTip());
    EXPECT_TRUE(hostname->toolTip().endsWith("\nset in server.cfg, line 2"));
    // Neither file sets maxclients; its value comes from the defaults, so there is no place to
    // name.
    EXPECT_FALSE(maxclients->toolTip().contains("set in"));
    const auto status = [frame] { return frame->statusBar()->currentMessage(); };
    timelimit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(status(), "set in common.cfg, line 1");
    maxclients->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(status(), "") << "no origin of another control stays in view";

    // An edited value no longer comes from the file; Undo brings the value and its origin back.
    timelimit->setFocus(Qt::TabFocusReason);
    timelimit->selectAll();
    QTest::keyClicks(timelimit, "40");
    // Moving the focus away makes the typing in timelimit an edit of the document. The status line
    // then shows the origin of fraglimit, the second line of the same file.
    fraglimit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(status(), "set in common.cfg, line 2");
    EXPECT_FALSE(timelimit->toolTip().contains("common.cfg"));
    EXPECT_EQ(SpokenName(timelimit), spoken);
    timelimit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(status(), "");
    frame->Action(ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(timelimit->text(), "25");
    EXPECT_TRUE(timelimit->toolTip().endsWith("\nset in common.cfg, line 1"));

    frame->Action(ID_VIEW_SCRIPT)->trigger();
    CScriptWindow* window = frame->findChild<CScriptWindow*>();
    window->Tabs()->setCurrentWidget(window->Files());
    // The ampersand marks the letter for the keyboard and belongs to the tab's text; the spoken
    // name below must come without it.
    EXPECT_EQ(window->Tabs()->tabText(2), "&Files It Runs");
    EXPECT_EQ(SpokenName(window->Files()), "Files It Runs");
    // The line of dashes is as long as the heading above it, here 36 characters. The text of the
    // file follows with plain line feeds, and a file that wasn't found gets one line with the
    // place that asks for it.
    EXPECT_EQ(window->Files()->toPlainText(),
              "skarrow/common.cfg (exec common.cfg)\n"
              "------------------------------------\n"
              "set timelimit 25\nset fraglimit 30\n\n"
              "exec nosuch.cfg (server.cfg, line 3): not found in the mod's folder or baseq2\n");

    // After a save each value the config holds itself stands where the save wrote it.
    hostname->setFocus(Qt::TabFocusReason);
    hostname->selectAll();
    QTest::keyClicks(hostname, "Forest");
    frame->Action(ID_FILE_SAVE)->trigger();
    const std::vector<std::string> saved = Lines(ReadTextFile(config));
    const auto line = std::find(saved.begin(), saved.end(), "set hostname \"Forest\"");
    ASSERT_NE(line, saved.end());
    EXPECT_TRUE(hostname->toolTip().endsWith(
        QStringLiteral("\nset in server.cfg, line %1").arg(line - saved.begin() + 1)));
    // The save wrote server.cfg and not the file it runs, so what common.cfg set keeps its origin.
    EXPECT_TRUE(timelimit->toolTip().endsWith("\nset in common.cfg, line 1"));

    // The warning of a field left empty stays in view when the next control has an origin.
    hostname->setFocus(Qt::TabFocusReason);
    hostname->clear();
    timelimit->setFocus(Qt::TabFocusReason);
    // timelimit does have an origin to show, and yet the warning wins: it tells of a value that
    // was just replaced, which the user would otherwise miss.
    EXPECT_EQ(status(), "Hostname cannot be an empty string: using Skarrow DM");

    // The emptied host name was replaced by another text, so the document is modified again and
    // New has to ask.
    m_platform.script.ExpectMessage("Save changes to server.cfg?", Mb::YesNo, Id::No);
    frame->Action(ID_FILE_NEW)->trigger();
    EXPECT_EQ(window->Files()->toPlainText(), "The config runs no other file.\n");
    EXPECT_FALSE(timelimit->toolTip().contains("set in"));
}

// A file that "exec" found outside the game's folders may be any file of the system: Files It
// Runs marks it and shows none of its text.
TEST_F(MainWindowTest, AFileRunFromOutsideTheQuakeIIDirectoryIsMarkedAndItsTextNotShown) {
    ConfigureGame();
    WriteFile(m_root / "secret.cfg", "set rcon_password hidden\n");
    const fs::path config = m_game / "skarrow" / "server.cfg";
    // Seen from the folder of the config, the first ".." leads to the game's directory and the
    // second to m_root, where secret.cfg lies, one level above anything that belongs to the game.
    WriteFile(config, "exec ../../secret.cfg\n");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    CCfgwrightDoc& doc = *m_app->Document();
    ASSERT_TRUE(doc.OpenDocumentFile(config.string()));
    ASSERT_EQ(doc.TreeFiles().size(), 1u);
    EXPECT_TRUE(doc.TreeFiles()[0].outside);
    frame->Action(ID_VIEW_SCRIPT)->trigger();
    CScriptWindow* window = frame->findChild<CScriptWindow*>();
    window->Tabs()->setCurrentWidget(window->Files());
    // The path in the heading is taken from the document, as it depends on the test's directory,
    // and the dashes are counted from its length for the same reason.
    const QString heading =
        QString::fromStdString(doc.TreeFiles()[0].where) + " (exec ../../secret.cfg)";
    // The comparison covers the full text of the tab, so not a single character of the file could
    // slip in beside the note.
    EXPECT_EQ(window->Files()->toPlainText(), heading + "\n" + QString(heading.size(), '-') +
                                                  "\n(outside the Quake II directory)\n\n");
}

// What differs from the defaults is marked on its label and counted on its tab, at once, and
// can be put back from a control's or a tab's context menu.
TEST_F(MainWindowTest, ChangedSettingsAreMarkedCountedListedAndPutBack) {
    ConfigureGame();
    const fs::path config = m_root / "ffa.cfg";
    // Two of the three values really differ: fraglimit is 20 by default and camera_depth 80.00.
    // The 20.00 is another way to write the default of timelimit and must not count.
    WriteFile(config, "set timelimit 20.00\nset fraglimit 50\nset camera_depth 90\n");
    CMainFrame* frame = Start({QString::fromStdString(config.string())});
    ASSERT_NE(frame, nullptr);
    CCfgwrightView* view = frame->View();
    CPropertySheet* sheet = view->Sheet();
    auto* timelimitLabel = Control<QLabel>(frame, "timelimitLabel");
    auto* fraglimitLabel = Control<QLabel>(frame, "fraglimitLabel");
    // "20.00" is the game's 20: only the frag limit differs on the first tab.
    EXPECT_FALSE(timelimitLabel->font().bold());
    EXPECT_TRUE(fraglimitLabel->font().bold());
    // The ampersand of the keyboard letter is taken out, so that the test doesn't depend on which
    // letter the label was given.
    EXPECT_EQ(fraglimitLabel->text().remove(u'&'), "Fraglimit:");
    EXPECT_EQ(sheet->tabToolTip(0), "1 setting differs from the defaults");
    EXPECT_FALSE(sheet->tabIcon(0).isNull());
    // A tab never shown counts too.
    EXPECT_EQ(sheet->tabToolTip(1), "1 setting differs from the defaults");
    EXPECT_TRUE(sheet->tabIcon(2).isNull());

    auto* timelimit = Control<QLineEdit>(frame, "timelimit");
    timelimit->setFocus();
    timelimit->selectAll();
    QTest::keyClicks(timelimit, "45");
    // The focus is still in the box: the mark and the count follow the typing itself. With
    // fraglimit that makes 2 on this tab.
    EXPECT_TRUE(timelimitLabel->font().bold());
    EXPECT_EQ(sheet->tabToolTip(0), "2 settings differ from the defaults");

    frame->Action(ID_VIEW_CHANGED_SETTINGS)->trigger();
    QTreeWidget* list = frame->findChild<CChangedSettingsWindow*>()->List();
    // timelimit, fraglimit and camera_depth, in the order of the tabs and their settings. Column 2
    // holds the variable, 3 the default and 4 the present value, while column 0 names the tab.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(2), "timelimit");
    EXPECT_EQ(list->topLevelItem(0)->text(3), "20");
    EXPECT_EQ(list->topLevelItem(0)->text(4), "45");
    EXPECT_EQ(list->topLevelItem(2)->text(0), "Server Params I");

    // One setting back from its page, a whole tab back from the sheet; the list follows.
    frame->View()->Page(0)->ResetToDefault("fraglimit");
    EXPECT_EQ(Control<QLineEdit>(frame, "fraglimit")->text(), "20");
    EXPECT_FALSE(fraglimitLabel->font().bold());
    // From three entries to two, and to one after the second tab is reset: timelimit with 45 is
    // left, which also keeps the window modified.
    EXPECT_EQ(list->topLevelItemCount(), 2);
    view->ResetPage(1);
    EXPECT_TRUE(sheet->tabIcon(1).isNull());
    std::string depth;
    m_app->Document()->GetSettingString("camera_depth", depth, StringForm::Raw);
    // Raw gives the default exactly as the defaults file writes it, with its decimals, so the
    // reset copies the text and doesn't format a number.
    EXPECT_EQ(depth, "80.00");
    EXPECT_EQ(list->topLevelItemCount(), 1);
    EXPECT_TRUE(frame->isWindowModified());

    // The marks go and come back with View > Highlight Changed Settings, which is remembered.
    frame->Action(ID_VIEW_HIGHLIGHT_CHANGED)->trigger();
    // The limit still differs from its default; just the marking is switched off, and that choice
    // is in the profile at once, without waiting for the end of the program.
    EXPECT_FALSE(timelimitLabel->font().bold());
    EXPECT_TRUE(sheet->tabIcon(0).isNull());
    EXPECT_NE(ProfileText().find("HighlightChanged=0"), std::string::npos);
    frame->Action(ID_VIEW_HIGHLIGHT_CHANGED)->trigger();
    EXPECT_TRUE(timelimitLabel->font().bold());
}

// Undo and Redo walk the document's history from the Edit menu and the keys: the pages follow,
// the tab of the change comes to the front with the focus on its control, and the modified
// flag follows the history.
TEST_F(MainWindowTest, UndoAndRedoTakeEachEditBackAndShowWhereItWas) {
    ConfigureGame();
    const fs::path config = m_root / "ffa.cfg";
    // Three settings with known values, each different from what the test sets later, so that
    // every step back can be recognised by its value.
    WriteFile(config, "set timelimit 20\nset dmflags 0\nset match_readypercent 50\n");
    CMainFrame* frame = Start({QString::fromStdString(config.string())});
    ASSERT_NE(frame, nullptr);
    CPropertySheet* sheet = frame->View()->Sheet();
    CCfgwrightDoc& doc = *m_app->Document();
    QAction* undo = frame->Action(ID_EDIT_UNDO);
    QAction* redo = frame->Action(ID_EDIT_REDO);
    EXPECT_FALSE(undo->isEnabled());
    const auto value = [&doc](const char* name) {
        std::string text;
        doc.GetSettingString(name, text, StringForm::Raw);
        return text;
    };

    // Ctrl+Z in an edit box undoes its own typing first; the typing is one step once the focus
    // leaves the box.
    auto* timelimit = Control<QLineEdit>(frame, "timelimit");
    timelimit->setFocus();
    timelimit->selectAll();
    QTest::keyClicks(timelimit, "45");
    // The second menu is Edit. Its signal is emitted by hand because the entry's text is brought
    // up to date when the menu is about to open.
    emit frame->menuBar()->actions().at(1)->menu()->aboutToShow();
    EXPECT_EQ(undo->text(), "&Undo Typing");
    // The box keeps its own history of typing, and how many steps it makes of two keys is up to
    // Qt, so the loop goes on until nothing is left. The document must not have noticed: its
    // history is still empty afterwards.
    while (timelimit->isUndoAvailable()) {
        QTest::keyClick(timelimit, Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(timelimit->text(), "20");
    EXPECT_FALSE(doc.History().CanUndo());
    timelimit->selectAll();
    QTest::keyClicks(timelimit, "45");
    auto* flag = Control<QCheckBox>(frame, "dmflags_0");
    flag->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(value("timelimit"), "45");
    // When the focus left, the typing became one step of the document and the box forgot its own.
    // Otherwise the same edit could be undone twice, once in the box and once in the document.
    EXPECT_FALSE(timelimit->isUndoAvailable()) << "the typing is the document's step now";
    QTest::mouseClick(flag, Qt::LeftButton);
    // dmflags_0 is the lowest bit of the number, so the click turns 0 into 1.
    EXPECT_EQ(value("dmflags"), "1");

    // A drag of a track bar is one step.
    sheet->setCurrentWidget(frame->View()->Page(4));
    auto* slider = Control<QSlider>(frame, "match_readypercentSlider");
    auto* ready = Control<QLineEdit>(frame, "match_readypercent");
    slider->setFocus();
    // The slider is told that it is held down, as during a drag with the mouse. The twenty values
    // from 51 to 70 then belong together and become one step when it is let go. The history has
    // three in all: timelimit, dmflags and this one.
    slider->setSliderDown(true);
    for (int position = 51; position <= 70; ++position) {
        slider->setValue(position);
    }
    slider->setSliderDown(false);
    EXPECT_EQ(value("match_readypercent"), "70");
    EXPECT_EQ(doc.History().Size(), 3u);
    EXPECT_EQ(undo->text(), "&Undo Change of Ready Percent");
    EXPECT_TRUE(frame->isWindowModified());

    QTest::keyClick(slider, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ready->text(), "50");
    EXPECT_EQ(slider->value(), 50);
    EXPECT_EQ(undo->text(), "&Undo Change of DmFlags");
    EXPECT_EQ(redo->text(), "&Redo Change of Ready Percent");

    // Alt+Backspace too; the tab of the change comes to the front with the focus on it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(sheet->currentIndex(), 0);
    EXPECT_FALSE(flag->isChecked());
    EXPECT_EQ(value("dmflags"), "0");
    EXPECT_EQ(QApplication::focusWidget(), flag);
    undo->trigger();
    EXPECT_EQ(timelimit->text(), "20");
    EXPECT_EQ(QApplication::focusWidget(), timelimit);
    // Three steps were made and three taken back, so the document stands where it was opened. The
    // modified flag depends on that place in the history and is not simply set by any change.
    EXPECT_FALSE(frame->isWindowModified()) << "back to the state opened";
    EXPECT_FALSE(undo->isEnabled());

    // Ctrl+Z in a box without typing of its own reaches the history; so do Ctrl+Y and
    // Ctrl+Shift+Z for Redo.
    QTest::keyClick(timelimit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(timelimit->text(), "45");
    EXPECT_TRUE(frame->isWindowModified());
    QTest::keyClick(timelimit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(flag->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(flag->isChecked());

    // Reset Page to Defaults is one step; a new edit ends what Redo could put back.
    frame->View()->ResetPage(0);
    EXPECT_EQ(value("timelimit"), "20");
    EXPECT_EQ(undo->text(), "&Undo Reset Page to Defaults");
    EXPECT_FALSE(redo->isEnabled());
    undo->trigger();
    EXPECT_EQ(timelimit->text(), "45");
    EXPECT_EQ(value("timelimit"), "45");

    // File > Reset to Defaults too; New starts a new history.
    m_platform.script.ExpectMessage("Scrap current settings and revert\nto defaults?",
                                    Mb::YesNo | Mb::IconQuestion, Id::Yes);
    frame->Action(ID_RESET_DEFAULTS)->trigger();
    // This reset covers the other tabs too: the percentage goes from 50 to its default of 100, and
    // one Undo restores it together with the time limit.
    EXPECT_EQ(ready->text(), "100");
    EXPECT_EQ(undo->text(), "&Undo Reset to Defaults");
    undo->trigger();
    EXPECT_EQ(ready->text(), "50");
    EXPECT_EQ(timelimit->text(), "45");
    // The time limit is 45 again and the file has 20, so New asks before it drops the edits. With
    // the answer No the table starts anew with an empty history.
    m_platform.script.ExpectMessage("Save changes to ffa.cfg?", Mb::YesNo, Id::No);
    frame->Action(ID_FILE_NEW)->trigger();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_FALSE(frame->isWindowModified());
}

// Cut, Copy, Paste and Select All work on the edit box that has the focus.
TEST_F(MainWindowTest, TheEditMenuCutsCopiesAndPastesInTheFocusedBox) {
    ConfigureGame();
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    auto* hostname = Control<QLineEdit>(frame, "hostname");
    auto* timelimit = Control<QLineEdit>(frame, "timelimit");
    Control<QCheckBox>(frame, "dmflags_0")->setFocus();
    // The entries are enabled or greyed when the menu is about to open, so the signal has to be
    // sent again after the focus has moved, as is done further down.
    emit frame->menuBar()->actions().at(1)->menu()->aboutToShow();
    EXPECT_FALSE(frame->Action(ID_EDIT_COPY)->isEnabled()) << "no edit box has the focus";

    hostname->setFocus();
    frame->Action(ID_EDIT_SELECT_ALL)->trigger();
    frame->Action(ID_EDIT_COPY)->trigger();
    timelimit->setFocus();
    frame->Action(ID_EDIT_SELECT_ALL)->trigger();
    emit frame->menuBar()->actions().at(1)->menu()->aboutToShow();
    EXPECT_TRUE(frame->Action(ID_EDIT_CUT)->isEnabled());
    frame->Action(ID_EDIT_CUT)->trigger();
    EXPECT_EQ(timelimit->text(), "");
    // The host name was copied first, so finding 20 here shows that Cut has put its own text on
    // the clipboard and not merely cleared the box.
    EXPECT_EQ(QApplication::clipboard()->text(), "20");
    hostname->setFocus();
    // Puts the cursor at the end with nothing selected, so that the paste appends "20" to the
    // name; over a selection it would replace the text.
    hostname->end(false);
    frame->Action(ID_EDIT_PASTE)->trigger();
    EXPECT_EQ(hostname->text(), "QEL Skarrow DM20");
}

TEST_F(MainWindowTest, AControlsContextMenuOffersItsDefault) {
    ConfigureGame();
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    auto* maxclients = Control<QLineEdit>(frame, "maxclients");
    maxclients->setFocus();
    maxclients->selectAll();
    QTest::keyClicks(maxclients, "32");
    // Queued before the menu is opened, since opening it may hold up the test until the menu
    // closes. The function then runs from the event loop, finds the menu as the active popup,
    // picks the entry by its object name and closes the menu. The short wait after the signal
    // serves a menu that opens without blocking.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* reset = menu->findChild<QAction*>(QStringLiteral("resetToDefault"));
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(reset->text(), "Reset to Default (16)");
        reset->trigger();
        menu->close();
    });
    emit maxclients->customContextMenuRequested(QPoint(2, 2));
    QTest::qWait(50);
    EXPECT_EQ(maxclients->text(), "16");
}

// One edit on every tab of the real window, typed and clicked as a user does, reaches the
// saved file, each on a line of its own.
TEST_F(MainWindowTest, AnEditOnEveryTabReachesTheSavedFile) {
    // On each tab the first setting that can be typed or clicked gets a value that differs from
    // its default. The line that the save should write for it is noted, and at the end all of them
    // are looked for in the file.
    ConfigureGame();
    const fs::path config = m_root / "all.cfg";
    WriteFile(config, "");
    CMainFrame* frame = Start({QString::fromStdString(config.string())});
    ASSERT_NE(frame, nullptr);
    CPropertySheet* sheet = frame->View()->Sheet();
    const SettingsTable& defaults = m_app->Document()->Defaults();
    std::vector<std::string> expected;
    const auto pages = SettingsPages();
    for (int tab = 0; tab < sheet->count(); ++tab) {
        sheet->setCurrentIndex(tab);
        ASSERT_EQ(sheet->currentIndex(), tab);
        // The first number, text or check box of the tab.
        for (const SettingDescription& setting : pages[static_cast<std::size_t>(tab)]->settings) {
            const std::string name(setting.name);
            QWidget* control = frame->View()->Page(tab)->ControlOf(name);
            const int position = defaults.FindSetting(name);
            ASSERT_GE(position, 0) << name;
            const std::string& before = defaults.At(static_cast<std::size_t>(position)).value;
            std::string after;
            if (auto* box = qobject_cast<QCheckBox*>(control); box != nullptr) {
                // The click goes near the left edge, at half height, where the box itself is
                // drawn. A check box can be wider than its text, and a click in the empty part to
                // the right would do nothing.
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
                after = ParseLeadingInt(before) != 0 ? "0" : "1";
            } else if (auto* edit = qobject_cast<QLineEdit*>(control);
                       edit != nullptr && setting.kind == SettingKind::Int) {
                const auto* range = std::get_if<IntRange>(&setting.limit);
                // The highest allowed value is taken, or 4242 where there is no range. Should that
                // be the default already, the lowest or 4243 takes its place, as typing the
                // default would change nothing. With maxclients, 4 to 65 and 16 by default, it
                // would be 65.
                int number = range != nullptr ? range->max : 4242;
                if (FormatInt(number) == before) {
                    number = range != nullptr ? range->min : 4243;
                }
                after = FormatInt(number);
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromStdString(after));
            } else if (edit != nullptr && setting.kind == SettingKind::Text && name != "MASTER" &&
                       name != "MAP" && setting.form != TextForm::Password) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, "Edited");
                // What is typed has no quotes; a setting of the quoted form gets them when it is
                // written, so the expected line has them too.
                after = setting.form == TextForm::Quoted ? "\"Edited\"" : "Edited";
            } else {
                // A setting that this test has no way to edit is passed over, and the next one of
                // the same tab gets its turn.
                continue;
            }
            expected.push_back("set " + name + " " + after);
            break;
        }
    }
    // Makes sure that no tab was passed over in silence because nothing on it could be edited.
    ASSERT_EQ(expected.size(), pages.size());
    QTest::keyClick(frame, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(frame->isWindowModified());
    const std::vector<std::string> lines = Lines(ReadTextFile(config));
    for (const std::string& line : expected) {
        // Exactly one: none would mean a lost edit, and two that the setting was written again
        // beside its old line.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    }
}

TEST_F(MainWindowTest, EveryTabAndControlIsReachedFromTheKeyboardAndNamedForScreenReaders) {
    ConfigureGame();
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    frame->activateWindow();
    // Qt gives the keyboard focus to a widget of the active window, so without this wait
    // focusWidget() could be null in all the checks below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    CPropertySheet* sheet = frame->View()->Sheet();
    QTabBar* tabs = sheet->tabBar();
    // The letters of the menu bar are collected first, so that a page using one of them with Alt
    // is reported as a clash.
    QList<QKeySequence> menuKeys;
    for (const QAction* menu : frame->menuBar()->actions()) {
        menuKeys.push_back(QKeySequence::mnemonic(menu->text()));
    }
    const auto focus = [] { return QApplication::focusWidget(); };
    for (int tab = 0; tab < sheet->count(); ++tab) {
        // The loop doesn't select the tab itself: the key sent at the end of the round before has
        // to have done it, so this line is the check of that key.
        ASSERT_EQ(sheet->currentIndex(), tab);
        QWidget* page = sheet->currentWidget();
        const std::string caption = sheet->tabText(tab).toStdString();
        // Tab leads from the tab bar into the page, Shift+Tab back.
        tabs->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tabs, Qt::Key_Tab);
        EXPECT_TRUE(page->isAncestorOf(focus())) << caption;
        QTest::keyClick(focus(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focus(), tabs) << caption;

        // The window's controls and the page's have names; the page's mnemonics are its own
        // and leave the menu bar its letters. Alt and a label's letter reaches its control.
        const QStringList faults = NamingFaults(frame);
        EXPECT_TRUE(faults.isEmpty()) << caption << "\n" << faults.join(u'\n').toStdString();
        const QStringList clashes = MnemonicClashes(page, menuKeys);
        EXPECT_TRUE(clashes.isEmpty()) << caption << "\n" << clashes.join(u'\n').toStdString();
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            const QKeySequence key = QKeySequence::mnemonic(label->text());
            // The order of the two tests matters: a label without a keyboard letter may have no
            // buddy at all and is skipped before the buddy is asked for. A disabled control can't
            // take the focus, so its letter isn't tried.
            if (key.isEmpty() || !label->buddy()->isEnabled()) {
                continue;
            }
            // The sequence already includes Alt, so the bare key is taken from it and Alt is given
            // as the modifier.
            QTest::keyClick(focus(), key[0].key(), Qt::AltModifier);
            EXPECT_EQ(focus(), label->buddy()) << caption << " " << label->text().toStdString();
        }

        // Ctrl+Tab and Ctrl+PgDown, in turn, lead to the next tab from within the page.
        tabs->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tabs, Qt::Key_Tab);
        ASSERT_TRUE(page->isAncestorOf(focus())) << caption;
        // Tabs with an even index are left with Ctrl+Tab and the others with Ctrl+PgDown, so both
        // keys are tried without a second loop.
        QTest::keyClick(focus(), tab % 2 == 0 ? Qt::Key_Tab : Qt::Key_PageDown,
                        Qt::ControlModifier);
    }
    // The key pressed on the last tab has led round to the first one.
    EXPECT_EQ(sheet->currentIndex(), 0);

    // The windows of the View menu name their controls too.
    for (const CommandId id :
         {ID_VIEW_SCRIPT, ID_VIEW_CHECK, ID_VIEW_CHANGED_SETTINGS, ID_VIEW_LOGS}) {
        frame->Action(id)->trigger();
    }
    for (const char* name :
         {"CScriptWindow", "CCheckWindow", "CChangedSettingsWindow", "CLogsWindow"}) {
        auto* window = frame->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(window->isVisible()) << window->objectName().toStdString();
        const QStringList faults = NamingFaults(window);
        EXPECT_TRUE(faults.isEmpty()) << window->objectName().toStdString() << "\n"
                                      << faults.join(u'\n').toStdString();
    }
}

// Leads one table through Open, Save As, Reset and New, and checks after each command the title,
// the file or the profile it should have changed. The order counts: copy.cfg, made by Save As, is
// the name that the later questions use.
TEST_F(MainWindowTest, FileCommandsFromTheMenusKeepTheirStateInTheProfile) {
    ConfigureGame();
    const fs::path tl = m_root / "tl.cfg";
    WriteFile(tl, "set timelimit 31\n");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    auto* timelimit = Control<QLineEdit>(frame, "timelimit");

    // Open reads the file over the table and remembers it in the profile.
    m_platform.script.AnswerFileDialog(tl);
    frame->Action(ID_FILE_OPEN)->trigger();
    EXPECT_EQ(timelimit->text(), "31");
    EXPECT_EQ(frame->windowTitle(), "tl.cfg[*] - Cfgwright");
    EXPECT_NE(ProfileText().find("LastEdited=" + tl.string()), std::string::npos) << ProfileText();

    // Save As writes the new file and puts it first on the recent-file list.
    const fs::path copy = m_root / "copy.cfg";
    m_platform.script.AnswerFileDialog(copy);
    frame->Action(ID_FILE_SAVE_AS)->trigger();
    // With a line feed on both sides the text must be a whole line of its own.
    EXPECT_NE(ReadTextFile(copy).find("\nset timelimit 31\n"), std::string::npos);
    // The file used last comes first, so the copy stands ahead of the file that was opened.
    EXPECT_EQ(m_app->Document()->RecentFiles(),
              (std::vector<std::string>{copy.string(), tl.string()}));
    // In the text of the profile the spaces of the section's name are written as %20.
    EXPECT_NE(ProfileText().find("[Recent%20File%20List]\nFile1=" + copy.string()),
              std::string::npos)
        << ProfileText();

    // Reset to Defaults asks, then shows the defaults and keeps the name.
    m_platform.script.ExpectMessage("Scrap current settings and revert\nto defaults?",
                                    Mb::YesNo | Mb::IconQuestion, Id::Yes);
    frame->Action(ID_RESET_DEFAULTS)->trigger();
    EXPECT_EQ(timelimit->text(), "20");
    EXPECT_EQ(m_app->Document()->GetTitle(), "copy.cfg");

    // New asks about the unsaved edit first.
    timelimit->setFocus();
    timelimit->selectAll();
    QTest::keyClicks(timelimit, "50");
    m_platform.script.ExpectMessage("Save changes to copy.cfg?", Mb::YesNo, Id::No);
    // Ctrl+N comes while 50 is still being typed, so the question must notice an edit that hasn't
    // left its box. The answer No throws it away, and the copy on disk still has 31 at the end.
    QTest::keyClick(timelimit, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(timelimit->text(), "20");
    EXPECT_EQ(frame->windowTitle(), "Untitled[*] - Cfgwright");
    EXPECT_FALSE(frame->isWindowModified());
    EXPECT_NE(ReadTextFile(copy).find("\nset timelimit 31\n"), std::string::npos);
}

// ConfigureGame is left out on purpose, so the profile is empty. The message and then the settings
// dialog both come up inside Start, which is why both are prepared before it.
TEST_F(MainWindowTest, FirstStartWarnsAndTheSettingsDialogFillsTheProfile) {
    m_platform.script.ExpectMessage("Program settings not set! Please set them....",
                                    Mb::Ok | Mb::IconExclamation, Id::Ok, "Cfgwright");
    const std::string game = m_game.string();
    ModalScript settings({[&](QWidget* dialog) {
        ASSERT_NE(qobject_cast<CSettingsDialog*>(dialog), nullptr);
        auto* directory = dialog->findChild<QLineEdit*>(QStringLiteral("quake2Dir"));
        directory->setText(QString::fromStdString(game));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")),
                          Qt::LeftButton);
    }});
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    const std::string profile = ProfileText();
    // Just the directory was filled in; the other keys must appear with their defaults when the
    // dialog is closed with OK. Autoload=1 among them is what makes the program look for a last
    // edited file right away.
    for (const char* key : {"Quake2Dir=", "UpdateURL=", "NoResize=0", "Autoload=1", "Header="}) {
        EXPECT_NE(profile.find(key), std::string::npos) << key << " missing from\n" << profile;
    }
    const std::string mod = game + kNativeSeparator + "skarrow" + kNativeSeparator;
    // The directory ends with a separator, so a file name can be put straight after it, as the
    // check of CfgFile below does.
    EXPECT_EQ(m_app->Directories().ModDirectory, mod);
    // The auto-load took the default last edited file, which does not exist yet.
    EXPECT_EQ(m_app->Document()->GetTitle(), "SinglePlayer.cfg");
    EXPECT_EQ(m_app->Document()->CfgFile(), mod + "SinglePlayer.cfg");
}

TEST_F(MainWindowTest, MenusToolbarAndStatusBarOfferEveryCommand) {
    ConfigureGame();
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> menus;
    for (QAction* action : frame->menuBar()->actions()) {
        std::string items = action->text().toStdString() + ":";
        // Each menu becomes one line of text with a dash for a separator, so an entry that is
        // added, moved or renamed shows up in a single comparison.
        for (QAction* item : action->menu()->actions()) {
            items += " " + (item->isSeparator() ? std::string("-") : item->text().toStdString());
        }
        menus.push_back(items);
    }
    EXPECT_EQ(menus, (std::vector<std::string>{
                         "&File: &New &Open... &Save Save &As... Reset to &Defaults - Run &Quake2 "
                         "- &Print... Print Pre&view P&rint Setup... - Recent File - E&xit",
                         "&Edit: &Undo &Redo - Cu&t &Copy &Paste - Select &All",
                         "&Configuration: &Settings",
                         "&View: &Toolbar &Status Bar - &Find Setting... &Highlight Changed "
                         "Settings &Changed Settings Sc&ript Check C&onfiguration &Maps &Logs",
                         "&Server: &Connect to Server... Ser&vers - Server &Status &Remote "
                         "Console Com&pare with Server &Bans - Serv&ice...",
                         "&Help: &Help Topics &Skarrow Server Settings - &Check Skarrow Version "
                         "&About Cfgwright...",
                     }));
    // The buttons, then the search box at the right end.
    std::vector<std::string> buttons;
    for (QAction* action : frame->ToolBar()->actions()) {
        // The spacer that keeps the search box at the right end is no button.
        if (QWidget* widget = frame->ToolBar()->widgetForAction(action);
            widget != nullptr && widget->objectName() == "findSpacer") {
            continue;
        }
        buttons.push_back(action->isSeparator() ? "-" : action->objectName().toStdString());
    }
    // The last entry is empty because the search box sits in the toolbar through an action without
    // an object name. That it really is the search box is checked right after.
    EXPECT_EQ(buttons,
              (std::vector<std::string>{
                  "ID_FILE_NEW", "ID_FILE_OPEN", "ID_FILE_SAVE", "ID_RESET_DEFAULTS", "-",
                  "ID_FILE_PRINT", "-", "ID_APP_ABOUT", "ID_CONTEXT_HELP", "-",
                  "ID_HELP_SERVER_SETTINGS", "ID_RUN_QUAKE2", "-", "ID_SERVER_STATUS", ""}));
    EXPECT_EQ(frame->ToolBar()->widgetForAction(frame->ToolBar()->actions().back()),
              frame->FindBox());
    for (QAction* action : frame->ToolBar()->actions()) {
        EXPECT_TRUE(action->isSeparator() || !action->icon().isNull() ||
                    frame->ToolBar()->widgetForAction(action) != nullptr)
            << action->text().toStdString();
    }
    EXPECT_EQ(frame->Action(ID_FILE_SAVE)->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(frame->Action(ID_RUN_QUAKE2)->statusTip(), "Run Quake2 with current CFG file");
    EXPECT_EQ(frame->Action(ID_RUN_QUAKE2)->toolTip(), "Run Q2!");
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(Control<QLabel>(frame, "id57345")->text(), "For Help, press F1");
    for (int pane : {59137, 59138, 59139}) {
        EXPECT_NE(Control<QLabel>(frame, QStringLiteral("id%1").arg(pane)), nullptr);
    }
    CPropertySheet* sheet = frame->View()->Sheet();
    ASSERT_EQ(sheet->count(), 15);
    EXPECT_EQ(sheet->tabText(0), "General");
    EXPECT_EQ(sheet->tabText(14), "Runes");
}

// Print Setup's choices hold for the print and the preview after it; both show every page of
// the listing of the document's table.
#ifndef _WIN32
// Windows shows its own print dialogs, which no modal script reaches, and the printed listing is
// read back with poppler's pdftotext.
TEST_F(MainWindowTest, PrintAndPreviewKeepWhatPrintSetupChose) {
    // Print Setup, Print and Print Preview work on the one printer object of the frame, and the
    // test relies on it: it sets the output to a PDF file there once, and what one dialog chooses
    // must be found by the next.
    ConfigureGame();
    const fs::path config = m_root / "ffa.cfg";
    WriteFile(config, "set timelimit 31\n");
    CMainFrame* frame = Start({QString::fromStdString(config.string())});
    ASSERT_NE(frame, nullptr);
    QPrinter& printer = frame->Printing().Printer();
    const fs::path pdf = m_root / "listing.pdf";
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    // The number of pages is worked out from the table itself, so the test needs no change when
    // the defaults get more settings.
    const int pages = PrintPageCount(m_app->Document()->Table());
    ASSERT_GT(pages, 5);  // the shipped defaults fill more than five pages

    auto ok = [](QWidget* dialog) {
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    };
    {
        // Each script lives in a block of its own, so it is gone before the next dialog's script
        // is made.
        ModalScript setup({[&](QWidget* dialog) {
            ASSERT_NE(qobject_cast<QPageSetupDialog*>(dialog), nullptr);
            auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape"));
            ASSERT_NE(landscape, nullptr);
            landscape->click();
            ok(dialog);
        }});
        frame->Action(ID_FILE_PRINT_SETUP)->trigger();
    }
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);

    {
        // The first two pages only.
        ModalScript print({[&](QWidget* dialog) {
            ASSERT_NE(qobject_cast<QPrintDialog*>(dialog), nullptr);
            auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
            auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
            auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
            ASSERT_TRUE(range && from && to);
            range->setChecked(true);
            from->setValue(1);
            to->setValue(2);
            ok(dialog);
        }});
        frame->Action(ID_FILE_PRINT)->trigger();
    }
    // Two pages out of more than five show that the range chosen in the dialog reached the
    // printing.
    ASSERT_EQ(pdf_text::PdfPageCount(pdf), 2);
    const QSizeF paper = pdf_text::PdfPaperSize(pdf);
    EXPECT_GT(paper.width(), paper.height());
    const QStringList first = pdf_text::PdfPageLines(pdf, 1);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.front(), "Skarrow DM Config - ffa.cfg");
    EXPECT_TRUE(first.contains("timelimit 31"));
    // The list is searched for a line that is equal as a whole, so the password's name must stand
    // there without any value beside it.
    EXPECT_TRUE(first.contains("rcon_password"));
    // Paper too short for the page: the page is shrunk, and its footer still printed.
    EXPECT_TRUE(first.back().endsWith("Page 1")) << first.back().toStdString();
    EXPECT_TRUE(pdf_text::PdfPageLines(pdf, 2).back().endsWith("Page 2"));

    // The preview shows every page whatever range the print before it took.
    ModalScript preview({[&](QWidget* dialog) {
        ASSERT_NE(qobject_cast<QPrintPreviewDialog*>(dialog), nullptr);
        auto* widget = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(widget, nullptr);
        // The printer still holds the range 1 to 2 from the print before; the preview must show
        // the full number all the same, yet keep the landscape paper.
        EXPECT_EQ(widget->pageCount(), pages);
        EXPECT_EQ(widget->orientation(), QPageLayout::Landscape);
        dialog->close();
    }});
    frame->Action(ID_FILE_PRINT_PREVIEW)->trigger();
}
#endif

TEST_F(MainWindowTest, ViewToolbarFollowsTheToolbarHiddenFromItsContextMenu) {
    ConfigureGame();
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    QAction* item = frame->Action(ID_VIEW_TOOLBAR);
    QToolBar* toolBar = frame->ToolBar();
    ASSERT_TRUE(item->isChecked());
    // The menu that a right click on the toolbar opens.
    const std::unique_ptr<QMenu> contextMenu(frame->createPopupMenu());
    ASSERT_NE(contextMenu, nullptr);
    QAction* hide = nullptr;
    for (QAction* action : contextMenu->actions()) {
        if (action->text() == toolBar->windowTitle()) {
            hide = action;
        }
    }
    ASSERT_NE(hide, nullptr);
    // The toolbar is hidden here without the View menu taking part, so its entry has to follow the
    // toolbar. The lines after it go the other way round, from the entry to the toolbar and to
    // Qt's own toggle action.
    hide->trigger();
    EXPECT_FALSE(toolBar->isVisible());
    EXPECT_FALSE(item->isChecked());

    item->trigger();
    EXPECT_TRUE(toolBar->isVisible());
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(toolBar->toggleViewAction()->isChecked());
}

TEST_F(MainWindowTest, StatusLineWarningsReachTheStatusBar) {
    ConfigureGame();
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    auto* hostname = Control<QLineEdit>(frame, "hostname");
    hostname->setFocus();
    // Emptying the box alone brings no warning; that comes when the focus leaves it on the next
    // line, and the text is replaced in the same moment.
    hostname->clear();
    Control<QLineEdit>(frame, "timelimit")->setFocus();
    EXPECT_EQ(frame->statusBar()->currentMessage(),
              "Hostname cannot be an empty string: using Skarrow DM");
    EXPECT_EQ(hostname->text(), "Skarrow DM");
}

TEST_F(MainWindowTest, TheWindowSizeIsSavedOnCloseAndRestoredAtTheNextStart) {
    ConfigureGame();
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // resize() sets the size without the window's frame, while the profile keeps the outer size,
    // frame included. That is why frameGeometry() is compared on both sides. If one size were
    // saved and the other restored, the window would change by the width of its frame from start
    // to start.
    frame->resize(700, 450);
    QApplication::processEvents();
    // Taken before the window is closed, after the pending events have been handled, so that it is
    // the size that the close will save.
    const QRect outer = frame->frameGeometry();
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(m_platform.GetProfileInt(kSettingsSection, "Width", 0), outer.width());
    EXPECT_EQ(m_platform.GetProfileInt(kSettingsSection, "Height", 0), outer.height());
    EXPECT_TRUE(m_platform.HasProfileValue(kSettingsSection, "StartX"));
    EXPECT_TRUE(m_platform.HasProfileValue(kSettingsSection, "StartY"));

    frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frameGeometry().size(), outer.size());
}

TEST_F(MainWindowTest, ClosingWithUnsavedChangesAsksFirst) {
    ConfigureGame();
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // One click is enough to make the untitled document differ from the defaults it started with.
    QTest::mouseClick(Control<QCheckBox>(frame, "dmflags_0"), Qt::LeftButton);  // "No Health"
    m_platform.script.ExpectMessage("Save changes to Untitled?", Mb::YesNoCancel, Id::Cancel);
    // Cancel has to stop the close and leave the edit in place, or the second attempt would not
    // ask again. The answer No then lets the window close without saving.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    m_platform.script.ExpectMessage("Save changes to Untitled?", Mb::YesNoCancel, Id::No);
    EXPECT_TRUE(frame->close());
}

TEST_F(MainWindowTest, StartUpProblemsAreToldPlainly) {
    ConfigureGame();
    // A command-line file that is not there: the program starts with the defaults.
    const std::string missing = (m_root / "missing.cfg").string();
    m_platform.script.ExpectMessage("Couldn't open the file\n" + missing + "\n\nIt doesn't exist.",
                                    Mb::Ok | Mb::IconStop, Id::Ok);
    CMainFrame* frame = Start({QString::fromStdString(missing)});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(m_app->Document()->GetTitle(), "Untitled");
    // The program is ended before the profile is rewritten below, so that nothing it writes on its
    // way out can change the damaged text.
    m_app.reset();

#ifndef _WIN32
    // A damaged profile: the user is told where it is, and the program goes on. (The registry
    // on Windows holds no text to damage.)
    fs::create_directories(ProfileFolder());
    // The settings are valid up to the last line, which has no equals sign, so the message is
    // about damage and not about missing settings.
    WriteFile(ProfileFolder() / "Cfgwright.conf",
              "[Settings]\nQuake2Dir=" + m_game.string() + "\nAutoload=0\nno equals sign here\n");
    m_platform.script.ExpectMessage(
        "The program settings in " + (ProfileFolder() / "Cfgwright.conf").string() +
            " are damaged. Settings that cannot be read take their defaults.",
        Mb::Ok | Mb::IconExclamation, Id::Ok);
    ASSERT_NE(Start(), nullptr);
    m_app.reset();
    // The damaged file is replaced by a good profile, otherwise its message would come up again in
    // the last part.
    ClearProfile();
    ConfigureGame();
#endif

    // No defaults file: the program ends with status 1.
    fs::remove(m_startup / "skarrow.ini");
    m_platform.script.ExpectMessage("Failed to load skarrow.ini", Mb::Ok | Mb::IconStop, Id::Ok);
    EXPECT_EQ(Start(), nullptr);
    // Start gave back null but kept the program object, so its exit code can be read.
    EXPECT_EQ(m_app->ExitCode(), 1);
}

// The maps are read off the window's thread once it shows; the Maps window lists them, and a
// double-click makes one the starting map as one step. A map added later is read when the
// program asks again.
TEST_F(MainWindowTest, TheMapsWindowListsTheInstalledMapsAndSetsTheStartingMap) {
    // The files have to be in place before the start, since the maps are first read as soon as the
    // window shows.
    for (const auto& [path, content] : GeneratedMapInstallation().files) {
        fs::create_directories((m_game / path).parent_path());
        WriteFile(m_game / path, content);
    }
    ConfigureGame();
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    CCfgwrightDoc& doc = *m_app->Document();
    // The index is read on another thread and is null until it is finished, so nothing may be
    // asked of it before this wait ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc.MapIndex() != nullptr; }, 10000));
    const std::size_t installed = doc.MapIndex()->Maps().size();

    // The starting map offers them.
    ASSERT_TRUE(frame->findChild<CCfgwrightView*>()->GoToSetting("MAP"));
    auto* startingMap = Control<QLineEdit>(frame, "MAP");
    ASSERT_NE(startingMap->completer(), nullptr);
    EXPECT_GT(startingMap->completer()->model()->rowCount(), 0);

    frame->Action(ID_VIEW_MAPS)->trigger();
    CMapsWindow* window = frame->findChild<CMapsWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    QTableView* table = window->Table();
    EXPECT_EQ(static_cast<std::size_t>(table->model()->rowCount()), installed);
    // The filter takes capitals for the lower-case name, and one row is left of all the maps.
    QTest::keyClicks(window->Filter(), "BASE1");
    ASSERT_EQ(table->model()->rowCount(), 1);
    EXPECT_EQ(table->model()->index(0, 0).data().toString(), "base1");
    // The same map exists twice, once in the mod's folder and once in baseq2. It still makes one
    // row, with the mod's file in column 3 and the other in column 4.
    EXPECT_EQ(table->model()->index(0, 3).data().toString(), "skarrow/maps/base1.bsp");
    EXPECT_EQ(table->model()->index(0, 4).data().toString(), "baseq2/maps/base1.bsp");

    std::string before;
    doc.GetSettingString("MAP", before, StringForm::Raw);
    // A cell other than the name is activated, so a double-click anywhere in the row has to work.
    emit table->activated(table->model()->index(0, 1));
    std::string after;
    doc.GetSettingString("MAP", after, StringForm::Raw);
    EXPECT_EQ(after, "base1");
    EXPECT_EQ(startingMap->text(), "base1");
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Undo());
    doc.GetSettingString("MAP", after, StringForm::Raw);
    EXPECT_EQ(after, before) << "one step takes it back";
    EXPECT_FALSE(doc.IsModified());

    // A map added to the installation is read when the program asks again.
    fs::create_directories(m_game / "baseq2" / "maps");
    WriteFile(m_game / "baseq2" / "maps" / "added.bsp", SmallestMap());
    // The spy is made before Refresh is called, so that it can't miss the signal however soon the
    // reading ends.
    QSignalSpy changed(&m_app->Maps(), &CMapIndexKeeper::Changed);
    m_app->Maps().Refresh();
    ASSERT_TRUE(changed.wait(10000));
    // The index is asked for anew through the document, because the reading may have put another
    // one in place of the old.
    EXPECT_TRUE(doc.MapIndex()->Find("added"));
    // The filter still holds BASE1 and would hide the new map. Once it is empty the table must
    // show one row more than at the start.
    window->Filter()->clear();
    EXPECT_EQ(static_cast<std::size_t>(table->model()->rowCount()), installed + 1);
}

}  // namespace
