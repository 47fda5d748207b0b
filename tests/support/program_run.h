// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a program as a process, as a user's shell would, and gives back its exit status and
// what it printed on stdout and stderr.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

struct ProgramRun {
    int status;  // the exit status; -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs `program` with `arguments` in `folder`, with `environment` ("NAME=value" each) added to
// this process's, and with no input.
inline ProgramRun RunProgram(const std::filesystem::path& program,
                             const std::vector<std::string>& arguments,
                             const std::filesystem::path& folder,
                             const std::vector<std::string>& environment = {}) {
    const TempDir output;
    std::string command = "cd " + ShellQuoted(folder.string()) + " && env";
    for (const std::string& variable : environment) {
        command += " " + ShellQuoted(variable);
    }
    command += " " + ShellQuoted(program.string());
    for (const std::string& argument : arguments) {
        command += " " + ShellQuoted(argument);
    }
    command += " < /dev/null > " + ShellQuoted((output / "out").string()) + " 2> " +
               ShellQuoted((output / "err").string());
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(output / "out"),
            ReadFile(output / "err")};
}
