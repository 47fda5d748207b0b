// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/ban_push.h"

#include <algorithm>
#include <functional>

namespace {

std::size_t CountOf(const std::vector<IpFilter>& filters, const IpFilter& filter) {
    // std::count returns a signed number; the cast fits it to BanDifference::onServer.
    return static_cast<std::size_t>(std::count(filters.begin(), filters.end(), filter));
}

// Runs `ask` for the targets at the same time, so `ask` must not change anything that its calls
// share.
std::vector<ServerBans> ForEach(const std::vector<PushTarget>& targets,
                                const std::function<ServerBans(const PushTarget&)>& ask) {
    // Sized before the threads start: each writes its own element, and the vector does not grow
    // under them.
    std::vector<ServerBans> bans(targets.size());
    const std::vector<std::string> failures =
        RunEachAtOnce(targets.size(), [&](std::size_t i) { bans[i] = ask(targets[i]); });
    // A question that failed on its way tells why, never what it had found so far.
    for (std::size_t i = 0; i < bans.size(); ++i) {
        // An empty text means that the call for this target ended without a failure.
        if (!failures[i].empty()) {
            bans[i] = ServerBans{};
            bans[i].read.error = failures[i];
        }
    }
    return bans;
}

}  // namespace

std::vector<IpFilter> FiltersOfList(const CBanList& list) {
    std::vector<IpFilter> filters;
    for (const BanEntry& entry : list.Entries()) {
        // The limit counts filters, not entries: a refused mask takes up no place. Equal masks are
        // each kept, as the game keeps them.
        if (const std::optional<IpFilter> filter = GameReadsFilter(entry.mask);
            filter && filters.size() < kMaxIpFilters) {
            filters.push_back(*filter);
        }
    }
    return filters;
}

// Presence is compared, not the number of copies. A list of A, B against a server with B, C, C
// gives A (in the list, 0 on the server) and C (not in the list, 2 on the server); a second B on
// the server would be no difference.
std::vector<BanDifference> CompareBans(const CBanList& list, const std::vector<IpFilter>& server) {
    std::vector<BanDifference> differences;
    const std::vector<IpFilter> listed = FiltersOfList(list);
    // Looks through the differences found so far, so that a filter held twice is told once.
    auto seen = [&](const IpFilter& filter) {
        return std::any_of(differences.begin(), differences.end(),
                           [&](const BanDifference& d) { return d.filter == filter; });
    };
    for (const IpFilter& filter : listed) {
        if (CountOf(server, filter) == 0 && !seen(filter)) {
            differences.push_back({filter, true, 0});
        }
    }
    for (const IpFilter& filter : server) {
        if (CountOf(listed, filter) == 0 && !seen(filter)) {
            differences.push_back({filter, false, CountOf(server, filter)});
        }
    }
    return differences;
}

ServerBans ReadServerBans(const ServerAddress& address, const std::string& password,
                          const UdpExchangeOptions& options, const std::atomic<bool>* cancel) {
    ServerBans bans;
    bans.status = AskStatus(address, options, cancel);
    // The two questions stand apart: without a status the version stays empty, and the filters are
    // still asked for.
    if (bans.status) {
        bans.version = ParseServerStatus(bans.status.text).Info("version");
    }
    bans.read = AskFilters(address, password, bans.filters, options, cancel);
    return bans;
}

ServerBans PushBansToServer(const ServerAddress& address, const std::string& password,
                            const CBanList& list, const UdpExchangeOptions& options,
                            const std::atomic<bool>* cancel) {
    ServerBans bans = ReadServerBans(address, password, options, cancel);
    // Without the first read there is nothing to compare with, so nothing is sent.
    if (!bans.read) {
        return bans;
    }
    for (const BanDifference& difference : CompareBans(list, bans.filters)) {
        // "sv removeip" takes one copy away at a time.
        for (std::size_t copy = 0; copy < (difference.inList ? 1 : difference.onServer); ++copy) {
            bans.changes.push_back(ChangeFilter(address, password, difference.filter,
                                                difference.inList, options, cancel));
        }
    }
    // Read again whatever the changes answered, so `held` tells what the server has now and not
    // what was asked of it.
    bans.readBack = AskFilters(address, password, bans.held, options, cancel);
    return bans;
}

bool HoldsList(const ServerBans& bans, const CBanList& list) {
    // The read must have worked: after a failed one `held` may be empty, which would match an
    // empty list.
    return bans.readBack && CompareBans(list, bans.held).empty();
}

std::vector<ServerBans> ReadBansOfEach(const std::vector<PushTarget>& targets,
                                       const UdpExchangeOptions& options,
                                       const std::atomic<bool>* cancel) {
    return ForEach(targets, [&](const PushTarget& target) {
        return ReadServerBans(target.address, target.password, options, cancel);
    });
}

std::vector<ServerBans> PushBansToEach(const std::vector<PushTarget>& targets, const CBanList& list,
                                       const UdpExchangeOptions& options,
                                       const std::atomic<bool>* cancel) {
    // All threads read the same `list`, so it must not be changed until this returns.
    return ForEach(targets, [&](const PushTarget& target) {
        return PushBansToServer(target.address, target.password, list, options, cancel);
    });
}
