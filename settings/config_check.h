// SPDX-License-Identifier: GPL-2.0-or-later
// The check of a config script: what the game or the pages would not take as the file means
// it, line by line, by the same rules the pages use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/settings_table.h"

// The limits of the original engine; today's ports raise both.
inline constexpr std::size_t kOriginalScriptBytes = 8192;
inline constexpr std::size_t kOriginalValueChars = 127;

struct ConfigFinding {
    std::size_t line;  // counted from 1
    std::string name;  // the variable, or "script" for the script as a whole
    std::string message;
    friend bool operator==(const ConfigFinding&, const ConfigFinding&) = default;
};

// Checks the config script `text` read over `defaults`. The findings come in line order:
// - a value outside its page's range or length, a list or radio value outside its items, a
//   malformed hook colour, a weapon that names none;
// - a value the game can't read, a value longer than the original engine takes, a "set" line
//   with no value;
// - a variable set again (the later value wins);
// - a "set" of a variable that no page edits (the line is kept, its value not checked);
// - a script larger than the original engine runs.
std::vector<ConfigFinding> CheckConfigText(std::string_view text, const SettingsTable& defaults);

// "FILE:LINE: NAME: message".
std::string FormatFinding(std::string_view file, const ConfigFinding& finding);
