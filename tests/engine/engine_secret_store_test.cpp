// SPDX-License-Identifier: GPL-2.0-or-later
// cfgwright-cli takes a server's password from the desktop's secret store when none is given,
// and a server without one fails alone. The program runs on a D-Bus session of its own (see
// support/with_secret_store.sh): EngineKeyringTest with a keyring daemon, EngineNoStoreTest
// with no secret store at all; the real server runs in the program's own network.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <iostream>
#include <string>

#include "engine/game_server.h"
#include "platform/secret_store.h"
#include "support/program_run.h"

namespace {

constexpr const char* kPassword = "kept safe";
constexpr int kPort = 27930;

std::string Address(int port) {
    return "127.0.0.1:" + std::to_string(port);
}

ProgramRun Cli(const TempDir& dir, const std::vector<std::string>& arguments) {
    return RunProgram(CFGWRIGHT_CLI_PATH, arguments, dir.Path(), {"RCON_PASSWORD="});
}

TEST(EngineKeyringTest, ARememberedPasswordReachesItsServerAndNoOther) {
    GameServer server;
    ASSERT_TRUE(server.Start(kPort, kPassword));
    const SecretResult stored = WriteServerPassword({"127.0.0.1", kPort}, kPassword);
    ASSERT_EQ(stored.outcome, SecretOutcome::kOk) << stored.error;

    const TempDir dir;
    const ProgramRun run =
        Cli(dir, {"rcon", Address(kPort), Address(kPort + 1), "--", "echo", "remembered"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, Address(kPort) + "\tremembered \n");
    EXPECT_EQ(run.err, "cfgwright-cli: no password for " + Address(kPort + 1) +
                           ": none is given (--password-file, RCON_PASSWORD) or remembered\n");
}

TEST(EngineNoStoreTest, WithoutASecretStoreOnlyAGivenPasswordServes) {
    GameServer server;
    ASSERT_TRUE(server.Start(kPort, kPassword));
    ASSERT_EQ(ReadServerPassword({"127.0.0.1", kPort}).outcome, SecretOutcome::kNoStore);

    const TempDir dir;
    ProgramRun run = Cli(dir, {"rcon", Address(kPort), "echo", "stored"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("no password for " + Address(kPort) +
                           ": none is given (--password-file, RCON_PASSWORD), and no secret "
                           "store answered"),
              std::string::npos)
        << run.err;

    WriteFile(dir / "password", std::string(kPassword) + "\n");
    run = Cli(dir, {"rcon", "--password-file", (dir / "password").string(), Address(kPort), "echo",
                    "given"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "given \n");
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread exists.
    const bool isolated = EnterPrivateNetwork();
    // The secret store answers through Qt's events.
    const QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (!isolated) {
        std::cerr << "No network namespace of its own could be made: every test that runs the "
                     "game server fails.\n";
    }
    return RUN_ALL_TESTS();
}
