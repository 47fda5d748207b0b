// SPDX-License-Identifier: GPL-2.0-or-later
#include "console_script.h"

#include <algorithm>
#include <cctype>

namespace {

// The words of `text` up to its end or a "//" at the start of a word; `commentAt` gets where
// that comment starts.
std::vector<ScriptWord> Words(std::string_view text, std::size_t& commentAt) {
    std::vector<ScriptWord> words;
    commentAt = std::string_view::npos;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && IsGameBlank(text[i])) {
            ++i;
        }
        if (i == text.size()) {
            return words;
        }
        // This test runs only where a word starts, so `a//b` stays one word while `a //b` ends
        // after `a`. On the last byte substr yields a single character, which can't match.
        if (text.substr(i, 2) == "//") {
            commentAt = i;
            return words;
        }
        ScriptWord word;
        word.begin = i;
        if (text[i] == '"') {
            word.quoted = true;
            // The closing quote ends the word even when no blank follows: `"a"b` gives the two
            // words `a` and `b`. Without a closing quote the word runs to the end of the text.
            const std::size_t close = text.find('"', i + 1);
            const std::size_t stop = close == std::string_view::npos ? text.size() : close;
            word.text = text.substr(i + 1, stop - i - 1);
            i = close == std::string_view::npos ? text.size() : close + 1;
        } else {
            const std::size_t start = i;
            // A quote inside a bare word doesn't end it: `a"b c` gives `a"b` and `c`.
            while (i < text.size() && !IsGameBlank(text[i])) {
                ++i;
            }
            word.text = text.substr(start, i - start);
        }
        word.end = i;
        words.push_back(std::move(word));
    }
}

// Only the texts count: quoting and offsets may differ, and a differing number of words makes the
// lists unequal.
bool SameWords(const std::vector<ScriptWord>& a, const std::vector<ScriptWord>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ScriptWord& x, const ScriptWord& y) { return x.text == y.text; });
}

bool QuotesPairUp(std::string_view text) {
    return std::count(text.begin(), text.end(), '"') % 2 == 0;
}

// Whether a '$' stands outside quotes before `stop`.
bool HasMacro(std::string_view text, std::size_t stop) {
    bool inQuotes = false;
    // `stop` may be npos, when the command has no comment; the smaller of the two bounds keeps the
    // index inside the text.
    for (std::size_t i = 0; i < std::min(stop, text.size()); ++i) {
        if (text[i] == '"') {
            inQuotes = !inQuotes;
        } else if (text[i] == '$' && !inQuotes) {
            return true;
        }
    }
    return false;
}

bool IsSet(std::string_view word) {
    // The casts are needed because std::tolower is undefined for negative values other than EOF,
    // which a signed char can hold.
    return word.size() == 3 && std::tolower(static_cast<unsigned char>(word[0])) == 's' &&
           std::tolower(static_cast<unsigned char>(word[1])) == 'e' &&
           std::tolower(static_cast<unsigned char>(word[2])) == 't';
}

// "set" takes a name, a value and an optional flag "u" or "s"; else it sets nothing.
CommandRefusal SetRefusal(const std::vector<ScriptWord>& words) {
    if (words.empty() || !IsSet(words[0].text) || words.size() == 3) {
        return CommandRefusal::kNone;
    }
    if (words.size() == 2) {
        return CommandRefusal::kSetNoValue;
    }
    if (words.size() == 4) {
        return words[3].text == "u" || words[3].text == "s" ? CommandRefusal::kNone
                                                            : CommandRefusal::kSetFlag;
    }
    // Left here are `set` alone and `set` with five words or more.
    return CommandRefusal::kSetUsage;
}

ScriptCommand ReadCommand(std::string_view text) {
    ScriptCommand command;
    command.text = text;
    command.words = Words(text, command.commentAt);
    // The game runs the first 1,023 bytes of a longer command; that matters only when the cut
    // falls before the comment.
    std::string_view run = text;
    if (text.size() > kGameCommandBytes) {
        run = text.substr(0, kGameCommandBytes);
        std::size_t runComment = 0;
        // A cut in trailing blanks, or in a comment without splitting a pair of quotes, leaves the
        // words equal and is no refusal. The comment offset of the shortened text isn't used.
        if (QuotesPairUp(text) &&
            (!QuotesPairUp(run) || !SameWords(Words(run, runComment), command.words))) {
            command.refusal = CommandRefusal::kCut;
            return command;
        }
    }
    if (!QuotesPairUp(run)) {
        command.refusal = CommandRefusal::kUnmatchedQuote;
    } else if (HasMacro(run, command.commentAt)) {
        command.refusal = CommandRefusal::kMacro;
    } else {
        command.refusal = SetRefusal(command.words);
    }
    return command;
}

}  // namespace

std::vector<ScriptCommand> SplitScriptLine(std::string_view line) {
    std::vector<ScriptCommand> commands;
    std::size_t start = 0;
    bool inComment = false;
    while (true) {
        // The count starts anew for each command: `say "a;b";quit` splits only at the second ';',
        // where two quotes have been passed.
        std::size_t quotes = 0;
        std::size_t i = start;
        for (; i < line.size(); ++i) {
            if (line[i] == '"') {
                ++quotes;
            } else if (line[i] == ';' && quotes % 2 == 0) {
                break;
            }
        }
        ScriptCommand command = ReadCommand(line.substr(start, i - start));
        command.inComment = inComment;
        // This looks only at the command just read: in `// a;b;c`, `b` is marked as in a comment,
        // but `c` isn't, since `b` holds no "//" itself.
        inComment = command.commentAt != std::string_view::npos;
        commands.push_back(std::move(command));
        // Tested after the push, so an empty line gives one empty command, and a line ending in
        // ';' gives an empty last one.
        if (i == line.size()) {
            return commands;
        }
        start = i + 1;
    }
}

std::string WrittenWord(const ScriptWord& word) {
    // An empty text needs its quotes, or the word would vanish when read back; a leading "//"
    // would start a comment.
    const bool bare = !word.text.empty() && !word.text.starts_with("//") &&
                      std::none_of(word.text.begin(), word.text.end(), [](char c) {
                          return IsGameBlank(c) || c == '"' || c == ';' || c == '$';
                      });
    if (!word.quoted || bare) {
        return word.text;
    }
    return '"' + word.text + '"';
}
