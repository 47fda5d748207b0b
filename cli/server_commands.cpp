// SPDX-License-Identifier: GPL-2.0-or-later
#include "server_commands.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/output.h"
#include "game/file_names.h"
#include "game/text_lines.h"
#include "net/server_console.h"
#include "net/server_list.h"
#include "net/server_protocol.h"
#include "platform/server_list_profile.h"
#include "settings/server_compare.h"
#include "settings/server_push.h"

void PrintServerStatus(const ServerStatus& status, std::ostream& out) {
    // The count first; the server's own keys each after "info", so that a key "players" can't
    // stand for it.
    out << "players\t" << status.players.size() << '\n';
    // Visible writes a tab or a line break within a key, value or name as \t or \n, so that each
    // entry stays on one line and its fields stay apart.
    for (const auto& [key, value] : status.info) {
        out << "info\t" << Visible(key) << '\t' << Visible(value) << '\n';
    }
    for (const ServerPlayer& player : status.players) {
        out << player.score << '\t' << player.ping << '\t' << Visible(player.name) << '\n';
    }
}

void PrintConsoleAnswer(std::string_view answer, std::ostream& out) {
    // Line breaks are kept, as an answer may run over several lines; other control characters,
    // tabs and carriage returns among them, are still escaped.
    out << Visible(answer, Shown::kLines);
}

void PrintPushResults(const std::vector<SettingPush>& pushes, std::ostream& out) {
    for (const SettingPush& push : pushes) {
        const ServerDifference& difference = push.difference;
        // The value stands within quotes, so its own quotes and backslashes are escaped: a value
        // of say "hi" goes out as "say \"hi\"". The page and the setting are read through
        // pointers, which must be set in each difference.
        out << Visible(difference.page->caption) << ": " << Visible(difference.setting->label)
            << " (" << Visible(difference.setting->name) << "): \""
            << Visible(difference.inDocument, Shown::kQuoted)
            << "\": " << Visible(push.result.Describe()) << '\n';
    }
}

void PrintServerDifferences(const std::vector<ServerDifference>& differences, std::ostream& out) {
    for (const ServerDifference& difference : differences) {
        // An unset variable prints as (not set) without quotes, which keeps it apart from a
        // variable that is set to nothing, printed as "", and from one that holds those very
        // words.
        out << Visible(difference.page->caption) << ": " << Visible(difference.setting->label)
            << " (" << Visible(difference.setting->name) << "): server "
            << (difference.missing ? std::string("(not set)")
                                   : '"' + Visible(difference.onServer, Shown::kQuoted) + '"')
            << ", config \"" << Visible(difference.inDocument, Shown::kQuoted) << "\"\n";
    }
}

namespace {

// The server list of the profile; nothing, after an error on `err`, when it can't be read. A
// warning on `err` when the profile claims more servers than the list holds.
std::optional<std::vector<ListedServer>> ServerList(const CliEnvironment& environment,
                                                    std::ostream& err) {
    // A null profile stands for one that can't be read. Callers that get a list back may therefore
    // use environment.profile without a check of their own.
    if (environment.profile == nullptr) {
        err << "cfgwright-cli: cannot read the profile " << environment.profileLocation << "\n";
        return std::nullopt;
    }
    ServerListReading reading = ReadServerListOf(*environment.profile);
    // Only a warning: the servers that were read are still returned, and the command goes on with
    // them.
    if (!reading.message.empty()) {
        err << "cfgwright-cli: warning: " << reading.message << "\n";
    }
    // The move is spelled out because a member of a local object, unlike the local object itself,
    // would be copied by a plain return.
    return std::move(reading.servers);
}

// The servers of the options: those of the group, in the list's order, or those of the
// addresses, in theirs. Nothing, after an error on `err`, when a group has none or an address is
// none.
std::optional<std::vector<Target>> Targets(const Options& options,
                                           const CliEnvironment& environment, std::ostream& err) {
    std::vector<Target> targets;
    if (options.group) {
        const std::optional<std::vector<ListedServer>> list = ServerList(environment, err);
        if (!list) {
            return std::nullopt;
        }
        for (const ListedServer& server : *list) {
            if (InGroup(server, *options.group)) {
                // The parsed address is used without a check, so this relies on the list holding
                // only addresses that ParseServerAddress accepts.
                targets.push_back({server.name, *ParseServerAddress(server.address)});
            }
        }
        // A group without servers is an error and not an empty success, so a mistyped group name
        // doesn't pass for a command that was carried out.
        if (targets.empty()) {
            err << "cfgwright-cli: no server of the list is in the group \""
                << Visible(*options.group) << "\"\n";
            return std::nullopt;
        }
        return targets;
    }
    // Servers of the list are told by their names.
    const std::vector<ListedServer> list =
        environment.profile != nullptr && options.addresses.size() > 1
            ? ReadServerList(*environment.profile)
            : std::vector<ListedServer>();
    for (const std::string& text : options.addresses) {
        const std::optional<ServerAddress> address = ParseServerAddress(text);
        // One bad address ends the command before any server is asked, even when the addresses
        // before it are good.
        if (!address) {
            err << "cfgwright-cli: \"" << Visible(text)
                << "\" is no server address (host[:port])\n";
            return std::nullopt;
        }
        // The parsed addresses are compared, not their text, so two spellings that parse alike
        // match. Where several servers of the list share an address, the first gives the label.
        // With a single address `list` is empty and the label is the text as typed.
        const auto listed = std::find_if(list.begin(), list.end(), [&](const ListedServer& server) {
            return ParseServerAddress(server.address) == address;
        });
        targets.push_back({listed != list.end() ? listed->name : text, *address});
    }
    return targets;
}

// Whether each line goes out after the server's label: for a group or several addresses.
bool Labelled(const Options& options) {
    // A group counts even when it holds one server, so the form of the output follows from the
    // command line and not from how many servers the group has at the moment.
    return options.group || options.addresses.size() > 1;
}

// What a command printed for one server: as it is, or each line after the label and a tab.
void PrintFor(const Target& target, bool labelled, const std::string& text, std::ostream& out) {
    if (!labelled) {
        out << text;
        return;
    }
    std::size_t start = 0;
    while (start < text.size()) {
        // The min turns npos into the end of the text, so a last line without a line break is
        // printed too, and gets one. With the label s, "a\nb" gives "s\ta\n" and "s\tb\n". A blank
        // line still gets its label; an empty text prints nothing.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Only the label is escaped here; the text has to come with its control characters already
        // made visible, as the Print functions leave it.
        out << Visible(target.label) << '\t' << std::string_view(text).substr(start, end - start)
            << '\n';
        start = end + 1;
    }
}

// Whether `password` can be sent; an error on `err` naming `source` when not.
bool Sendable(const std::string& password, const std::string& source, std::ostream& err) {
    // The length 3 is given because the set starts with a NUL: without it the view would end there
    // and hold no characters, and no password would be refused.
    if (password.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) {
        err << "cfgwright-cli: the password in " << source
            << " holds a NUL character or a line break, which the server would cut it at\n";
        return false;
    }
    return true;
}

// The most bytes a password file may hold: a password is one short line, and a larger file is
// none that was meant (a log, an archive, a device given by mistake).
constexpr std::size_t kMostPasswordFileBytes = 64 * 1024;
constexpr std::string_view kUtf8ByteOrderMark = "\xef\xbb\xbf";

// The password of each server: the first line of the password file (a UTF-8 byte order mark
// before it dropped), else RCON_PASSWORD, else
// the one the secret store keeps for the server's address. A server without one has none,
// after an error on `err`; nothing at all when the password file can't be read or a password
// given for all can't be sent.
std::optional<std::vector<std::optional<std::string>>> Passwords(const Options& options,
                                                                 const CliEnvironment& environment,
                                                                 const std::vector<Target>& targets,
                                                                 std::ostream& err) {
    // A password that goes to every target. Once it is set, even to an empty text, the secret
    // store isn't asked.
    std::optional<std::string> common;
    if (options.passwordFile) {
        const std::string file = Visible(PathToUtf8(*options.passwordFile));
        std::string problem;
        const std::optional<std::string> text =
            ReadWholeFile(*options.passwordFile, kMostPasswordFileBytes, &problem);
        if (!text) {
            err << "cfgwright-cli: cannot read password file " << file << ": " << problem << "\n";
            return std::nullopt;
        }
        std::string_view password = *text;
        // An editor on Windows may start the file with a byte order mark.
        if (password.starts_with(kUtf8ByteOrderMark)) {
            password.remove_prefix(kUtf8ByteOrderMark.size());
        }
        // Without a line break find_first_of gives npos, and substr takes all the text. A file
        // that holds "abc\r\n" gives "abc"; an empty file gives an empty password, which still
        // counts as given and keeps RCON_PASSWORD from being used.
        common = std::string(password.substr(0, password.find_first_of("\r\n")));
        if (!Sendable(*common, "the password file " + file, err)) {
            return std::nullopt;
        }
    } else if (!environment.rconPassword.empty()) {
        // An empty RCON_PASSWORD is the same as none: main passes an empty text when the variable
        // isn't set.
        common = environment.rconPassword;
        if (!Sendable(*common, "RCON_PASSWORD", err)) {
            return std::nullopt;
        }
    }
    // One entry for each target, at the same index. Without a common password they all start out
    // as nothing and are filled one by one below.
    std::vector<std::optional<std::string>> passwords(targets.size(), common);
    if (common) {
        return passwords;
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Target& target = targets[i];
        // Without a lookup function the result is made up here as kNoStore, so that the message
        // below covers this case too and ends in "(none is set up)".
        const SecretResult stored =
            environment.storedPassword
                ? environment.storedPassword(target.address)
                : SecretResult{SecretOutcome::kNoStore, {}, "none is set up"};
        const std::string address = FormatServerAddress(target.address);
        if (stored.outcome == SecretOutcome::kOk) {
            // A stored password that can't be sent leaves only its own server without one, and the
            // loop goes on; a common one that can't be sent ends the whole command above.
            if (Sendable(stored.password, "the secret store for " + address, err)) {
                passwords[i] = stored.password;
            }
            continue;
        }
        // The entry stays empty after this message, and ReportEach takes that as told already: it
        // prints nothing more for the server but lets it count in the exit code.
        err << "cfgwright-cli: no password for " << Visible(address) << ": "
            << (stored.outcome == SecretOutcome::kNotFound
                    ? "none is given (--password-file, RCON_PASSWORD) or remembered"
                : stored.outcome == SecretOutcome::kNoStore
                    ? "none is given (--password-file, RCON_PASSWORD), and no secret store "
                      "answered (" +
                          Visible(stored.error) + ")"
                    : "none is given (--password-file, RCON_PASSWORD), and the secret store "
                      "failed (" +
                          Visible(stored.error) + ")")
            << "\n";
    }
    return passwords;
}

// The addresses of the targets.
std::vector<ServerAddress> AddressesOf(const std::vector<Target>& targets) {
    // The order is kept, so that the answer at index i belongs to the target at index i.
    std::vector<ServerAddress> addresses;
    for (const Target& target : targets) {
        addresses.push_back(target.address);
    }
    return addresses;
}

}  // namespace

// Writes only the start of the message and hands the stream back; the caller adds the text and the
// line break.
std::ostream& ErrorAbout(const Target& target, bool labelled, std::ostream& err) {
    err << "cfgwright-cli: ";
    if (labelled) {
        err << Visible(target.label) << ": ";
    }
    return err;
}

// The servers are settled before the passwords, so a wrong address or an empty group is told
// before a password file is read or the secret store asked.
std::optional<ConsoleTargets> ConsoleTargetsOf(const Options& options,
                                               const CliEnvironment& environment,
                                               std::ostream& err) {
    std::optional<std::vector<Target>> targets = Targets(options, environment, err);
    if (!targets) {
        return std::nullopt;
    }
    auto passwords = Passwords(options, environment, *targets, err);
    if (!passwords) {
        return std::nullopt;
    }
    // Passwords and Labelled don't need the vectors moved here any more. Targets and passwords
    // have the same length and go together by index, which the functions that take a
    // ConsoleTargets rely on.
    return ConsoleTargets{std::move(*targets), std::move(*passwords), Labelled(options)};
}

// Goes through the targets in order; `answers` must hold an entry for each of them. `report` is
// called only for a server whose answer succeeded, so it may use that answer without a check. It
// writes the server's text and returns its exit code.
int ReportEach(const ConsoleTargets& console,
               const std::vector<std::optional<ServerAnswer>>& answers,
               const std::function<int(std::size_t, std::ostream&)>& report, std::ostream& out,
               std::ostream& err) {
    int status = kExitOk;
    for (std::size_t i = 0; i < console.targets.size(); ++i) {
        // Two cases: no entry means the server had no password, which Passwords has already told,
        // while a failed answer has its error told here. Either way the other servers are still
        // reported.
        if (!answers[i] || !*answers[i]) {
            if (answers[i]) {
                ErrorAbout(console.targets[i], console.labelled, err)
                    << Visible(answers[i]->error) << "\n";
            }
            status = kExitUsage;
            continue;
        }
        std::ostringstream text;
        // The greatest code wins, so a later server that went well can't hide an earlier one that
        // didn't. The text goes to a buffer first, since PrintFor needs it whole to put the label
        // before each line.
        status = std::max(status, report(i, text));
        PrintFor(console.targets[i], console.labelled, text.str(), out);
    }
    // A failed output stream makes the command fail even when every server answered.
    return out ? status : kExitUsage;
}

namespace {

// Asks each server that has a password at once: question(i, password) for the server i. The
// answers in the targets' order, none for a server without a password.
std::vector<std::optional<ServerAnswer>> AskEachConsole(
    const ConsoleTargets& console,
    const std::function<ServerAnswer(std::size_t, const std::string&)>& question) {
    // Sized before the questions start: each call writes only its own entry, and the vector must
    // not grow while they run. What `question` captures is shared by the calls in the same way.
    std::vector<std::optional<ServerAnswer>> answers(console.targets.size());
    const std::vector<std::string> failures =
        RunEachAtOnce(console.targets.size(), [&](std::size_t i) {
            if (console.passwords[i]) {
                answers[i] = question(i, *console.passwords[i]);
            }
        });
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // A failure of the call itself replaces the answer with one that holds just the error
        // text, the field that ReportEach prints for a failed answer.
        if (!failures[i].empty()) {
            answers[i] = ServerAnswer{};
            answers[i]->error = failures[i];
        }
    }
    return answers;
}

}  // namespace

// Needs no password, so it takes Targets alone instead of ConsoleTargetsOf, and reports in its own
// loop much as ReportEach does: a silent server gives an error and the exit code kExitUsage, and
// the others are still printed.
int ServerStatusCommand(const Options& options, const CliEnvironment& environment,
                        std::ostream& out, std::ostream& err) {
    const std::optional<std::vector<Target>> targets = Targets(options, environment, err);
    if (!targets) {
        return kExitUsage;
    }
    const bool labelled = Labelled(options);
    const std::vector<ServerAnswer> answers = AskStatusOfEach(AddressesOf(*targets));
    int status = kExitOk;
    for (std::size_t i = 0; i < targets->size(); ++i) {
        if (!answers[i]) {
            ErrorAbout((*targets)[i], labelled, err) << Visible(answers[i].error) << "\n";
            status = kExitUsage;
            continue;
        }
        std::ostringstream text;
        PrintServerStatus(ParseServerStatus(answers[i].text), text);
        PrintFor((*targets)[i], labelled, text.str(), out);
    }
    return out ? status : kExitUsage;
}

int RconCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                std::ostream& err) {
    const std::optional<ConsoleTargets> console = ConsoleTargetsOf(options, environment, err);
    if (!console) {
        return kExitUsage;
    }
    // The words are joined by single spaces: "say" and "hello all" become "say hello all", so the
    // bounds of a word that the shell kept together are gone. The text is finished before the
    // questions start, as they all read it.
    std::string command;
    for (const std::string& word : options.words) {
        command += (command.empty() ? "" : " ") + word;
    }
    const std::vector<std::optional<ServerAnswer>> answers =
        AskEachConsole(*console, [&](std::size_t i, const std::string& password) {
            return AskConsole(console->targets[i].address, password, command);
        });
    return ReportEach(
        *console, answers,
        [&](std::size_t i, std::ostream& text) {
            PrintConsoleAnswer(answers[i]->text, text);
            return kExitOk;
        },
        out, err);
}

int DiffServerCommand(const Options& options, const CliEnvironment& environment,
                      const SettingsTable& table, std::ostream& out, std::ostream& err) {
    const std::optional<ConsoleTargets> console = ConsoleTargetsOf(options, environment, err);
    if (!console) {
        return kExitUsage;
    }
    // One map for each server, made before the questions start, so that calls that run at once
    // each fill their own. The report below reads the map of the same index.
    std::vector<std::map<std::string, std::string>> values(console->targets.size());
    const std::vector<std::optional<ServerAnswer>> answers =
        AskEachConsole(*console, [&](std::size_t i, const std::string& password) {
            return AskVariables(console->targets[i].address, password, values[i]);
        });
    return ReportEach(
        *console, answers,
        [&](std::size_t i, std::ostream& text) {
            const std::vector<ServerDifference> differences = CompareWithServer(table, values[i]);
            PrintServerDifferences(differences, text);
            // A difference isn't a failure to ask, so it has a code of its own: kExitFileError,
            // where a server that gave no answer leads to kExitUsage.
            return differences.empty() ? kExitOk : kExitFileError;
        },
        out, err);
}

int PushCommand(const Options& options, const CliEnvironment& environment,
                const SettingsTable& table, std::ostream& out, std::ostream& err) {
    const std::optional<ConsoleTargets> console = ConsoleTargetsOf(options, environment, err);
    if (!console) {
        return kExitUsage;
    }
    // Unlike the other console commands, this one hands the servers over together, as
    // PushConfigToEach takes a whole list of targets. The results are used by target index below.
    const std::vector<std::optional<ServerPush>> pushes = EachWithPassword<ServerPush>(
        *console,
        [&](const std::vector<PushTarget>& targets) { return PushConfigToEach(targets, table); });
    // ReportEach wants answers, so the `variables` of each push stands for it: where that failed,
    // its error is told and the results of the push aren't printed.
    return ReportEach(
        *console, AnswersOf(pushes, &ServerPush::variables),
        [&](std::size_t i, std::ostream& text) {
            const ServerPush& push = *pushes[i];
            PrintPushResults(push.pushes, text);
            // Silent is asked first, so a server that fell silent gives kExitUsage whatever AllSet
            // would say; settings that weren't all set give kExitFileError.
            return push.Silent() ? kExitUsage : push.AllSet() ? kExitOk : kExitFileError;
        },
        out, err);
}

int ServersCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                   std::ostream& err) {
    // Read once, changed in memory and written back whole at the end, so a refused change returns
    // before the profile is touched.
    std::optional<std::vector<ListedServer>> list = ServerList(environment, err);
    if (!list) {
        return kExitFileError;
    }
    if (options.action.empty()) {
        std::vector<ListedServer> shown;
        std::vector<ServerAddress> addresses;
        for (const ListedServer& server : *list) {
            // Both vectors grow together, which makes answers[i] below the answer of shown[i]. A
            // group that no server is in gives an empty listing here, where Targets makes it an
            // error.
            if (!options.group || InGroup(server, *options.group)) {
                shown.push_back(server);
                addresses.push_back(*ParseServerAddress(server.address));
            }
        }
        const std::vector<ServerAnswer> answers = AskStatusOfEach(addresses);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            out << Visible(shown[i].name) << '\t' << Visible(shown[i].address) << '\t'
                << Visible(FormatGroups(shown[i].groups)) << '\t';
            // A silent server keeps its row, with "No answer" in place of the last four columns,
            // and doesn't change the exit code.
            if (!answers[i]) {
                out << "No answer\n";
                continue;
            }
            const ServerStatus status = ParseServerStatus(answers[i].text);
            // The name, the map, players/maxclients and the round trip. The players are counted
            // from the answer's list, while the maximum is what the server says, so it goes
            // through Visible like its other texts.
            out << Visible(status.Info("hostname")) << '\t' << Visible(status.Info("mapname"))
                << '\t' << status.players.size() << '/' << Visible(status.Info("maxclients"))
                << '\t' << answers[i].roundTrip.count() << '\n';
        }
        return out ? kExitOk : kExitFileError;
    }
    // Points into *list, so it must not be used once the list has changed; both branches below are
    // done with it by then.
    const ListedServer* listed = FindServer(*list, options.server.name);
    if (options.action == "add") {
        // Of the checks this one comes first, so a server that couldn't be listed at all is told
        // so before its name or the room in the list matters.
        if (const std::string problem = ListedServerProblem(options.server); !problem.empty()) {
            err << "cfgwright-cli: " << Visible(problem) << "\n";
            return kExitUsage;
        }
        if (listed != nullptr) {
            err << "cfgwright-cli: the list already holds a server named \""
                << Visible(options.server.name) << "\"\n";
            return kExitUsage;
        }
        if (list->size() >= static_cast<std::size_t>(kMostListedServers)) {
            err << "cfgwright-cli: the list holds " << kMostListedServers
                << " servers, the most it can\n";
            return kExitUsage;
        }
        list->push_back(options.server);
    } else {
        if (listed == nullptr) {
            err << "cfgwright-cli: the list holds no server named \""
                << Visible(options.server.name) << "\"\n";
            return kExitUsage;
        }
        // The pointer's distance from the start of the data is the server's index: 2 for the third
        // one, which is then erased.
        list->erase(list->begin() + (listed - list->data()));
    }
    // The profile can't be null here: ServerList gives no list without one, and the command has
    // returned by then.
    if (!WriteServerList(*environment.profile, *list)) {
        err << "cfgwright-cli: cannot write the profile " << environment.profileLocation << "\n";
        return kExitFileError;
    }
    return kExitOk;
}
