// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_lines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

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
        in.read(chunk.data(), static_cast<std::streamsize>(
                                  std::min<std::size_t>(chunk.size(), maxBytes + 1 - text.size())));
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxBytes) {
            return refuse("it is larger than " + std::to_string(maxBytes) + " bytes");
        }
    }
    if (in.bad()) {
        return refuse("it can't be read");
    }
    return text;
}
