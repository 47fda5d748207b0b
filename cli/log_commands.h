// SPDX-License-Identifier: GPL-2.0-or-later
// The log command: a server's console log, or a log of the mod, printed as the console shows
// it, with every remote console password masked, all of it or the lines of one kind, and, with
// --follow, what the server adds to it until the tool is stopped.
#pragma once

#include <ostream>

#include "cli/options.h"

// The kinds of line that --filter names: "chat", "connects", "rcon", "errors".
inline constexpr const char* kLogFilters[] = {"chat", "connects", "rcon", "errors"};

int LogCommand(const Options& options, std::ostream& out, std::ostream& err);
