// SPDX-License-Identifier: GPL-2.0-or-later
// A running server's IP filter over its remote console: the list that "sv listip" prints, a
// filter added with "sv addip" or taken away with "sv removeip", and the players that the
// console's "status" lists with their numbers and addresses, for a kick or a ban. The game
// holds the list while a map runs: "map" and a restart empty it ("gamemap" keeps it), and before
// the first map the server has no game to ask ("No game loaded.").
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ip_filter.h"
#include "server_console.h"

// The filters of a "sv listip" answer: "Filter list:", then one line "%3i.%3i.%3i.%3i" a
// filter; nothing when the answer is no such list.
std::optional<std::vector<IpFilter>> ParseFilterList(std::string_view answer);

// Reads the server's filter list into `filters`. An answer that is no list is an error that
// quotes the server.
ServerAnswer AskFilters(const ServerAddress& address, const std::string& password,
                        std::vector<IpFilter>& filters, const UdpExchangeOptions& options = {},
                        const std::atomic<bool>* cancel = nullptr);

// What "sv addip" or "sv removeip" did with a filter.
struct FilterChange {
    IpFilter filter;
    bool add = true;     // "sv addip"; else "sv removeip"
    bool done = false;   // the server said it took it: no answer to "sv addip", "Removed."
    std::string answer;  // the server's words, or why it didn't answer
};
FilterChange ChangeFilter(const ServerAddress& address, const std::string& password,
                          const IpFilter& filter, bool add, const UdpExchangeOptions& options = {},
                          const std::atomic<bool>* cancel = nullptr);

// Whether the engine whose serverinfo "version" is `version` keeps the game's filter from
// matching any address. Yamagi Quake II (its versions from 5.00 on, which name no engine:
// "8.20 x86_64 Jan  8 2023 Linux") gives the game a client's address as "[a.b.c.d]:port", and
// the filter reads no number from the bracket: a ban by address lets the player in. The
// original engine (3.xx), r1q2 and q2pro give "a.b.c.d:port", which it reads.
bool AddressBansFail(std::string_view version);

// Why, for people, where AddressBansFail says so.
inline constexpr std::string_view kAddressBansFailText =
    "This server runs Yamagi Quake II, which gives the game a player's address as "
    "\"[a.b.c.d]:port\": the game's filter reads no address from that, so a ban by address "
    "does not keep the player out there.";

// A player as the console's "status" lists them.
struct ConsolePlayer {
    int number = 0;  // for "kick NUM"
    std::string name;
    std::string address;  // as listed: "127.0.0.5:27901", "[127.0.0.5]:27901", "loopback"
    // The IPv4 address in it; nothing for another kind of address.
    std::optional<IpFilter> Ip() const;
};

// The players of a console "status" answer: a line "num score ping name lastmsg address qport"
// each, under its dashed line. A name may hold blanks; the numbers around it place it.
std::vector<ConsolePlayer> ParseConsoleStatus(std::string_view answer);
