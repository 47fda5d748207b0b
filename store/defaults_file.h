// SPDX-License-Identifier: GPL-2.0-or-later
// The defaults file "skarrow.ini": the variable names, their grouping into sections and their
// default values, in the order the config writer emits them.
//
//   [Section]          a section entry named "[Section"
//   // comment         ignored, as are empty lines and lines of blanks
//   name value...      a variable; the value is the rest of the line, blanks inside kept
//
// The file must end with a MASTER line followed by a MAP line.
#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "settings_table.h"

inline constexpr const char* kDefaultsFileName = "skarrow.ini";

// The installed data folder that holds the defaults file, relative to the folder of the
// installed programs: "../share/cfgwright" in the usual layout.
extern const char* const kDataDirectoryFromProgram;

enum class LoadResult {
    kOk,
    kCannotOpen,      // missing, a directory, or unreadable
    kTooManyEntries,  // more than kMaxSettings entries
    kNoMasterAndMap,  // the last two entries are not MASTER and MAP
};

// Rebuilds `table` from the defaults text. On any result but kOk the table is left as it was.
LoadResult LoadDefaults(std::istream& in, SettingsTable& table);
LoadResult LoadDefaults(const std::filesystem::path& file, SettingsTable& table);

// The message that tells the user why the defaults could not be used.
std::string DefaultsErrorText(LoadResult result, const std::filesystem::path& file);

// Where a program looks for the defaults file: its start-up directory first, then beside its
// executable (as in the build), then in the installed data folder. Returns the first candidate
// that exists, or the first candidate when none does.
std::filesystem::path FindDefaultsFile(const std::filesystem::path& startupDirectory,
                                       const std::filesystem::path& executableDirectory);
