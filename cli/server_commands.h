// SPDX-License-Identifier: GPL-2.0-or-later
// The commands that talk to game servers: status, rcon, diff-server and push ask some addresses
// or a group of the server list, every server at once, and print what each answered, after its
// name when there are several; servers lists the server list with each server's state, and adds
// a server to it or removes one. The servers, their passwords and the printing after each one's
// name serve every other command that talks to servers too.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "cli/options.h"
#include "net/server_console.h"
#include "settings/server_push.h"
#include "store/settings_table.h"

// status: the status of each server.
int ServerStatusCommand(const Options& options, const CliEnvironment& environment,
                        std::ostream& out, std::ostream& err);
// rcon: what the remote console of each server answers to the command.
int RconCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                std::ostream& err);
// diff-server: each setting that a server holds otherwise than `table`, the config read over
// the defaults.
int DiffServerCommand(const Options& options, const CliEnvironment& environment,
                      const SettingsTable& table, std::ostream& out, std::ostream& err);
// push: each value of `table` that a server holds otherwise, set on it, and what it did.
int PushCommand(const Options& options, const CliEnvironment& environment,
                const SettingsTable& table, std::ostream& out, std::ostream& err);
// servers: the server list, or a server added to it or removed from it.
int ServersCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                   std::ostream& err);

// A server that a command goes to: its label in the output when there are several (its name in
// the list, else its address as given) and its address.
struct Target {
    std::string label;
    ServerAddress address;
};

// The servers of a remote console command, each with its password or none.
struct ConsoleTargets {
    std::vector<Target> targets;
    std::vector<std::optional<std::string>> passwords;
    bool labelled = false;  // for a group or several addresses
};

// The servers of the options, each with its password: the first line of the password file,
// else RCON_PASSWORD, else the one the secret store keeps for its address. A server without one
// has none, after an error on `err`. Nothing, after an error on `err`, when no server can be
// asked.
std::optional<ConsoleTargets> ConsoleTargetsOf(const Options& options,
                                               const CliEnvironment& environment,
                                               std::ostream& err);

// An error or a warning about one server on `err`, after its label when there are several.
std::ostream& ErrorAbout(const Target& target, bool labelled, std::ostream& err);

// In the targets' order, what report(i, text) writes for each server that answered, after its
// label; the error of each that did not on `err`. The worst exit status: report's for a server
// that answered, 2 for a server without a password or an answer.
int ReportEach(const ConsoleTargets& console,
               const std::vector<std::optional<ServerAnswer>>& answers,
               const std::function<int(std::size_t, std::ostream&)>& report, std::ostream& out,
               std::ostream& err);

// What `ask`, a function that asks many servers at once (PushConfigToEach, ReadBansOfEach),
// gives for each server that has a password, in the targets' order; none for the others, which
// are not asked.
template <typename Result>
std::vector<std::optional<Result>> EachWithPassword(
    const ConsoleTargets& console,
    const std::function<std::vector<Result>(const std::vector<PushTarget>&)>& ask) {
    std::vector<PushTarget> asked;
    for (std::size_t i = 0; i < console.targets.size(); ++i) {
        if (console.passwords[i]) {
            asked.push_back({console.targets[i].address, *console.passwords[i]});
        }
    }
    std::vector<Result> results = ask(asked);
    std::vector<std::optional<Result>> each(console.targets.size());
    for (std::size_t i = 0, next = 0; i < each.size(); ++i) {
        if (console.passwords[i]) {
            each[i] = std::move(results[next++]);
        }
    }
    return each;
}

// What ReportEach takes of each result of EachWithPassword: its `answer`, the first question that
// must be answered (ServerPush::variables, ServerBans::read); none for a server not asked.
template <typename Result>
std::vector<std::optional<ServerAnswer>> AnswersOf(const std::vector<std::optional<Result>>& each,
                                                   ServerAnswer Result::*answer) {
    std::vector<std::optional<ServerAnswer>> answers(each.size());
    for (std::size_t i = 0; i < each.size(); ++i) {
        if (each[i]) {
            answers[i] = (*each[i]).*answer;
        }
    }
    return answers;
}
