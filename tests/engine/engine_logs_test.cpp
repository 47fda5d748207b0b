// SPDX-License-Identifier: GPL-2.0-or-later
// The console log of a running dedicated server, followed as cfgwright-cli log --follow and the
// Logs window follow it: where the server writes it, what each logfile value makes of it, a
// remote command and a connect within a bound, a restart and a rotation, and the password,
// which the server writes in the clear, never shown.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/game_server.h"
#include "game/console_log.h"
#include "net/server_console.h"
#include "store/log_follower.h"
#include "support/background_program.h"
#include "support/game_client.h"

namespace {

namespace fs = std::filesystem;

const ServerAddress kServer{"127.0.0.1", kDefaultServerPort};
constexpr const char* kPassword = "open sesame";
constexpr std::chrono::seconds kBound{5};

class EngineLogsTest : public testing::Test {
protected:
    // Where Yamagi Quake II writes the console log: its write folder below the server's home.
    fs::path ConsoleLog() const {
        const std::vector<ConsoleLogPlace> places =
            ConsoleLogPlaces({m_server.DataDir(), "skarrow", m_server.DataDir() / "home"}, false);
        return places.front().file;
    }

    // A file in the write folder that the server's own user may write: a config that the
    // server runs before it opens its log (config.cfg), or the log of a run before.
    void WriteFolderFile(const std::string& name, const std::string& text) {
        const fs::path folder = ConsoleLog().parent_path();
        for (const fs::path& made : {folder.parent_path(), folder}) {
            fs::create_directory(made);
            fs::permissions(made, fs::perms::all, fs::perm_options::replace);
        }
        WriteFile(folder / name, text);
        fs::permissions(folder / name, fs::perms::owner_read | fs::perms::owner_write |
                                           fs::perms::group_read | fs::perms::group_write |
                                           fs::perms::others_read | fs::perms::others_write);
    }

    void Echo(const std::string& words) {
        const ServerAnswer answer = AskConsole(kServer, kPassword, "echo " + words);
        ASSERT_TRUE(answer) << answer.error;
    }

    GameServer m_server;
};

TEST_F(EngineLogsTest, LogfileTwoShowsARemoteCommandAndAConnectAndARestartAsTheyHappen) {
    ASSERT_TRUE(m_server.Start(kServer.port, kPassword, "set logfile 2\n"));
    ASSERT_TRUE(fs::exists(ConsoleLog())) << ReadFile(m_server.DataDir() / "server.log");
    BackgroundProgram follow(CFGWRIGHT_CLI_PATH, {"log", "--follow", ConsoleLog().string()});
    Echo("hello from afar");
    EXPECT_TRUE(follow.WaitForOutput("rcon \"********\" echo hello from afar\n", kBound))
        << follow.Out() << follow.Err();
    ASSERT_EQ(ConnectFrom("127.0.0.5", kServer.port), "client_connect");
    EXPECT_TRUE(follow.WaitForOutput("probe connected\n", kBound)) << follow.Out();

    // A rotation that copies the log and empties it, while the server writes on at its place.
    fs::copy_file(ConsoleLog(), ConsoleLog().string() + ".1");
    fs::resize_file(ConsoleLog(), 0);
    Echo("after the rotation");
    EXPECT_TRUE(follow.WaitForOutput("echo after the rotation\n", kBound)) << follow.Out();
    EXPECT_NE(ReadFile(ConsoleLog()).find(std::string(16, '\0')), std::string::npos);

    // The server started again empties its log: the follower reads it from its start.
    m_server.Stop();
    ASSERT_TRUE(m_server.Start(kServer.port, kPassword, "set logfile 2\n"));
    Echo("second run");
    EXPECT_TRUE(follow.WaitForOutput("echo second run\n", kBound)) << follow.Out();
    EXPECT_EQ(follow.Interrupt(), SIGINT);
    const std::string err = follow.Err();
    EXPECT_NE(err.find("read from its start"), std::string::npos) << err;
    const std::string out = follow.Out();
    EXPECT_EQ(out.find("sesame"), std::string::npos) << out;
    EXPECT_EQ(out.find("\\x00"), std::string::npos);
    // The log holds it in the clear.
    EXPECT_NE(ReadFile(ConsoleLog()).find("rcon \"open sesame\" echo second run"),
              std::string::npos);
}

TEST_F(EngineLogsTest, LogfileThreeFromTheWriteFolderAppendsAcrossRuns) {
    WriteFolderFile("config.cfg", "set logfile 3\n");
    ASSERT_TRUE(m_server.Start(kServer.port, kPassword));
    CLogFollower follower(ConsoleLog());
    CConsoleLogReader reader;
    std::string shown;
    auto follow = [&](std::string_view expected) {
        const auto end = std::chrono::steady_clock::now() + kBound;
        while (shown.find(expected) == std::string::npos &&
               std::chrono::steady_clock::now() < end) {
            const LogPoll poll = follower.Poll();
            EXPECT_FALSE(poll.restarted) << poll.note;
            for (const std::string& line : poll.lines) {
                shown += reader.Read(line).text + "\n";
            }
            std::this_thread::sleep_for(kLogPollInterval);
        }
        EXPECT_NE(shown.find(expected), std::string::npos) << shown;
    };
    Echo("first run");
    follow("rcon \"********\" echo first run\n");
    m_server.Stop();
    ASSERT_TRUE(m_server.Start(kServer.port, kPassword));
    Echo("second run");
    follow("rcon \"********\" echo second run\n");
    EXPECT_LT(shown.find("first run"), shown.find("second run"));
    EXPECT_EQ(shown.find("sesame"), std::string::npos);
}

// What check says of logfile 1 and 3, on the real server.
TEST_F(EngineLogsTest, LogfileOneStaysEmptyAndThreeInAConfigAppendsNothing) {
    WriteFolderFile("qconsole.log", "the run before\n");
    ASSERT_TRUE(m_server.Start(kServer.port, kPassword, "set logfile 3\n"));
    Echo("kept");
    EXPECT_EQ(ReadFile(ConsoleLog()).find("the run before"), std::string::npos);
    EXPECT_NE(ReadFile(ConsoleLog()).find("echo kept"), std::string::npos);
    m_server.Stop();

    ASSERT_TRUE(m_server.Start(kServer.port, kPassword, "set logfile 1\n"));
    Echo("buffered");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(fs::file_size(ConsoleLog()), 0u);
    m_server.Stop();
    EXPECT_NE(ReadFile(ConsoleLog()).find("echo buffered"), std::string::npos);
}

}  // namespace
