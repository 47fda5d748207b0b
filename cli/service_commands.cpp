// SPDX-License-Identifier: GPL-2.0-or-later
#include "service_commands.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <memory>
#include <sstream>
#include <system_error>
#include <thread>

#include "cli/file_commands.h"
#include "cli/output.h"
#include "game/file_names.h"
#include "platform/profile_keys.h"
#include "platform/server_list_profile.h"
#include "platform/service_manager.h"
#include "platform/service_plan.h"

namespace {

// A number of decimal digits only, from `least` to `most`; a UsageError for any other text.
int NumberOption(const std::string& option, const std::string& text, int least, int most) {
    // A long long, because the loop may hold up to ten times `most` plus 9 before it notices the
    // excess, which an int need not hold when `most` is large.
    long long value = 0;
    for (const char c : text) {
        // The size is tested before the next digit is added, so a long text can't overflow. With
        // `most` 65535, "700000" reaches 70000 after five digits and stops at the sixth; "70000"
        // runs out of digits first and is refused below. A sign or a space takes the same way out:
        // `most` + 1 is out of range, so one throw serves every case.
        if (c < '0' || c > '9' || value > most) {
            value = most + 1LL;
            break;
        }
        value = value * 10 + (c - '0');
    }
    // Empty text needs its own test: it leaves 0, which is in range when `least` is 0, as for
    // --warn. Leading zeros pass, so "007" is 7.
    if (text.empty() || value < least || value > most) {
        throw UsageError(option + " takes a number from " + std::to_string(least) + " to " +
                         std::to_string(most) + ", not \"" + text + "\"");
    }
    return static_cast<int>(value);
}

// The service manager of this system; nothing, after an error on `err`, when it has no folder
// for the services' files.
std::unique_ptr<ServiceManager> Manager(const CliEnvironment& environment, std::ostream& err) {
    std::string problem;
    std::unique_ptr<ServiceManager> manager =
        MakeUserServiceManager(environment.runProcess, problem);
    if (!manager) {
        err << "cfgwright-cli: " << problem << "\n";
    }
    return manager;
}

// The exit status of an outcome, after its message on `err`.
int Reported(const ServiceOutcome& outcome, std::ostream& err) {
    // The message is printed whatever the kind, so a successful outcome can carry one too; it
    // doesn't affect the exit status.
    if (!outcome.message.empty()) {
        err << "cfgwright-cli: " << Visible(outcome.message, Shown::kLines) << "\n";
    }
    switch (outcome.kind) {
        case ServiceOutcome::Kind::kDone:
            return kExitOk;
        case ServiceOutcome::Kind::kNoManager:
            return kExitNoServiceManager;
        case ServiceOutcome::Kind::kUnknown:
        case ServiceOutcome::Kind::kRefused:
            return kExitUsage;
        // These two kinds leave the switch for the kExitFileError after it.
        case ServiceOutcome::Kind::kCannotWrite:
        case ServiceOutcome::Kind::kManagerFailed:
            break;
    }
    return kExitFileError;
}

// Looks up the service for Restart and Status, which work from its record (config, port, game
// directory) rather than from the command line. Both return kExitUsage when it gives nothing, the
// error being already printed.
std::optional<InstalledService> Installed(ServiceManager& manager, const std::string& name,
                                          std::ostream& err) {
    std::optional<InstalledService> service = manager.Find(name);
    if (!service) {
        err << "cfgwright-cli: no service " << name << " is installed in "
            << Visible(PathToUtf8(manager.UnitFolder())) << "\n";
    }
    return service;
}

// `options` reading `config` through the Quake II directory `gameDirectory`.
Options ReadingOptions(const Options& options, const std::filesystem::path& gameDirectory,
                       std::vector<std::filesystem::path> configs) {
    // Works on a copy: the other options still apply to the reading, and the caller's own stay as
    // they were.
    Options reading = options;
    reading.gameDirectory = gameDirectory;
    reading.configs = std::move(configs);
    return reading;
}

// What stops the server that the service `name` starts with `config`, one finding a line on
// `out`; whether there was any.
bool PrintServiceFindings(const Options& options, const CliEnvironment& environment,
                          ServiceManager& manager, const std::string& name,
                          const std::filesystem::path& gameDirectory,
                          const std::filesystem::path& config, int port, std::ostream& out,
                          std::ostream& err) {
    // No configs are given here, so this table holds the defaults alone; the service's config goes
    // to ServiceFindings by its path.
    const std::optional<SettingsTable> defaults =
        ReadConfigs(ReadingOptions(options, gameDirectory, {}), environment, nullptr, err);
    // Defaults that can't be read count as a finding, although `out` gets no line: Install must
    // not go on without having checked the config.
    if (!defaults) {
        return true;
    }
    const std::vector<ListedServer> listed = environment.profile != nullptr
                                                 ? ReadServerListOf(*environment.profile).servers
                                                 : std::vector<ListedServer>();
    return PrintFindings(config,
                         ServiceFindings(*defaults, gameDirectory, config, port,
                                         OtherServers(manager, listed, name)),
                         out);
}

// Seconds since 1970 as date and time in this machine's time zone. localtime fills a buffer that
// the whole process shares, so it is formatted at once, before another call can overwrite it.
std::string LocalTime(long long seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::ostringstream text;
    text << std::put_time(std::localtime(&time), "%Y-%m-%d %H:%M:%S");
    return text.str();
}

// Settles the directory, config, port and executable, and checks the config with them before the
// manager is asked for anything, so a refused install changes nothing. `out` gets only the paths
// of the service's files; errors and notes go to `err`.
int Install(const Options& options, const ServiceOptions& service,
            const CliEnvironment& environment, ServiceManager& manager, std::ostream& out,
            std::ostream& err) {
    std::filesystem::path gameDirectory;
    // --game-dir wins over the directory kept in the profile. If neither gives one the path stays
    // empty, which is what the test below looks for.
    if (options.gameDirectory) {
        gameDirectory = *options.gameDirectory;
    } else if (environment.profile != nullptr) {
        gameDirectory = PathFromUtf8(ReadProfileText(*environment.profile, kProfileQuake2Dir));
    }
    if (gameDirectory.empty()) {
        err << "cfgwright-cli: no Quake II directory: set it in Cfgwright's Settings, or give "
               "--game-dir\n";
        return kExitUsage;
    }
    gameDirectory = ServiceGameDirectory(gameDirectory);
    std::error_code error;
    // A relative path means one from the directory where this command runs, which the service will
    // not know later, so it is made absolute now: ../q2.cfg given in /home/me/game becomes
    // /home/me/q2.cfg. `service.config` is set, since ParseServiceWords refuses an install without
    // --config.
    const std::filesystem::path config =
        std::filesystem::absolute(*service.config, error).lexically_normal();
    const int port = service.port.value_or(kDefaultServerPort);
    // What would stop the server, where nobody watches its console, stops the install.
    std::ostringstream findings;
    // The findings are collected in a string because here they are errors and belong on `err`,
    // ahead of the line that says nothing was installed.
    if (PrintServiceFindings(options, environment, manager, service.name, gameDirectory, config,
                             port, findings, err)) {
        err << findings.str() << "cfgwright-cli: the service " << service.name
            << " is not installed: its server would not run\n";
        return kExitUsage;
    }
    std::string executable = environment.profile != nullptr
                                 ? ReadProfileText(*environment.profile, kProfileQuake2Exe)
                                 : std::string();
    if (executable.empty()) {
        executable = kDefaultGameExecutable;
    }
    const ServiceChoices choices{service.name, port, service.restartAfterCrash, service.restartAt,
                                 service.warnSeconds};
    const ServiceDescription description =
        *DescribeService(choices, gameDirectory, executable, config,
                         environment.executableDirectory / "cfgwright-cli");
    const ServiceOutcome installed = manager.Install(description);
    // The files are listed for kNoManager too, though the command then still ends with
    // kExitNoServiceManager.
    if (installed.kind == ServiceOutcome::Kind::kDone ||
        installed.kind == ServiceOutcome::Kind::kNoManager) {
        for (const std::filesystem::path& file : manager.FilesOf(description)) {
            out << Visible(PathToUtf8(file)) << '\n';
        }
    }
#ifndef _WIN32
    // The user's manager, and the service with it, runs from boot on only for a user who
    // lingers, which root or polkit grants.
    const char* user = std::getenv("USER");
    // systemd keeps a file named after each lingering user in this folder. With `error` passed,
    // exists returns false instead of throwing when it can't look, so the note appears in doubt.
    // It is only a note and leaves the exit status alone.
    if (installed && user != nullptr &&
        !std::filesystem::exists(std::filesystem::path("/var/lib/systemd/linger") / user, error)) {
        err << "cfgwright-cli: note: the service runs while " << Visible(user)
            << " is logged in; to run it from boot on, have root run \"loginctl enable-linger "
            << Visible(user) << "\"\n";
    }
#endif
    return Reported(installed, err);
}

// Restarts the service, telling its players first when `warnSeconds` is set and it runs.
int Restart(const Options& options, const ServiceOptions& service,
            const CliEnvironment& environment, ServiceManager& manager, std::ostream& err) {
    const std::optional<InstalledService> installed = Installed(manager, service.name, err);
    if (!installed) {
        return kExitUsage;
    }
    ServiceOutcome outcome;
    const std::optional<ServiceState> state = manager.Status(service.name, outcome);
    // Only a running server has players to tell. When the state can't be read, the warning and the
    // wait are skipped and the restart is still tried; `outcome` is not reported, since the
    // restart brings its own.
    if (service.warnSeconds > 0 && state && state->Running()) {
        const ServiceRecord& record = installed->record;
        // The password comes from the config the service was installed with, read over the
        // defaults of its own game directory, not from configs named in this command's options.
        const std::optional<SettingsTable> table =
            ReadConfigs(ReadingOptions(options, PathFromUtf8(record.gameDirectory),
                                       {PathFromUtf8(record.config)}),
                        environment, nullptr, err);
        std::string password;
        if (table) {
            table->GetSettingString("rcon_password", password, StringForm::Quoted);
        }
        // For 1 the text ends in "1 second.", for 30 in "30 seconds."
        const std::string warning = "say This server restarts in " +
                                    std::to_string(service.warnSeconds) +
                                    (service.warnSeconds == 1 ? " second." : " seconds.");
        // Without a password nothing is sent; an answer holding just an error is made up instead,
        // so both failures share the message below. The address is the local one because the
        // service runs on this machine.
        const ServerAnswer answer = password.empty()
                                        ? ServerAnswer{{}, "the config sets no rcon_password"}
                                        : AskConsole({"127.0.0.1", record.port}, password, warning);
        if (!answer) {
            err << "cfgwright-cli: the players were not told: " << Visible(answer.error) << "\n";
        }
        // The command blocks here for the whole warning time, whether or not the message got
        // through. A failed warning doesn't stop the restart or change its exit status.
        std::this_thread::sleep_for(std::chrono::seconds(service.warnSeconds));
    }
    return Reported(manager.Restart(service.name), err);
}

// Prints one "key, tab, value" line for each fact. The exit status is kExitOk only when the server
// itself answered, so a script can use it as a health check.
int Status(const Options& options, const ServiceOptions& service, const CliEnvironment& environment,
           ServiceManager& manager, std::ostream& out, std::ostream& err) {
    const std::optional<InstalledService> installed = Installed(manager, service.name, err);
    if (!installed) {
        return kExitUsage;
    }
    const ServiceRecord& record = installed->record;
    ServiceOutcome outcome;
    const std::optional<ServiceState> state = manager.Status(service.name, outcome);
    if (!state) {
        return Reported(outcome, err);
    }
    out << "state\t" << ServiceStateText(*state) << '\n';
    bool answered = false;
    if (state->Running()) {
        // A running process may still be starting or hanging, so the server is asked over its port
        // as well. `answered` stays false for a service that isn't running.
        const ServerAnswer answer = AskStatus({"127.0.0.1", record.port});
        answered = static_cast<bool>(answer);
        out << "answer\t" << Visible(ServiceAnswerText(record.port, answer)) << '\n';
    }
    // A process id or start time of 0, or an empty next restart, means there is none to show.
    // Those lines are then left out, so readers must go by the key and not by the line's position.
    if (state->mainPid > 0) {
        out << "pid\t" << state->mainPid << '\n';
    }
    out << "restarts\t" << state->restarts << '\n';
    if (state->startedAt > 0) {
        out << "started\t" << LocalTime(state->startedAt) << '\n';
    }
    if (!state->nextRestart.empty()) {
        out << "next restart\t" << Visible(state->nextRestart) << '\n';
    }
    out << "config\t" << Visible(record.config) << '\n';
    out << "port\t" << record.port << '\n';
    // Only a running server can hold an outdated config; a stopped one has yet to read it.
    if (state->Running() && ConfigChangedSince(PathFromUtf8(record.config), state->startedAt)) {
        out << "note\tthe config changed after the server started: it runs the old one until "
               "a restart\n";
    }
    if (!answered) {
        // Why it may not run.
        std::ostringstream findings;
        // The same checks that Install makes, repeated because the config or the other servers may
        // have changed since. The result is ignored, as `answered` alone decides the exit status;
        // the text is collected so that each line can get its "check" key.
        PrintServiceFindings(options, environment, manager, record.name,
                             PathFromUtf8(record.gameDirectory), PathFromUtf8(record.config),
                             record.port, findings, err);
        std::istringstream lines(findings.str());
        for (std::string line; std::getline(lines, line);) {
            out << "check\t" << line << '\n';
        }
    }
    // A failed write, as on a full disk, outweighs a server that answered: the output is
    // incomplete.
    if (!out) {
        return kExitFileError;
    }
    return answered ? kExitOk : kExitFileError;
}

// Prints name, state, port and config for each service, separated by tabs. Whether the manager
// answers is asked once, ahead of the loop; if it doesn't, the services are still listed, with
// unknown states, and the exit status tells of it.
int List(ServiceManager& manager, std::ostream& out, std::ostream& err) {
    const bool answers = manager.Answers();
    for (const InstalledService& service : manager.List()) {
        std::string state = "unknown: no user manager answers";
        if (answers) {
            ServiceOutcome outcome;
            const std::optional<ServiceState> shown = manager.Status(service.record.name, outcome);
            state = shown ? ServiceStateText(*shown) : "unknown: " + outcome.message;
        }
        out << service.record.name << '\t' << Visible(state) << '\t' << service.record.port << '\t'
            << Visible(service.record.config) << '\n';
    }
    if (!answers) {
        err << "cfgwright-cli: no user service manager answers, so the services' states are "
               "unknown\n";
        return kExitNoServiceManager;
    }
    return out ? kExitOk : kExitFileError;
}

}  // namespace

// Takes the action first, then options and the name in any order. Whatever doesn't fit throws a
// UsageError, so the functions that act on the result can rely on a known action, a checked name
// and, for install, a config.
ServiceOptions ParseServiceWords(const std::vector<std::string>& words) {
    ServiceOptions service;
    if (words.empty()) {
        throw UsageError(
            "service needs an action: install, remove, start, stop, restart, status or list");
    }
    service.action = words.front();
    const std::string& action = service.action;
    if (action != "install" && action != "remove" && action != "start" && action != "stop" &&
        action != "restart" && action != "status" && action != "list") {
        throw UsageError("unknown service action: " + action);
    }
    std::vector<std::string> operands;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        const bool install = action == "install";
        // Returns the word after the option and moves `i` onto it, so the loop doesn't read it
        // again. In "install q2 --port 27910", --port is at 2, value() returns word 3, and the
        // loop goes on at 4. `word` still names the option for error messages.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= words.size()) {
                throw UsageError(word + " needs a value");
            }
            return words[++i];
        };
        // Each branch tests the action too, so an option that belongs to another action falls
        // through to the "--" branch: "start q2 --port 27910" is refused with "unknown option for
        // service start: --port". That branch must stay after the known options.
        if (word == "--config" && install) {
            service.config = PathFromUtf8(value());
        } else if (word == "--port" && install) {
            service.port = NumberOption(word, value(), 1, 65535);
        } else if (word == "--restart-at" && install) {
            const std::string& time = value();
            service.restartAt = ParseDailyTime(time);
            if (!service.restartAt) {
                throw UsageError("--restart-at takes a time of day HH:MM, not \"" + time + "\"");
            }
        } else if (word == "--warn" && (install || action == "restart")) {
            service.warnSeconds = NumberOption(word, value(), 0, kLongestRestartWarning);
        } else if (word == "--no-crash-restart" && install) {
            service.restartAfterCrash = false;
        } else if (word.starts_with("--")) {
            throw UsageError("unknown option for service " + action + ": " + word);
        } else {
            operands.push_back(word);
        }
    }
    // list is the one action without a name. In its error message operands[0] exists, because the
    // count differs from 0.
    const std::size_t needed = action == "list" ? 0 : 1;
    if (operands.size() != needed) {
        throw UsageError(needed == 1 ? "service " + action + " takes one NAME"
                                     : "unexpected argument for service list: " + operands[0]);
    }
    if (needed == 1) {
        service.name = operands.front();
        if (const std::optional<std::string> problem = ServiceNameProblem(service.name)) {
            throw UsageError(*problem);
        }
    }
    if (action == "install" && !service.config) {
        throw UsageError("service install needs --config FILE");
    }
    // On install the warning belongs to the daily restart, so without a time it would have no use.
    // --warn 0 passes, and the restart action needs no time, as it restarts at once.
    if (action == "install" && service.warnSeconds > 0 && !service.restartAt) {
        throw UsageError("--warn comes with --restart-at");
    }
    return service;
}

int ServiceCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                   std::ostream& err) {
    // The words are parsed before a manager is made, so a usage error is thrown to the caller with
    // nothing touched.
    const ServiceOptions service = ParseServiceWords(options.words);
    const std::unique_ptr<ServiceManager> manager = Manager(environment, err);
    if (!manager) {
        return kExitFileError;
    }
    const std::string& action = service.action;
    if (action == "install") {
        return Install(options, service, environment, *manager, out, err);
    }
    if (action == "restart") {
        return Restart(options, service, environment, *manager, err);
    }
    if (action == "status") {
        return Status(options, service, environment, *manager, out, err);
    }
    if (action == "list") {
        return List(*manager, out, err);
    }
    // Only remove, start and stop get this far, the parser having refused unknown actions, so the
    // last case is stop.
    return Reported(action == "remove"  ? manager->Remove(service.name)
                    : action == "start" ? manager->Start(service.name)
                                        : manager->Stop(service.name),
                    err);
}
