// SPDX-License-Identifier: GPL-2.0-or-later
// A config pushed to running servers: each server's variables read over its remote console,
// compared with the table, and each setting it holds otherwise sent with "set", one after the
// other. Many servers are pushed to at once, each on a thread of its own, so that a slow or
// silent one holds up none of the others. The table is never changed.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "net/server_console.h"
#include "settings/server_compare.h"
#include "store/settings_table.h"

// A setting sent to a server, and what the server did with it.
struct SettingPush {
    ServerDifference difference;
    PushResult result;
};

struct ServerPush {
    ServerAnswer variables;           // the read of the server's variables; an error when it failed
    std::vector<SettingPush> pushes;  // in tab order; none when the variables weren't read
    // Whether the server now holds every value of the table: it answered and took them all.
    bool AllSet() const;
    // Whether the server failed to answer the read or one of the values.
    bool Silent() const;
};

// One server with the password of its remote console.
struct PushTarget {
    ServerAddress address;
    std::string password;
};

ServerPush PushConfigToServer(const ServerAddress& address, const std::string& password,
                              const SettingsTable& table, const UdpExchangeOptions& options = {},
                              const std::atomic<bool>* cancel = nullptr);

// Every server at once; the results in the order of `targets`.
std::vector<ServerPush> PushConfigToEach(const std::vector<PushTarget>& targets,
                                         const SettingsTable& table,
                                         const UdpExchangeOptions& options = {},
                                         const std::atomic<bool>* cancel = nullptr);
