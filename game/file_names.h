// SPDX-License-Identifier: GPL-2.0-or-later
// File names in the program's text, which is UTF-8. A path made from a std::string, and a
// path's string(), use the ANSI code page on Windows, which can't hold every file name (Windows
// names are UTF-16); these convert through UTF-8 on every platform, and change no byte elsewhere.
// On Windows a name that is no valid UTF-8, or a file name with an unpaired surrogate, can't be
// converted: the Try forms give nothing for it where the plain forms throw.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

inline std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string PathToUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

inline std::optional<std::filesystem::path> TryPathFromUtf8(std::string_view text) {
    try {
        return PathFromUtf8(text);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

inline std::optional<std::string> TryPathToUtf8(const std::filesystem::path& path) {
    try {
        return PathToUtf8(path);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}
