// SPDX-License-Identifier: GPL-2.0-or-later
// Three running servers of one list, one of them stopped half-way, asked and pushed to by
// cfgwright-cli as a process, with the list in a profile of the test's own: a config, and the
// ban list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/game_server.h"
#include "net/ip_filters.h"
#include "support/program_run.h"

namespace {

// Runs the command line program as a process of its own against three servers on neighbouring
// ports, which SetUp starts and enters in a server list as group "ctf". The list lies below the
// test's folder and is found again through the environment that Cli passes, so it carries over
// from one command to the next but not to another test. The tests stop the third server part of
// the way through and check that its failure shows in the exit status and the error text while the
// other two are still served. Exit status 2 stands for a server that failed, 1 for values that
// differ or are not yet in effect.
constexpr const char* kPassword = "open sesame";
constexpr int kFirstPort = 27920;

class EngineServersTest : public testing::Test {
protected:
    void SetUp() override {
        const char* names[] = {"Alpha", "Bravo", "Charlie"};
        for (int i = 0; i < 3; ++i) {
            const std::string address = Address(i);
            ASSERT_TRUE(m_servers[i].Start(
                kFirstPort + i, kPassword,
                "set hostname \"Server " + std::string(names[i]) + "\"\nset timelimit 30\n"));
            // Start has returned by now, so the server already answers. The tests expect output in
            // this same order: Alpha, Bravo, Charlie.
            const ProgramRun added = Cli({"servers", "add", names[i], address, "--group", "ctf"});
            ASSERT_EQ(added.status, 0) << added.err;
        }
        // The config changes a value that takes effect at once and one that waits for a map.
        WriteFile(m_dir / "defaults.ini",
                  "[General]\ntimelimit 20\nmaxclients 8\nMASTER master.q2servers.com\n"
                  "MAP cfgwright\n");
        // The time limit has three values, so a result tells its source: 30 on the servers, 20 in
        // the defaults, 25 here. For maxclients the servers and the defaults both have 8, and this
        // 16 is the change.
        WriteFile(m_dir / "server.cfg", "set timelimit 25\nset maxclients 16\n");
        WriteFile(m_dir / "password", std::string(kPassword) + "\n");
    }

    static std::string Address(int i) { return "127.0.0.1:" + std::to_string(kFirstPort + i); }

    // The password in the environment serves the commands that name no password file.
    ProgramRun Cli(const std::vector<std::string>& arguments) {
        return RunProgram(CFGWRIGHT_CLI_PATH, arguments, m_dir.Path(),
                          {"XDG_CONFIG_HOME=" + m_dir.Path().string(),
                           "RCON_PASSWORD=" + std::string(kPassword)});
    }

    // A server command with the small defaults and the config.
    ProgramRun ConfigCommand(const std::string& command, std::vector<std::string> servers) {
        // The config's path must come last, after the servers. The list may also hold options, as
        // in "push --group ctf server.cfg".
        std::vector<std::string> arguments = {"--defaults", (m_dir / "defaults.ini").string(),
                                              command};
        arguments.insert(arguments.end(), servers.begin(), servers.end());
        arguments.push_back((m_dir / "server.cfg").string());
        return Cli(arguments);
    }

    TempDir m_dir;
    GameServer m_servers[3];
};

TEST_F(EngineServersTest, TheListShowsEachServersLiveStateAndTheGroupItsStatus) {
    ProgramRun run = Cli({"servers"});
    EXPECT_EQ(run.status, 0) << run.err;
    const char* names[] = {"Alpha", "Bravo", "Charlie"};
    std::string::size_type at = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string line = std::string(names[i]) + "\t" + Address(i) + "\tctf\tServer " +
                                 names[i] + "\tcfgwright\t0/8\t";
        at = run.out.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << " in\n" << run.out;
    }

    m_servers[2].Stop();
    run = Cli({"servers"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Charlie\t" + Address(2) + "\tctf\tNo answer\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Bravo\t" + Address(1) + "\tctf\tServer Bravo\t"), std::string::npos);

    run = Cli({"status", "--group", "ctf"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.starts_with("Alpha\tplayers\t0\n")) << run.out;
    EXPECT_NE(run.out.find("\nBravo\tinfo\thostname\tServer Bravo\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("Charlie"), std::string::npos) << run.out;
    EXPECT_TRUE(run.err.starts_with("cfgwright-cli: Charlie: ")) << run.err;
}

TEST_F(EngineServersTest, PushSetsEachServerAndTellsALatchedValueAndASilentServer) {
    // Before: every server holds another time limit and fewer players.
    ProgramRun run = ConfigCommand("diff-server", {Address(0), Address(1)});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("Alpha\tGeneral: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("(timelimit): server \"30\", config \"25\"\nBravo\t"), std::string::npos)
        << run.out;

    run =
        ConfigCommand("push", {"--password-file", (m_dir / "password").string(), "--group", "ctf"});
    EXPECT_EQ(run.status, 1) << "maxclients waits for the next map: " << run.err;
    std::string expected;
    for (const char* name : {"Alpha", "Bravo", "Charlie"}) {
        expected += std::string(name) + "\tGeneral: Timelimit: (timelimit): \"25\": set\n" + name +
                    "\tGeneral: Max Clients: (maxclients): \"16\": will be changed for next "
                    "game: a map change is needed\n";
    }
    // Comparing the whole output also shows that nothing else was pushed: the small defaults name
    // no hostname, for example.
    EXPECT_EQ(run.out, expected);

    // One server stops; the next map takes the latched value on the others, so nothing is
    // left to set there.
    m_servers[2].Stop();
    // The "--" marks where the addresses end and the console command begins. Loading the map turns
    // the waiting 16 into the value in use.
    run = Cli({"rcon", Address(0), Address(1), "--", "map", "cfgwright"});
    EXPECT_EQ(run.status, 0) << run.err;
    run = ConfigCommand("push", {"--group", "ctf"});
    EXPECT_EQ(run.status, 2) << run.out;
    // Alpha and Bravo already hold 25 and 16, so they have nothing to report, and the status 2
    // comes from Charlie. The same push to those two alone exits with 0 below.
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("cfgwright-cli: Charlie: ")) << run.err;
    run = ConfigCommand("push", {Address(0), Address(1)});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    run = ConfigCommand("diff-server", {Address(0)});
    EXPECT_EQ(run.status, 0) << run.out << run.err;

    // A value that the console can't carry as one word stays different.
    WriteFile(m_dir / "defaults.ini",
              "[General]\nhostname \"Two Words\"\nMASTER master.q2servers.com\nMAP cfgwright\n");
    run = ConfigCommand("push", {Address(0)});
    EXPECT_EQ(run.status, 1) << run.err;
    // With a single address the lines start at the section, without a server's name in front.
    EXPECT_TRUE(run.out.starts_with("General: Hostname: (hostname): \"Two Words\": refused: "))
        << run.out;
    // One line, because server.cfg still gives 25 and 16, which this server holds; the hostname is
    // all that differs.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
}

// A push of the ban list leaves each server of the group holding its filters and no other, so
// that a diff finds nothing; the engine, Yamagi Quake II, is warned of on each, since a ban by
// address lets the player in there.
TEST_F(EngineServersTest, BansPushMakesEachServerHoldTheListAndWarnsOfTheEngine) {
    const std::string list = (m_dir / "listip.cfg").string();
    WriteFile(list, "set filterban 1\n// LAN\nsv addip 192.168\nsv addip 10.0.0.5\n");
    ASSERT_EQ(Cli({"rcon", Address(0), "sv", "addip", "1.1.1.1"}).status, 0);

    ProgramRun run = Cli({"bans", "diff", list, "--group", "ctf"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(
        run.out.starts_with("Alpha\t192.168.0.0\tin the list, not on the server\n"
                            "Alpha\t10.0.0.5\tin the list, not on the server\n"
                            "Alpha\t1.1.1.1\ton the server, not in the list\n"
                            "Bravo\t192.168.0.0\t"))
        << run.out;

    run = Cli({"bans", "push", list, "--group", "ctf"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    std::string expected =
        "Alpha\t192.168.0.0\tadded\nAlpha\t10.0.0.5\tadded\nAlpha\t1.1.1.1\tremoved\n"
        "Alpha\tholds the list\n";
    std::string warnings =
        "cfgwright-cli: Alpha: warning: " + std::string(kAddressBansFailText) + "\n";
    for (const char* name : {"Bravo", "Charlie"}) {
        expected += std::string(name) + "\t192.168.0.0\tadded\n" + name + "\t10.0.0.5\tadded\n" +
                    name + "\tholds the list\n";
        warnings += "cfgwright-cli: " + std::string(name) +
                    ": warning: " + std::string(kAddressBansFailText) + "\n";
    }
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, warnings);

    run = Cli({"bans", "diff", list, "--group", "ctf"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, warnings);
}

}  // namespace
