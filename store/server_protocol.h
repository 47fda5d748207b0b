// SPDX-License-Identifier: GPL-2.0-or-later
// The packets a Quake II server answers without a connection: "status" (its information and
// players, no password needed) and "rcon PASSWORD COMMAND" (its console). A packet starts with
// four 0xFF bytes; the server reads its first line only and answers "print\n" and text, a long
// answer in several packets with nothing marking the last one.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The port a Quake II server listens on unless told otherwise.
inline constexpr int kDefaultServerPort = 27910;
// The longest command the servers take after the password: one of 1,024 characters or more
// overruns a buffer of Yamagi Quake II 8.20.
inline constexpr std::size_t kLongestRconCommand = 1023;

struct ServerAddress {
    std::string host;
    int port = kDefaultServerPort;
    friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

// "host", "host:port" or "[v6 host]:port"; nothing when the text names no host or a bad port.
std::optional<ServerAddress> ParseServerAddress(std::string_view text);
std::string FormatServerAddress(const ServerAddress& address);

// A connectionless packet that carries `text`.
std::string OutOfBandPacket(std::string_view text);

// The text of a server's answer: after the four 0xFF bytes and the "print" line; nothing when
// the packet is not such an answer.
std::optional<std::string> AnswerText(std::string_view packet);

struct ServerPlayer {
    int score = 0;
    int ping = 0;
    std::string name;
    friend bool operator==(const ServerPlayer&, const ServerPlayer&) = default;
};

struct ServerStatus {
    std::vector<std::pair<std::string, std::string>> info;  // in the server's order
    std::vector<ServerPlayer> players;

    // The value of an information key; empty when the server gave none.
    std::string Info(std::string_view key) const;
};

// The text of a "status" answer: "\key\value..." and a line "score ping \"name\"" a player.
ServerStatus ParseServerStatus(std::string_view text);

// The packet of a remote console command, or why it can't be sent: a password the game can't
// read back, a line break, or a command too long for the server.
struct RconPacket {
    std::string packet;
    std::string problem;  // empty when the packet can be sent
};
RconPacket MakeRconPacket(std::string_view password, std::string_view command);

// Whether the console answered that the password is wrong.
bool IsBadPassword(std::string_view answer);

// The variables of a "cvarlist" answer, by name.
std::map<std::string, std::string> ParseCvarList(std::string_view text);

// What the server did with "set NAME VALUE" sent over its console, by its answer.
enum class PushOutcome {
    kSet,             // no answer: the value is set
    kLatched,         // "NAME will be changed for next game."
    kWriteProtected,  // "NAME is write protected."
    kRefused,         // any other answer: the server set nothing
};
PushOutcome ClassifySetAnswer(std::string_view name, std::string_view answer);

// Why `word` can't be set over the remote console: the server joins a command's words again
// with blanks and without their quotes, so a value with a blank, an empty one, or one with a
// character that ends or splits a word can't arrive as one word. Empty when it can.
std::string RconValueProblem(std::string_view word);
