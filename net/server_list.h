// SPDX-License-Identifier: GPL-2.0-or-later
// The servers an administrator keeps: each a name, an address (host[:port]) and the groups it
// belongs to, words such as "ctf eu". The desktop program's Servers window and cfgwright-cli
// share the list, which the profile keeps.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/server_protocol.h"

struct ListedServer {
    std::string name;
    std::string address;              // as typed: host[:port]
    std::vector<std::string> groups;  // in the order given, each once
    friend bool operator==(const ListedServer&, const ListedServer&) = default;
};

// The longest name a server may have in the list.
inline constexpr std::size_t kLongestServerName = 64;
// The most groups a server may be in, and the longest group word: groups sort a list of servers
// by game type or region, which takes a few short words; a hand-edited profile with thousands
// of words or a word of a megabyte would only slow every list and menu that shows them.
inline constexpr std::size_t kMostServerGroups = 32;
inline constexpr std::size_t kLongestGroup = 64;

// The group words of `text`, split at blanks and commas, each once; in time linear in its size.
std::vector<std::string> ParseGroups(std::string_view text);
// The words separated by blanks.
std::string FormatGroups(const std::vector<std::string>& groups);

// Why `name` can't name a server of the list: empty, longer than kLongestServerName, blanks
// around it, or a control character. Empty when it can.
std::string ServerNameProblem(std::string_view name);
// Why `server` can't be in the list: its name's problem, an address that is none, a group word
// with a control character or longer than kLongestGroup, or more than kMostServerGroups groups.
// Empty when it can.
std::string ListedServerProblem(const ListedServer& server);

bool InGroup(const ListedServer& server, std::string_view group);
// Every group of the list, in the order they first appear.
std::vector<std::string> AllGroups(const std::vector<ListedServer>& servers);

// The server of `name`; nothing when the list has none.
const ListedServer* FindServer(const std::vector<ListedServer>& servers, std::string_view name);
