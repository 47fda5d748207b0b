// SPDX-License-Identifier: GPL-2.0-or-later
// service: the game server installed as a service of the user's own, which the user's service
// manager keeps running (a systemd user manager on Linux, Task Scheduler on Windows): install,
// remove, start, stop, restart, its state and the list.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/options.h"
#include "store/service_unit.h"

// Exit status of service when no service manager answers.
inline constexpr int kExitNoServiceManager = 4;

// What "service" is asked to do.
struct ServiceOptions {
    std::string action;  // install, remove, start, stop, restart, status or list
    std::string name;
    std::optional<std::filesystem::path> config;  // install
    std::optional<int> port;                      // install
    std::optional<DailyTime> restartAt;           // install
    int warnSeconds = 0;                          // install, restart
    bool restartAfterCrash = true;                // install
};

// Reads the words after "service", the shared options taken out; throws a UsageError when they
// are no usage.
ServiceOptions ParseServiceWords(const std::vector<std::string>& words);

// service: the action of the words in `options`.
int ServiceCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                   std::ostream& err);
