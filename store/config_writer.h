// SPDX-License-Identifier: GPL-2.0-or-later
// Writing a save: the whole config for the table, laid out so that what the server runs stays as
// it was read.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "config_layout.h"
#include "settings_table.h"

// The 24-character English date of the header line: "Wed Jun  3 07:05:09 2026".
std::string FormatHeaderDate(const std::tm& when);

// The whole config file for `table`: the header with `headerText` and the date of `when`, one
// group of lines per entry but the last two, each with its trailer, the kept lines under
// kOtherCommandsTitle when there are any, the "setmaster" line from the entry before last (as a
// comment when the table's "public" is 0: "setmaster" makes a dedicated server public), the "map"
// line from the last entry when it is not empty, and the end marker.
//
// With a layout, what the server runs stays as it was read: an entry whose value came from a
// file that "exec" ran, or from an alias, and that is unchanged, is not written (it stays in
// that file); every other entry is written after each kept line that may set it and that ran
// before the entry's own line (a changed value, one the config set or not: after each kept line
// that may set it, so that it wins). The entries that must follow a kept line are written in a
// group of their own after it, under the section titles again.
std::string FormatConfigFile(const SettingsTable& table, const ConfigLayout& layout,
                             std::string_view headerText, const std::tm& when,
                             std::string_view lineEnd = kNativeLineEnd);

// The local time now, as the header of a newly written file shows it.
std::tm LocalTimeNow();
