// SPDX-License-Identifier: GPL-2.0-or-later
// The packets of a Quake II server's status and remote console, on recorded answers.
#include "store/server_protocol.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Runs fixed texts through the parsers and packet builders, so no socket is needed. A server
// address is split into host and port, a raw answer goes through AnswerText before
// ParseServerStatus reads it, and console commands are checked before they become a packet.
// Refusals show as an empty optional or as a problem text that isn't empty.
TEST(ServerProtocolTest, AddressesTakeAHostAndAnOptionalPort) {
    // Without a port the host gets 27910. Several colons without brackets are all host, so "::1"
    // has no port. A port that is given must be a whole number from 1 to 65535: "host:0",
    // "host:65536" and "host:27x" all fail.
    const struct {
        const char* text;
        std::optional<ServerAddress> address;
    } cases[] = {
        {"q2.example.net", ServerAddress{"q2.example.net", 27910}},
        {" 127.0.0.1:27911 ", ServerAddress{"127.0.0.1", 27911}},
        {"[::1]:27912", ServerAddress{"::1", 27912}},
        {"::1", ServerAddress{"::1", 27910}},
        {"", std::nullopt},
        {"host:", std::nullopt},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:27x", std::nullopt},
        {"two words", std::nullopt},
        {"[::1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseServerAddress(c.text), c.address) << c.text;
    }
    // The brackets come back for a host with colons, or its end couldn't be told from the port.
    EXPECT_EQ(FormatServerAddress({"::1", 27910}), "[::1]:27910");
}

TEST(ServerProtocolTest, AStatusAnswerGivesTheInformationAndThePlayers) {
    const std::string packet =
        "\xff\xff\xff\xffprint\n"
        "\\mapname\\q2dm1\\hostname\\Frag Fest\\maxclients\\16\\empty\\\n"
        "12 45 \"Player One\"\n"
        "-3 999 \"has \\\"quotes\\\"\"\n"
        "not a player line\n";
    const std::optional<std::string> text = AnswerText(packet);
    // Stops the test here on failure, since the next line dereferences the optional.
    ASSERT_TRUE(text);
    const ServerStatus status = ParseServerStatus(*text);
    EXPECT_EQ(status.Info("hostname"), "Frag Fest");
    EXPECT_EQ(status.Info("mapname"), "q2dm1");
    EXPECT_EQ(status.Info("empty"), "");
    // An absent key and an empty value read alike, so Info can't tell a caller which it was.
    EXPECT_EQ(status.Info("absent"), "");
    // Scores may be negative, backslashes before inner quotes are kept, and the line that doesn't
    // fit the player pattern is skipped.
    EXPECT_EQ(status.players,
              (std::vector<ServerPlayer>{{12, 45, "Player One"}, {-3, 999, "has \\\"quotes\\\""}}));
    EXPECT_FALSE(AnswerText("print\nno marker"));
    EXPECT_FALSE(AnswerText("\xff\xff\xff\xffstatusResponse"));
}

TEST(ServerProtocolTest, ConsolePacketsAndTheirAnswers) {
    EXPECT_EQ(MakeRconPacket("open sesame", "status").packet,
              "\xff\xff\xff\xffrcon \"open sesame\" status\n");
    EXPECT_NE(MakeRconPacket("", "status").problem, "");
    EXPECT_NE(MakeRconPacket("a\"b", "status").problem, "");
    EXPECT_NE(MakeRconPacket("pw", "status\nquit").problem, "");
    // With this password 1023 characters is the longest command accepted; one more gives a
    // problem.
    EXPECT_EQ(MakeRconPacket("pw", std::string(1023, 'x')).problem, "");
    EXPECT_NE(MakeRconPacket("pw", std::string(1024, 'x')).problem, "");
    EXPECT_TRUE(IsBadPassword("Bad rcon_password.\n"));

    // Flag columns before the name are dropped and the closing count adds no entry. A value runs
    // to the last quote of its line, so inner quotes survive.
    EXPECT_EQ(
        ParseCvarList("*    allow_download \"1\"\n  SL maxclients \"8\"\n"
                      "     hostname \"a \"quoted\" name\"\n45 cvars\n"),
        (std::map<std::string, std::string>{
            {"allow_download", "1"}, {"maxclients", "8"}, {"hostname", "a \"quoted\" name"}}));

    // Silence or a bare line end means that the value was set; the server only speaks up when
    // something kept it from taking effect at once.
    const struct {
        const char* answer;
        PushOutcome outcome;
    } answers[] = {
        {"", PushOutcome::kSet},
        {"\n", PushOutcome::kSet},
        {"maxclients will be changed for next game.\n", PushOutcome::kLatched},
        {"maxclients is write protected.\n", PushOutcome::kWriteProtected},
        {"invalid info cvar value\n", PushOutcome::kRefused},
        {"flags can only be 'u' or 's'\n", PushOutcome::kRefused},
    };
    for (const auto& a : answers) {
        EXPECT_EQ(ClassifySetAnswer("maxclients", a.answer), a.outcome) << a.answer;
    }
    EXPECT_EQ(RconValueProblem("20"), "");
    // A value has to stay one console token: blanks and quotes would split it, "$" starts a
    // variable and "//" a comment.
    for (const char* word : {"", "two words", "a\"b", "$x", "//x", "tab\there"}) {
        EXPECT_NE(RconValueProblem(word), "") << word;
    }
}

}  // namespace
