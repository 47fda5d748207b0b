// SPDX-License-Identifier: GPL-2.0-or-later
// The tool's command line read into what its commands need: the command, the options that every
// command shares and those of its own, and the files, servers and words it names. A command line
// that is no usage of the tool is told by a UsageError, whose message goes before the usage.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/server_command.h"
#include "net/server_list.h"
#include "store/constants.h"

// What the command line asks of the tool: the command and what it works on.
struct Options {
    std::optional<std::filesystem::path> defaults;
    std::optional<std::filesystem::path> gameDirectory;
    std::string command;
    std::vector<std::filesystem::path> configs;
    std::optional<std::filesystem::path> output;
    std::vector<std::pair<std::string, std::string>> sets;
    std::string header = kDefaultHeaderText;
    // status, rcon, diff-server, push, bans diff, bans push: the servers, by their addresses or
    // by a group of the list; servers: the group shown, or the groups of the server added.
    std::vector<std::string> addresses;
    std::optional<std::string> group;
    std::vector<std::string> words;  // rcon: the command; service: its words
    std::optional<std::filesystem::path> passwordFile;
    std::string mod = kModFolder;  // maps
    // servers: "add", "remove", or empty to list them; bans: "add", "remove", "diff", "push", or
    // empty to list the ban list
    std::string action;
    ListedServer server;                           // servers add, remove
    std::optional<std::filesystem::path> banList;  // bans
    std::string mask;                              // bans add, remove
    std::string comment;                           // bans add
    std::optional<std::filesystem::path> logFile;  // log
    bool follow = false;                           // log --follow
    std::string filter;                            // log --filter: one of kLogFilters
};

// A command line that is no usage of the tool, and why.
class UsageError {
public:
    explicit UsageError(std::string message) : m_strMessage(std::move(message)) {}
    const std::string& Message() const { return m_strMessage; }

private:
    std::string m_strMessage;
};

// Reads `arguments` (without the program name); throws a UsageError when they are no usage.
Options ParseArguments(const std::vector<std::string>& arguments);
