// The server config file: a Quake II console script of "set" lines that the game server
// executes at start. One format serves writing the whole table and reading values back.
#pragma once

#include <ctime>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>

#include "settings_table.h"

#ifdef _WIN32
inline constexpr std::string_view kNativeLineEnd = "\r\n";
#else
inline constexpr std::string_view kNativeLineEnd = "\n";
#endif

// The 24-character English date of the header line: "Wed Jun  3 07:05:09 2026".
std::string FormatHeaderDate(const std::tm& when);

// The whole config file for `table`: the header with `headerText` and the date of `when`, one
// group of lines per entry but the last two, the "setmaster" line from the entry before last,
// the "map" line from the last entry when it is not empty, and the end marker.
std::string FormatConfigFile(const SettingsTable& table, std::string_view headerText,
                             const std::tm& when, std::string_view lineEnd = kNativeLineEnd);

// Reads a config file over `table`: "set NAME VALUE", "map WORD" and "setmaster REST" lines
// overwrite the values they name; every other line, and every name the table does not hold,
// is skipped. Returns -1 when the file can't be opened for reading, 0 otherwise.
int ReadConfigFile(const std::filesystem::path& file, SettingsTable& table);
void ReadConfigText(std::istream& in, SettingsTable& table);

// The local time now, as the header of a newly written file shows it.
std::tm LocalTimeNow();
