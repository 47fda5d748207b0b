// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_paths.h"

#include <algorithm>
#include <cctype>

namespace {

// Turns file names into relative or full ones by comparing text alone, without touching the disk,
// so differences in case or ".." parts are not resolved.
bool IsAbsolute(std::string_view path, char separator) {
    if (!path.empty() && path.front() == separator) {
        return true;
    }
    // A drive letter: "C:\..." on Windows.
    return separator == '\\' && path.size() >= 2 &&
           std::isalpha(static_cast<unsigned char>(path[0])) != 0 && path[1] == ':';
}

}  // namespace

std::string RelativeToBase(std::string_view path, std::string_view base, char separator) {
    // An empty base is turned away here because base.back() below needs a character.
    if (base.empty() || !path.starts_with(base)) {
        return std::string(path);
    }
    std::string_view rest = path.substr(base.size());
    if (base.back() != separator) {
        // "C:\Quake2" is the base of "C:\Quake2\skarrow\a.log", not of "C:\Quake2x\a.log".
        if (!rest.starts_with(separator)) {
            return std::string(path);
        }
        rest.remove_prefix(1);
    }
    return std::string(rest);
}

std::string ForwardSlashes(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::string EditorPath(std::string_view value, std::string_view modDirectory, char separator) {
    // The directory may match anywhere in the value. Otherwise the two are joined as they are:
    // "/q2/mod/" and "motd.txt" give "/q2/mod/motd.txt", so modDirectory must bring its trailing
    // separator.
    if (value.find(modDirectory) != std::string_view::npos || IsAbsolute(value, separator)) {
        return std::string(value);
    }
    return std::string(modDirectory) + std::string(value);
}
