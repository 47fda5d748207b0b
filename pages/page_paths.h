// SPDX-License-Identifier: GPL-2.0-or-later
// The file-name rules of the pages' browse and Edit buttons. The path separator is data, so
// the rules read the same for Windows paths ("C:\Quake2\skarrow\motd\motd.txt") and POSIX ones.
#pragma once

#include <string>
#include <string_view>

// The name a browse button keeps for `path`: the part after `base` when the path lies under
// that directory (a base without a trailing separator loses the separator after it too), else
// the whole path.
std::string RelativeToBase(std::string_view path, std::string_view base, char separator);

// `name` with every backslash turned into a forward slash.
std::string ForwardSlashes(std::string name);

// The file an Edit button opens for the field's `value`: the value itself when it holds
// `modDirectory` or is an absolute path, else the value below `modDirectory`.
std::string EditorPath(std::string_view value, std::string_view modDirectory, char separator);
