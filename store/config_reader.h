// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a config as the game server runs it: its commands, the files that "exec" runs and the
// aliases it calls, within a budget, and where each value comes from.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "config_layout.h"
#include "game/console_script.h"
#include "game/game_files.h"
#include "settings_table.h"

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
    std::string name;  // the variable it sets; MASTER, MAP; else the command's first word
    // As the table holds it; for a command of the game library ("sv addip 10.0.0.5"), the
    // words after "sv", joined by blanks.
    std::string value;
    CommandRefusal refusal = CommandRefusal::kNone;
    bool known = false;       // read into the table
    bool inComment = false;   // it follows a ';' inside the comment before it
    bool existed = true;      // a bare command's variable existed when the engine started
    bool extraWords = false;  // words after the value that the game ignores
    // Where it stands when the config did not hold it itself: the file that "exec" ran (as
    // the game found it), and the alias whose text it is.
    std::string file;
    std::string alias;
};

// What following the files and aliases of a config found that the server does otherwise than
// the config seems to say.
enum class TreeProblemKind {
    kNoGameDirectory,  // "exec" with no game directory to look in
    kNotFound,         // "exec" of a file the game doesn't find: it prints "couldn't exec"
    kExecLoop,         // "exec" of a file that is running already: the server never ends it
    kTooBig,           // a file too big for the command buffer: the server drops it whole
    kOverflow,         // the command buffer overflows: the server stops with an error
    kAliasLoop,        // an alias that calls itself
    kAliasCount,       // the 16th alias call of a run, which the server skips
    kAliasName,        // an alias name of 32 characters or more, which the server refuses
    kOutside,          // "exec" of a file outside the Quake II directory's game folders
    kStopped,          // the reading ran out of its budget here (see ConfigReading::limit)
};

struct TreeProblem {
    TreeProblemKind kind;
    std::string file;  // where the command stands; empty: the config itself
    std::size_t line = 0;
    std::string name;  // the file or alias
    // The place among the reading's commands where the server met it.
    std::size_t command = 0;
};

// A file of the tree, as "exec" ran it.
struct TreeFile {
    std::string name;   // as "exec" named it
    std::string where;  // as the game found it: "skarrow/common.cfg"
    std::string text;
    // Found outside the Quake II directory's game folders: its text is not kept.
    bool outside = false;
};

// The command buffer of the game: a file that doesn't fit is dropped whole.
inline constexpr std::size_t kCommandBufferBytes = 32768;
// The server skips the 16th alias call of one run of its command buffer.
inline constexpr std::size_t kAliasLoopCount = 16;
// The longest alias name the server takes.
inline constexpr std::size_t kMaxAliasName = 31;

// How much following a config tree may take, where the engine has no limit of its own. The
// engine runs a script from its command buffer of kCommandBufferBytes, one command after the
// other, keeps no record of them, and runs a file that "exec" inserts from the same buffer: it
// runs no file inside another. Cfgwright keeps a record of each command, and follows a file
// inside the command that runs it. When one of these runs out, the reading stops following
// files and aliases there and says so in ConfigReading::limit; the config's own lines after it
// are still read, and every line that is not is kept, so that a save loses none of them.
struct TreeBudget {
    // Commands run, those of the files and aliases included. A server's real tree runs a few
    // thousand; an alias that calls another one 500 times, 500 times over, runs millions.
    std::size_t commands = 1'000'000;
    // Commands (and problems) kept in ConfigReading, and the bytes of their text and of the
    // files' text. A record takes about 150 bytes besides its text, so the reading keeps about
    // 15 MB of records and 16 MB of text at most; one full command buffer holds at most 16,384
    // commands.
    std::size_t records = 100'000;
    std::size_t recordBytes = std::size_t{16} * 1024 * 1024;
    // Files open at once: a file that a file run by "exec" runs, and so on. Following one costs
    // about 1.3 KB of stack, and about 10 KB in a build with AddressSanitizer (measured: 800 and
    // 100 files deep fill 1 MB), as a running alias does. 16 files deep and the 64 aliases deep
    // that the reader follows take about 100 KB of the 1 MB of stack that Windows gives the
    // main thread, and about 800 KB with AddressSanitizer (a Linux build, whose main thread has
    // 8 MB). Real trees are two or three files deep.
    std::size_t openFiles = 16;
    // Time, checked every kTreeClockCommands commands.
    std::chrono::milliseconds time{10'000};
};
inline constexpr std::size_t kTreeClockCommands = 4096;

// What reading a config file found besides the values. The kept lines are the lines and
// commands that no entry holds and that the writer does not write itself, in file order: a line
// none of whose commands was read, as it is; else each other command of the line, without the
// blanks around it. Blank lines are not kept.
struct ConfigReading : ConfigLayout {
    // Every command with words, and every command that runs from inside a comment, in the
    // order the server runs them: those of the files and aliases it runs included.
    std::vector<ConfigCommand> commands;
    std::size_t lineCount = 0;
    // The files that "exec" ran, each once, in the order they first ran.
    std::vector<TreeFile> files;
    std::vector<TreeProblem> problems;
    // Why the reading stopped following the config's files and aliases before its end, for
    // people: "Cfgwright stopped following this config after 1,000,000 commands: values that
    // files and aliases set after that point are not shown". Empty when it followed all of it.
    std::string limit;
};

// Reads a config file over `table` as the game runs it, following "exec" through `files` and
// running aliases as the server does: every "set" (in any case, with its flag)
// and every bare "NAME VALUE" of a table variable stores the word the game holds, the later one
// winning; "setmaster" stores MASTER (and makes the server public, as it does a dedicated one),
// "map" stores MAP; the trailer of each (flag, comment) goes with its entry. A command the game
// refuses sets nothing. The writer's own lines (its header, the section titles, the commented-out
// passwords and master, the block title and the end marker) and blank lines are skipped; every
// other line goes to `reading` when one is given. Returns -1 when the file can't be read (it is
// no regular file, or larger than kMaxWholeFileBytes), with `problem` saying why when given; 0
// otherwise. Following files and aliases takes no more than `budget`.
//
// A command of the config that a later file or alias overrides on the server is kept as written
// in its place: the server still runs it before the other, and the user's line stays when the
// other file changes.
int ReadConfigFile(const std::filesystem::path& file, SettingsTable& table,
                   ConfigReading* reading = nullptr, const CGameFiles& files = CGameFiles(),
                   std::string* problem = nullptr);
void ReadConfigText(std::istream& in, SettingsTable& table, ConfigReading* reading = nullptr,
                    const CGameFiles& files = CGameFiles(), const TreeBudget& budget = {});

// Whether the engine itself holds the variable `name` before any game library is loaded (the
// mod's own variables exist only from the first map on).
bool IsEngineVariable(std::string_view name);
