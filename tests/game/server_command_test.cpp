// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/server_command.h"

#include <gtest/gtest.h>

namespace {

// Checks what BuildServerCommand makes of a folder, a program name, a path separator, the
// dedicated value and a config file. The same command comes out twice: as one line of text, with
// the base folder in quotes, and as a program with an argument vector, whose elements carry no
// added quotes.
TEST(ServerCommandTest, BuildsTheTextAndTheArgumentVector) {
    const ServerCommand command =
        BuildServerCommand({"C:\\Quake2", "quake2.exe", '\\', 1, "server.cfg"});
    EXPECT_EQ(command.text,
              "C:\\Quake2\\quake2.exe +set game skarrow +set basedir \"C:\\Quake2\" "
              "+set dedicated 1 +exec server.cfg");
    EXPECT_EQ(command.program, "C:\\Quake2\\quake2.exe");
    EXPECT_EQ(command.arguments,
              (std::vector<std::string>{"+set", "game", "skarrow", "+set", "basedir", "C:\\Quake2",
                                        "+set", "dedicated", "1", "+exec", "server.cfg"}));
    EXPECT_EQ(command.workingDirectory, "C:\\Quake2");
}

TEST(ServerCommandTest, OnlyDedicatedOneAddsTheSwitch) {
    for (int dedicated : {0, -1, 2}) {
        const ServerCommand command =
            BuildServerCommand({"/opt/quake2", "quake2", '/', dedicated, "ffa.cfg"});
        EXPECT_EQ(
            command.text,
            "/opt/quake2/quake2 +set game skarrow +set basedir \"/opt/quake2\" +exec ffa.cfg");
        // Two +set commands of three words each and +exec with its file make 8; the dedicated
        // switch would make it 11.
        EXPECT_EQ(command.arguments.size(), 8u);
    }
}

TEST(ServerCommandTest, BlanksAndQuotesStayInsideTheirArguments) {
    const ServerCommand command =
        BuildServerCommand({"/srv/my games", "q2ded", '/', 0, "a \"b\"; rm -rf x.cfg"});
    EXPECT_EQ(command.program, "/srv/my games/q2ded");
    // Index 5 is the value of basedir, after +set, game, skarrow, +set and basedir.
    EXPECT_EQ(command.arguments[5], "/srv/my games");
    EXPECT_EQ(command.arguments.back(), "a \"b\"; rm -rf x.cfg");
}

}  // namespace
