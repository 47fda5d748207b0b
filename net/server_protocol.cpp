// SPDX-License-Identifier: GPL-2.0-or-later
#include "server_protocol.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "game/console_script.h"

namespace {

// Builds the packets that ask a server something and takes its answers apart, without touching the
// network or keeping state. OutOfBandPacket puts the marker before a question; AnswerText removes
// the marker and the print line from one received packet, and the status, variable list and set
// answer readers expect text already freed of both. IsVariableListComplete differs: it takes the
// packets as they came. Input that doesn't fit gives an empty optional, a skipped line or a
// problem text rather than an exception of its own.
constexpr std::string_view kMarker = "\xff\xff\xff\xff";
constexpr std::string_view kPrint = "print\n";

}  // namespace

std::optional<ServerAddress> ParseServerAddress(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    // Blanks alone are trimmed here. A tab at either end stays and makes the host or the port fail
    // its check below.
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    ServerAddress address;
    // Being optional, it tells "host", which keeps the default port, from "host:", whose empty
    // port is refused.
    std::optional<std::string_view> port;  // after a colon
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        // In "[a:b]:5" the closing bracket is at 4, so the host is the 3 characters "a:b" and the
        // rest is ":5". The host is kept without its brackets; FormatServerAddress adds them
        // again.
        address.host = text.substr(1, close - 1);
        // Brackets enclose an IPv6 address only.
        if (address.host.find(':') == std::string::npos) {
            return std::nullopt;
        }
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) {
            return std::nullopt;
        }
        if (!rest.empty()) {
            port = rest.substr(1);
        }
    } else {
        // One colon at most: an IPv6 address goes in brackets, and "host:1:2" or a URL such as
        // "udp://host:27910" is no address.
        const std::size_t colon = text.find(':');
        if (colon != std::string_view::npos &&
            text.find(':', colon + 1) != std::string_view::npos) {
            return std::nullopt;
        }
        // Without a colon the count is npos, and the whole text becomes the host.
        address.host = text.substr(0, colon);
        if (colon != std::string_view::npos) {
            port = text.substr(colon + 1);
        }
    }
    // This runs for both forms of address, so a slash or a further bracket inside the brackets is
    // refused as well.
    const bool badCharacter = std::any_of(address.host.begin(), address.host.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f ||
               std::string_view(" /[]@\\").find(c) != std::string_view::npos;
    });
    if (address.host.empty() || badCharacter) {
        return std::nullopt;
    }
    if (port) {
        const bool digits = !port->empty() && std::all_of(port->begin(), port->end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        const auto [end, error] =
            std::from_chars(port->data(), port->data() + port->size(), address.port);
        // The error must be looked at, not just the range: for 99999999999, too large for an int,
        // from_chars leaves address.port at its default, which would pass as a valid port.
        if (!digits || error != std::errc() || end != port->data() + port->size() ||
            address.port < 1 || address.port > 65535) {
            return std::nullopt;
        }
    }
    return address;
}

std::string FormatServerAddress(const ServerAddress& address) {
    // A host with a colon gets its brackets back, since ParseServerAddress would refuse the text
    // without them: "a:b" with port 5 becomes "[a:b]:5".
    const bool v6 = address.host.find(':') != std::string::npos;
    return (v6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(address.port);
}

std::string OutOfBandPacket(std::string_view text) {
    // MakeRconPacket counts on the line break being the last byte, as it overwrites that byte.
    return std::string(kMarker) + std::string(text) + "\n";
}

std::optional<std::string> AnswerText(std::string_view packet) {
    if (!packet.starts_with(kMarker)) {
        return std::nullopt;
    }
    packet.remove_prefix(kMarker.size());
    if (!packet.starts_with(kPrint)) {
        return std::nullopt;
    }
    packet.remove_prefix(kPrint.size());
    // Some servers end the text with the string's NUL.
    while (!packet.empty() && packet.back() == '\0') {
        packet.remove_suffix(1);
    }
    // An answer without words gives an empty string, not nullopt. The difference matters:
    // ClassifySetAnswer takes an empty answer for success.
    return std::string(packet);
}

std::string ServerStatus::Info(std::string_view key) const {
    // Keys must match exactly, and the first of a repeated key wins. A key with an empty value
    // can't be told from a missing one by the result.
    const auto found = std::find_if(info.begin(), info.end(),
                                    [&](const auto& entry) { return entry.first == key; });
    return found == info.end() ? std::string() : found->second;
}

ServerStatus ParseServerStatus(std::string_view text) {
    ServerStatus status;
    const std::size_t end = text.find('\n');
    // When there is no line break, `end` is npos: the whole text is the information line and the
    // list of players stays empty.
    std::string_view infoLine = text.substr(0, end);
    if (infoLine.starts_with('\\')) {
        infoLine.remove_prefix(1);
    }
    // Each pass takes a key and its value off the front: "map\a\dm\1" gives map=a, then dm=1. A
    // last key with no backslash after it is kept with an empty value. At least one character
    // goes, or the line is emptied, so the loop ends.
    while (!infoLine.empty()) {
        const std::size_t keyEnd = infoLine.find('\\');
        const std::string_view key = infoLine.substr(0, keyEnd);
        std::string_view value;
        if (keyEnd == std::string_view::npos) {
            infoLine = {};
        } else {
            infoLine.remove_prefix(keyEnd + 1);
            const std::size_t valueEnd = infoLine.find('\\');
            value = infoLine.substr(0, valueEnd);
            infoLine = valueEnd == std::string_view::npos ? std::string_view()
                                                          : infoLine.substr(valueEnd + 1);
        }
        status.info.emplace_back(key, value);
    }
    std::string_view rest =
        end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!rest.empty()) {
        const std::size_t lineEnd = rest.find('\n');
        const std::string_view line = rest.substr(0, lineEnd);
        rest = lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 1);
        ServerPlayer player;
        // The score, the ping and the name are read one after another through this shared
        // position, which `number` moves on.
        const char* cursor = line.data();
        const char* stop = line.data() + line.size();
        // A score or ping may be written "+5", or lie outside an int: the player stays, with
        // the number held at the nearest an int can hold.
        auto number = [&](int& out) {
            while (cursor < stop && *cursor == ' ') {
                ++cursor;
            }
            if (cursor < stop && *cursor == '+') {
                ++cursor;
            }
            // The sign is noted before the conversion because on overflow from_chars leaves `wide`
            // at 0, which no longer tells which limit is the nearest.
            const bool negative = cursor < stop && *cursor == '-';
            long long wide = 0;
            const auto [next, error] = std::from_chars(cursor, stop, wide);
            if (next == cursor ||
                (error != std::errc() && error != std::errc::result_out_of_range)) {
                return false;
            }
            cursor = next;
            constexpr long long kLeast = std::numeric_limits<int>::min();
            constexpr long long kMost = std::numeric_limits<int>::max();
            // The clamp comes before the cast, so 3000000000, which fits a long long, becomes
            // 2147483647 instead of wrapping to a negative number.
            out = static_cast<int>(error == std::errc() ? std::clamp(wide, kLeast, kMost)
                                   : negative           ? kLeast
                                                        : kMost);
            return true;
        };
        // The || has the score read before the ping, as they stand in the line. A line that lacks
        // either, such as an empty one, is passed over and the lines after it are still read.
        if (!number(player.score) || !number(player.ping)) {
            continue;
        }
        std::string_view name(cursor, static_cast<std::size_t>(stop - cursor));
        // With no name left the search gives npos, which is cut to the size, as remove_prefix must
        // not take more than there is.
        name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        // Just the outer pair goes; quotes within the name stay.
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
            name = name.substr(1, name.size() - 2);
        }
        player.name = name;
        status.players.push_back(std::move(player));
    }
    return status;
}

RconPacket MakeRconPacket(std::string_view password, std::string_view command) {
    if (password.empty()) {
        return {{}, "The server's remote console needs its rcon_password."};
    }
    if (password.find('\0') != std::string_view::npos) {
        return {{},
                "A password with a NUL character can't be sent: the server would cut it there."};
    }
    // The password travels between double quotes on the packet's single line, so a quote would end
    // it early and a line break would cut the command off.
    if (password.find_first_of("\"\r\n") != std::string_view::npos) {
        return {{}, "A password with a double quote or a line break can't be sent."};
    }
    if (command.find('\0') != std::string_view::npos) {
        return {{}, "A command with a NUL character can't be sent: the server would cut it there."};
    }
    if (command.find_first_of("\r\n") != std::string_view::npos) {
        return {{}, "The server runs the first line of a command only; send one line at a time."};
    }
    if (command.size() > kLongestRconCommand) {
        return {{},
                "The command is " + std::to_string(command.size()) +
                    " characters long; servers take " + std::to_string(kLongestRconCommand) +
                    " at most."};
    }
    // It ends with a NUL, as the game's own client ends it: a server keeps the bytes of earlier
    // packets behind a shorter one, and prints the text up to a NUL into its console log,
    // where a password of an earlier command would show.
    std::string packet =
        OutOfBandPacket("rcon \"" + std::string(password) + "\" " + std::string(command));
    // The NUL takes the place of the line break, so the size stays the same.
    packet.back() = '\0';
    // This limit counts the whole packet: 13 bytes around the two texts (marker 4, rcon with blank
    // and quote 6, quote and blank 2, NUL 1). A command of 1022 characters thus leaves room for a
    // password of 364.
    if (packet.size() > kLargestServerPacket) {
        return {{},
                "The password and the command make a packet of " + std::to_string(packet.size()) +
                    " bytes; servers drop one of more than " +
                    std::to_string(kLargestServerPacket) + " bytes."};
    }
    return {std::move(packet), {}};
}

// Expects the text from AnswerText; a raw packet starts with the marker and would not match.
bool IsBadPassword(std::string_view answer) {
    return answer.starts_with("Bad rcon_password.");
}

bool IsVariableListComplete(const std::vector<std::string>& packets) {
    if (packets.empty()) {
        return false;
    }
    // Just the last packet is searched. If the closing line is split between two packets the
    // result is false, and the exchange then ends by its quiet time instead.
    const std::string_view last = packets.back();
    const std::size_t end = last.find_last_not_of('\n');
    if (end == std::string_view::npos) {
        return false;
    }
    const std::size_t start = last.rfind('\n', end);  // before the last line, if any
    // For a packet ending in "\n212 cvars\n", `end` is at the final s and `start` at the line
    // break before the 2, which leaves "212 cvars".
    const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
    const std::string_view line = last.substr(from, end + 1 - from);
    return line.ends_with(" cvars") || IsBadPassword(AnswerText(last).value_or(""));
}

std::map<std::string, std::string> ParseCvarList(std::string_view text) {
    std::map<std::string, std::string> values;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Four flag columns, a blank, the name, a blank and the value in double quotes.
        const std::size_t quote = line.find(" \"", 5);
        // The size is tested first, so that line[4] and line.back() are read only when they exist.
        // The closing "N cvars" line has no quote at its end and is dropped here.
        if (line.size() < 8 || line[4] != ' ' || line.back() != '"' ||
            quote == std::string_view::npos) {
            continue;
        }
        // Behind four flag characters, ` port "27910"` makes a line of 17 with `quote` at 9: the
        // name is the 4 characters from 5, the value the 5 from 11. A name that comes twice keeps
        // its later value.
        values[std::string(line.substr(5, quote - 5))] =
            std::string(line.substr(quote + 2, line.size() - quote - 3));
    }
    return values;
}

PushOutcome ClassifySetAnswer(std::string_view name, std::string_view answer) {
    // Blanks and line breaks alone count as silence, which is how the console reports success.
    const std::size_t first = answer.find_first_not_of(" \r\n");
    if (first == std::string_view::npos) {
        return PushOutcome::kSet;
    }
    answer.remove_prefix(first);
    // The blank closes the name, so an answer about "portal" is not taken for one about "port".
    const std::string prefix = std::string(name) + " ";
    if (answer.starts_with(prefix + "will be changed for next game.")) {
        return PushOutcome::kLatched;
    }
    if (answer.starts_with(prefix + "is write protected.")) {
        return PushOutcome::kWriteProtected;
    }
    // A wrong password's answer ends up here too; a caller that wants to tell it apart asks
    // IsBadPassword first.
    return PushOutcome::kRefused;
}

std::string RconValueProblem(std::string_view word) {
    if (word.empty()) {
        return "an empty value can't be sent over the remote console";
    }
    if (std::any_of(word.begin(), word.end(), IsGameBlank)) {
        return "the remote console joins the words of a command without their quotes, so a "
               "value with a blank can't be set through it";
    }
    // Slashes matter at the start alone: "//b" is refused and "a//b" passes, while a double quote
    // or a dollar sign is refused anywhere.
    if (word.find_first_of("\"$") != std::string_view::npos || word.starts_with("//")) {
        return "the remote console would not take the value as one word";
    }
    return {};
}
