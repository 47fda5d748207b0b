// SPDX-License-Identifier: GPL-2.0-or-later
// A line of a Quake II console script cut into commands and words as the game's own command
// parser cuts it, so that the config reader, the check and the script view read a hand-written
// config exactly as the server runs it.
//
// The game cuts a script into commands at each line end and at each ';' outside double quotes,
// counting quotes from the start of each command (so also after "//"). A command of 1,024 bytes
// or more is cut to its first 1,023. A command whose double quotes don't pair up is thrown away;
// "$NAME" outside quotes is replaced by the value of the variable NAME; "set" takes exactly a
// name, a value and an optional flag "u" or "s". Words are cut at blanks and at bytes 0x80-0xFF
// (the game reads them as signed characters); a '"' at the start of a word runs it to the next
// '"', without escapes; "//" at the start of a word ends the command.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The longest command the game runs whole; a longer one is cut to this many bytes.
inline constexpr std::size_t kGameCommandBytes = 1023;

// Why the game, or the config reader, does not take a command as it is written.
enum class CommandRefusal {
    kNone,
    kUnmatchedQuote,  // the game throws the command away
    kMacro,           // "$NAME" outside quotes: the game puts a variable's value in its place
    kCut,             // the cut at 1,023 bytes changes the words the game runs
    kAfterNul,        // the game stops reading a script at its first NUL byte
    kSetNoValue,      // "set NAME" alone
    kSetUsage,        // "set" with no name, or with more words than a name, a value and a flag
    kSetFlag,         // "set" with a fourth word that is neither "u" nor "s"
    kInfoValue,       // a server-info variable refuses a value holding '\', '"' or ';'
    kSplitQuote,      // a '"' inside a bare value pairs with one further on: the game runs it,
                      // but the value can't be written on its own
};

struct ScriptWord {
    std::string text;       // as the game holds it: without its quotes
    bool quoted = false;    // written inside double quotes
    std::size_t begin = 0;  // where it starts in its command's text, its opening quote included
    std::size_t end = 0;    // one past its last byte, its closing quote included
};

struct ScriptCommand {
    std::string_view text;  // as written, without the ';' or the line end that ends it
    std::vector<ScriptWord> words;
    std::size_t commentAt = std::string_view::npos;  // where a "//" comment starts in `text`
    CommandRefusal refusal = CommandRefusal::kNone;
    bool inComment = false;  // it follows a ';' that stands inside the comment before it
};

// The commands of one line of a script, without its line end (a carriage return before the
// line end may stay: the game reads it as a blank). Views into `line`.
std::vector<ScriptCommand> SplitScriptLine(std::string_view line);

// How `word` is written after "set NAME" so that the game reads it back as the same word: as it
// is when it stood without quotes or needs none, else inside double quotes.
std::string WrittenWord(const ScriptWord& word);

// Whether the game reads `c` as a blank between words.
inline bool IsGameBlank(char c) {
    return static_cast<signed char>(c) <= ' ';
}
