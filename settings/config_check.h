// SPDX-License-Identifier: GPL-2.0-or-later
// The check of a config script: what the game or the pages would not take as the file means
// it, line by line, by the same rules the pages use.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_files.h"
#include "game/map_index.h"
#include "store/settings_table.h"

// The largest map list file the check reads: a list of every map ever made is far smaller.
inline constexpr std::size_t kMaxMapListBytes = 1024 * 1024;

// The limits of the original engine; today's ports raise both.
inline constexpr std::size_t kOriginalScriptBytes = 8192;
inline constexpr std::size_t kOriginalValueChars = 127;

struct ConfigFinding {
    std::size_t line;  // counted from 1
    std::string name;  // the variable, "exec" or "alias", or "script" for the script as a whole
    std::string message;
    std::string file = {};  // the file "exec" ran, as the game found it; empty: the script
    friend bool operator==(const ConfigFinding&, const ConfigFinding&) = default;
};

// Checks the config script `text` read over `defaults` as the game runs it. The findings come
// in line order:
// - a value outside its page's range or length, a list or radio value outside its items, a
//   malformed hook colour, a weapon that names none;
// - a value the game can't read, a value longer than the original engine takes;
// - a command the game refuses or the pages can't show, with the game's reason; one that runs
//   from inside a comment; a bare "NAME VALUE" of a variable that doesn't exist yet at start;
// - a variable set again (the later value wins);
// - a "set" of a name that differs from a page's variable only in case or by a letter or two
//   (a "set" of any other variable no page edits is the config's own business);
// - a script larger than the original engine runs;
// - with the files that "exec" runs through `files`: an "exec" that can't be followed (no game
//   directory, a file not found), a file that runs itself, a file too big for the command
//   buffer, an overflow of the buffer, an alias that calls itself, the alias call the server
//   skips, a file run from outside the Quake II directory, and a value that a file or alias
//   sets after the config's own line (the later value wins on the server). The findings of the
//   commands in those files name the file. Where the reading ran out of its budget, a finding
//   "script" says so;
// - the console log: a logfile value (the last one set) with which Yamagi Quake II's log stays
//   empty while the server runs (1), writes no more (0), or appends nothing (3, which counts
//   only from the command line); a log name of the mod (nglog_logname, sl_filename) that leads
//   outside the Quake II directory, as a full path or through "..";
// - a command of the game library ("sv addip", the ban list's) that runs before the first map,
//   where it does nothing (once a file), and a filter mask that the game reads otherwise than
//   it looks;
// - with the installed maps of `maps`: a "map" line (the starting map) whose map the server
//   doesn't find or can't load, a map list file (map_file, in the mod's folder unless a full
//   path) that doesn't exist or can't be read (no regular file, over kMaxMapListBytes), and each
//   map of the list that the server doesn't find or can't load, on its line of the list (the
//   finding names the list file as the config names it).
std::vector<ConfigFinding> CheckConfigText(std::string_view text, const SettingsTable& defaults,
                                           const CGameFiles& files = CGameFiles(),
                                           const CMapIndex* maps = nullptr);

// Why the server can't start the map `name` (as "map" or a map list names it) with the maps of
// `maps`: when it doesn't find it, what the server says (`says` the map's file: "Can't find")
// and `follows`; when it finds one it can't load, why. Nothing when it can.
std::optional<std::string> MapProblem(const CMapIndex& maps, std::string_view name,
                                      std::string_view says, std::string_view follows);

// The map list file that map_file names, as the mod finds it: in the mod's folder (the first
// folder of `maps`) unless it is a full path.
std::filesystem::path MapListPath(const CMapIndex& maps, std::string_view list);

// The number of single-letter edits that turn `a` into `b`, letters differing only in case
// counted as equal; `cap` when it is `cap` or more.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t cap);

// "FILE:LINE: NAME: message", with the finding's own file in place of `file` when it has one.
std::string FormatFinding(std::string_view file, const ConfigFinding& finding);
