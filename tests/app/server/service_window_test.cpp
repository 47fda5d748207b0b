// SPDX-License-Identifier: GPL-2.0-or-later
// Server > Service... against a systemd user manager of the tests' own, running the real
// dedicated server: the document's config installed, started with its state and status answer,
// a change of the config told until a restart, stopped and removed; without a manager, the
// window says so and saves the units, and a config that starts no level is not installed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <chrono>
#include <filesystem>

#include "app/cfgwright_app.h"
#include "app/commands.h"
#include "app/main_frame.h"
#include "app/server/service_window.h"
#include "engine/game_server.h"
#include "platform/profile_keys.h"
#include "support/scripted_qt_platform.h"
#include "support/test_profile.h"
#include "support/user_manager.h"

namespace fs = std::filesystem;

namespace {

// Drives the application's Service window through its widgets and compares the state text, the
// note and the unit files on disk with what the clicks should cause. SetUp lays out a Quake II
// folder around the real server program, reached through a symlink, and enters it in the profile.
// Open then adds a config, starts the application on it and returns the window, so the profile is
// filled before the application exists. State texts are waited for, since they change while the
// event loop runs. TearDown destroys the application before it restores the working directory and
// clears the profile.
class ServiceWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // A fatal failure in SetUp keeps GoogleTest from running the test's body, so without a
        // manager the reason in `why` is the failure that shows.
        ASSERT_TRUE(UserManagerRuns(&why)) << why;
        ClearProfile();
        // Started by a path with a blank, a non-ASCII letter, a % and a $.
        fs::create_directory_symlink(m_server.DataDir(), m_quake2);
        // The link bears the name that Quake2Exe gets below, so that folder and name joined lead
        // to the real server program.
        fs::create_symlink(CFGWRIGHT_GAME_SERVER, m_server.DataDir() / "q2ded");
        fs::copy_file(CFGWRIGHT_SHIPPED_DEFAULTS, m_links / "skarrow.ini");
        // The working directory belongs to the whole process: without a way back, later tests
        // would inherit this fixture's temporary folder.
        m_previousDirectory = fs::current_path();
        fs::current_path(m_links.Path());
        m_platform.WriteProfileString(kSettingsSection, "Quake2Dir", m_quake2.string());
        m_platform.WriteProfileString(kSettingsSection, "Quake2Exe", "q2ded");
    }
    void TearDown() override {
        m_app.reset();
        fs::current_path(m_previousDirectory);
        ClearProfile();
    }

    // The program with the config `name` of the mod's folder, and its Service window open.
    CServiceWindow* Open(const std::string& name, const std::string& text) {
        m_server.AddConfig(name, text);
        m_app = std::make_unique<CCfgwrightApp>(m_platform);
        if (!m_app->InitInstance({QString::fromStdString(Config(name).string())})) {
            // Null also comes back when the main frame has no such window, so callers assert on
            // the pointer before they use it.
            return nullptr;
        }
        m_app->MainFrame()->Action(ID_SERVER_SERVICE)->trigger();
        return m_app->MainFrame()->findChild<CServiceWindow*>();
    }
    fs::path Config(const std::string& name) const { return m_quake2 / "skarrow" / name; }
    // systemd's user manager reads a user's units from here. XDG_CONFIG_HOME has to be set, as an
    // empty value would give the relative path systemd/user.
    static fs::path UnitFolder() {
        return fs::path(qgetenv("XDG_CONFIG_HOME").toStdString()) / "systemd" / "user";
    }
    static bool StateBecomes(CServiceWindow* window, const QString& state) {
        // Runs the event loop while it waits, up to 20000 ms, and compares the whole text, so a
        // different port or player count doesn't pass.
        return QTest::qWaitFor([&] { return window->State()->text() == state; }, 20000);
    }
    static void Click(CServiceWindow* window, const char* button) {
        window->findChild<QPushButton*>(button)->click();
    }

    GameServer m_server;
    TempDir m_links;
    // Built from m_links, which therefore has to be declared before it: members are initialised in
    // the order of their declaration.
    const fs::path m_quake2 = m_links / "Quake II – 100% $HOME";
    fs::path m_previousDirectory;
    ScriptedQtPlatform m_platform;
    std::unique_ptr<CCfgwrightApp> m_app;
};

TEST_F(ServiceWindowTest, TheConfigRunsAsAServiceThatTellsItsStateAndAChangedConfig) {
    CServiceWindow* window = Open("ffa.cfg",
                                  "set rcon_password \"hush\"\nset deathmatch 1\n"
                                  "set maxclients 8\nmap cfgwright\n");
    ASSERT_NE(window, nullptr);
    // The service takes its name from the config's file: ffa.cfg gives ffa, and the unit
    // cfgwright-ffa.service below.
    EXPECT_EQ(window->Name()->text(), "ffa");
    ASSERT_TRUE(StateBecomes(window, "The service ffa is not installed."))
        << window->State()->text().toStdString();
    // Has to be set before the install. The running state repeats it, and the 8 in "0/8 players"
    // is the config's maxclients.
    window->Port()->setValue(27912);
    Click(window, "install");
    ASSERT_TRUE(StateBecomes(window, "ffa: stopped.")) << window->State()->text().toStdString();
    EXPECT_TRUE(fs::exists(UnitFolder() / "cfgwright-ffa.service"));

    Click(window, "start");
    ASSERT_TRUE(StateBecomes(window, "ffa: running, answering on port 27912, 0/8 players."))
        << window->State()->text().toStdString();
    EXPECT_EQ(window->Note()->text(), "");
    // The config changes on disk, a second or more after the server started.
    fs::last_write_time(Config("ffa.cfg"),
                        fs::file_time_type::clock::now() + std::chrono::seconds(2));
    // Nothing is clicked between the new file time and the note: the window has to notice the
    // change by itself.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return window->Note()->text() ==
                   "The config changed after the server started: the service runs the old one "
                   "until a restart.";
        },
        10000))
        << window->Note()->text().toStdString() << " / " << window->State()->text().toStdString();
    // The file time was set two seconds ahead; left there, it could be later than the restart as
    // well, and the note would stay.
    fs::last_write_time(Config("ffa.cfg"), fs::file_time_type::clock::now());
    Click(window, "restart");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Note()->text().isEmpty(); }, 20000));
    EXPECT_TRUE(StateBecomes(window, "ffa: running, answering on port 27912, 0/8 players."));

    Click(window, "stop");
    EXPECT_TRUE(StateBecomes(window, "ffa: stopped."));
    // Stopping leaves the unit installed; its file is expected to go with the removal.
    Click(window, "remove");
    EXPECT_TRUE(StateBecomes(window, "The service ffa is not installed."));
    EXPECT_FALSE(fs::exists(UnitFolder() / "cfgwright-ffa.service"));
}

TEST_F(ServiceWindowTest, WithoutAManagerItSaysSoAndSavesTheUnitsAndNoIdleServerIsInstalled) {
    const TempDir runtime;
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    // A user manager is reached by a socket under this folder, so an empty one holds none. It has
    // to be set before Open starts the application.
    qputenv("XDG_RUNTIME_DIR", runtime.Path().string().c_str());
    CServiceWindow* window = Open("idle.cfg", "set maxclients 8\n");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(StateBecomes(window,
                             "No systemd user manager answers for this user: it runs while the "
                             "user is logged in, and from boot on after \"loginctl "
                             "enable-linger\". Save Unit File... writes the units to install by "
                             "hand."));

    // The restart has a timer and a service of its own, the two further files expected below
    // beside the unit.
    window->DailyRestart()->setChecked(true);
    const fs::path saved = m_links / "saved" / "cfgwright-idle.service";
    fs::create_directories(saved.parent_path());
    // The answer has to be ready before the click that opens the file dialog.
    m_platform.script.AnswerFileDialog(saved);
    Click(window, "saveUnitFile");
    // The % of the path doubled, as systemd reads it.
    std::string program = (m_quake2 / "q2ded").string();
    // In the folder's name "100% $HOME" becomes "100%% $HOME"; the $ is expected unchanged.
    program.replace(program.find('%'), 1, "%%");
    EXPECT_NE(ReadFile(saved).find("ExecStart=\"" + program + "\" +set game skarrow"),
              std::string::npos)
        << ReadFile(saved);
    EXPECT_TRUE(fs::exists(saved.parent_path() / "cfgwright-idle.restart.timer"));
    EXPECT_TRUE(fs::exists(saved.parent_path() / "cfgwright-idle.restart.service"));

    m_platform.script.ExpectMessage(
        "The service idle is not installed: its server would not run.\n\nidle.cfg:1: map: no "
        "\"map\" line starts a level: the service's server runs without one and answers nobody",
        Mb::Ok | Mb::IconStop, Id::Ok);
    Click(window, "install");
    // The refusal may come after the click has returned. Once its message is answered, the missing
    // unit file tells something.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_platform.script.AllAnswered(); }, 10000));
    EXPECT_FALSE(fs::exists(UnitFolder() / "cfgwright-idle.service"));
    qputenv("XDG_RUNTIME_DIR", previous);
}

}  // namespace
