// SPDX-License-Identifier: GPL-2.0-or-later
#include "service_manager.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "game/file_names.h"
#include "game/text_lines.h"
#include "net/server_protocol.h"
#include "platform/service_folder.h"

namespace {

// A record of ours is a few hundred bytes.
constexpr std::size_t kMostRecordBytes = 64 * 1024;

}  // namespace

// Settles the folder before making a manager, so a null return from here comes with `problem`
// filled in; otherwise `problem` is left as the caller passed it.
std::unique_ptr<ServiceManager> MakeUserServiceManager(ProcessRunner run, std::string& problem) {
#ifdef _WIN32
    const std::optional<std::filesystem::path> folder = TaskRecordFolder();
    if (!folder) {
        problem = "LOCALAPPDATA is not set, so there is no folder for the services' tasks";
        return nullptr;
    }
    return MakeTaskSchedulerManager(std::move(run), *folder);
#else
    const std::optional<std::filesystem::path> folder = SystemdUserUnitFolder();
    if (!folder) {
        problem =
            "neither XDG_CONFIG_HOME nor HOME is set, so there is no folder for the user's "
            "units";
        return nullptr;
    }
    return MakeSystemdUserManager(std::move(run), *folder);
#endif
}

CServiceFolder::CServiceFolder(ProcessRunner run, std::filesystem::path folder)
    : m_run(std::move(run)), m_folder(std::move(folder)) {}

// Goes from file name to service name to record, and passes each name through Find, so the list
// holds only services that Find accepts; a file with a fitting name but a damaged record is
// skipped.
std::vector<InstalledService> CServiceFolder::List() {
    std::vector<InstalledService> services;
    std::error_code error;
    // The error_code forms keep a missing folder from throwing: the loop doesn't run and the list
    // is empty. An error midway ends the loop with the services found so far.
    for (std::filesystem::directory_iterator it(m_folder, error), end; !error && it != end;
         it.increment(error)) {
        if (const std::optional<std::string> name =
                ServiceOfFile(PathToUtf8(it->path().filename()))) {
            if (std::optional<InstalledService> service = Find(*name)) {
                services.push_back(std::move(*service));
            }
        }
    }
    // Directory order is unspecified. The comparison is by bytes, so "Zeta" comes before "alpha".
    std::sort(services.begin(), services.end(),
              [](const InstalledService& a, const InstalledService& b) {
                  return a.record.name < b.record.name;
              });
    return services;
}

std::optional<InstalledService> CServiceFolder::Find(const std::string& name) {
    // Checked before RecordFile builds a path, so a refused name never reaches the file system.
    if (ServiceNameProblem(name)) {
        return std::nullopt;
    }
    const std::filesystem::path file = RecordFile(name);
    const std::optional<std::string> text = ReadWholeFile(file, kMostRecordBytes);
    std::optional<ServiceRecord> record = text ? ReadServiceRecord(*text) : std::nullopt;
    // The record must carry the name it was looked up by: a copy of a's file under b's file name
    // still says a, and so is no service b.
    if (!record || record->name != name) {
        return std::nullopt;
    }
    return InstalledService{std::move(*record), file};
}

ServiceOutcome CServiceFolder::Unknown(const std::string& name) const {
    return {ServiceOutcome::Kind::kUnknown,
            "no service " + name + " is installed in " + PathToUtf8(m_folder)};
}

// The order of the tests matters. systemd reports a service waiting for its restart as
// "activating" with the substate "auto-restart", so the substate is tested first, or it would read
// as "starting".
std::string ServiceStateText(const ServiceState& state) {
    if (state.Running()) {
        return "running";
    }
    if (state.subState == "auto-restart") {
        return "starting again after a crash";
    }
    if (state.activeState == "activating") {
        return "starting";
    }
    if (state.activeState == "deactivating") {
        return "stopping";
    }
    // Whatever is left other than "failed" reads as stopped, even "active" with a substate other
    // than "running", such as "exited".
    if (state.activeState != "failed") {
        return "stopped";
    }
    // The same number is an exit status or a signal, depending on `result`: 9 with "signal" gives
    // "ended by signal 9", with "exit-code" "ended with status 9".
    const std::string status = std::to_string(state.execMainStatus);
    if (state.result == "exit-code") {
        return "failed: the server ended with status " + status;
    }
    if (state.result == "signal" || state.result == "core-dump") {
        return "failed: the server was ended by signal " + status;
    }
    // The division drops a remainder, so the window reads correctly only as whole minutes: 90
    // seconds would show as 1.
    if (state.result == "start-limit-hit") {
        return "failed: the server crashed " + std::to_string(kServiceStartBurst) +
               " times within " + std::to_string(kServiceStartWindowSeconds / 60) +
               " minutes, and the manager gave up";
    }
    if (state.result == "timeout") {
        return "failed: the server did not start or stop in time";
    }
    return "failed (" + state.result + ")";
}

std::string ServiceAnswerText(int port, const ServerAnswer& answer) {
    const std::string where = " on port " + std::to_string(port);
    if (!answer) {
        return "not answering" + where;
    }
    const ServerStatus status = ParseServerStatus(answer.text);
    std::string text = "answering" + where + ", " + std::to_string(status.players.size());
    // A server that doesn't report maxclients gets the bare count: "answering on port 27910, 3
    // players" instead of "3/16 players".
    const std::string most = status.Info("maxclients");
    if (!most.empty()) {
        text += "/" + most;
    }
    return text + " players";
}
