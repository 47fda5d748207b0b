// SPDX-License-Identifier: GPL-2.0-or-later
// The commands that work on files: show, write and check read configs over the defaults, as the
// server runs them when a Quake II directory is given, and maps lists the maps of one. The
// reading of configs over the defaults is diff-server's and push's too.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/cli.h"
#include "cli/options.h"
#include "settings/config_check.h"
#include "store/config_file.h"
#include "store/settings_table.h"

// show: the table of the defaults with each config read over them, then the lines that no page
// edits and the files that exec ran or didn't find.
int ShowCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                std::ostream& err);
// write: the output file from the defaults, each --from config and each --set value.
int WriteCommand(const Options& options, const CliEnvironment& environment, std::ostream& err);
// check: each finding of each config, one a line.
int CheckCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                 std::ostream& err);
// maps: the maps of the Quake II directory for the mod, and on `err` the files the server can't
// use.
int MapsCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                std::ostream& err);

// Prints each finding of the config `file` a line, its file, name and message escaped as all
// text from files is; whether there was one.
bool PrintFindings(const std::filesystem::path& file, const std::vector<ConfigFinding>& findings,
                   std::ostream& out);

// The defaults with each config of `options` read over them in order, through the game's files
// when a Quake II directory is given; what the configs keep and run goes to `reading` when one
// is given. Nothing, after an error on `err`, when the Quake II directory, the defaults or a
// config can't be read.
std::optional<SettingsTable> ReadConfigs(const Options& options, const CliEnvironment& environment,
                                         ConfigReading* reading, std::ostream& err);
