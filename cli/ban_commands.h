// SPDX-License-Identifier: GPL-2.0-or-later
// The commands on the ban list, listip.cfg: bans lists its mode and its entries, with what each
// matches, and tells their problems; bans add and bans remove edit it; bans diff and bans push
// set it against the filter list that each running server holds, and warn of an engine on which
// a ban by address keeps nobody out.
#pragma once

#include <ostream>

#include "cli/cli.h"
#include "cli/options.h"

// bans, bans add, bans remove, bans diff or bans push, by the options' action.
int BansCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                std::ostream& err);
