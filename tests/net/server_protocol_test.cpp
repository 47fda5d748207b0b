// SPDX-License-Identifier: GPL-2.0-or-later
// The packets of a Quake II server's status and remote console, on recorded answers.
#include "net/server_protocol.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Without a port the address gets 27910. An IPv6 address has to stand in brackets, since its own
// colons would otherwise be taken for the one before the port. Spaces round the text are dropped,
// but control characters are refused even at the ends, and a port must be plain digits from 1 to
// 65535.
TEST(ServerProtocolTest, AddressesTakeAHostAndAnOptionalPort) {
    const struct {
        const char* text;
        std::optional<ServerAddress> address;
    } cases[] = {
        {"q2.example.net", ServerAddress{"q2.example.net", 27910}},
        {" 127.0.0.1:27911 ", ServerAddress{"127.0.0.1", 27911}},
        {"[::1]:27912", ServerAddress{"::1", 27912}},
        {"[fe80::1%eth0]", ServerAddress{"fe80::1%eth0", 27910}},
        {"host:65535", ServerAddress{"host", 65535}},
        {"::1", std::nullopt},
        {"host:1:2", std::nullopt},
        {"http://h:27910", std::nullopt},
        {"h/x:27910", std::nullopt},
        {"user@h", std::nullopt},
        {"[host]:27910", std::nullopt},
        {"[::1]:", std::nullopt},
        {"[::1]x", std::nullopt},
        {"host:27910\n", std::nullopt},
        {"host\r", std::nullopt},
        {"ho\x1bst", std::nullopt},
        {"host\x7f:27910", std::nullopt},
        {"\thost", std::nullopt},
        {"host:+27", std::nullopt},
        {"host:-1", std::nullopt},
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
    // The brackets come back on output, so that the result can be parsed again.
    EXPECT_EQ(FormatServerAddress({"::1", 27910}), "[::1]:27910");
}

// AnswerText takes off the packet's header and ParseServerStatus reads the rest: first the line of
// backslash-separated keys and values, then a score, a ping and a quoted name per player. A line
// of another shape is skipped, and numbers too large for an int are clamped to its ends.
TEST(ServerProtocolTest, AStatusAnswerGivesTheInformationAndThePlayers) {
    const std::string packet =
        "\xff\xff\xff\xffprint\n"
        "\\mapname\\q2dm1\\hostname\\Frag Fest\\maxclients\\16\\empty\\\n"
        "12 45 \"Player One\"\n"
        "-3 999 \"has \\\"quotes\\\"\"\n"
        "not a player line\n";
    const std::optional<std::string> text = AnswerText(packet);
    ASSERT_TRUE(text);
    const ServerStatus status = ParseServerStatus(*text);
    EXPECT_EQ(status.Info("hostname"), "Frag Fest");
    EXPECT_EQ(status.Info("mapname"), "q2dm1");
    EXPECT_EQ(status.Info("empty"), "");
    // An absent key reads the same as an empty one, so Info cannot tell them apart.
    EXPECT_EQ(status.Info("absent"), "");
    // The name runs to the last quote of the line, and its backslashes are kept as they came.
    EXPECT_EQ(status.players,
              (std::vector<ServerPlayer>{{12, 45, "Player One"}, {-3, 999, "has \\\"quotes\\\""}}));
    // A score or ping written "+5" or outside an int keeps its player.
    EXPECT_EQ(
        ParseServerStatus("\\k\\v\n+5 99999999999 \"Big\"\n-99999999999 +0 \"Low\"\n").players,
        (std::vector<ServerPlayer>{{5, 2147483647, "Big"}, {-2147483648, 0, "Low"}}));
    // An answer needs both the four 0xff bytes and a print line after them; each of these two
    // lacks one.
    EXPECT_FALSE(AnswerText("print\nno marker"));
    EXPECT_FALSE(AnswerText("\xff\xff\xff\xffstatusResponse"));
}

TEST(ServerProtocolTest, ConsolePacketsAndTheirAnswers) {
    using namespace std::string_literals;
    // The s suffix keeps the final zero byte in the expected string; a plain literal would be cut
    // off there.
    EXPECT_EQ(MakeRconPacket("open sesame", "status").packet,
              "\xff\xff\xff\xffrcon \"open sesame\" status\0"s);
    // The server copies a command of N characters into 1,024 bytes as N + 2, and drops a
    // packet of 1,400 bytes or more.
    EXPECT_EQ(MakeRconPacket("pw", std::string(1022, 'x')).problem, "");
    // Around the password stand 1,035 bytes: 4 of marker, 6 for rcon, space and quote, 2 for the
    // closing quote and space, 1,022 of command and the final zero. That leaves 364 for the
    // password, and one character more makes 1,400.
    const std::string longestPassword(1399 - 1035, 'p');
    EXPECT_EQ(MakeRconPacket(longestPassword, std::string(1022, 'x')).packet.size(), 1399u);
    const struct {
        std::string password;
        std::string command;
    } refused[] = {
        {"", "status"},
        {"a\"b", "status"},
        {"pw", "status\nquit"},
        {"pw", "status\r"},
        {"pw\n", "status"},
        {"p\0w"s, "status"},
        {"pw", "status\0quit"s},
        {"pw", std::string(1023, 'x')},
        {longestPassword + "p", std::string(1022, 'x')},
    };
    // A refusal gives a reason and an empty packet, so there is nothing a caller could send by
    // mistake.
    for (const auto& r : refused) {
        const RconPacket packet = MakeRconPacket(r.password, r.command);
        EXPECT_NE(packet.problem, "") << r.password << " " << r.command.substr(0, 20);
        EXPECT_EQ(packet.packet, "");
    }
    EXPECT_TRUE(IsBadPassword("Bad rcon_password.\n"));

    // Flags before a name are skipped, a value runs from the first quote to the last so that inner
    // quotes survive, and the closing count line is no variable.
    EXPECT_EQ(
        ParseCvarList("*    allow_download \"1\"\n  SL maxclients \"8\"\n"
                      "     hostname \"a \"quoted\" name\"\n45 cvars\n"),
        (std::map<std::string, std::string>{
            {"allow_download", "1"}, {"maxclients", "8"}, {"hostname", "a \"quoted\" name"}}));

    // The last packet tells the end of a variable list; a line that only ends in "cvars" or a
    // count line in an earlier packet does not.
    const std::string print = "\xff\xff\xff\xffprint\n";
    // A refused password also completes the list, because no variables will follow it.
    const struct {
        std::vector<std::string> packets;
        bool complete;
    } lists[] = {
        {{print + "  S  maxclients \"8\"\n45 cvars\n"}, true},
        {{print + "45 cvars"}, true},
        {{print + "a\n", print + "45 cvars\n\n"}, true},
        {{print + "Bad rcon_password.\n"}, true},
        {{print + "45 cvars\n", print + "  S  maxclients \"8\"\n"}, false},
        {{print + "     hostname \"45 cvars\"\n"}, false},
        {{print + "\n\n"}, false},
        {{""}, false},
        {{}, false},
    };
    for (const auto& list : lists) {
        // The guard is needed because back() on an empty vector is undefined, and the last row has
        // no packets.
        EXPECT_EQ(IsVariableListComplete(list.packets), list.complete)
            << (list.packets.empty() ? "" : list.packets.back());
    }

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
    // Silence or a bare newline means the value was set; the other outcomes are told from the
    // server's wording.
    for (const auto& a : answers) {
        EXPECT_EQ(ClassifySetAnswer("maxclients", a.answer), a.outcome) << a.answer;
    }
    EXPECT_EQ(RconValueProblem("20"), "");
    // Each of these would reach the variable changed or not at all: the console splits at white
    // space, ends a word at a quote, expands $ and takes // as the start of a comment.
    for (const char* word : {"", "two words", "a\"b", "$x", "//x", "tab\there"}) {
        EXPECT_NE(RconValueProblem(word), "") << word;
    }
}

}  // namespace
