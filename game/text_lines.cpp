// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_lines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

// Splits text into lines and words, folds case, reads a file within a byte limit and measures
// UTF-8 sequences. The trimming and word functions build on SkipBlanks and return views, so the
// caller's text must outlive their results. A position equal to the text's size means that nothing
// is left. The functions share no state.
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
        // The cast matters where char is signed: std::tolower is undefined for negative values
        // other than EOF.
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

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t start = SkipBlanks(text);
    std::size_t end = text.size();
    // Stopping at start keeps the length from wrapping on blank text: for three blanks, start and
    // end are both 3 and the result is empty.
    while (end > start && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(start, end - start);
}

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    return i;
}

// At the end of the text the word is empty. From 0 in " a bc" the word is "a" and i becomes 2,
// ready for the next call.
std::string_view NextWord(std::string_view text, std::size_t& i) {
    i = SkipBlanks(text, i);
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) {
        ++i;
    }
    return text.substr(start, i - start);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes,
                                         std::string* problem) {
    auto refuse = [problem](std::string why) -> std::optional<std::string> {
        if (problem != nullptr) {
            *problem = std::move(why);
        }
        return std::nullopt;
    };
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) {
        return refuse("it doesn't exist");
    }
    // This comes before the open, since opening a pipe can itself block.
    if (!std::filesystem::is_regular_file(status)) {
        return refuse(std::filesystem::is_directory(status)
                          ? "it is a folder"
                          : "it is no regular file (a pipe or a device, say)");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return refuse("it can't be opened");
    }
    // The size may change while it is read: never more than one byte past the budget.
    std::string text;
    std::array<char, 64 * 1024> chunk{};
    while (in) {
        // With a limit of 10 and 10 bytes held, one more byte is requested: getting it proves the
        // file too large, and end of file proves that it fits.
        in.read(chunk.data(), static_cast<std::streamsize>(
                                  std::min<std::size_t>(chunk.size(), maxBytes + 1 - text.size())));
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxBytes) {
            return refuse("it is larger than " + std::to_string(maxBytes) + " bytes");
        }
    }
    // Only bad() tells of a read error here, because reaching the end of the file sets the fail
    // bit too.
    if (in.bad()) {
        return refuse("it can't be read");
    }
    return text;
}

std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) {
        // A position past the end reads as 0, which is no valid continuation byte, so a character
        // cut off by the end gives 0.
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0;
    };
    const unsigned char lead = at(i);
    std::size_t length = 0;
    unsigned char low = 0x80;   // the range of the second byte, which rules out overlong forms,
    unsigned char high = 0xbf;  // surrogates and code points past U+10FFFF
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // For example, e0 a0 80 is U+0800, the first code point that needs three bytes.
        low = lead == 0xe0 ? 0xa0 : low;
        high = lead == 0xed ? 0x9f : high;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : low;
        high = lead == 0xf4 ? 0x8f : high;
    } else {
        return 0;
    }
    if (at(i + 1) < low || at(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (at(i + k) < 0x80 || at(i + k) > 0xbf) {
            return 0;
        }
    }
    return length;
}
