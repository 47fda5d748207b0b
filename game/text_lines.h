// SPDX-License-Identifier: GPL-2.0-or-later
// Line and word splitting shared by the defaults loader, the config reader and the accessors,
// and the reading of a whole file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

// Reads the next line of `in` into `line`, without its line end. LF and CR LF both end a line,
// a last line without a line end is read like any other, and a line of any length is read
// whole. Returns false when no line is left.
bool ReadTextLine(std::istream& in, std::string& line);

// White space as the C library reads it between words.
inline bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether `a` and `b` are the same text but for the case of ASCII letters.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// `text` with its ASCII letters in lower case, as the game lowers a file name.
std::string LowerCase(std::string_view text);

// The position of the first character at or after `i` that is not blank.
std::size_t SkipBlanks(std::string_view text, std::size_t i = 0);

// `text` without the blanks at its start and at its end.
std::string_view TrimBlanks(std::string_view text);

// The word that starts at or after `i`, blanks before it skipped; `i` moves past it.
std::string_view NextWord(std::string_view text, std::size_t& i);

// The length of the UTF-8 character that starts at text[i], 2 to 4 bytes; 0 when none does
// (an ASCII character included).
std::size_t Utf8Length(std::string_view text, std::size_t i);

// The most bytes a file read whole may hold unless its reader says otherwise: far beyond any
// config or list a game server runs, and far below what would exhaust the program's memory.
inline constexpr std::size_t kMaxWholeFileBytes = 16 * 1024 * 1024;

// The bytes of `file`, as they are; nothing when it can't be read, when it is no regular file
// (a folder, a pipe, a device: reading one may never end) or when it holds more than
// `maxBytes`. Then `problem`, when given, says why, for people: "it is no regular file".
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file,
                                         std::size_t maxBytes = kMaxWholeFileBytes,
                                         std::string* problem = nullptr);
