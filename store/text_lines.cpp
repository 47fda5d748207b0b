// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_lines.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

// Splits text into lines and words, and compares or lowers it byte by byte. NextWord builds on
// SkipBlanks and leaves the position with its caller, who passes it back in until an empty word
// tells that the text is used up. ReadTextLine drops one carriage return at a line's end, while
// ReadWholeFile keeps them all.
bool ReadTextLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) {
        return false;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for negative values other than EOF, and a char above 0x7F is
        // negative where char is signed.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string LowerCase(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lowered;
}

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    return i;
}

std::string_view NextWord(std::string_view text, std::size_t& i) {
    i = SkipBlanks(text, i);
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) {
        ++i;
    }
    // With only blanks left, start equals the size and the word is empty. A position beyond the
    // size on entry would make substr throw.
    return text.substr(start, i - start);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code error;
    // On some platforms a folder opens as a stream, so it is ruled out first. The error_code
    // overload doesn't throw for a missing file; the open below then fails.
    if (std::filesystem::is_directory(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return text;
}
