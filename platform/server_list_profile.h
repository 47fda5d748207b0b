// SPDX-License-Identifier: GPL-2.0-or-later
// The server list in the profile: section "Servers", key "Count", and for each server N from 1
// the keys "NameN", "AddressN" and "GroupsN" (its group words separated by blanks). Never a
// password: those stay in the desktop's secret store or in memory. At most kMostListedServers
// entries are read, and the reading says when the profile claims more.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "net/server_list.h"
#include "platform/profile_keys.h"

inline constexpr std::string_view kServersSection = "Servers";
inline constexpr ProfileKey kProfileServerCount{kServersSection, "Count", ProfileType::Number};

// The most servers the list holds. An administrator keeps a few dozen; a profile edited by hand
// may claim any number (Count=2147483647), and each entry read costs three reads of the profile
// and, in the Servers dock and `servers`, a question over the network.
inline constexpr int kMostListedServers = 1000;

// The server list as the profile holds it.
struct ServerListReading {
    std::vector<ListedServer> servers;
    // Entries past kMostListedServers that were left unread, as Count claims them.
    long long ignored = 0;
    // Says that some were left unread, for people; empty when none was.
    std::string message;
};

// The servers of the profile, in their order, at most kMostListedServers; an entry that is no
// server (no name, no address, a name given twice) is left out. A Count below 0 is no list.
inline ServerListReading ReadServerListOf(Profile& profile) {
    ServerListReading reading;
    const int count = ReadProfileNumber(profile, kProfileServerCount);
    const int read = std::clamp(count, 0, kMostListedServers);
    if (count > read) {
        reading.ignored = static_cast<long long>(count) - read;
        reading.message = "The profile's server list claims " + std::to_string(count) +
                          " servers: only the first " + std::to_string(kMostListedServers) +
                          " are read, the rest are ignored.";
    }
    for (int n = 1; n <= read; ++n) {
        const std::string number = std::to_string(n);
        ListedServer server{
            profile.GetProfileString(kServersSection, "Name" + number, ""),
            profile.GetProfileString(kServersSection, "Address" + number, ""),
            ParseGroups(profile.GetProfileString(kServersSection, "Groups" + number, "")),
        };
        if (ListedServerProblem(server).empty() &&
            FindServer(reading.servers, server.name) == nullptr) {
            reading.servers.push_back(std::move(server));
        }
    }
    return reading;
}

// The servers of ReadServerListOf, without what it left unread.
inline std::vector<ListedServer> ReadServerList(Profile& profile) {
    return ReadServerListOf(profile).servers;
}

// Replaces the profile's list with `servers`, of which the profile keeps kMostListedServers at
// most; false when the profile could not be written. The entries of the old list past the new
// one are removed up to kMostListedServers: none further was ever read.
inline bool WriteServerList(Profile& profile, const std::vector<ListedServer>& servers) {
    const int previous =
        std::clamp(ReadProfileNumber(profile, kProfileServerCount), 0, kMostListedServers);
    const int count =
        static_cast<int>(std::min(servers.size(), static_cast<std::size_t>(kMostListedServers)));
    bool written = WriteProfileNumber(profile, kProfileServerCount, count);
    // Each write stores the whole profile: a value that is there already is not written again,
    // so that adding one server to a long list writes it and the count alone.
    auto write = [&](const std::string& key, const std::string& value) {
        if (!profile.HasProfileValue(kServersSection, key) ||
            profile.GetProfileString(kServersSection, key, "") != value) {
            written = profile.WriteProfileString(kServersSection, key, value) && written;
        }
    };
    for (int i = 0; i < count; ++i) {
        const ListedServer& server = servers[static_cast<std::size_t>(i)];
        const std::string number = std::to_string(i + 1);
        write("Name" + number, server.name);
        write("Address" + number, server.address);
        write("Groups" + number, FormatGroups(server.groups));
    }
    for (int n = count + 1; n <= previous; ++n) {
        const std::string number = std::to_string(n);
        for (const char* field : {"Name", "Address", "Groups"}) {
            // Each removal writes the profile: only those of keys that are there.
            if (profile.HasProfileValue(kServersSection, field + number)) {
                written = profile.RemoveProfileValue(kServersSection, field + number) && written;
            }
        }
    }
    return written;
}
