// SPDX-License-Identifier: GPL-2.0-or-later
// The commands that talk to game servers: status, rcon, diff-server and push ask some addresses
// or a group of the server list, every server at once, and print what each answered, after its
// name when there are several; servers lists the server list with each server's state, and adds
// a server to it or removes one.
#pragma once

#include <ostream>

#include "cli/cli.h"
#include "cli/options.h"
#include "store/settings_table.h"

// status: the status of each server.
int ServerStatusCommand(const Options& options, const CliEnvironment& environment,
                        std::ostream& out, std::ostream& err);
// rcon: what the remote console of each server answers to the command.
int RconCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                std::ostream& err);
// diff-server: each setting that a server holds otherwise than `table`, the config read over
// the defaults.
int DiffServerCommand(const Options& options, const CliEnvironment& environment,
                      const SettingsTable& table, std::ostream& out, std::ostream& err);
// push: each value of `table` that a server holds otherwise, set on it, and what it did.
int PushCommand(const Options& options, const CliEnvironment& environment,
                const SettingsTable& table, std::ostream& out, std::ostream& err);
// servers: the server list, or a server added to it or removed from it.
int ServersCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                   std::ostream& err);
