// SPDX-License-Identifier: GPL-2.0-or-later
// The ban list beside running servers: each server's filter list, read with "sv listip", set
// against the filters of the list's entries, and what differs sent with "sv addip" and
// "sv removeip", then read back. Many servers are asked at once, each on a thread of its own.
// The list is never changed. Each server's version is asked too: on an engine where the filter
// matches no address (AddressBansFail), a server that holds every filter still lets everyone in.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "net/ip_filters.h"
#include "settings/server_push.h"
#include "store/ban_list.h"

// A filter that the list or the server holds and the other doesn't.
struct BanDifference {
    IpFilter filter;
    bool inList = false;  // an entry of the list makes it; else only the server holds it
    // How many of the server's filters it is (the game keeps a filter added twice twice).
    std::size_t onServer = 0;
};

// The filters that the list's entries make, as "exec listip.cfg" would add them: the masks the
// game refuses, and the entries past its 1,024, add nothing.
std::vector<IpFilter> FiltersOfList(const CBanList& list);

// What differs, the list's filters first in their order, then the server's own.
std::vector<BanDifference> CompareBans(const CBanList& list, const std::vector<IpFilter>& server);

struct ServerBans {
    ServerAnswer status;                // the status query that tells the engine
    std::string version;                // its serverinfo "version"
    ServerAnswer read;                  // the first "sv listip"; an error when it failed
    std::vector<IpFilter> filters;      // what that read found
    std::vector<FilterChange> changes;  // what a push sent, in order
    ServerAnswer readBack;              // the "sv listip" after a push
    std::vector<IpFilter> held;         // what that found

    // Whether a ban by address keeps nobody out on this server's engine.
    bool BansFail() const { return AddressBansFail(version); }
};

// Reads the server's version and filter list.
ServerBans ReadServerBans(const ServerAddress& address, const std::string& password,
                          const UdpExchangeOptions& options = {},
                          const std::atomic<bool>* cancel = nullptr);
// Reads the server's list, sends what differs from `list` and reads the list again.
ServerBans PushBansToServer(const ServerAddress& address, const std::string& password,
                            const CBanList& list, const UdpExchangeOptions& options = {},
                            const std::atomic<bool>* cancel = nullptr);

// Whether a push left the server holding the list's filters and no other.
bool HoldsList(const ServerBans& bans, const CBanList& list);

// Every server at once; the results in the order of `targets`.
std::vector<ServerBans> ReadBansOfEach(const std::vector<PushTarget>& targets,
                                       const UdpExchangeOptions& options = {},
                                       const std::atomic<bool>* cancel = nullptr);
std::vector<ServerBans> PushBansToEach(const std::vector<PushTarget>& targets, const CBanList& list,
                                       const UdpExchangeOptions& options = {},
                                       const std::atomic<bool>* cancel = nullptr);
