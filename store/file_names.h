// SPDX-License-Identifier: GPL-2.0-or-later
// File names in the program's text, which is UTF-8. A path made from a std::string, and a
// path's string(), use the ANSI code page on Windows, which can't hold every file name (Windows
// names are UTF-16); these convert through UTF-8 on every platform, and change no byte elsewhere.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

inline std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string PathToUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
