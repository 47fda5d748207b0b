// SPDX-License-Identifier: GPL-2.0-or-later
// cfgwright-cli's services against a real systemd user manager, running the real dedicated
// server: installed, started and asked on loopback, restarted after a crash and by its timer,
// stopped and removed.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_server.h"
#include "net/server_console.h"
#include "store/service_unit.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "support/user_manager.h"

namespace {

// Runs cfgwright-cli as a child process against a systemd user manager and checks its exit
// statuses, its output, the unit files it leaves and whether the game server answers on loopback.
// The fixture builds a game folder behind an awkwardly named link and writes a profile that points
// to it; the tests then install the service ffa, which TearDown removes because the unit folder is
// shared between tests. The manager and the server change state on their own time, so the tests
// poll with Eventually before they look. Tests that pass no --port get 27910, so kPort also shows
// that the option is honoured.
constexpr int kPort = 27911;

// Whether `done` comes true within `time`, asked every tenth of a second.
bool Eventually(const std::function<bool()>& done,
                std::chrono::milliseconds time = std::chrono::seconds(20)) {
    // The limit covers the waiting, not `done` itself: a call that runs a program may end after
    // the deadline. `done` is asked before the clock, so it gets at least one try, and one more
    // after the last sleep.
    const auto end = std::chrono::steady_clock::now() + time;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// One status query, reduced to whether a reply came. False may only mean that the server is still
// starting, so after a start it is wrapped in Eventually.
bool Answers(int port) {
    return static_cast<bool>(AskStatus(
        {"127.0.0.1", port}, {std::chrono::milliseconds(300), std::chrono::milliseconds(50)}));
}

// The value of KEY in the lines "KEY<TAB>VALUE" that service status prints.
std::string Field(const std::string& status, const std::string& key) {
    // For "state\trunning\n" and the key "state", `at` is 0, `start` is 6 and the line ends at 13,
    // which gives the seven characters "running".
    const std::size_t at = status.find(key + "\t");
    // A match has to begin a line, or a key could be found in the tail of a longer one. Only the
    // first match is looked at. A missing key gives the same empty string as an empty value, so a
    // comparison with "" accepts both.
    if (at == std::string::npos || (at > 0 && status[at - 1] != '\n')) {
        return {};
    }
    const std::size_t start = at + key.size() + 1;
    // Without a closing newline find gives npos, and substr cuts the oversized count at the end of
    // the text.
    return status.substr(start, status.find('\n', start) - start);
}

// Needs XDG_CONFIG_HOME in the environment: the result of getenv goes straight into a path, which
// can't be made from null.
class ServiceTest : public ::testing::Test {
protected:
    // When the assertion on the manager fails, GoogleTest skips the test's body but still runs
    // TearDown, which therefore has to cope with a service and a profile that were never made.
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(UserManagerRuns(&why)) << why;
        // The server is started by a path with a blank, a non-ASCII letter, a % and a $, each
        // of which systemd reads otherwise unless the unit quotes it.
        std::filesystem::create_directory_symlink(m_server.DataDir(), m_quake2);
        // The profile below names the program as plain q2ded, so the test server has to be found
        // under that name in the data folder.
        std::filesystem::create_symlink(CFGWRIGHT_GAME_SERVER, m_server.DataDir() / "q2ded");
        // The tests lean on these lines: the rcon password lets the restart warning reach the
        // server, maxclients 8 shows up as "0/8 players", logfile 2 makes the console log readable
        // while the server runs, and without the map line install would refuse the config.
        m_server.AddConfig("ffa.cfg",
                           "set rcon_password \"hush\"\nset public 0\nset deathmatch 1\n"
                           "set maxclients 8\nset logfile 2\nmap cfgwright\n");
        const std::filesystem::path profile =
            std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "Vandreth";
        std::filesystem::create_directories(profile);
        // The commands pass neither the game's folder nor its program; both come from this
        // profile, and the folder is the link's path, not its target.
        WriteFile(profile / "Cfgwright.conf",
                  "[Settings]\nQuake2Dir=" + m_quake2.string() + "\nQuake2Exe=q2ded\n");
    }
    // The result of the removal goes unchecked, since a test may have removed the service itself.
    // It runs while the profile still exists.
    void TearDown() override {
        Cli({"service", "remove", "ffa"});
        std::filesystem::remove(std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "Vandreth" /
                                "Cfgwright.conf");
    }

    ProgramRun Cli(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment = {}) {
        return RunProgram(CFGWRIGHT_CLI_PATH, arguments, m_links.Path(), environment);
    }
    // Goes through the link, so the path that list and status print must come back with its blank,
    // % and $ unchanged.
    std::string Config() const { return (m_quake2 / "skarrow" / "ffa.cfg").string(); }
    std::filesystem::path UnitFolder() const {
        return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "systemd" / "user";
    }
    // The server's process, as service status tells it; 0 while none runs or answers.
    long long AnsweringServer() {
        // A stopped service makes status exit with 1, which gives 0 here; so does a missing pid,
        // because atoll reads an empty string as 0.
        const ProgramRun status = Cli({"service", "status", "ffa"});
        return status.status == 0 ? std::atoll(Field(status.out, "pid").c_str()) : 0;
    }
    // systemctl prints "Name=value" lines in an order of its own, not in that of `properties`;
    // expected texts have to follow its order.
    std::string Shown(const std::string& properties, const std::string& unit) {
        return RunProgram("systemctl", {"--user", "show", "-p", properties, unit}, m_links.Path())
            .out;
    }

    GameServer m_server;
    TempDir m_links;
    // Has to stay below m_links, which its initializer uses: members are initialized in the order
    // of their declaration. The link itself exists only after SetUp.
    const std::filesystem::path m_quake2 = m_links / "Quake II – 100% $HOME";
};

// One service goes through its whole life here, and each stage starts from the state the one
// before left.
TEST_F(ServiceTest, TheServerRunsAsAServiceAndStartsAgainAfterACrash) {
    const ProgramRun installed =
        Cli({"service", "install", "ffa", "--config", Config(), "--port", std::to_string(kPort)});
    ASSERT_EQ(installed.status, 0) << installed.err;
    EXPECT_EQ(installed.out, (UnitFolder() / "cfgwright-ffa.service").string() + "\n");
    // Installing doesn't start the server: the list shows it stopped.
    EXPECT_EQ(Cli({"service", "list"}).out,
              "ffa\tstopped\t" + std::to_string(kPort) + "\t" + Config() + "\n");

    ASSERT_EQ(Cli({"service", "start", "ffa"}).status, 0);
    // The start command may return before the server has opened its port, hence the polling.
    ASSERT_TRUE(Eventually([] { return Answers(kPort); }))
        << Shown("ActiveState,Result", "cfgwright-ffa.service");
    const ProgramRun status = Cli({"service", "status", "ffa"});
    EXPECT_EQ(status.status, 0) << status.err;
    EXPECT_EQ(Field(status.out, "state"), "running");
    EXPECT_EQ(Field(status.out, "answer"), "answering on port 27911, 0/8 players");
    EXPECT_EQ(Field(status.out, "restarts"), "0");
    EXPECT_EQ(Field(status.out, "config"), Config());
    EXPECT_EQ(Field(status.out, "next restart"), "");
    EXPECT_EQ(Field(status.out, "note"), "");
    // The config changes on disk after the server started.
    std::filesystem::last_write_time(
        Config(), std::filesystem::file_time_type::clock::now() + std::chrono::seconds(2));
    EXPECT_EQ(Field(Cli({"service", "status", "ffa"}).out, "note"),
              "the config changed after the server started: it runs the old one until a restart");

    // A crash: the manager starts the server again.
    const long long first = std::atoll(Field(status.out, "pid").c_str());
    // Guards the kill below: a missing pid reads as 0, and kill with 0 signals the test's own
    // process group.
    ASSERT_GT(first, 0);
    ASSERT_EQ(kill(static_cast<pid_t>(first), SIGKILL), 0);
    long long second = 0;
    // While the manager restarts the server, status may report no process or still the old one;
    // only a pid that is neither 0 nor the first proves a new server.
    ASSERT_TRUE(Eventually([&] {
        second = AnsweringServer();
        return second != 0 && second != first;
    }));
    EXPECT_EQ(Field(Cli({"service", "status", "ffa"}).out, "restarts"), "1");

    // A stop: SIGTERM, which the server ends with status 0 at its next frame.
    ASSERT_EQ(Cli({"service", "stop", "ffa"}).status, 0);
    // ExecMainCode 1 is CLD_EXITED: the process ended by itself. One ended by a signal would show
    // 2, CLD_KILLED.
    EXPECT_EQ(Shown("ExecMainCode,ExecMainStatus,Result,ActiveState", "cfgwright-ffa.service"),
              "Result=success\nExecMainCode=1\nExecMainStatus=0\nActiveState=inactive\n");
    const ProgramRun stopped = Cli({"service", "status", "ffa"});
    // Status exits with 0 for a running service, with 1 for an installed but stopped one and,
    // further down, with 2 for one that isn't installed.
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(Field(stopped.out, "state"), "stopped");
    EXPECT_FALSE(Answers(kPort));

    ASSERT_EQ(Cli({"service", "remove", "ffa"}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(UnitFolder() / "cfgwright-ffa.service"));
    EXPECT_EQ(Cli({"service", "list"}).out, "");
    EXPECT_EQ(Cli({"service", "status", "ffa"}).status, 2);
    // Asks the manager itself, since a deleted unit file doesn't prove that the manager has let go
    // of the unit.
    EXPECT_EQ(Shown("LoadState", "cfgwright-ffa.service"), "LoadState=not-found\n");
}

TEST_F(ServiceTest, TheTimerRestartsARunningServerAfterTellingItsPlayers) {
    const ProgramRun installed =
        Cli({"service", "install", "ffa", "--config", Config(), "--port", std::to_string(kPort),
             "--restart-at", "04:00", "--warn", "2"});
    ASSERT_EQ(installed.status, 0) << installed.err;
    const std::filesystem::path timer = UnitFolder() / "cfgwright-ffa.restart.timer";
    ASSERT_TRUE(std::filesystem::exists(timer));
    ASSERT_EQ(Cli({"service", "start", "ffa"}).status, 0);
    long long first = 0;
    ASSERT_TRUE(Eventually([&] { return (first = AnsweringServer()) != 0; }));
    // The timer fires early by the warning time, so that the restart falls on the hour: 04:00 less
    // 2 seconds is 03:59:58.
    EXPECT_NE(Field(Cli({"service", "status", "ffa"}).out, "next restart").find("03:59:58"),
              std::string::npos);

    // The timer, made to fire two seconds from now.
    auto fireSoon = [&] {
        std::string text = ReadFile(timer);
        // The header and its newline take 8 characters, so `at` is the start of the first line
        // below it. That line is replaced up to its newline, so the schedule has to be the first
        // entry of the section.
        const std::size_t at = text.find("[Timer]\n") + 8;
        text.replace(at, text.find('\n', at) - at, "OnActiveSec=2s");
        WriteFile(timer, text);
        // The order counts: the reload makes the manager read the changed file, and the restart
        // activates the timer anew, from which moment OnActiveSec counts its two seconds.
        RunProgram("systemctl", {"--user", "daemon-reload"}, m_links.Path());
        RunProgram("systemctl", {"--user", "restart", "cfgwright-ffa.restart.timer"},
                   m_links.Path());
    };
    fireSoon();
    // The warning goes to the players over the remote console, which the server logs (until
    // the next server starts its log anew).
    const std::filesystem::path log =
        std::filesystem::path(std::getenv("HOME")) / ".yq2" / "skarrow" / "qconsole.log";
    // The warning time of 2 seconds leaves room for many polls before the new server replaces the
    // log.
    EXPECT_TRUE(Eventually([&] {
        return ReadFile(log).find("say This server restarts in 2 seconds.") != std::string::npos;
    }));
    long long second = 0;
    ASSERT_TRUE(Eventually([&] {
        second = AnsweringServer();
        return second != 0 && second != first;
    })) << Shown("Result,ExecMainStatus", "cfgwright-ffa.restart.service");
    // A planned restart isn't counted, unlike the one after the crash in the test above.
    EXPECT_EQ(Field(Cli({"service", "status", "ffa"}).out, "restarts"), "0");

    // A stopped server stays stopped.
    ASSERT_EQ(Cli({"service", "stop", "ffa"}).status, 0);
    fireSoon();
    // systemd gives this result when a unit's ExecCondition command declines the start. Waiting
    // for it proves that the timer did fire; a look at the stopped state alone would pass before
    // anything had happened.
    ASSERT_TRUE(Eventually([&] {
        return Shown("Result", "cfgwright-ffa.restart.service") == "Result=exec-condition\n";
    }));
    EXPECT_EQ(Field(Cli({"service", "status", "ffa"}).out, "state"), "stopped");
}

TEST_F(ServiceTest, AServerThatWouldNotRunIsNotInstalled) {
    // Without --port the service takes 27910, which the second install then runs into. The first
    // server is never started, so the clash is found from the installed service, not from an open
    // port.
    ASSERT_EQ(Cli({"service", "install", "ffa", "--config", Config()}).status, 0);
    // Another on the same port, and one whose config starts no level.
    m_server.AddConfig("nomap.cfg", "set maxclients 8\n");
    const ProgramRun refused = Cli(
        {"service", "install", "ctf", "--config", (m_quake2 / "skarrow" / "nomap.cfg").string()});
    EXPECT_EQ(refused.status, 2);
    const std::string file = (m_quake2 / "skarrow" / "nomap.cfg").string();
    EXPECT_EQ(refused.err,
              file +
                  ":1: map: no \"map\" line starts a level: the service's server runs without "
                  "one and answers nobody\n" +
                  file +
                  ":1: port: port 27910 is the port of the service ffa too: both servers "
                  "open it (the game opens its port for reuse), and only the one that opened "
                  "it last gets the players and the questions: the other runs unreachable\n"
                  "cfgwright-cli: the service ctf is not installed: its server would not "
                  "run\n");
    // A refused install must leave no unit behind, or the manager could still start it.
    EXPECT_FALSE(std::filesystem::exists(UnitFolder() / "cfgwright-ctf.service"));
}

TEST_F(ServiceTest, WithoutAUserManagerTheUnitsAreWrittenAndTheToolSaysSo) {
    const TempDir runtime;
    // An empty runtime folder holds no manager's socket, so the tool finds nobody to talk to. The
    // variable is set for this run only; the removal in TearDown reaches the real manager.
    const ProgramRun installed = Cli({"service", "install", "ffa", "--config", Config()},
                                     {"XDG_RUNTIME_DIR=" + runtime.Path().string()});
    EXPECT_EQ(installed.status, 4);
    EXPECT_NE(installed.err.find("no systemd user manager answers"), std::string::npos)
        << installed.err;
    // Status 4 is no refusal: the unit stays on disk for a manager that comes later.
    EXPECT_TRUE(std::filesystem::exists(UnitFolder() / "cfgwright-ffa.service"));
}

}  // namespace
