// SPDX-License-Identifier: GPL-2.0-or-later
// A running dedicated server, asked for its status, given console commands, compared with a
// config and given changed values, as the Server menu and cfgwright-cli do it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/cli.h"
#include "engine/game_server.h"
#include "net/server_console.h"
#include "settings/server_compare.h"
#include "store/config_file.h"
#include "support/shipped_defaults.h"

namespace {

// Each test starts its own server at this address and questions it in two ways: through the
// library calls (AskStatus, AskConsole, AskVariables, PushValue) and through RunCli, called inside
// the test process. The expected values come from what SetUp gives the server at its start, so a
// change there must be followed in the tests. Since the port is the default one, command lines may
// name the server as plain 127.0.0.1.
const ServerAddress kServer{"127.0.0.1", kDefaultServerPort};
constexpr const char* kPassword = "open sesame";

// GoogleTest builds a new fixture object for each test, so values pushed in one test don't reach
// the next.
class EngineServerTest : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test's body, so no test goes on to ask a
    // server that didn't start.
    void SetUp() override {
        ASSERT_TRUE(m_server.Start(kServer.port, kPassword,
                                   "set hostname \"Live Server\"\nset timelimit 30\n"
                                   "set match_mode 2\n"));
    }

    // Replaces out and err on each call instead of appending, so a test can pass the same two
    // strings again and see just the last run's text.
    int Cli(const std::vector<std::string>& arguments, std::string& out, std::string& err,
            const std::string& password = kPassword) {
        std::ostringstream outText;
        std::ostringstream errText;
        const int status =
            RunCli(arguments, {m_dir.Path(), m_dir.Path(), password}, outText, errText);
        out = outText.str();
        err = errText.str();
        return status;
    }

    GameServer m_server;
    TempDir m_dir;
};

TEST_F(EngineServerTest, StatusTellsTheServersInformation) {
    const ServerAnswer answer = AskStatus(kServer);
    ASSERT_TRUE(answer) << answer.error;
    const ServerStatus status = ParseServerStatus(answer.text);
    EXPECT_EQ(status.Info("hostname"), "Live Server");
    EXPECT_EQ(status.Info("mapname"), "cfgwright");
    EXPECT_EQ(status.Info("maxclients"), "8");
    EXPECT_TRUE(status.players.empty());

    std::string out;
    std::string err;
    EXPECT_EQ(Cli({"status", "127.0.0.1"}, out, err), kExitOk) << err;
    // The line break in front ties the match to the start of a line, so the hostname's line can't
    // be the first of the output.
    EXPECT_NE(out.find("\ninfo\thostname\tLive Server\n"), std::string::npos) << out;
    EXPECT_NE(out.find("players\t0\n"), std::string::npos) << out;
}

TEST_F(EngineServerTest, TheConsoleCollectsEveryPacketAndTellsAWrongPasswordAndSilence) {
    // The variable list is longer than one packet.
    const UdpExchangeResult raw =
        ExchangePackets(kServer, MakeRconPacket(kPassword, "cvarlist").packet);
    // Without a list of several packets, the AskVariables checks below would pass even if just the
    // first packet were read.
    EXPECT_GT(raw.packets.size(), 1u);
    std::map<std::string, std::string> values;
    const ServerAnswer listed = AskVariables(kServer, kPassword, values);
    ASSERT_TRUE(listed) << listed.error;
    EXPECT_EQ(values["timelimit"], "30");
    EXPECT_EQ(values["match_mode"], "2");

    const ServerAnswer wrong = AskConsole(kServer, "guess", "status");
    EXPECT_TRUE(wrong.badPassword);
    // Port 27911, one above the server's, stands for a server that is silent.
    const ServerAnswer silent =
        AskStatus({"127.0.0.1", kServer.port + 1}, {std::chrono::milliseconds(300)});
    EXPECT_NE(silent.error.find("does not answer"), std::string::npos) << silent.error;

    std::string out;
    std::string err;
    EXPECT_EQ(Cli({"rcon", "127.0.0.1:27910", "echo", "hello", "there"}, out, err), kExitOk) << err;
    // The server's echo puts a blank after each word, the last one too, hence the blank before the
    // line break.
    EXPECT_EQ(out, "hello there \n");
    // The password comes from a file, else the environment; a wrong one fails.
    WriteFile(m_dir / "password", std::string(kPassword) + "\n");
    // The password handed over directly is wrong here, so success shows that the file's password
    // goes first. The next call drops the file and fails with that same wrong password.
    EXPECT_EQ(
        Cli({"rcon", "--password-file", (m_dir / "password").string(), "127.0.0.1", "echo", "x"},
            out, err, "wrong"),
        kExitOk)
        << err;
    EXPECT_EQ(Cli({"rcon", "127.0.0.1", "echo", "x"}, out, err, "wrong"), kExitUsage);
    EXPECT_NE(err.find("Bad rcon_password."), std::string::npos) << err;
    EXPECT_EQ(Cli({"status", "127.0.0.1:27911"}, out, err), kExitUsage);
}

TEST_F(EngineServerTest, ACompareListsWhatDiffersAndAPushSetsItOrSaysWhyNot) {
    // No config is read into this table, so the inDocument values below are the shipped defaults.
    const SettingsTable table = ShippedDefaults();
    std::map<std::string, std::string> values;
    ASSERT_TRUE(AskVariables(kServer, kPassword, values));
    const std::vector<ServerDifference> differences = CompareWithServer(table, values);
    // Gives a pointer into differences, or nullptr when the setting isn't listed, which is what
    // the last two checks expect.
    auto find = [&](std::string_view name) -> const ServerDifference* {
        for (const ServerDifference& difference : differences) {
            if (difference.setting->name == name) {
                return &difference;
            }
        }
        return nullptr;
    };
    // Has to be fatal, because the next lines dereference the result.
    ASSERT_NE(find("timelimit"), nullptr);
    EXPECT_EQ(find("timelimit")->onServer, "30");
    EXPECT_EQ(find("timelimit")->inDocument, "20");
    EXPECT_EQ(find("hostname")->inDocument, "QEL Skarrow DM");
    EXPECT_TRUE(find("motd_file")->missing);
    EXPECT_EQ(find("rcon_password"), nullptr) << "passwords are never listed";
    EXPECT_EQ(find("MASTER"), nullptr) << "the master is no variable";

    // One case for each way a push can end: timelimit goes from 30 to 20 at once, maxclients from
    // 8 to 16 waits for a map change, and the two hostnames are refused, one for its semicolon,
    // one for its blanks.
    const struct {
        const char* name;
        const char* word;
        PushOutcome outcome;
        const char* says;
    } pushes[] = {
        {"timelimit", "20", PushOutcome::kSet, "set"},
        {"maxclients", "16", PushOutcome::kLatched, "a map change is needed"},
        {"hostname", "a;b", PushOutcome::kRefused, "invalid info cvar value"},
        {"hostname", "QEL Skarrow DM", PushOutcome::kRefused, "value with a blank"},
    };
    for (const auto& push : pushes) {
        const PushResult result = PushValue(kServer, kPassword, push.name, push.word);
        EXPECT_EQ(result.outcome, push.outcome) << push.name << ": " << result.answer;
        EXPECT_NE(result.Describe().find(push.says), std::string::npos) << result.Describe();
    }
    // Asks the server again, so that the reported outcomes are held against what it really has:
    // the new time limit, and the old hostname after two refusals.
    ASSERT_TRUE(AskVariables(kServer, kPassword, values));
    EXPECT_EQ(values["timelimit"], "20");
    EXPECT_EQ(values["hostname"], "Live Server");

    // cfgwright-cli diff-server: one line a difference, exit status 1.
    WriteFile(m_dir / "server.cfg", "set timelimit 20\nset match_mode 2\n");
    std::string out;
    std::string err;
    // Relies on the push above: the server started with timelimit 30 and matches the config's 20
    // just because of it. The config names no hostname, so the default is compared and differs.
    EXPECT_EQ(Cli({"--defaults", CFGWRIGHT_SHIPPED_DEFAULTS, "diff-server", "127.0.0.1",
                   (m_dir / "server.cfg").string()},
                  out, err),
              kExitFileError)
        << err;
    EXPECT_EQ(out.find("(timelimit)"), std::string::npos) << out;
    EXPECT_EQ(out.find("(match_mode)"), std::string::npos) << out;
    EXPECT_NE(out.find("General: Hostname: (hostname): server \"Live Server\", config \"QEL "
                       "Skarrow DM\"\n"),
              std::string::npos)
        << out;
}

}  // namespace
