// SPDX-License-Identifier: GPL-2.0-or-later
#include "ban_list.h"

#include <charconv>
#include <map>
#include <sstream>

#include "game/console_script.h"
#include "game/text_lines.h"

namespace {

bool IsCommentLine(std::string_view line) {
    return TrimBlanks(line).starts_with("//");
}

// The mask of a line that is one "sv addip MASK" command and nothing else.
std::optional<std::string> AddedMask(std::string_view line) {
    const std::vector<ScriptCommand> commands = SplitScriptLine(line);
    if (commands.size() != 1) {
        return std::nullopt;
    }
    const ScriptCommand& command = commands.front();
    if (command.refusal != CommandRefusal::kNone || command.commentAt != std::string_view::npos ||
        command.words.size() != 3 || !EqualsIgnoringCase(command.words[0].text, "sv") ||
        !EqualsIgnoringCase(command.words[1].text, "addip")) {
        return std::nullopt;
    }
    return command.words[2].text;
}

// The value of a line that is one "set filterban VALUE" command.
std::optional<std::string> FilterBanValue(std::string_view line) {
    const std::vector<ScriptCommand> commands = SplitScriptLine(line);
    if (commands.size() != 1 || commands.front().refusal != CommandRefusal::kNone) {
        return std::nullopt;
    }
    const std::vector<ScriptWord>& words = commands.front().words;
    if (words.size() < 3 || words.size() > 4 || !EqualsIgnoringCase(words[0].text, "set") ||
        words[1].text != "filterban") {
        return std::nullopt;
    }
    return words[2].text;
}

// The game keeps filterban as a number and tests its whole part.
bool IsNotZero(std::string_view value) {
    value = TrimBlanks(value);
    if (value.starts_with('+')) {
        value.remove_prefix(1);
    }
    double number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    // Its whole part is not 0: no conversion, which an infinity would make undefined.
    return number >= 1 || number <= -1;
}

}  // namespace

bool CBanList::IsEntryComment(const Line& line) {
    return !line.filterban && IsCommentLine(line.text) && TrimBlanks(line.text).size() > 2;
}

std::string BanCommentProblem(std::string_view comment) {
    for (const char c : comment) {
        if (c == ';') {
            return "a comment can't hold \";\": the game runs what follows it as a command, even "
                   "in a comment line";
        }
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return "a comment is one line: it holds no line break or other control character";
        }
    }
    return {};
}

CBanList::CBanList(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string line;
    std::size_t number = 0;
    // The line before, when it was a comment line that may go with an entry.
    bool commentBefore = false;
    // The game runs a script up to its first NUL byte: the lines from there on are kept.
    bool afterNul = false;
    while (ReadTextLine(in, line)) {
        ++number;
        afterNul = afterNul || line.find('\0') != std::string::npos;
        if (afterNul) {
            m_lines.push_back({line, m_entries.size(), false, true});
            commentBefore = false;
            continue;
        }
        if (const std::optional<std::string> mask = AddedMask(line)) {
            BanEntry entry{*mask, {}, number};
            if (commentBefore) {
                std::string_view comment = TrimBlanks(m_lines.back().text).substr(2);
                entry.comment = std::string(comment.starts_with(' ') ? comment.substr(1) : comment);
                m_lines.pop_back();
            }
            m_entries.push_back(std::move(entry));
            commentBefore = false;
            continue;
        }
        m_lines.push_back({line, m_entries.size(), FilterBanValue(line).has_value()});
        commentBefore = IsEntryComment(m_lines.back());
    }
}

std::string CBanList::Text() const {
    std::string text;
    std::size_t next = 0;
    for (std::size_t i = 0; i <= m_entries.size(); ++i) {
        // A kept comment line right above an entry would read as its comment.
        bool commentAbove = false;
        for (; next < m_lines.size() && m_lines[next].before == i; ++next) {
            text += m_lines[next].text + "\n";
            commentAbove = IsEntryComment(m_lines[next]);
        }
        if (i < m_entries.size()) {
            if (!m_entries[i].comment.empty()) {
                text += "// " + m_entries[i].comment + "\n";
            } else if (commentAbove) {
                text += "\n";
            }
            // A mask read inside quotes holds no '"', one read without them no blank.
            const std::string& mask = m_entries[i].mask;
            text += "sv addip " + WrittenWord({mask, mask.find('"') == std::string::npos}) + "\n";
        }
    }
    return text;
}

void CBanList::Add(BanEntry entry) {
    // Lines after the last entry stay after the new one, and so do those that the game never
    // reads.
    for (Line& line : m_lines) {
        line.before += line.before == m_entries.size() && (!m_entries.empty() || line.afterNul);
    }
    m_entries.push_back(std::move(entry));
}

void CBanList::Replace(std::size_t i, BanEntry entry) {
    m_entries.at(i) = std::move(entry);
}

void CBanList::Remove(std::size_t i) {
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    for (Line& line : m_lines) {
        line.before -= line.before > i ? 1 : 0;
    }
}

std::optional<std::size_t> CBanList::Find(std::string_view mask) const {
    const std::optional<IpFilter> wanted = GameReadsFilter(mask);
    for (std::size_t i = 0; wanted && i < m_entries.size(); ++i) {
        if (GameReadsFilter(m_entries[i].mask) == wanted) {
            return i;
        }
    }
    return std::nullopt;
}

bool CBanList::Refuses() const {
    for (auto line = m_lines.rbegin(); line != m_lines.rend(); ++line) {
        if (line->filterban) {
            return IsNotZero(*FilterBanValue(line->text));
        }
    }
    return true;
}

void CBanList::SetRefuses(bool refuses) {
    const std::string text = refuses ? "set filterban 1" : "set filterban 0";
    for (auto line = m_lines.rbegin(); line != m_lines.rend(); ++line) {
        if (line->filterban) {
            line->text = text;
            return;
        }
    }
    m_lines.insert(m_lines.begin(), {text, 0, true});
}

std::vector<BanProblem> CBanList::Problems() const {
    std::vector<BanProblem> problems;
    // The first entry that makes each filter.
    std::map<std::array<std::uint8_t, 4>, std::size_t> first;
    std::size_t held = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const std::string& mask = m_entries[i].mask;
        const std::optional<IpFilter> filter = GameReadsFilter(mask);
        if (std::string problem = CheckFilterMask(mask); !problem.empty()) {
            problems.push_back({i, std::move(problem)});
        }
        if (!filter) {
            continue;  // its place in the game's list is taken by the next filter
        }
        if (const auto [before, isFirst] = first.try_emplace(filter->bytes, i); !isFirst) {
            problems.push_back({i, "the same filter as entry " +
                                       std::to_string(before->second + 1) + " (" + filter->Text() +
                                       ")"});
        }
        if (++held > kMaxIpFilters) {
            problems.push_back({i,
                                "the game's list holds 1,024 filters: it refuses this one "
                                "(\"IP filter list is full\")"});
        }
    }
    return problems;
}

std::optional<CBanList> ReadBanList(const std::filesystem::path& file, std::string* problem) {
    const std::optional<std::string> text = ReadWholeFile(file, kMaxWholeFileBytes, problem);
    if (!text) {
        return std::nullopt;
    }
    return CBanList(*text);
}
