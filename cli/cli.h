// SPDX-License-Identifier: GPL-2.0-or-later
// The command-line tool's logic, apart from the process so that tests can run it in place.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "net/server_protocol.h"
#include "platform/platform.h"
#include "platform/secret_store.h"
#include "platform/service_manager.h"
#include "settings/server_compare.h"
#include "settings/server_push.h"

struct CliEnvironment {
    std::filesystem::path startupDirectory;     // where skarrow.ini is looked up first
    std::filesystem::path executableDirectory;  // where it is looked up next
    std::string rconPassword = {};  // the environment's RCON_PASSWORD; empty when it has none
    // The user's profile, which keeps the server list; none when it can't be read.
    Profile* profile = nullptr;
    std::string profileLocation = {};  // where the profile is kept, for the messages
    // The password that the desktop's secret store keeps for a server; without it no store
    // answers.
    std::function<SecretResult(const ServerAddress&)> storedPassword = {};
    // Runs the service manager's programs (systemctl); without it none runs.
    ProcessRunner runProcess = {};
};

// Exit statuses of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;
inline constexpr int kExitUsage = 2;
// The command was stopped by what no budget foresaw: memory ran out, or an unforeseen error.
inline constexpr int kExitFailure = 3;

// Runs the tool with `arguments` (without the program name); returns its exit status. Nothing
// that a command throws leaves it: it ends with a message on `err` and kExitFailure.
int RunCli(const std::vector<std::string>& arguments, const CliEnvironment& environment,
           std::ostream& out, std::ostream& err);

// What the server commands print, with each control character that a server's text holds as a
// visible escape (\x1b, \t, \r), so that no answer can drive the terminal or forge a line.
// status: "players", a tab and their number first, then each information
// info<TAB>KEY<TAB>VALUE, then each player SCORE<TAB>PING<TAB>NAME.
void PrintServerStatus(const ServerStatus& status, std::ostream& out);
// rcon: the answer's text, its line breaks kept.
void PrintConsoleAnswer(std::string_view answer, std::ostream& out);
// push: TAB: LABEL (NAME): "VALUE": what the server did, with a " or \ in VALUE escaped by a \.
void PrintPushResults(const std::vector<SettingPush>& pushes, std::ostream& out);
// diff-server: TAB: LABEL (NAME): server "VALUE", config "VALUE", with a " or \ in a VALUE
// escaped by a \.
void PrintServerDifferences(const std::vector<ServerDifference>& differences, std::ostream& out);
