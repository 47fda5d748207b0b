// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/console_log.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "game/file_names.h"
#include "game/game_archive.h"
#include "game/text_lines.h"

namespace {

constexpr std::string_view kMask = "********";

// A word of a line as the game cuts it: [start, end) holds it whole, with its quotes.
struct GameWord {
    std::size_t start = 0;
    std::size_t end = 0;
    bool quoted = false;
};

// Whether the game ends a word at `c`. The servers built with a signed char (on x86) end one at
// a byte 0x80 to 0xff too, where a word ends at `highBitEnds`.
bool EndsWord(char c, bool highBitEnds) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || (highBitEnds && byte >= 0x80);
}

// The game's next word of `line` at or after `at`, which moves past it: blanks and control
// characters skipped, a word in double quotes up to the closing quote (or the line's end).
std::optional<GameWord> NextGameWord(std::string_view line, std::size_t& at, bool highBitEnds) {
    while (at < line.size() && EndsWord(line[at], highBitEnds)) {
        ++at;
    }
    if (at >= line.size()) {
        return std::nullopt;
    }
    GameWord word{at, at, line[at] == '"'};
    if (word.quoted) {
        const std::size_t close = line.find('"', at + 1);
        at = close == std::string_view::npos ? line.size() : close + 1;
    } else {
        while (at < line.size() && !EndsWord(line[at], highBitEnds)) {
            ++at;
        }
    }
    word.end = at;
    return word;
}

// What the game reads of a word: without its quotes.
std::string_view WordText(std::string_view line, const GameWord& word) {
    std::string_view text = line.substr(word.start, word.end - word.start);
    if (word.quoted) {
        text.remove_prefix(1);
        if (!text.empty() && text.back() == '"') {
            text.remove_suffix(1);
        }
    }
    return text;
}

// The bytes of a word that hold its text: inside its quotes.
std::pair<std::size_t, std::size_t> TextSpan(std::string_view line, const GameWord& word) {
    const std::string_view text = WordText(line, word);
    const auto start = static_cast<std::size_t>(text.data() - line.data());
    return {start, start + text.size()};
}

// Where a line's own text starts: after a time stamp in brackets ("[2024-05-01 20:15] "),
// which r1q2 and q2pro write before each line.
std::size_t TimeStampEnd(std::string_view line) {
    if (line.size() < 3 || line[0] != '[' || line[1] < '0' || line[1] > '9') {
        return 0;
    }
    const std::size_t close = line.find("] ");
    if (close == std::string_view::npos || close > 64) {
        return 0;
    }
    return SkipBlanks(line, close + 1);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && EqualsIgnoringCase(text.substr(0, start.size()), start);
}

// The line the engines print before the text of a remote console packet: "Rcon from ADDRESS:",
// "Bad rcon from ADDRESS:", q2pro's "Invalid rcon from", "Limited rcon from" ...
bool IsRconHeader(std::string_view body) {
    static constexpr std::string_view kHeaders[] = {"Rcon from ", "Bad rcon from ",
                                                    "Invalid rcon from ", "Limited rcon from ",
                                                    "Invalid limited rcon from "};
    return body.ends_with(':') &&
           std::any_of(std::begin(kHeaders), std::end(kHeaders),
                       [&](std::string_view header) { return body.starts_with(header); });
}

bool IsErrorLine(std::string_view body) {
    static constexpr std::string_view kStarts[] = {"error",          "warning",
                                                   "couldn't",       "can't",
                                                   "cannot",         "unknown command",
                                                   "server crashed", "server fatal crashed",
                                                   "bad rcon",       "fatal"};
    return std::any_of(
               std::begin(kStarts), std::end(kStarts),
               [&](std::string_view start) { return StartsWithIgnoringCase(body, start); }) ||
           body.find(" failed") != std::string_view::npos;
}

}  // namespace

std::vector<ConsoleLogPlace> ConsoleLogPlaces(const ConsoleLogFolders& folders, bool windows) {
    const std::filesystem::path game =
        PathFromUtf8(folders.game.empty() ? kBaseGameFolder : std::string_view(folders.game));
    std::vector<ConsoleLogPlace> places;
    auto add = [&](const std::filesystem::path& base, const std::filesystem::path& below,
                   std::string engines) {
        if (!base.empty()) {
            places.push_back({base / below, std::move(engines)});
        }
    };
    const std::filesystem::path qconsole = game / "qconsole.log";
    const std::filesystem::path q2pro = game / "logs" / "console.log";
    if (windows) {
        add(folders.home, "YamagiQ2" / qconsole, "Yamagi Quake II");
        add(folders.quake2Directory, qconsole,
            "the original engine, r1q2, Yamagi Quake II started with -portable");
        add(folders.quake2Directory, q2pro, "q2pro");
    } else {
        add(folders.home, ".yq2" / qconsole, "Yamagi Quake II");
        add(folders.quake2Directory, qconsole, "the original engine, r1q2");
        add(folders.home, ".q2pro" / q2pro, "q2pro installed for the whole system");
        add(folders.quake2Directory, q2pro, "q2pro");
    }
    return places;
}

std::filesystem::path ModLogFile(const std::filesystem::path& quake2Directory,
                                 std::string_view name) {
    const std::filesystem::path file = PathFromUtf8(name);
    return file.is_absolute() ? file : quake2Directory / file;
}

ConsoleLogMode YamagiConsoleLogMode(std::string_view value) {
    // As the C library's atof reads it: blanks, a sign, a decimal or hexadecimal number; 0
    // when no number starts the text.
    value.remove_prefix(SkipBlanks(value));
    const bool negative = value.starts_with('-');
    if (negative || value.starts_with('+')) {
        value.remove_prefix(1);
    }
    auto format = std::chars_format::general;
    if (StartsWithIgnoringCase(value, "0x")) {
        value.remove_prefix(2);
        format = std::chars_format::hex;
    }
    double number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number, format);
    if (negative) {
        number = -number;
    }
    if (number == 0) {
        return ConsoleLogMode::kOff;
    }
    return number > 2   ? ConsoleLogMode::kAppended
           : number > 1 ? ConsoleLogMode::kFlushed
                        : ConsoleLogMode::kBuffered;
}

std::string ShownLogText(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string shown;
    shown.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto c = static_cast<char>(static_cast<unsigned char>(byte) & 0x7f);
        switch (c) {
            case '\t':
                shown += c;
                break;
            case 0x10:
                shown += '[';
                break;
            case 0x11:
                shown += ']';
                break;
            case 0x1d:
            case 0x1f:
                shown += '-';
                break;
            case 0x1e:
                shown += '=';
                break;
            default:
                if (c < ' ' || c == 0x7f) {
                    shown += "\\x";
                    shown += kDigits[static_cast<unsigned char>(c) >> 4];
                    shown += kDigits[static_cast<unsigned char>(c) & 0xf];
                } else {
                    shown += c;
                }
        }
    }
    return shown;
}

ShownLogLine CConsoleLogReader::Read(std::string_view bytes) {
    const std::size_t start = TimeStampEnd(bytes);
    const std::string_view body = bytes.substr(start);
    unsigned kinds = Kinds(body);
    if (m_bCommandFollows) {
        kinds |= kRconLine;
    }
    m_bCommandFollows = IsRconHeader(body);
    return {ShownLogText(Masked(bytes, start)), kinds};
}

void CConsoleLogReader::Reset() {
    m_bCommandFollows = false;
    m_names.clear();
    m_passwords.clear();
}

std::string CConsoleLogReader::Masked(std::string_view line, std::size_t start) {
    std::vector<std::pair<std::size_t, std::size_t>> hidden;
    auto hide = [&](const GameWord& word) {
        hidden.push_back(TextSpan(line, word));
        const std::string_view password = WordText(line, word);
        if (password.size() >= kShortestRememberedPassword &&
            password.size() <= kLongestRememberedPassword &&
            std::find(m_passwords.begin(), m_passwords.end(), password) == m_passwords.end()) {
            m_passwords.emplace_back(password);
            if (m_passwords.size() > kMaxPasswords) {
                m_passwords.erase(m_passwords.begin());
            }
        }
    };
    // The password after "rcon" in any case (but "Rcon from ADDRESS:"): where the word ends
    // is read the widest way the servers read it, so that no byte of it stays.
    std::size_t at = start;
    if (const std::optional<GameWord> first = NextGameWord(line, at, true);
        first && EqualsIgnoringCase(WordText(line, *first), "rcon") &&
        !IsRconHeader(line.substr(start))) {
        if (const std::optional<GameWord> password = NextGameWord(line, at, false)) {
            hide(*password);
        }
    }
    // The value after rcon_password: set rcon_password VALUE, "rcon_password" is "VALUE".
    at = start;
    while (const std::optional<GameWord> word = NextGameWord(line, at, true)) {
        if (!EqualsIgnoringCase(WordText(line, *word), "rcon_password")) {
            continue;
        }
        std::size_t next = at;
        std::optional<GameWord> value = NextGameWord(line, next, false);
        if (value && WordText(line, *value) == "is") {
            std::size_t after = next;
            if (const std::optional<GameWord> quoted = NextGameWord(line, after, false)) {
                value = quoted;
                next = after;
            }
        }
        if (value) {
            hide(*value);
            at = next;
        }
    }
    for (const std::string& password : m_passwords) {
        for (std::size_t found = line.find(password); found != std::string_view::npos;
             found = line.find(password, found + 1)) {
            hidden.emplace_back(found, found + password.size());
        }
    }
    if (hidden.empty()) {
        return std::string(line);
    }
    std::sort(hidden.begin(), hidden.end());
    std::string masked;
    std::size_t copied = 0;
    bool masking = false;
    for (const auto& [from, to] : hidden) {
        if (masking && from <= copied) {
            copied = std::max(copied, to);  // one mask for spans that meet
            continue;
        }
        masked.append(line.substr(copied, from - copied));
        masked += kMask;
        copied = to;
        masking = true;
    }
    masked.append(line.substr(copied));
    return masked;
}

unsigned CConsoleLogReader::Kinds(std::string_view body) {
    unsigned kinds = 0;
    std::size_t at = 0;
    const std::optional<GameWord> first = NextGameWord(body, at, true);
    if (IsRconHeader(body) || body.starts_with("Bad rcon_password") ||
        (first && EqualsIgnoringCase(WordText(body, *first), "rcon"))) {
        kinds |= kRconLine;
    }
    if (IsErrorLine(body)) {
        kinds |= kErrorLine;
    }
    // The game's own messages of a player's coming and going; it prints the names of those
    // who come, which tell the chat lines.
    static constexpr std::string_view kArrivals[] = {" connected", " entered the game"};
    static constexpr std::string_view kOthers[] = {" disconnected", " timed out", " was kicked",
                                                   " overflowed", ":reconnect"};
    for (const std::string_view arrival : kArrivals) {
        if (body.size() > arrival.size() && body.ends_with(arrival)) {
            kinds |= kConnectLine;
            const std::string_view name = body.substr(0, body.size() - arrival.size());
            if (m_names.size() < kMaxNames && name.size() <= kLongestName) {
                m_names.emplace(name);
            }
        }
    }
    if (std::any_of(std::begin(kOthers), std::end(kOthers),
                    [&](std::string_view end) { return body.ends_with(end); }) ||
        body.starts_with("Rejected a connection") ||
        body.starts_with("Game rejected a connection")) {
        kinds |= kConnectLine;
    }
    // "NAME: text", and "(NAME): text" to the team: the name's colon comes early.
    for (std::size_t colon = body.find(": ");
         colon != std::string_view::npos && colon <= kLongestName + 2;
         colon = body.find(": ", colon + 1)) {
        std::string_view name = body.substr(0, colon);
        if (name.size() >= 2 && name.front() == '(' && name.back() == ')') {
            name = name.substr(1, name.size() - 2);
        }
        if (m_names.contains(std::string(name))) {
            kinds |= kChatLine;
            break;
        }
    }
    return kinds;
}
