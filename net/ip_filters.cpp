// SPDX-License-Identifier: GPL-2.0-or-later
#include "ip_filters.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "game/text_lines.h"

namespace {

// Asks for and changes a server's filters through its console, and turns console text into filters
// and player rows. AskFilters and ChangeFilter send their commands through AskConsole and then
// judge the text, since a reply that arrived may still be a refusal. The two list parsers work on
// text alone: they skip lines up to a heading and read rows after it. They differ on a malformed
// row, which voids a filter list but is merely skipped in a player table.
constexpr std::string_view kListTitle = "Filter list:";

bool OnePacket(const std::vector<std::string>&) {
    return true;
}

std::string WithoutLineEnds(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// The whole word must be a number that fits an int: "12a", "+5" and an empty word give nothing. A
// minus sign is accepted, so callers that need a range check it themselves.
std::optional<int> Number(std::string_view word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

// A line of the list: "192.168.  0.  0", four numbers 0..255, each in three places.
std::optional<IpFilter> ListedFilter(std::string_view line) {
    IpFilter filter;
    std::size_t field = 0;
    for (std::size_t start = 0;;) {
        const std::size_t dot = line.find('.', start);
        const std::string_view piece = line.substr(start, dot - start);
        // The padding has to go first because from_chars skips no blanks: "  0" becomes "0".
        const std::optional<int> value =
            Number(piece.substr(std::min(SkipBlanks(piece), piece.size())));
        // Testing field before the store below keeps a fifth number from being written past the
        // array.
        if (field == filter.bytes.size() || !value || *value < 0 || *value > 255) {
            return std::nullopt;
        }
        filter.bytes[field++] = static_cast<std::uint8_t>(*value);
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    // A line with too few numbers, such as "10.0", ends the loop with field at 2 and is refused
    // here.
    return field == filter.bytes.size() ? std::optional(filter) : std::nullopt;
}

}  // namespace

std::optional<std::vector<IpFilter>> ParseFilterList(std::string_view answer) {
    std::istringstream in{std::string(answer)};
    std::string line;
    bool listed = false;
    std::vector<IpFilter> filters;
    while (ReadTextLine(in, line)) {
        if (!listed) {
            listed = line == kListTitle;
            continue;
        }
        if (line.empty()) {
            continue;
        }
        const std::optional<IpFilter> filter = ListedFilter(line);
        if (!filter) {
            // One unreadable line voids the whole list, so a caller never takes part of it for the
            // full one.
            return std::nullopt;
        }
        filters.push_back(*filter);
    }
    // A title with no lines after it is a valid empty list; only a missing title gives nothing.
    if (!listed) {
        return std::nullopt;
    }
    return filters;
}

ServerAnswer AskFilters(const ServerAddress& address, const std::string& password,
                        std::vector<IpFilter>& filters, const UdpExchangeOptions& options,
                        const std::atomic<bool>* cancel) {
    ServerAnswer answer = AskConsole(address, password, "sv listip", options, cancel);
    if (!answer) {
        return answer;
    }
    if (const std::optional<std::vector<IpFilter>> list = ParseFilterList(answer.text)) {
        // The caller's list is replaced only once a whole list was read, so a failure leaves it as
        // it was.
        filters = *list;
    } else {
        answer.error = "The server listed no filters: \"" + WithoutLineEnds(answer.text) + "\"";
    }
    return answer;
}

FilterChange ChangeFilter(const ServerAddress& address, const std::string& password,
                          const IpFilter& filter, bool add, const UdpExchangeOptions& options,
                          const std::atomic<bool>* cancel) {
    FilterChange change{filter, add, false, {}};
    // Either answer fits one packet; a filter added is answered with nothing.
    UdpExchangeOptions single = options;
    single.complete = OnePacket;
    const ServerAnswer answer = AskConsole(
        address, password, (add ? "sv addip " : "sv removeip ") + filter.Text(), single, cancel);
    change.answer = answer ? WithoutLineEnds(answer.text) : answer.error;
    // Line ends are stripped before this test, so "Removed.\n" counts as done. For an added
    // filter, any words left are the server's objection.
    change.done = answer && (add ? change.answer.empty() : change.answer == "Removed.");
    return change;
}

bool AddressBansFail(std::string_view version) {
    // Its first word is the engine's version number: "8.20".
    const std::string_view number = version.substr(0, version.find(' '));
    const std::size_t dot = number.find('.');
    const std::optional<int> major = Number(number.substr(0, dot));
    // The dot is tested first because npos + 1 wraps to 0 and would read the whole word as the
    // minor number. "8.20 x86_64" gives 8 and 20 and passes; "3.20" fails on its major number.
    return dot != std::string_view::npos && major && *major >= 5 &&
           Number(number.substr(dot + 1)).has_value();
}

std::optional<IpFilter> ConsolePlayer::Ip() const {
    std::string_view host = std::string_view(address).substr(0, address.rfind(':'));
    if (host.starts_with('[') && host.ends_with(']')) {
        host = host.substr(1, host.size() - 2);
    }
    const std::optional<IpFilter> ip = GameReadsFilter(host);
    // Three dots are required, so a host such as "loopback" or "::1" yields no address.
    if (!ip || !CheckFilterMask(host).empty() || std::count(host.begin(), host.end(), '.') != 3) {
        return std::nullopt;
    }
    return ip;
}

std::vector<ConsolePlayer> ParseConsoleStatus(std::string_view answer) {
    std::istringstream in{std::string(answer)};
    std::string line;
    bool table = false;
    std::vector<ConsolePlayer> players;
    while (ReadTextLine(in, line)) {
        if (!table) {
            table = line.starts_with("---");
            continue;
        }
        // num score ping name... lastmsg address qport
        std::vector<std::string_view> words;
        std::vector<std::size_t> starts;
        for (std::size_t at = 0;;) {
            at = SkipBlanks(line, at);
            if (at >= line.size()) {
                break;
            }
            starts.push_back(at);
            words.push_back(NextWord(line, at));
        }
        // Columns after the name are counted from the end, because blanks in a name shift them.
        // The numeric checks drop lines that are not player rows.
        if (words.size() < 7 || !Number(words[0]) || !Number(words[words.size() - 3]) ||
            !Number(words.back())) {
            continue;
        }
        const std::size_t nameStart = starts[3];
        const std::string_view name = TrimBlanks(
            std::string_view(line).substr(nameStart, starts[words.size() - 3] - nameStart));
        players.push_back(
            {*Number(words[0]), std::string(name), std::string(words[words.size() - 2])});
    }
    return players;
}
