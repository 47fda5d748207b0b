// SPDX-License-Identifier: GPL-2.0-or-later
// The user's service manager, which keeps the game servers installed as services running:
// installing, removing, starting, stopping and restarting one, its state and the list. On Linux
// that is the systemd user manager, asked through systemctl --user with argument vectors, never
// a shell; the units live in $XDG_CONFIG_HOME/systemd/user (~/.config/systemd/user). On Windows
// it is Task Scheduler, asked through schtasks, with the task's file and the service's record in
// %LOCALAPPDATA%\Cfgwright\services. No toolkit types: the programs that run the processes hand
// in a runner.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/server_console.h"
#include "store/service_unit.h"

// How a program that was run to its end ended, and what it printed.
struct ProcessResult {
    bool started = false;  // false: it could not be started at all (no such program)
    int exitCode = -1;     // -1: it crashed, or was stopped after its time ran out
    std::string out;
    std::string err;
};

// Runs `program` (looked up on PATH without a folder) with `arguments` and waits for its end,
// for `timeout` at most; its input is empty.
using ProcessRunner = std::function<ProcessResult(const std::string& program,
                                                  const std::vector<std::string>& arguments,
                                                  std::chrono::milliseconds timeout)>;

// How a request to the manager went.
struct ServiceOutcome {
    enum class Kind {
        kDone,
        kNoManager,      // no service manager answers (the files, when written, stay)
        kUnknown,        // no service of that name is installed
        kRefused,        // the description can't be a service
        kCannotWrite,    // a file of the service can't be written or removed
        kManagerFailed,  // the manager answered, and refused or failed
    };
    Kind kind = Kind::kDone;
    std::string message;  // for people; empty when done without anything to add
    explicit operator bool() const { return kind == Kind::kDone; }
};

// A service's state as the manager tells it.
struct ServiceState {
    std::string activeState;  // "active", "inactive", "failed", "activating", "deactivating"
    std::string subState;     // "running", "dead", "auto-restart", ...
    long long mainPid = 0;    // the server's process; 0 when none runs
    int execMainStatus = 0;   // the last exit status of the server, or the signal that ended it
    std::string result;       // "success", "exit-code", "signal", "core-dump", ...
    int restarts = 0;         // the starts after a crash since the service was last started
    long long startedAt = 0;  // when the server that runs started, in seconds since 1970; 0: never
    std::string nextRestart;  // the daily restart's next time; empty without one
    bool Running() const { return activeState == "active" && subState == "running"; }
};

// A service installed, as its record tells it, and the file that holds the record (its unit on
// Linux).
struct InstalledService {
    ServiceRecord record;
    std::filesystem::path file;
};

class ServiceManager {
public:
    virtual ~ServiceManager() = default;

    virtual ServiceManagerKind Kind() const = 0;
    // Whether a manager answers: a systemd user manager runs for this user (without one, the
    // units can still be written and start when one does: at the next log-in, or at boot with
    // "loginctl enable-linger").
    virtual bool Answers() = 0;
    // Where the services' files go, for people.
    virtual std::filesystem::path UnitFolder() const = 0;
    // The files that Install writes for `service`.
    virtual std::vector<std::filesystem::path> FilesOf(const ServiceDescription& service) const = 0;

    // Writes the service's files, replacing those of an earlier install of that name (a daily
    // restart left out removes its timer), has the manager read them and enables the service,
    // so that the manager starts it when it starts, and the timer.
    virtual ServiceOutcome Install(const ServiceDescription& service) = 0;
    // Stops the service and its timer, disables them and removes their files.
    virtual ServiceOutcome Remove(const std::string& name) = 0;
    virtual ServiceOutcome Start(const std::string& name) = 0;
    virtual ServiceOutcome Stop(const std::string& name) = 0;
    virtual ServiceOutcome Restart(const std::string& name) = 0;
    // The state of an installed service; nothing, with the reason in `outcome`, when no
    // manager answers or no such service is installed.
    virtual std::optional<ServiceState> Status(const std::string& name,
                                               ServiceOutcome& outcome) = 0;
    // The services installed, by name.
    virtual std::vector<InstalledService> List() = 0;
    // The installed service of that name; nothing when there is none.
    virtual std::optional<InstalledService> Find(const std::string& name) = 0;
};

// The service manager of this system, through `run`: the systemd user manager, on Windows the
// Task Scheduler. Nothing, with why in `problem`, when there is no folder for the services'
// files (no XDG_CONFIG_HOME or HOME; no LOCALAPPDATA).
std::unique_ptr<ServiceManager> MakeUserServiceManager(ProcessRunner run, std::string& problem);

#ifdef _WIN32
// Task Scheduler, through `run` (schtasks), with each service's task file and record in
// `folder`.
std::unique_ptr<ServiceManager> MakeTaskSchedulerManager(ProcessRunner run,
                                                         std::filesystem::path folder);

// %LOCALAPPDATA%\Cfgwright\services; nothing without LOCALAPPDATA.
std::optional<std::filesystem::path> TaskRecordFolder();
#else
// The systemd user manager, through `run`, with the units in `unitFolder`.
std::unique_ptr<ServiceManager> MakeSystemdUserManager(ProcessRunner run,
                                                       std::filesystem::path unitFolder);

// Where the user manager looks for the user's own units: $XDG_CONFIG_HOME/systemd/user when
// XDG_CONFIG_HOME is an absolute path, else $HOME/.config/systemd/user; nothing without either.
std::optional<std::filesystem::path> SystemdUserUnitFolder();
#endif

// The state for people: "running", "stopped", "starting", "stopping", "starting again after a
// crash", or "failed" and why ("failed: the server ended with status 1").
std::string ServiceStateText(const ServiceState& state);

// What the server on this machine's `port` answered to a status question, for people:
// "answering on port 27910, 3/16 players", or "not answering on port 27910".
std::string ServiceAnswerText(int port, const ServerAnswer& answer);
