// SPDX-License-Identifier: GPL-2.0-or-later
#include "service_unit.h"

#include <cstdint>

#include "game/file_names.h"
#include "game/text_lines.h"

namespace {

// Turns the description of one dedicated Quake II server into the text that systemd user units or
// a Windows scheduled task need, and reads a service's record back out of a unit's text.
// ServiceServerCommand prepares the command and ServiceProblem checks the finished description;
// SystemdUnits or TaskSchedulerXml then build the text and rely on those checks, since names and
// record values are written without escaping. TaskFileBytes turns the task's XML into the bytes of
// its file. Nothing here touches the disk or keeps state between calls.
constexpr std::string_view kUnitPrefix = "cfgwright-";
// systemd ignores sections whose names begin with "X-", so the record can travel inside the unit
// file without changing how the service runs.
constexpr std::string_view kRecordSection = "[X-Cfgwright]";

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Holds for 0 to 99 only: 7 gives "07", while 100 would give a character after '9' as its first
// digit.
std::string TwoDigits(int number) {
    return std::string(1, static_cast<char>('0' + number / 10)) +
           static_cast<char>('0' + number % 10);
}

// Why `text` can't stand in a unit or a task: no valid UTF-8, or a control character.
std::optional<std::string> TextProblem(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Compared as unsigned: where char is signed, the bytes of a multi-byte character would be
        // negative and count as control characters.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) {
            return std::string("holds a control character");
        }
        if (byte >= 0x80) {
            const std::size_t length = Utf8Length(text, i);
            if (length == 0) {
                return std::string("is no valid UTF-8");
            }
            // The loop itself steps over one byte more, so a three-byte character moves i by 2
            // here and by 1 there.
            i += length - 1;
        }
    }
    return std::nullopt;
}

// For Windows "C:\q2" and "C:/q2" pass, and so does a share such as "\\host\q2". "C:q2" fails, as
// it depends on the current directory of the drive, and "\q2" fails because it names no drive.
bool IsAbsoluteFor(std::string_view path, ServiceManagerKind manager) {
    if (manager == ServiceManagerKind::kSystemd) {
        return path.starts_with('/');
    }
    const bool drive = path.size() >= 3 &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    return drive || path.starts_with("\\\\");
}

std::optional<std::string> PathProblem(std::string_view what, std::string_view path,
                                       ServiceManagerKind manager) {
    if (std::optional<std::string> problem = TextProblem(path)) {
        return "the path of " + std::string(what) + " " + *problem;
    }
    if (!IsAbsoluteFor(path, manager)) {
        return "the path of " + std::string(what) + " is not absolute: " + std::string(path);
    }
    return std::nullopt;
}

// `text` with each % doubled: systemd reads "%" as the start of a specifier ("%h", the home).
std::string WithoutSpecifiers(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        escaped += c == '%' ? "%%" : std::string(1, c);
    }
    return escaped;
}

// The program of a command line: systemd takes it as written but for specifiers (no $
// variable), in quotes when it holds a blank.
std::string SystemdProgram(std::string_view program) {
    const std::string escaped = WithoutSpecifiers(program);
    return program.find(' ') == std::string_view::npos ? escaped : '"' + escaped + '"';
}

std::string ConfigFileName(const ServiceDescription& service) {
    return PathToUtf8(PathFromUtf8(service.config).filename());
}

// Plain text without any escaping: ServiceUnitText doubles its % signs and TaskSchedulerXml
// escapes it for XML. The config's file name is the part that can need either.
std::string Description(const ServiceDescription& service) {
    return "Quake II server " + service.name + " on port " + std::to_string(service.port) +
           " (Skarrow, " + ConfigFileName(service) + ")";
}

// The service name goes in as it is, because ServiceNameProblem allows no character with a meaning
// to systemd. Paths and arguments can hold such characters and pass through the escaping helpers.
// A line break in any of them would start a new directive, which is why ServiceProblem refuses
// control characters.
std::string ServiceUnitText(const ServiceDescription& service) {
    std::string text = "# The Quake II server " + service.name +
                       ", written by Cfgwright; \"cfgwright-cli service remove " + service.name +
                       "\" removes it.\n"
                       "[Unit]\n"
                       "Description=" +
                       WithoutSpecifiers(Description(service)) + "\n";
    // The start limit belongs to [Unit] and works with Restart= further down: after
    // kServiceStartBurst starts within the window, systemd gives up on a server that keeps
    // crashing.
    if (service.restartAfterCrash) {
        text += "StartLimitIntervalSec=" + std::to_string(kServiceStartWindowSeconds) +
                "\nStartLimitBurst=" + std::to_string(kServiceStartBurst) + "\n";
    }
    // With Type=exec the start counts as done only once the program has been executed, so a
    // missing binary is reported as a failed start. The working directory takes the rest of its
    // line, blanks included, and so needs no quotes.
    text += "\n[Service]\nType=exec\nWorkingDirectory=" +
            WithoutSpecifiers(service.server.workingDirectory) +
            "\nExecStart=" + SystemdProgram(service.server.program);
    for (const std::string& argument : service.server.arguments) {
        text += ' ' + SystemdCommandWord(argument);
    }
    text += "\nStandardInput=null\n";
    if (service.restartAfterCrash) {
        // on-failure leaves a server alone that ended cleanly, such as after "quit" on its
        // console.
        text += "Restart=on-failure\nRestartSec=" + std::to_string(kServiceRestartSeconds) + "\n";
    }
    // The record comes last, after the sections that systemd reads; ReadServiceRecord finds it by
    // its header.
    text += "TimeoutStopSec=" + std::to_string(kServiceStopSeconds) +
            "\n\n[Install]\nWantedBy=default.target\n\n" + ServiceRecordText(service);
    return text;
}

// "is-active" exits with a non-zero status when the server is not running, and systemd then skips
// ExecStart without marking this unit as failed.
std::string RestartUnitText(const ServiceDescription& service) {
    const std::string unit = ServiceUnitName(service.name);
    std::string text = "# The daily restart of the Quake II server " + service.name +
                       ", written by Cfgwright.\n[Unit]\nDescription=Daily restart of the Quake "
                       "II server " +
                       service.name +
                       "\n\n[Service]\nType=oneshot\n"
                       // A server that is stopped stays stopped.
                       "ExecCondition=systemctl --user --quiet is-active " +
                       unit + "\n";
    if (service.warnSeconds > 0) {
        // With a warning, the restart is left to the warner program, which is told how long to
        // warn. A oneshot unit counts as starting until its command ends, so the start timeout has
        // to outlast the warning: 300 seconds of warning give a limit of 360.
        text += "ExecStart=" + SystemdProgram(service.warner) + " service restart " + service.name +
                " --warn " + std::to_string(service.warnSeconds) +
                "\nTimeoutStartSec=" + std::to_string(service.warnSeconds + 60) + "\n";
    } else {
        text += "ExecStart=systemctl --user restart " + unit + "\n";
    }
    return text;
}

// Needs restartAt to be set, which SystemdUnits checks before the call. The timer names no unit to
// start: systemd takes the service with the same name before the suffix, so RestartTimerName and
// RestartUnitName must keep matching. Persistent=true makes up for a restart missed while the
// timer was inactive.
std::string TimerText(const ServiceDescription& service) {
    return "# The daily restart of the Quake II server " + service.name +
           ", written by Cfgwright.\n[Unit]\nDescription=Daily restart of the Quake II server " +
           service.name + " at " + FormatDailyTime(*service.restartAt) +
           "\n\n[Timer]\nOnCalendar=" + RestartCalendar(*service.restartAt, service.warnSeconds) +
           "\n"
           // On time, not within the minute that systemd allows by default.
           "AccuracySec=1s\nPersistent=true\n\n[Install]\nWantedBy=timers.target\n";
}

// Works character by character on the input, so the & of an entity just written is not escaped
// again: "a<b&c" becomes "a&lt;b&amp;c".
std::string XmlText(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace

std::optional<DailyTime> ParseDailyTime(std::string_view text) {
    const std::size_t colon = text.find(':');
    // One or two digits for the hour and exactly two for the minute: "4:30" has its colon at 1 and
    // a size of 4, "04:30" at 2 and a size of 5. "4:3" and "004:30" fail here.
    if (colon == std::string_view::npos || colon < 1 || colon > 2 || text.size() != colon + 3) {
        return std::nullopt;
    }
    int parts[2] = {0, 0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == colon) {
            continue;
        }
        // A second colon also ends here, since only the first one is skipped. With two digits at
        // most, a part can't exceed 99 before the range check.
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        int& part = parts[i < colon ? 0 : 1];
        part = part * 10 + (text[i] - '0');
    }
    if (parts[0] > 23 || parts[1] > 59) {
        return std::nullopt;
    }
    return DailyTime{parts[0], parts[1]};
}

std::string FormatDailyTime(DailyTime time) {
    return TwoDigits(time.hour) + ":" + TwoDigits(time.minute);
}

// Works on its own copy of the launch, so the caller's stays as it was. The port is given in the
// command itself, and ServiceDescription carries it once more for the description and the record.
ServerCommand ServiceServerCommand(ServerLaunch launch, int port) {
    launch.dedicated = 1;
    ServerCommand command = BuildServerCommand(launch);
    // Before "+exec CONFIG", which ends the command.
    command.arguments.insert(command.arguments.end() - 2, {"+set", "port", std::to_string(port)});
    return command;
}

// These rules are what lets the name stand bare in unit names, command lines and the task's path.
// A leading "-" could be read as an option in "service restart NAME", and a "." would blur the
// line between a server's unit and its restart unit.
std::optional<std::string> ServiceNameProblem(std::string_view name) {
    if (name.empty()) {
        return std::string("a service needs a name");
    }
    if (name.size() > kLongestServiceName) {
        return "a service name has " + std::to_string(kLongestServiceName) + " characters at most";
    }
    if (!IsAsciiLetterOrDigit(name.front())) {
        return std::string("a service name starts with a letter or a digit");
    }
    for (const char c : name) {
        if (!IsAsciiLetterOrDigit(c) && c != '-' && c != '_') {
            return "a service name holds only letters, digits, - and _, not \"" +
                   std::string(name) + "\"";
        }
    }
    return std::nullopt;
}

// Returns the first problem found, or nothing when the description can be used. Run it before
// SystemdUnits or TaskSchedulerXml, which don't check again.
std::optional<std::string> ServiceProblem(const ServiceDescription& service,
                                          ServiceManagerKind manager) {
    if (std::optional<std::string> problem = ServiceNameProblem(service.name)) {
        return problem;
    }
    if (service.port < 1 || service.port > 65535) {
        return "the port " + std::to_string(service.port) + " is not 1 to 65535";
    }
    if (service.warnSeconds < 0 || service.warnSeconds > kLongestRestartWarning) {
        return "the warning before a restart is 0 to " + std::to_string(kLongestRestartWarning) +
               " seconds";
    }
    if (service.warnSeconds > 0 && !service.restartAt) {
        return std::string("a warning comes before a daily restart, and none is set");
    }
    if (service.warnSeconds > 0 && manager == ServiceManagerKind::kTaskScheduler) {
        return std::string(
            "Task Scheduler stops the server at the restart time without a warning to the "
            "players");
    }
    const std::pair<std::string_view, const std::string*> paths[] = {
        {"the game server", &service.server.program},
        {"the Quake II directory", &service.server.workingDirectory},
        {"the config", &service.config},
        {"cfgwright-cli", service.warnSeconds > 0 ? &service.warner : nullptr},
    };
    for (const auto& [what, path] : paths) {
        if (path == nullptr) {
            continue;
        }
        if (std::optional<std::string> problem = PathProblem(what, *path, manager)) {
            return problem;
        }
    }
    for (const std::string& argument : service.server.arguments) {
        if (std::optional<std::string> problem = TextProblem(argument)) {
            return "the argument \"" + argument + "\" of the game server " + *problem;
        }
    }
    if (std::optional<std::string> problem = TextProblem(service.user)) {
        return "the user name " + *problem;
    }
    if (manager == ServiceManagerKind::kSystemd) {
        // Arguments may hold these characters, because SystemdCommandWord escapes them;
        // SystemdProgram does not.
        for (const std::string* program : {&service.server.program, &service.warner}) {
            if (program->find_first_of("\\\"'") != std::string::npos) {
                return "systemd starts no program whose path holds a \\, \" or ': " + *program;
            }
        }
        const std::string& directory = service.server.workingDirectory;
        // systemd drops blanks at the end of a value, and a backslash at the end of a line joins
        // the next line to it, which would swallow ExecStart.
        if (directory.ends_with(' ') || directory.ends_with('\\')) {
            return "systemd can't take a working directory whose path ends with a blank or a "
                   "\\: " +
                   directory;
        }
    }
    return std::nullopt;
}

std::string ServiceUnitName(std::string_view name) {
    return std::string(kUnitPrefix) + std::string(name) + ".service";
}

std::string RestartTimerName(std::string_view name) {
    return std::string(kUnitPrefix) + std::string(name) + ".restart.timer";
}

std::string RestartUnitName(std::string_view name) {
    return std::string(kUnitPrefix) + std::string(name) + ".restart.service";
}

// The reverse of ServiceUnitName. "cfgwright-duel.service" gives "duel", while the restart unit
// "cfgwright-duel.restart.service" gives nothing: its middle part "duel.restart" holds a dot,
// which the name check refuses. That keeps restart units from being listed as servers.
std::optional<std::string> ServiceNameOfUnit(std::string_view unit) {
    constexpr std::string_view kSuffix = ".service";
    if (!unit.starts_with(kUnitPrefix) || !unit.ends_with(kSuffix)) {
        return std::nullopt;
    }
    const std::string_view name =
        unit.substr(kUnitPrefix.size(), unit.size() - kUnitPrefix.size() - kSuffix.size());
    if (ServiceNameProblem(name)) {
        return std::nullopt;
    }
    return std::string(name);
}

// One file without a daily restart, three with it: the server's unit, the timer, and the service
// that the timer starts.
std::vector<UnitFile> SystemdUnits(const ServiceDescription& service) {
    std::vector<UnitFile> units = {{ServiceUnitName(service.name), ServiceUnitText(service)}};
    if (service.restartAt) {
        units.push_back({RestartTimerName(service.name), TimerText(service)});
        units.push_back({RestartUnitName(service.name), RestartUnitText(service)});
    }
    return units;
}

std::string RestartCalendar(DailyTime at, int warnSeconds) {
    constexpr int kDay = 24 * 60 * 60;
    // Counts back from the restart in seconds of the day; adding a day before the last remainder
    // keeps the result from going negative. A restart at 04:30 with 90 seconds of warning starts
    // at 04:28:30, and one at 00:05 with 600 seconds at 23:55:00 the evening before.
    const int seconds = ((at.hour * 60 + at.minute) * 60 - warnSeconds % kDay + kDay) % kDay;
    return "*-*-* " + TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
           TwoDigits(seconds % 60);
}

std::string SystemdCommandWord(std::string_view word) {
    // An empty word would vanish without quotes, a blank would split it, and a lone ";" would
    // separate two commands. A % or $ needs no quotes, only doubling: "50%" becomes 50%%, and "a
    // b$c" becomes "a b$$c" in quotes.
    const bool quoted = word.empty() || word.find_first_of(" \t\"'\\;") != std::string_view::npos;
    std::string written = quoted ? "\"" : "";
    for (const char c : word) {
        if (c == '\\' || c == '"') {
            written += '\\';
        } else if (c == '%' || c == '$') {
            written += c;  // "%%" is a %, "$$" a $
        }
        written += c;
    }
    return quoted ? written + '"' : written;
}

// Values are written raw, with % not doubled, because systemd doesn't interpret this section and
// ReadServiceRecord takes them back unchanged. Each must stay on one line, which ServiceProblem
// ensures by refusing control characters.
std::string ServiceRecordText(const ServiceDescription& service) {
    return std::string(kRecordSection) + "\nName=" + service.name + "\nConfig=" + service.config +
           "\nGameDirectory=" + service.server.workingDirectory +
           "\nPort=" + std::to_string(service.port) + "\n";
}

std::optional<ServiceRecord> ReadServiceRecord(std::string_view unitText) {
    const std::size_t section = unitText.find(std::string(kRecordSection) + '\n');
    // The header counts only at the start of a line, so text that merely ends with it is no
    // record.
    if (section == std::string_view::npos || (section > 0 && unitText[section - 1] != '\n')) {
        return std::nullopt;
    }
    ServiceRecord record;
    bool hasPort = false;
    std::string_view rest = unitText.substr(section + kRecordSection.size() + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Another section header ends the record, so keys of later sections can't overwrite its
        // values.
        if (line.starts_with('[')) {
            break;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = line.substr(0, equals);
        // Split at the first "=" only, so a path such as "/srv/a=b.cfg" arrives whole. Unknown
        // keys are passed over, and when a key is repeated the last line counts.
        const std::string value(line.substr(equals + 1));
        if (key == "Name") {
            record.name = value;
        } else if (key == "Config") {
            record.config = value;
        } else if (key == "GameDirectory") {
            record.gameDirectory = value;
        } else if (key == "Port") {
            // Digits only, 1 to 65535; anything else leaves the port out of range.
            int port = 0;
            for (const char c : value) {
                // 65536 serves as a sticky mark: once port is above 65535, further characters keep
                // it there, so "27x10" can't recover after the x. It also bounds the number, as
                // the largest possible result is 655359, and a long row of digits can't overflow.
                port = c >= '0' && c <= '9' && port <= 65535 ? port * 10 + (c - '0') : 65536;
            }
            hasPort = port >= 1 && port <= 65535;
            record.port = port;
        }
    }
    // Name and port are required. A missing config or game directory is let through and leaves its
    // field as ServiceRecord starts it.
    if (ServiceNameProblem(record.name) || !hasPort) {
        return std::nullopt;
    }
    return record;
}

std::string TaskName(std::string_view name) {
    return "\\Cfgwright\\" + std::string(name);
}

// The result is still UTF-8, although its first line declares UTF-16; TaskFileBytes has to convert
// it before it is saved.
std::string TaskSchedulerXml(const ServiceDescription& service) {
    // Used twice, in the logon trigger and in the principal. Without a user the element is left
    // out altogether, and the trigger then isn't limited to one user's logon.
    const std::string user = service.user.empty()
                                 ? std::string()
                                 : "      <UserId>" + XmlText(service.user) + "</UserId>\n";
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
        "<!-- The Quake II server " +
        service.name +
        ", written by Cfgwright. -->\n"
        "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
        "  <RegistrationInfo>\n"
        "    <Description>" +
        XmlText(Description(service)) +
        "</Description>\n"
        "  </RegistrationInfo>\n"
        "  <Triggers>\n"
        "    <LogonTrigger>\n"
        "      <Enabled>true</Enabled>\n" +
        user + "    </LogonTrigger>\n";
    // The date only has to lie in the past, as the trigger repeats daily from there. The time
    // needs two digits for the hour, which FormatDailyTime gives, and without a zone it means
    // local time.
    if (service.restartAt) {
        xml +=
            "    <CalendarTrigger>\n"
            "      <StartBoundary>2000-01-01T" +
            FormatDailyTime(*service.restartAt) +
            ":00</StartBoundary>\n"
            "      <Enabled>true</Enabled>\n"
            "      <ScheduleByDay>\n"
            "        <DaysInterval>1</DaysInterval>\n"
            "      </ScheduleByDay>\n"
            "    </CalendarTrigger>\n";
    }
    // The battery settings and the limit of PT0S, which means none, replace defaults that would
    // keep a server from starting on battery power or end it after three days.
    xml +=
        "  </Triggers>\n"
        "  <Principals>\n"
        "    <Principal id=\"Author\">\n" +
        user +
        "      <LogonType>InteractiveToken</LogonType>\n"
        "      <RunLevel>LeastPrivilege</RunLevel>\n"
        "    </Principal>\n"
        "  </Principals>\n"
        "  <Settings>\n"
        // The daily start stops the server that runs: the restart.
        "    <MultipleInstancesPolicy>StopExisting</MultipleInstancesPolicy>\n"
        "    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\n"
        "    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\n"
        "    <StartWhenAvailable>true</StartWhenAvailable>\n"
        "    <ExecutionTimeLimit>PT0S</ExecutionTimeLimit>\n";
    if (service.restartAfterCrash) {
        xml +=
            "    <RestartOnFailure>\n"
            "      <Interval>PT1M</Interval>\n"
            "      <Count>3</Count>\n"
            "    </RestartOnFailure>\n";
    }
    xml +=
        "    <Enabled>true</Enabled>\n"
        "  </Settings>\n"
        "  <Actions Context=\"Author\">\n"
        "    <Exec>\n"
        "      <Command>" +
        XmlText(service.server.program) +
        "</Command>\n"
        "      <Arguments>" +
        XmlText(WindowsCommandLine(service.server.arguments)) +
        "</Arguments>\n"
        "      <WorkingDirectory>" +
        XmlText(service.server.workingDirectory) +
        "</WorkingDirectory>\n"
        "    </Exec>\n"
        "  </Actions>\n"
        "</Task>\n";
    return xml;
}

std::string TaskFileBytes(std::string_view xml) {
    // The byte order mark of little-endian UTF-16; the helper below matches it by writing the low
    // byte first.
    std::string bytes = "\xff\xfe";
    auto unit = [&](std::uint32_t value) {
        bytes += static_cast<char>(value & 0xff);
        bytes += static_cast<char>(value >> 8);
    };
    for (std::size_t i = 0; i < xml.size(); ++i) {
        const auto lead = static_cast<unsigned char>(xml[i]);
        const std::size_t length = lead < 0x80 ? 1 : Utf8Length(xml, i);
        if (length == 0) {
            unit(0xfffd);  // no character: ServiceProblem lets none through
            continue;
        }
        // The first byte holds the top bits of the code and each following byte adds six. For "é",
        // the bytes C3 A9, 0x03 shifted by six and joined with 0x29 gives 0xE9, written as E9 00.
        std::uint32_t code = length == 1   ? lead
                             : length == 2 ? lead & 0x1f
                             : length == 3 ? lead & 0x0f
                                           : lead & 0x07;
        for (std::size_t k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(xml[i + k]) & 0x3f);
        }
        i += length - 1;
        if (code >= 0x10000) {
            // Codes above 0xFFFF need two units. U+1F600 leaves 0xF600 after the subtraction: its
            // upper ten bits give 0xD83D, its lower ten 0xDE00.
            code -= 0x10000;
            unit(0xd800 | (code >> 10));
            unit(0xdc00 | (code & 0x3ff));
        } else {
            unit(code);
        }
    }
    return bytes;
}

// Quotes arguments by the rules with which the usual Windows C runtime splits a command line. The
// program is not part of the list, as the task names it separately.
std::string WindowsCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) {
            line += ' ';
        }
        // Without a blank or a quote, backslashes mean only themselves, so "C:\q2\" goes in as it
        // is. An empty argument needs its quotes, or it would disappear.
        if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) {
            line += argument;
            continue;
        }
        line += '"';
        // Counts backslashes not written yet, because their number depends on what follows them.
        // Before a quote, one backslash becomes three: two for itself and one for the quote. At
        // the end, "C:\my dir\" gets two, so that the closing quote still closes.
        std::size_t backslashes = 0;
        for (const char c : argument) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            // Backslashes before a quote are doubled, and the quote escaped; others are kept.
            line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
            backslashes = 0;
            line += c;
        }
        // Before the closing quote, every backslash is doubled.
        line.append(backslashes * 2, '\\');
        line += '"';
    }
    return line;
}
