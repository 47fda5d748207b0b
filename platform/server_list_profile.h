// SPDX-License-Identifier: GPL-2.0-or-later
// The server list in the profile: section "Servers", key "Count", and for each server N from 1
// the keys "NameN", "AddressN" and "GroupsN" (its group words separated by blanks). Never a
// password: those stay in the desktop's secret store or in memory.
#pragma once

#include <string>
#include <vector>

#include "net/server_list.h"
#include "platform/profile_keys.h"

inline constexpr std::string_view kServersSection = "Servers";
inline constexpr ProfileKey kProfileServerCount{kServersSection, "Count", ProfileType::Number};

// The servers of the profile, in their order; an entry that is no server (no name, no address,
// a name given twice) is left out.
inline std::vector<ListedServer> ReadServerList(Profile& profile) {
    std::vector<ListedServer> servers;
    const int count = ReadProfileNumber(profile, kProfileServerCount);
    for (int n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        ListedServer server{
            profile.GetProfileString(kServersSection, "Name" + number, ""),
            profile.GetProfileString(kServersSection, "Address" + number, ""),
            ParseGroups(profile.GetProfileString(kServersSection, "Groups" + number, "")),
        };
        if (ListedServerProblem(server).empty() && FindServer(servers, server.name) == nullptr) {
            servers.push_back(std::move(server));
        }
    }
    return servers;
}

// Replaces the profile's list with `servers`; false when the profile could not be written.
inline bool WriteServerList(Profile& profile, const std::vector<ListedServer>& servers) {
    const int previous = ReadProfileNumber(profile, kProfileServerCount);
    bool written =
        WriteProfileNumber(profile, kProfileServerCount, static_cast<int>(servers.size()));
    for (std::size_t i = 0; i < servers.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        written =
            profile.WriteProfileString(kServersSection, "Name" + number, servers[i].name) &&
            profile.WriteProfileString(kServersSection, "Address" + number, servers[i].address) &&
            profile.WriteProfileString(kServersSection, "Groups" + number,
                                       FormatGroups(servers[i].groups)) &&
            written;
    }
    for (int n = static_cast<int>(servers.size()) + 1; n <= previous; ++n) {
        const std::string number = std::to_string(n);
        for (const char* field : {"Name", "Address", "Groups"}) {
            written = profile.RemoveProfileValue(kServersSection, field + number) && written;
        }
    }
    return written;
}
