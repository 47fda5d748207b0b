// SPDX-License-Identifier: GPL-2.0-or-later
#include "net/server_list.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Splits typed group words into a list and joins them back, tells why an entry can't be listed,
// and finds entries by name or group. The two checks return the reason as a sentence, or an empty
// string when there is none, and stop at the first problem, the entry's check starting with the
// one for its name. HasControl compares unsigned bytes, so the bytes of UTF-8 letters, 0x80 and
// above, pass. No state is kept between calls, and the lists passed in stay unchanged.
bool HasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

}  // namespace

std::vector<std::string> ParseGroups(std::string_view text) {
    std::vector<std::string> groups;
    // The words seen, so that each new word costs the same however many came before it.
    std::unordered_set<std::string_view> seen;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t,", i);
        if (start == std::string_view::npos) {
            break;
        }
        // The last word has no separator behind it: the npos is cut to the text's size, which then
        // ends the loop. "ctf, eu ctf" gives the words at 0, 5 and 8, of which the third is a
        // repeat, so the result is ctf and eu.
        const std::size_t end = std::min(text.find_first_of(" \t,", start), text.size());
        const std::string_view group = text.substr(start, end - start);
        if (seen.insert(group).second) {
            groups.emplace_back(group);
        }
        i = end;
    }
    return groups;
}

std::string FormatGroups(const std::vector<std::string>& groups) {
    std::string text;
    for (const std::string& group : groups) {
        text += (text.empty() ? "" : " ") + group;
    }
    return text;
}

std::string ServerNameProblem(std::string_view name) {
    if (name.empty()) {
        return "A server needs a name.";
    }
    // The size counts bytes: 33 letters of two bytes each make 66 and are refused.
    if (name.size() > kLongestServerName) {
        return "A server's name can be " + std::to_string(kLongestServerName) +
               " characters long at most.";
    }
    if (name.front() == ' ' || name.back() == ' ') {
        return "A server's name can't begin or end with a blank.";
    }
    if (HasControl(name)) {
        return "A server's name can't hold a control character.";
    }
    return {};
}

std::string ListedServerProblem(const ListedServer& server) {
    if (std::string problem = ServerNameProblem(server.name); !problem.empty()) {
        return problem;
    }
    if (!ParseServerAddress(server.address)) {
        return "\"" + server.address + "\" is no server address (host[:port]).";
    }
    if (server.groups.size() > kMostServerGroups) {
        return "A server can be in " + std::to_string(kMostServerGroups) + " groups at most.";
    }
    for (const std::string& group : server.groups) {
        // A tab, which ParseGroups also splits at, is caught as a control character. A word that
        // passes therefore comes back whole from FormatGroups and ParseGroups.
        if (group.empty() || HasControl(group) || group.find_first_of(" ,") != std::string::npos) {
            return "A group is one word without control characters.";
        }
        if (group.size() > kLongestGroup) {
            return "A group's name can be " + std::to_string(kLongestGroup) +
                   " characters long at most.";
        }
    }
    return {};
}

bool InGroup(const ListedServer& server, std::string_view group) {
    return std::find(server.groups.begin(), server.groups.end(), group) != server.groups.end();
}

std::vector<std::string> AllGroups(const std::vector<ListedServer>& servers) {
    std::vector<std::string> groups;
    // The views point into the strings of `servers`, which stay put during the call. Views into
    // `groups` could dangle as soon as that vector grows.
    std::unordered_set<std::string_view> seen;
    for (const ListedServer& server : servers) {
        for (const std::string& group : server.groups) {
            if (seen.insert(group).second) {
                groups.push_back(group);
            }
        }
    }
    return groups;
}

// The pointer leads into the caller's vector, so it is good only until that vector is reallocated,
// changed at that place or destroyed. The name must match exactly, in upper and lower case too; of
// two equal names the first is found.
const ListedServer* FindServer(const std::vector<ListedServer>& servers, std::string_view name) {
    const auto found =
        std::find_if(servers.begin(), servers.end(),
                     [&](const ListedServer& server) { return server.name == name; });
    return found == servers.end() ? nullptr : &*found;
}
