// SPDX-License-Identifier: GPL-2.0-or-later
// The game server as a service of the user's own, which outlives the desktop session. On Linux a
// systemd user unit starts it with the arguments of Run Quake2 and starts it again after a crash;
// a daily restart adds a timer and the one-shot service that it starts. On Windows a Task
// Scheduler task starts it at log-on and again every day. This is their text only: the
// platform writes the files and asks the service manager.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/server_command.h"

// The longest service name: it becomes part of the names of files and units.
inline constexpr std::size_t kLongestServiceName = 64;
// The longest warning before a daily restart: an hour.
inline constexpr int kLongestRestartWarning = 3600;
// How long the server has to end after SIGTERM (it quits at its next frame, with status 0)
// before the manager kills it.
inline constexpr int kServiceStopSeconds = 15;
// The pause before a server that crashed starts again, and how many starts within
// kServiceStartWindowSeconds make the manager give up: a server that crashes at once on every
// start (a broken game library, say) ends failed instead of starting for ever.
inline constexpr int kServiceRestartSeconds = 5;
inline constexpr int kServiceStartBurst = 5;
inline constexpr int kServiceStartWindowSeconds = 600;

// A time of day, on the clock of the machine that runs the server.
struct DailyTime {
    int hour = 0;
    int minute = 0;
    friend bool operator==(const DailyTime&, const DailyTime&) = default;
};

// "HH:MM" (a single digit hour too), 00:00 to 23:59; nothing for any other text.
std::optional<DailyTime> ParseDailyTime(std::string_view text);
std::string FormatDailyTime(DailyTime time);  // "04:00"

// What a service runs and how.
struct ServiceDescription {
    std::string name;      // the service's own name, which ServiceNameProblem accepts: "ffa"
    ServerCommand server;  // the game server's program, arguments and working directory
    std::string config;    // the config file's full path, kept for the service list
    int port = 0;          // the server's port, in `server`'s arguments too
    bool restartAfterCrash = true;
    std::optional<DailyTime> restartAt;  // a daily restart
    // With a daily restart: seconds before it, the players are told; 0 tells nothing.
    int warnSeconds = 0;
    // With a warning: cfgwright-cli's full path, which tells the players and then restarts.
    std::string warner;
    // Windows: the user whose log-on starts the task ("DOMAIN\name").
    std::string user;
};

// The server command of a service: Run Quake2's arguments for `launch` and the server's port.
// A service has no display, so the server is dedicated whatever the config's "dedicated" says.
ServerCommand ServiceServerCommand(ServerLaunch launch, int port);

// Why `name` can be no service name: 1 to kLongestServiceName letters, digits, '-' and '_',
// starting with a letter or a digit. Nothing when it can. The name goes into file and unit names
// as it is, so nothing in it can reach another folder or another line of a unit.
std::optional<std::string> ServiceNameProblem(std::string_view name);

// The service managers, each with its own rules for what a service may hold.
enum class ServiceManagerKind {
    kSystemd,        // a systemd user manager
    kTaskScheduler,  // the Windows Task Scheduler
};

// Why `service` can't be written for `manager`, for people; nothing when it can. Its name must
// pass ServiceNameProblem, its port be 1 to 65535, and a warning, of at most
// kLongestRestartWarning seconds, comes with a daily restart and a warner (only systemd's
// one-shot can tell the players before Task Scheduler stops the server). Every path must be
// absolute for the manager's system, and every text valid UTF-8 without control characters
// (units and tasks are UTF-8 and XML text; neither holds one). For systemd, the game server's
// own path can't hold a \, " or ' (systemd takes none in a program's name), and the Quake II
// directory, the working directory, can't end with a blank or a \ (systemd drops the one and
// joins the next line for the other).
std::optional<std::string> ServiceProblem(const ServiceDescription& service,
                                          ServiceManagerKind manager);

// The names of a service's units: "cfgwright-ffa.service"; with a daily restart the timer
// "cfgwright-ffa.restart.timer" and the one-shot "cfgwright-ffa.restart.service" that it
// starts. No service name holds a '.', so no service's units are another's.
std::string ServiceUnitName(std::string_view name);
std::string RestartTimerName(std::string_view name);
std::string RestartUnitName(std::string_view name);
// The service name of a unit name ServiceUnitName made; nothing for any other unit.
std::optional<std::string> ServiceNameOfUnit(std::string_view unit);

struct UnitFile {
    std::string name;  // the unit's name, which is its file's name
    std::string text;
};

// The systemd user units of a service that ServiceProblem accepts: the service, then with a
// daily restart its timer and the one-shot. The service starts the server in the Quake II
// directory with no input, asks it to stop with SIGTERM, and starts it again after a crash
// unless told not to; it is wanted by default.target, so that the user's manager starts it. The
// timer (Persistent=, so a restart missed while the machine was off runs when it is back) starts
// the one-shot, which restarts the service only while it runs; with a warning it has the
// warner tell the players first and fires that many seconds early.
std::vector<UnitFile> SystemdUnits(const ServiceDescription& service);

// The timer's OnCalendar= schedule: every day at `at`, less `warnSeconds`.
std::string RestartCalendar(DailyTime at, int warnSeconds);

// A word of a unit's command line (ExecStart=) after the program: in double quotes when it holds
// a blank, a quote, a \ or a ; (or is empty), with \ and " escaped, and % and $ doubled, so that
// systemd passes it to the program as it is.
std::string SystemdCommandWord(std::string_view word);

// The record of a service that its unit ends with, in a section that systemd ignores; on
// Windows, a file of its own beside the task.
std::string ServiceRecordText(const ServiceDescription& service);
// What a service unit that SystemdUnits wrote, or a record, tells about its service; nothing
// for another file.
struct ServiceRecord {
    std::string name;
    std::string config;
    std::string gameDirectory;
    int port = 0;
    friend bool operator==(const ServiceRecord&, const ServiceRecord&) = default;
};
std::optional<ServiceRecord> ReadServiceRecord(std::string_view unitText);

// The Task Scheduler's name of a service's task: "\Cfgwright\ffa".
std::string TaskName(std::string_view name);

// The Task Scheduler task of a service that ServiceProblem accepts, as the XML that
// "schtasks /Create /XML" registers (see TaskFileBytes): it starts the server at the user's
// log-on, and with a daily restart every day at that time, stopping the one that runs; after
// a crash it starts it again when told to. No time limit: the server runs until stopped.
std::string TaskSchedulerXml(const ServiceDescription& service);
// The XML as the file that schtasks reads: UTF-16, little-endian, after a byte order mark.
std::string TaskFileBytes(std::string_view xml);

// One command line of `arguments` that a Windows program's start-up splits back into them
// (CommandLineToArgvW's rules): a word with a blank, a tab or a " in double quotes, with its "
// and the \ before them escaped.
std::string WindowsCommandLine(const std::vector<std::string>& arguments);
