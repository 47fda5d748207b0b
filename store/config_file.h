// SPDX-License-Identifier: GPL-2.0-or-later
// The server config file: a Quake II console script of "set" lines that the game server
// executes at start. One format serves writing the whole table and reading values back.
#pragma once

#include <ctime>
#include <filesystem>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings_table.h"

#ifdef _WIN32
inline constexpr std::string_view kNativeLineEnd = "\r\n";
#else
inline constexpr std::string_view kNativeLineEnd = "\n";
#endif

// The 24-character English date of the header line: "Wed Jun  3 07:05:09 2026".
std::string FormatHeaderDate(const std::tm& when);

// The line of a written config that holds the date it was written.
inline constexpr std::size_t kHeaderDateLine = 4;

// The title of the block that holds the kept lines.
inline constexpr std::string_view kOtherCommandsTitle = "// Other commands";

// The whole config file for `table`: the header with `headerText` and the date of `when`, one
// group of lines per entry but the last two, the kept lines under kOtherCommandsTitle when
// there are any, the "setmaster" line from the entry before last, the "map" line from the last
// entry when it is not empty, and the end marker.
std::string FormatConfigFile(const SettingsTable& table, std::span<const std::string> keptLines,
                             std::string_view headerText, const std::tm& when,
                             std::string_view lineEnd = kNativeLineEnd);

// A "set", "setmaster" or "map" line of a config file.
struct ConfigAssignment {
    std::size_t line;   // counted from 1
    std::string name;   // the variable; MASTER and MAP for "setmaster" and "map"
    std::string value;  // as the line gives it
    bool known;         // read into the table; else the line is kept as it is
};

// What reading a config file found besides the values.
struct ConfigReading {
    // The lines that no setting holds and that the writer does not write itself, in file
    // order: "set" lines of variables the table lacks (engine variables), "exec", "alias",
    // comments. Blank lines are not kept.
    std::vector<std::string> keptLines;
    // Every "set", "setmaster" and "map" line, in file order.
    std::vector<ConfigAssignment> assignments;
    std::size_t lineCount = 0;
};

// Reads a config file over `table`: "set NAME VALUE", "map WORD" and "setmaster REST" lines
// overwrite the values they name. The writer's own lines (its header, the section titles, the
// commented-out passwords, the block title and the end marker) and blank lines are skipped;
// every other line goes to `reading` when one is given. Returns -1 when the file can't be
// opened for reading, 0 otherwise.
int ReadConfigFile(const std::filesystem::path& file, SettingsTable& table,
                   ConfigReading* reading = nullptr);
void ReadConfigText(std::istream& in, SettingsTable& table, ConfigReading* reading = nullptr);

// The local time now, as the header of a newly written file shows it.
std::tm LocalTimeNow();
