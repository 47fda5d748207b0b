// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <utility>

#include "game/file_names.h"
#include "game/text_lines.h"
#include "platform/service_folder.h"
#include "store/atomic_file.h"

namespace {

// A request to the manager ends at once; a stop waits for the server's end, which the unit
// bounds by kServiceStopSeconds.
constexpr std::chrono::seconds kSystemctlTime{60};

// The value of `key` in systemctl show's "KEY=VALUE" lines.
std::string ShownValue(std::string_view shown, std::string_view key) {
    // The search goes line by line, so a key is matched at the start of a line and not inside
    // another property's value.
    std::size_t at = 0;
    while (at < shown.size()) {
        // A last line without a line break ends at the end of the text; `at` then becomes one more
        // than the size, which ends the loop.
        const std::size_t end = std::min(shown.find('\n', at), shown.size());
        const std::string_view line = shown.substr(at, end - at);
        // The "=" right after the key keeps it from matching a longer one: "ExecMainStart" does
        // not match "ExecMainStartTimestamp=". The size test comes first, so that line[key.size()]
        // lies inside the line.
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
            return std::string(line.substr(key.size() + 1));
        }
        at = end + 1;
    }
    // A missing key and a key without a value both give an empty text; callers can't tell them
    // apart.
    return {};
}

// Reads a decimal value; strtoll makes 0 of an empty text, so a property that systemctl left out
// counts as 0.
long long ShownNumber(std::string_view shown, std::string_view key) {
    const std::string value = ShownValue(shown, key);
    return std::strtoll(value.c_str(), nullptr, 10);
}

// Runs services as units of the user's own systemd. The files in m_folder and the manager's view
// of them are two separate states: a change to the files counts for the manager only after
// "daemon-reload", so the methods that write or remove units keep a fixed order of steps.
class CSystemdUserManager : public CServiceFolder {
public:
    CSystemdUserManager(ProcessRunner run, std::filesystem::path unitFolder)
        : CServiceFolder(std::move(run), std::move(unitFolder)) {}

    ServiceManagerKind Kind() const override { return ServiceManagerKind::kSystemd; }

    // The printed word decides, not the exit code: is-system-running also exits with an error for
    // a state such as "degraded", in which the manager still takes requests.
    bool Answers() override {
        const ProcessResult state = Systemctl({"is-system-running"});
        const std::string text(TrimBlanks(state.out));
        return state.started && !text.empty() && text != "offline" && text != "unknown";
    }

    // The names come from SystemdUnits, as in Install, so the files told here are the ones that
    // Install writes for the same description.
    std::vector<std::filesystem::path> FilesOf(const ServiceDescription& service) const override {
        std::vector<std::filesystem::path> files;
        for (const UnitFile& unit : SystemdUnits(service)) {
            files.push_back(File(unit.name));
        }
        return files;
    }

    // Writes the units, drops a timer that is no longer wanted, then has the manager read and
    // enable them. The service itself is enabled but not started; that is left to Start.
    ServiceOutcome Install(const ServiceDescription& service) override {
        using Kind = ServiceOutcome::Kind;
        if (std::optional<std::string> problem =
                ServiceProblem(service, ServiceManagerKind::kSystemd)) {
            return {Kind::kRefused, *problem};
        }
        std::error_code error;
        std::filesystem::create_directories(m_folder, error);
        if (error) {
            return {Kind::kCannotWrite, "Cfgwright can't make the folder " + PathToUtf8(m_folder) +
                                            ": " + error.message()};
        }
        const std::string timer = RestartTimerName(service.name);
        // Asked before the units are written, so that it tells of an earlier install and not of
        // this one.
        const bool hadTimer = std::filesystem::exists(File(timer), error);
        // A failed write ends the install here: units written before it stay, and the manager is
        // not told of them.
        for (const UnitFile& unit : SystemdUnits(service)) {
            const WriteResult written = WriteFileAtomically(File(unit.name), unit.text);
            if (written != WriteResult::kOk) {
                return {Kind::kCannotWrite, "Cfgwright can't write " + PathToUtf8(File(unit.name)) +
                                                ": " + WriteResultText(written)};
            }
        }
        // A service installed earlier with a daily restart and now without one: its old timer
        // would go on restarting the server if it were left in place.
        if (hadTimer && !service.restartAt) {
            // The manager forgets a timer only while its file is there to read.
            Systemctl({"disable", "--now", timer});
            RemoveRestartFiles(service.name);
        }
        const std::string unit = ServiceUnitName(service.name);
        // The manager must read the new files before it can enable them. Each later step runs if
        // the one before it exited with 0, so `result` ends up as the first failure or the last
        // success.
        ProcessResult result = Systemctl({"daemon-reload"});
        if (result.exitCode == 0) {
            result = Systemctl({"enable", unit});
        }
        // Unlike the service, the timer is started at once with "--now"; enabled alone, it would
        // not count towards its time until its target is next started.
        if (result.exitCode == 0 && service.restartAt) {
            result = Systemctl({"enable", "--now", timer});
        }
        if (result.exitCode != 0) {
            ServiceOutcome failed = Failure(result, "enabling " + unit);
            if (failed.kind == Kind::kNoManager) {
                failed.message += "\nThe units are written to " + PathToUtf8(m_folder) +
                                  "; install the service again once a user manager runs.";
            }
            return failed;
        }
        return {};
    }

    // Disabling comes before the files are deleted, because systemctl reads from the unit file
    // which links to take away. The reload comes after, so that the manager finds the files gone.
    ServiceOutcome Remove(const std::string& name) override {
        if (!Installed(name)) {
            return Unknown(name);
        }
        const std::string unit = ServiceUnitName(name);
        std::vector<std::string> disable = {"disable", "--now", unit};
        std::error_code error;
        // The timer is named only when its file exists: systemctl reports an error for a unit it
        // can't find, and the removal would then look failed.
        if (std::filesystem::exists(File(RestartTimerName(name)), error)) {
            disable.push_back(RestartTimerName(name));
        }
        const ProcessResult disabled = Systemctl(disable);
        // An exit code of 0 already shows that a manager answered, so Answers runs another
        // systemctl only after a failure.
        const bool answers = disabled.exitCode == 0 || Answers();
        // A file that is already gone sets no error here, so this stops only for one that can't be
        // deleted.
        std::filesystem::remove(File(unit), error);
        if (error) {
            return {ServiceOutcome::Kind::kCannotWrite,
                    "Cfgwright can't remove " + PathToUtf8(File(unit)) + ": " + error.message()};
        }
        RemoveRestartFiles(name);
        if (!answers) {
            return {};  // no manager knows of it any more
        }
        Systemctl({"daemon-reload"});
        // A service that failed stays listed as failed until told otherwise.
        Systemctl({"reset-failed", unit});
        // The files are gone by now, even when the outcome tells that the disabling failed.
        return disabled.exitCode == 0 ? ServiceOutcome{} : Failure(disabled, "stopping " + unit);
    }

    ServiceOutcome Start(const std::string& name) override { return Ask("start", name); }
    ServiceOutcome Stop(const std::string& name) override { return Ask("stop", name); }
    ServiceOutcome Restart(const std::string& name) override { return Ask("restart", name); }

    // The return value and `outcome` go together: nothing comes with the reason in `outcome`, a
    // state comes with a cleared `outcome`.
    std::optional<ServiceState> Status(const std::string& name, ServiceOutcome& outcome) override {
        if (!Installed(name)) {
            outcome = Unknown(name);
            return std::nullopt;
        }
        const std::string unit = ServiceUnitName(name);
        // "--timestamp=unix" makes the start time a plain count of seconds, free of the time zone
        // and the language.
        const ProcessResult shown =
            Systemctl({"show", "--timestamp=unix", "-p",
                       "LoadState,ActiveState,SubState,MainPID,ExecMainStatus,Result,NRestarts,"
                       "ExecMainStartTimestamp",
                       unit});
        if (shown.exitCode != 0) {
            outcome = Failure(shown, "asking for " + unit);
            return std::nullopt;
        }
        // systemctl show exits with 0 even for a unit it doesn't know and tells "not-found" here,
        // so the exit code alone is not enough.
        if (ShownValue(shown.out, "LoadState") != "loaded") {
            outcome = {ServiceOutcome::Kind::kManagerFailed,
                       "the user manager has not loaded " + unit + " (" +
                           ShownValue(shown.out, "LoadState") + "): install the service again"};
            return std::nullopt;
        }
        ServiceState state;
        state.activeState = ShownValue(shown.out, "ActiveState");
        state.subState = ShownValue(shown.out, "SubState");
        state.mainPid = ShownNumber(shown.out, "MainPID");
        // This is an exit code, or a signal's number when a signal ended the process; `result`
        // tells which.
        state.execMainStatus = static_cast<int>(ShownNumber(shown.out, "ExecMainStatus"));
        state.result = ShownValue(shown.out, "Result");
        state.restarts = static_cast<int>(ShownNumber(shown.out, "NRestarts"));
        // "@1799014842", or empty when it never started.
        const std::string started = ShownValue(shown.out, "ExecMainStartTimestamp");
        // The 1 steps over the "@". Any other text gives 0, which stands for never started.
        state.startedAt = started.starts_with('@') ? std::atoll(started.c_str() + 1) : 0;
        std::error_code error;
        // Asked without "--timestamp=unix", so the text is a readable date. A failed query is no
        // failure of Status: the next restart is then what the output held, or empty.
        if (std::filesystem::exists(File(RestartTimerName(name)), error)) {
            const ProcessResult timer =
                Systemctl({"show", "-p", "NextElapseUSecRealtime", RestartTimerName(name)});
            state.nextRestart = ShownValue(timer.out, "NextElapseUSecRealtime");
        }
        outcome = {};
        return state;
    }

private:
    std::filesystem::path RecordFile(const std::string& name) const override {
        return File(ServiceUnitName(name));
    }
    std::optional<std::string> ServiceOfFile(const std::string& fileName) const override {
        return ServiceNameOfUnit(fileName);
    }

    // The arguments are taken by value so that "--user" can go in front: {"daemon-reload"} runs as
    // "systemctl --user daemon-reload". Without it the request would go to the system's manager.
    ProcessResult Systemctl(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "--user");
        return m_run("systemctl", arguments, kSystemctlTime);
    }

    std::filesystem::path File(const std::string& unit) const {
        return m_folder / PathFromUtf8(unit);
    }

    bool Installed(const std::string& name) { return Find(name).has_value(); }

    // Errors are dropped, and a missing file is none, so this can be called for a service that had
    // no timer.
    void RemoveRestartFiles(const std::string& name) {
        std::error_code error;
        std::filesystem::remove(File(RestartTimerName(name)), error);
        std::filesystem::remove(File(RestartUnitName(name)), error);
    }

    // Why `result` failed: no systemctl, no user manager, or what the manager said.
    ServiceOutcome Failure(const ProcessResult& result, const std::string& doing) {
        if (!result.started) {
            return {ServiceOutcome::Kind::kNoManager,
                    "systemctl can't be started: this system runs no systemd"};
        }
        // This runs systemctl once more, so a failure can take up to two time limits to report.
        if (!Answers()) {
            return {ServiceOutcome::Kind::kNoManager,
                    "no systemd user manager answers for this user: it runs while the user is "
                    "logged in, and from boot on after \"loginctl enable-linger\""};
        }
        const std::string said(TrimBlanks(result.err));
        return {ServiceOutcome::Kind::kManagerFailed,
                doing + " failed" + (said.empty() ? std::string() : ": " + said)};
    }

    // The verb serves twice, as systemctl's command and as the start of the failure's text, as in
    // "restart UNIT failed: ...".
    ServiceOutcome Ask(const std::string& verb, const std::string& name) {
        if (!Installed(name)) {
            return Unknown(name);
        }
        const std::string unit = ServiceUnitName(name);
        const ProcessResult result = Systemctl({verb, unit});
        if (result.exitCode != 0) {
            return Failure(result, verb + " " + unit);
        }
        return {};
    }
};

}  // namespace

std::unique_ptr<ServiceManager> MakeSystemdUserManager(ProcessRunner run,
                                                       std::filesystem::path unitFolder) {
    return std::make_unique<CSystemdUserManager>(std::move(run), std::move(unitFolder));
}

// With XDG_CONFIG_HOME=/srv/conf this is /srv/conf/systemd/user; with it unset and HOME=/home/q2
// it is /home/q2/.config/systemd/user. A relative XDG_CONFIG_HOME is passed over, as the XDG rules
// ask.
std::optional<std::filesystem::path> SystemdUserUnitFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && std::string_view(config).starts_with('/')) {
        return PathFromUtf8(config) / "systemd" / "user";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return PathFromUtf8(home) / ".config" / "systemd" / "user";
    }
    return std::nullopt;
}
