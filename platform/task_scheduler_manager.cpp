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

// The limit handed to the runner with each schtasks call; an operation of several calls can take
// several times as long.
constexpr std::chrono::seconds kSchtasksTime{60};

// The fields of the first line of schtasks' CSV: "a","b,c","d".
std::vector<std::string> CsvFields(std::string_view text) {
    std::vector<std::string> fields;
    std::string field;
    // True between two quotes, where commas and line breaks belong to the field.
    bool quoted = false;
    // A line break outside quotes ends the reading, so further rows of the output are left alone.
    for (std::size_t i = 0; i < text.size() && (quoted || (text[i] != '\r' && text[i] != '\n'));
         ++i) {
        const char c = text[i];
        if (c == '"') {
            // Two quotes inside a quoted field stand for one: "say ""hi""" gives say "hi". The
            // extra step of `i` passes the second quote, which would otherwise close the field.
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == ',' && !quoted) {
            fields.push_back(std::move(field));
            // A moved-from string has no promised content, so it is cleared before the next field
            // is gathered.
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it. For an empty text this gives one empty field, so the
    // result has at least one element.
    fields.push_back(std::move(field));
    return fields;
}

// What schtasks said, for a failure's text: its error output, or its normal output when that is
// empty. Blanks, such as the closing line break, are cut from the end alone.
std::string Said(const ProcessResult& result) {
    std::string said = result.err.empty() ? result.out : result.err;
    while (!said.empty() && IsBlank(said.back())) {
        said.pop_back();
    }
    return said;
}

// Runs services as tasks of the Task Scheduler. Each has two files in m_folder, the XML that
// schtasks registers and the record by which the service is found again, beside the task that
// Windows keeps itself.
class CTaskSchedulerManager : public CServiceFolder {
public:
    CTaskSchedulerManager(ProcessRunner run, std::filesystem::path folder)
        : CServiceFolder(std::move(run), std::move(folder)) {}

    ServiceManagerKind Kind() const override { return ServiceManagerKind::kTaskScheduler; }

    bool Answers() override { return Schtasks({"/Query"}).exitCode == 0; }

    std::vector<std::filesystem::path> FilesOf(const ServiceDescription& service) const override {
        return {TaskFile(service.name), RecordFile(service.name)};
    }

    // The files are written before the task is registered, since "/Create" reads the XML from its
    // file. When the registration fails, both files stay.
    ServiceOutcome Install(const ServiceDescription& service) override {
        using Kind = ServiceOutcome::Kind;
        if (std::optional<std::string> problem =
                ServiceProblem(service, ServiceManagerKind::kTaskScheduler)) {
            return {Kind::kRefused, *problem};
        }
        std::error_code error;
        // The error is not looked at here: without the folder the writes below fail, and they
        // report it.
        std::filesystem::create_directories(m_folder, error);
        // The XML comes first, so a failure to write it leaves the record as it was.
        const std::pair<std::filesystem::path, std::string> files[] = {
            {TaskFile(service.name), TaskFileBytes(TaskSchedulerXml(service))},
            {RecordFile(service.name), ServiceRecordText(service)},
        };
        for (const auto& [file, content] : files) {
            const WriteResult written = WriteFileAtomically(file, content);
            if (written != WriteResult::kOk) {
                return {Kind::kCannotWrite, "Cfgwright can't write " + PathToUtf8(file) + ": " +
                                                WriteResultText(written)};
            }
        }
        // "/F" replaces a task of the same name; without it schtasks asks whether to, and a
        // reinstall would wait for an answer.
        const ProcessResult created = Schtasks({"/Create", "/TN", TaskName(service.name), "/XML",
                                                PathToUtf8(TaskFile(service.name)), "/F"});
        if (created.exitCode != 0) {
            return Failure(created, "registering the task " + TaskName(service.name));
        }
        return {};
    }

    ServiceOutcome Remove(const std::string& name) override {
        if (!Find(name)) {
            return Unknown(name);
        }
        // Deleting a task does not end its running program, so it is ended first. The result is
        // dropped, since the removal goes on either way.
        Schtasks({"/End", "/TN", TaskName(name)});
        const ProcessResult deleted = Schtasks({"/Delete", "/TN", TaskName(name), "/F"});
        // The files go even when the deletion failed; that failure is reported after them. A file
        // that is already missing is no error.
        for (const std::filesystem::path& file : {TaskFile(name), RecordFile(name)}) {
            std::error_code error;
            std::filesystem::remove(file, error);
            if (error) {
                return {ServiceOutcome::Kind::kCannotWrite,
                        "Cfgwright can't remove " + PathToUtf8(file) + ": " + error.message()};
            }
        }
        return deleted.exitCode == 0 ? ServiceOutcome{}
                                     : Failure(deleted, "deleting the task " + TaskName(name));
    }

    ServiceOutcome Start(const std::string& name) override { return Ask("/Run", name); }
    ServiceOutcome Stop(const std::string& name) override { return Ask("/End", name); }
    // The task is run again only when ending it went well; otherwise the caller gets the reason
    // why it could not be ended.
    ServiceOutcome Restart(const std::string& name) override {
        const ServiceOutcome ended = Ask("/End", name);
        return ended ? Ask("/Run", name) : ended;
    }

    std::optional<ServiceState> Status(const std::string& name, ServiceOutcome& outcome) override {
        if (!Find(name)) {
            outcome = Unknown(name);
            return std::nullopt;
        }
        // "/V" adds the columns of the last run and its result, and "/NH" leaves out the headings,
        // so that the first line is the task's own.
        const ProcessResult shown =
            Schtasks({"/Query", "/TN", TaskName(name), "/FO", "CSV", "/V", "/NH"});
        // The host, the task, its next run, its status, the log-on mode, its last run and
        // result, by position: the headings depend on the system's language.
        const std::vector<std::string> fields = CsvFields(shown.out);
        // Field 6 is the last one read below, so seven are needed. A failed call is told apart
        // from a short answer, which has no message of its own.
        if (shown.exitCode != 0 || fields.size() < 7) {
            outcome =
                shown.exitCode != 0
                    ? Failure(shown, "asking for the task " + TaskName(name))
                    : ServiceOutcome{ServiceOutcome::Kind::kManagerFailed,
                                     "Task Scheduler told nothing of the task " + TaskName(name)};
            return std::nullopt;
        }
        // The process, the count of restarts and the start time are not read from this output, so
        // they keep the defaults of ServiceState.
        ServiceState state;
        const bool running = fields[3] == "Running";
        // These are systemd's words, so callers can read both managers alike. A task that is not
        // running keeps the scheduler's word as its subState: "Ready" gives "inactive" and
        // "Ready".
        state.activeState = running ? "active" : "inactive";
        state.subState = running ? "running" : fields[3];
        state.execMainStatus = std::atoi(fields[6].c_str());
        // Follows systemd's Result property: a last result of 0 gives "success", 1 gives
        // "exit-code".
        state.result = state.execMainStatus == 0 ? "success" : "exit-code";
        state.nextRestart = fields[2];
        outcome = {};
        return state;
    }

private:
    ProcessResult Schtasks(const std::vector<std::string>& arguments) {
        return m_run("schtasks", arguments, kSchtasksTime);
    }

    // The suffix is added to the text of the name instead of replacing an extension, so a dot in a
    // name would be kept: "ctf.1" gives "ctf.1.xml".
    std::filesystem::path TaskFile(const std::string& name) const {
        return m_folder / PathFromUtf8(name + ".xml");
    }
    std::filesystem::path RecordFile(const std::string& name) const override {
        return m_folder / PathFromUtf8(name + ".record");
    }
    // Undoes RecordFile: "ctf.record" has 10 characters, less the 7 of the suffix leaves "ctf".
    // The XML beside it gives nothing, so a service is not counted twice.
    std::optional<std::string> ServiceOfFile(const std::string& fileName) const override {
        constexpr std::string_view kSuffix = ".record";
        if (!fileName.ends_with(kSuffix)) {
            return std::nullopt;
        }
        return fileName.substr(0, fileName.size() - kSuffix.size());
    }

    // A schtasks that can't be started is the one case taken for a missing manager; everything
    // else is passed on in its own words.
    ServiceOutcome Failure(const ProcessResult& result, const std::string& doing) {
        if (!result.started) {
            return {ServiceOutcome::Kind::kNoManager,
                    "schtasks can't be started: this system has no Task Scheduler"};
        }
        const std::string said = Said(result);
        return {ServiceOutcome::Kind::kManagerFailed,
                doing + " failed" + (said.empty() ? std::string() : ": " + said)};
    }

    // `verb` is a switch of schtasks, "/Run" or "/End", and also opens the failure's text.
    ServiceOutcome Ask(const std::string& verb, const std::string& name) {
        if (!Find(name)) {
            return Unknown(name);
        }
        const ProcessResult result = Schtasks({verb, "/TN", TaskName(name)});
        return result.exitCode == 0 ? ServiceOutcome{}
                                    : Failure(result, verb + " of the task " + TaskName(name));
    }
};

}  // namespace

std::unique_ptr<ServiceManager> MakeTaskSchedulerManager(ProcessRunner run,
                                                         std::filesystem::path folder) {
    return std::make_unique<CTaskSchedulerManager>(std::move(run), std::move(folder));
}

// The wide form of the variable is read, so that a user name outside the system's code page
// survives. C:\Users\q2\AppData\Local gives C:\Users\q2\AppData\Local\Cfgwright\services.
std::optional<std::filesystem::path> TaskRecordFolder() {
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local == nullptr || *local == L'\0') {
        return std::nullopt;
    }
    return std::filesystem::path(local) / "Cfgwright" / "services";
}
