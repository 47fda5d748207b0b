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
// The longest command the servers take after the password: Yamagi Quake II 8.20 copies the
// command's words into 1,024 bytes with a blank after each word and the string's NUL, so a
// command of 1,023 characters or more overruns that buffer.
inline constexpr std::size_t kLongestRconCommand = 1022;
// The largest packet the servers read: they drop one of 1,400 bytes or more unread.
inline constexpr std::size_t kLargestServerPacket = 1399;

struct ServerAddress {
    std::string host;
    int port = kDefaultServerPort;
    friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

// "host", "host:port", "[v6 host]" or "[v6 host]:port", blanks around it aside; nothing when
// the text names no host, holds a second colon outside brackets, a control character, a blank,
// a slash or an @ in the host, or a port outside 1..65535.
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
// read back, a NUL (the server's line ends there) or a line break in the password or the
// command, a command too long for the server, or a packet the server drops as too large.
struct RconPacket {
    std::string packet;
    std::string problem;  // empty when the packet can be sent
};
RconPacket MakeRconPacket(std::string_view password, std::string_view command);

// Whether the console answered that the password is wrong.
bool IsBadPassword(std::string_view answer);

// The variables of a "cvarlist" answer, by name.
std::map<std::string, std::string> ParseCvarList(std::string_view text);

// Whether the packets of a "cvarlist" answer so far are all of it: the last one ends with the
// line "N cvars", or it says the password is wrong.
bool IsVariableListComplete(const std::vector<std::string>& packets);

// What the server did with "set NAME VALUE" sent over its console, by its answer.
enum class PushOutcome {
    kSet,             // no answer: the value is set
    kLatched,         // "NAME will be changed for next game."
    kWriteProtected,  // "NAME is write protected."
    kRefused,         // any other answer: the server set nothing
    kNoAnswer,        // the server did not answer: whether it set the value is unknown
};
PushOutcome ClassifySetAnswer(std::string_view name, std::string_view answer);

// Why `word` can't be set over the remote console: the server joins a command's words again
// with blanks and without their quotes, so a value with a blank, an empty one, or one with a
// character that ends or splits a word can't arrive as one word. Empty when it can.
std::string RconValueProblem(std::string_view word);
