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

#include "console_script.h"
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
// group of lines per entry but the last two, each with its trailer, the kept lines under
// kOtherCommandsTitle when there are any, the "setmaster" line from the entry before last (as a
// comment when the table's "public" is 0: "setmaster" makes a dedicated server public), the "map"
// line from the last entry when it is not empty, and the end marker.
std::string FormatConfigFile(const SettingsTable& table, std::span<const std::string> keptLines,
                             std::string_view headerText, const std::tm& when,
                             std::string_view lineEnd = kNativeLineEnd);

// How a command of a config sets a table entry.
enum class ConfigCommandKind {
    kSet,        // "set NAME VALUE [u|s]", in any case
    kBare,       // "NAME VALUE" for a variable of the table
    kSetMaster,  // "setmaster ADDRESS...": MASTER
    kMap,        // "map NAME": MAP
    kOther,      // any other command
};

// One command of a config file as the game runs it, in file order.
struct ConfigCommand {
    std::size_t line = 0;  // counted from 1
    ConfigCommandKind kind = ConfigCommandKind::kOther;
    std::string name;   // the variable it sets; MASTER, MAP; else the command's first word
    std::string value;  // as the table holds it
    CommandRefusal refusal = CommandRefusal::kNone;
    bool known = false;       // read into the table
    bool inComment = false;   // it follows a ';' inside the comment before it
    bool existed = true;      // a bare command's variable existed when the engine started
    bool extraWords = false;  // words after the value that the game ignores
};

// What reading a config file found besides the values.
struct ConfigReading {
    // The lines and commands that no entry holds and that the writer does not write itself, in
    // file order: a line none of whose commands was read, as it is; else each other command of
    // the line, without the blanks around it. Blank lines are not kept.
    std::vector<std::string> keptLines;
    // Every command with words, and every command that runs from inside a comment.
    std::vector<ConfigCommand> commands;
    std::size_t lineCount = 0;
};

// Reads a config file over `table` as the game runs it: every "set" (in any case, with its flag)
// and every bare "NAME VALUE" of a table variable stores the word the game holds, the later one
// winning; "setmaster" stores MASTER (and makes the server public, as it does a dedicated one),
// "map" stores MAP; the trailer of each (flag, comment) goes with its entry. A command the game
// refuses sets nothing. The writer's own lines (its header, the section titles, the commented-out
// passwords and master, the block title and the end marker) and blank lines are skipped; every
// other line goes to `reading` when one is given. Returns -1 when the file can't be opened for
// reading, 0 otherwise.
int ReadConfigFile(const std::filesystem::path& file, SettingsTable& table,
                   ConfigReading* reading = nullptr);
void ReadConfigText(std::istream& in, SettingsTable& table, ConfigReading* reading = nullptr);

// Whether the engine itself holds the variable `name` before any game library is loaded (the
// mod's own variables exist only from the first map on).
bool IsEngineVariable(std::string_view name);

// The local time now, as the header of a newly written file shows it.
std::tm LocalTimeNow();
