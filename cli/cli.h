// SPDX-License-Identifier: GPL-2.0-or-later
// The command-line tool's logic, apart from the process so that tests can run it in place.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

struct CliEnvironment {
    std::filesystem::path startupDirectory;     // where skarrow.ini is looked up first
    std::filesystem::path executableDirectory;  // where it is looked up next
    std::string rconPassword = {};              // the environment's RCON_PASSWORD
};

// Exit statuses of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;
inline constexpr int kExitUsage = 2;

// Runs the tool with `arguments` (without the program name); returns its exit status.
int RunCli(const std::vector<std::string>& arguments, const CliEnvironment& environment,
           std::ostream& out, std::ostream& err);
