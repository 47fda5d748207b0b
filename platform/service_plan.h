// SPDX-License-Identifier: GPL-2.0-or-later
// A game server made a service from what the program knows, the same for the Service window and
// cfgwright-cli: the config's name for "+exec", the service's description, the other servers of
// this machine, and what would stop the server that the service starts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "net/server_list.h"
#include "net/server_protocol.h"
#include "platform/service_manager.h"
#include "settings/config_check.h"
#include "settings/service_check.h"
#include "store/settings_table.h"

// What the user chooses about a service.
struct ServiceChoices {
    std::string name;
    int port = kDefaultServerPort;
    bool restartAfterCrash = true;
    std::optional<DailyTime> restartAt;
    int warnSeconds = 0;
};

// The name by which "+exec" finds `config` in the Quake II directory, and its game folder:
// "configs/ctf.cfg" in "skarrow"; nothing when it lies in neither the mod's folder nor baseq2.
struct ExecTarget {
    std::string name;
    std::string folder;
};
std::optional<ExecTarget> ExecTargetOf(const std::filesystem::path& gameDirectory,
                                       const std::filesystem::path& config);

// The Quake II directory `directory` as a service starts it: absolute, without a trailing
// separator.
std::filesystem::path ServiceGameDirectory(const std::filesystem::path& directory);

// The service that starts the game `executable` ("q2ded") of `gameDirectory` with `config`, as
// chosen; `warner` is cfgwright-cli's full path, which tells the players of a daily restart. On
// Windows the task starts at the log-on of the user of this process. Nothing when ExecTargetOf
// finds no name for the config.
std::optional<ServiceDescription> DescribeService(const ServiceChoices& choices,
                                                  const std::filesystem::path& gameDirectory,
                                                  const std::string& executable,
                                                  const std::filesystem::path& config,
                                                  const std::filesystem::path& warner);

// The other game servers of this machine: the services installed but `name`, and the servers
// of `listed` at an address of this machine (a loopback address, localhost or its own name).
std::vector<PortUser> OtherServers(ServiceManager& manager, const std::vector<ListedServer>& listed,
                                   const std::string& name);

// What would stop the server that a service starts with `config` on `port`, read over
// `defaults` in `gameDirectory`: a config outside the mod's folder and baseq2 or one that can't
// be read, else CheckServiceRun's findings with the game's files and maps.
std::vector<ConfigFinding> ServiceFindings(const SettingsTable& defaults,
                                           const std::filesystem::path& gameDirectory,
                                           const std::filesystem::path& config, int port,
                                           const std::vector<PortUser>& others);

// Whether `config` was written after `startedAt` (seconds since 1970, 0 for never): the server
// that started then runs the config as it was before.
bool ConfigChangedSince(const std::filesystem::path& config, long long startedAt);
