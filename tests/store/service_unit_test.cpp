// SPDX-License-Identifier: GPL-2.0-or-later
#include "store/service_unit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/file_names.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>
#else
#include <sys/stat.h>

#include "support/program_run.h"
#endif

namespace {

// A service of the server in `directory`, which the test makes.
ServiceDescription Service(const std::string& name, const std::string& directory, int port) {
    ServiceDescription service;
    service.name = name;
    // The restart and warning fields stay at their defaults; tests that need them set them
    // afterwards.
    service.server = ServiceServerCommand({directory, "q2ded", '/', 0, "server.cfg"}, port);
    service.config = directory + "/skarrow/server.cfg";
    service.port = port;
    return service;
}

// The arguments are separate words, not a command line: quoting is left to the code that writes a
// unit or a task.
TEST(ServiceUnitTest, TheServerRunsDedicatedOnItsPortWithTheConfigLast) {
    const ServerCommand command =
        ServiceServerCommand({"/opt/quake2", "q2ded", '/', 0, "ffa.cfg"}, 27911);
    EXPECT_EQ(command.program, "/opt/quake2/q2ded");
    EXPECT_EQ(command.arguments,
              (std::vector<std::string>{"+set", "game", "skarrow", "+set", "basedir", "/opt/quake2",
                                        "+set", "dedicated", "1", "+set", "port", "27911", "+exec",
                                        "ffa.cfg"}));
    EXPECT_EQ(command.workingDirectory, "/opt/quake2");
}

TEST(ServiceUnitTest, ReadsADailyTime) {
    EXPECT_EQ(ParseDailyTime("04:00"), (DailyTime{4, 0}));
    EXPECT_EQ(ParseDailyTime("4:05"), (DailyTime{4, 5}));
    EXPECT_EQ(ParseDailyTime("23:59"), (DailyTime{23, 59}));
    // Hours may have one digit but minutes need two, and nothing may stand before or after them.
    // These break the ranges, the colon, the digit counts or the bare-digits rule.
    for (const char* wrong : {"", "24:00", "12:60", "1200", "12:5", "123:00", " 4:00", "4:00 ",
                              "-1:00", "4:0x", ":30"}) {
        EXPECT_FALSE(ParseDailyTime(wrong)) << wrong;
    }
    // Writing pads the hour, so "4:05" comes back as "04:05".
    EXPECT_EQ(FormatDailyTime({4, 5}), "04:05");
}

TEST(ServiceUnitTest, RefusesWhatAUnitOrATaskCantHold) {
    // A case takes a service that is accepted and spoils it in one way, so that a refusal can be
    // traced to that change.
    struct Case {
        const char* why;
        // A plain function pointer is enough, since the lambdas capture nothing.
        void (*change)(ServiceDescription&);
        ServiceManagerKind manager = ServiceManagerKind::kSystemd;
    };
    const Case cases[] = {
        {"no name", [](ServiceDescription& s) { s.name = ""; }},
        {"a dot", [](ServiceDescription& s) { s.name = "ffa.restart"; }},
        {"a slash", [](ServiceDescription& s) { s.name = "../ffa"; }},
        {"a blank", [](ServiceDescription& s) { s.name = "my ffa"; }},
        {"a line break", [](ServiceDescription& s) { s.name = "ffa\nExecStartPre=/bin/sh"; }},
        {"a leading -", [](ServiceDescription& s) { s.name = "-ffa"; }},
        {"65 characters", [](ServiceDescription& s) { s.name = std::string(65, 'a'); }},
        {"port 0", [](ServiceDescription& s) { s.port = 0; }},
        {"port 65536", [](ServiceDescription& s) { s.port = 65536; }},
        {"a warning without a restart", [](ServiceDescription& s) { s.warnSeconds = 30; }},
        {"a warning over an hour",
         [](ServiceDescription& s) {
             // A restart time and a warner are given, so that the length, one second over 3600, is
             // what gets refused.
             s.restartAt = DailyTime{4, 0};
             s.warnSeconds = 3601;
             s.warner = "/usr/bin/cfgwright-cli";
         }},
        {"a warning without its warner",
         [](ServiceDescription& s) {
             // The warner is left unset here, while the restart time and the length are
             // acceptable.
             s.restartAt = DailyTime{4, 0};
             s.warnSeconds = 30;
         }},
        {"a relative config", [](ServiceDescription& s) { s.config = "skarrow/server.cfg"; }},
        {"a line break in the config's path",
         [](ServiceDescription& s) { s.config = "/q2/a\nb.cfg"; }},
        {"a path of no UTF-8", [](ServiceDescription& s) { s.config = "/q2/\xe9t\xe9.cfg"; }},
        {"a control character in an argument",
         [](ServiceDescription& s) { s.server.arguments.back() = "a\x1b.cfg"; }},
        {"a quote in the program's path",
         [](ServiceDescription& s) { s.server.program = "/q\"2/q2ded"; }},
        {"a backslash in the program's path",
         [](ServiceDescription& s) { s.server.program = "/q\\2/q2ded"; }},
        {"a working directory ending with a blank",
         [](ServiceDescription& s) { s.server.workingDirectory = "/q2 "; }},
        {"a working directory ending with a backslash",
         [](ServiceDescription& s) { s.server.workingDirectory = "/q2\\"; }},
        {"a POSIX path for Task Scheduler", [](ServiceDescription&) {},
         ServiceManagerKind::kTaskScheduler},
        {"a warning under Task Scheduler",
         [](ServiceDescription& s) {
             // Windows paths throughout, or the service would be refused for its POSIX paths, as
             // in the case before, and the warning would go untested.
             s.server = ServiceServerCommand({"C:\\Quake2", "q2ded.exe", '\\', 0, "a.cfg"}, 27910);
             s.config = "C:\\Quake2\\skarrow\\a.cfg";
             s.restartAt = DailyTime{4, 0};
             s.warnSeconds = 30;
             s.warner = "C:\\Cfgwright\\cfgwright-cli.exe";
         },
         ServiceManagerKind::kTaskScheduler},
    };
    // The unchanged service has to pass first; otherwise the refusals below would prove nothing.
    EXPECT_FALSE(ServiceProblem(Service("ffa", "/q2", 27910), ServiceManagerKind::kSystemd));
    for (const Case& c : cases) {
        // Made anew for each case, so no change carries over to the next.
        ServiceDescription service = Service("ffa", "/q2", 27910);
        c.change(service);
        EXPECT_TRUE(ServiceProblem(service, c.manager)) << c.why;
    }
}

TEST(ServiceUnitTest, TellsItsOwnUnitsByName) {
    // A hyphen inside the name must survive the way there and back.
    EXPECT_EQ(ServiceNameOfUnit(ServiceUnitName("ffa-2")), "ffa-2");
    // The unit that does the restart belongs to a service but is not one, so it must not be listed
    // as a server.
    EXPECT_FALSE(ServiceNameOfUnit(RestartUnitName("ffa")));
    EXPECT_FALSE(ServiceNameOfUnit("cfgwright-.service"));
    EXPECT_FALSE(ServiceNameOfUnit("sshd.service"));
}

TEST(ServiceUnitTest, ReadsBackOnlyARecordOfItsOwn) {
    ServiceDescription service = Service("ffa", "/srv/quake 2", 27911);
    // The record is read from the first unit, so SystemdUnits has to put the one that carries it
    // in front.
    const std::optional<ServiceRecord> record =
        ReadServiceRecord(SystemdUnits(service).front().text);
    EXPECT_EQ(record,
              (ServiceRecord{"ffa", "/srv/quake 2/skarrow/server.cfg", "/srv/quake 2", 27911}));
    EXPECT_FALSE(ReadServiceRecord("[Service]\nExecStart=/bin/true\n"));
    // The values are checked again on reading: a port above 65535 or a name with a slash makes the
    // whole record void, even in the right section.
    EXPECT_FALSE(ReadServiceRecord("[X-Cfgwright]\nName=ffa\nPort=99999\n"));
    EXPECT_FALSE(ReadServiceRecord("[X-Cfgwright]\nName=a/b\nPort=27910\n"));
    // Line ends with "\r\n" are accepted and absent keys become empty strings. The section ends at
    // the next heading, so the port is 1 and not the 2 under [Other].
    EXPECT_EQ(ReadServiceRecord("[Unit]\r\n[X-Cfgwright]\nName=x\r\nPort=1\r\n[Other]\nPort=2\n"),
              (ServiceRecord{"x", "", "", 1}));
}

// The timer fires when the warning has to begin, so the restart itself happens at the time asked
// for. 04:00 less 90 seconds is 03:58:30. Below midnight it wraps by a day: 00:30 less 3600
// seconds is -1800, which becomes 23:30:00. The date part matches any day, so it needs no shift.
TEST(ServiceUnitTest, TheRestartTimeMovesEarlierByTheWarning) {
    EXPECT_EQ(RestartCalendar({4, 0}, 0), "*-*-* 04:00:00");
    EXPECT_EQ(RestartCalendar({4, 0}, 90), "*-*-* 03:58:30");
    EXPECT_EQ(RestartCalendar({0, 0}, 1), "*-*-* 23:59:59");
    EXPECT_EQ(RestartCalendar({0, 30}, 3600), "*-*-* 23:30:00");
}

TEST(ServiceUnitTest, CommandWordsKeepWhatSystemdWouldReadOtherwise) {
    EXPECT_EQ(SystemdCommandWord("+exec"), "+exec");
    // Without quotes an empty argument would vanish from the command.
    EXPECT_EQ(SystemdCommandWord(""), "\"\"");
    EXPECT_EQ(SystemdCommandWord("a b"), "\"a b\"");
    // A semicolon standing alone separates commands in systemd, so it has to be quoted to stay an
    // argument.
    EXPECT_EQ(SystemdCommandWord(";"), "\";\"");
    // systemd expands % as a specifier and $ as a variable; doubling makes each stand for itself.
    EXPECT_EQ(SystemdCommandWord("100%$HOME"), "100%%$$HOME");
    // The input is C:\"x". Inside the quotes the backslash is doubled and both quote characters
    // are escaped.
    EXPECT_EQ(SystemdCommandWord("C:\\\"x\""), "\"C:\\\\\\\"x\\\"\"");
}

// Windows takes backslashes literally unless a quote follows them. So \\server\share stays as it
// is, while the last backslash of "C:\Quake 2\" is doubled, or it would escape the closing quote.
// In C:\x\"y the backslash is doubled and the quote gets one of its own.
TEST(ServiceUnitTest, WindowsCommandLinesSplitBackIntoTheirArguments) {
    const std::vector<std::string> arguments = {"+set", "basedir",           "C:\\Quake 2\\", "",
                                                "a\"b", "\\\\server\\share", "C:\\x\\\"y",    "é"};
    const std::string line = WindowsCommandLine(arguments);
    EXPECT_EQ(line,
              "+set basedir \"C:\\Quake 2\\\\\" \"\" \"a\\\"b\" \\\\server\\share "
              "\"C:\\x\\\\\\\"y\" é");
#ifdef _WIN32
    // Windows' own reading of the line, past a program's name.
    const std::string full = "q2ded.exe " + line;
    // Room enough, since UTF-16 never needs more units than UTF-8 needs bytes. A length of -1
    // makes the conversion include the closing NUL, which the -1 on its result takes off again.
    std::wstring wide(full.size() + 1, L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(
                    CP_UTF8, 0, full.c_str(), -1, wide.data(), static_cast<int>(wide.size()))) -
                1);
    int count = 0;
    wchar_t** words = CommandLineToArgvW(wide.c_str(), &count);
    ASSERT_NE(words, nullptr);
    std::vector<std::string> read;
    for (int i = 1; i < count; ++i) {
        read.push_back(PathToUtf8(std::filesystem::path(words[i])));
    }
    // The array and its strings are one block, so a single LocalFree releases them; they must be
    // copied before it.
    LocalFree(words);
    EXPECT_EQ(read, arguments);
#endif
}

TEST(ServiceUnitTest, TheTaskFileIsUtf16AfterAByteOrderMark) {
    // The characters take one, two, three and four bytes in UTF-8; the last becomes the surrogate
    // pair D83D DE00. With the mark that is 2+2+2+2+4 = 12 bytes, given as a length because the
    // text contains NULs. The expected literal is split after \xfe, or the "a" would be read as
    // another hex digit.
    EXPECT_EQ(TaskFileBytes("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"),
              std::string("\xff\xfe"
                          "a\0\xe9\0\xac\x20\x3d\xd8\x00\xde",
                          12));
}

#ifndef _WIN32
// The units of each choice, as systemd itself reads them: `systemd-analyze verify` finds
// nothing to say (some of its findings are warnings only, on stderr with status 0), and the
// timer's schedule is the restart time less the warning.
TEST(ServiceUnitTest, SystemdVerifiesTheUnitsOfEachChoice) {
    struct Case {
        const char* name;
        // Blanks, a percent sign, a dollar sign, a semicolon, a hash and letters outside ASCII all
        // have to survive the quoting in the unit.
        const char* folder;  // the Quake II directory below the test's folder
        int port;
        bool restartAfterCrash;
        std::optional<DailyTime> restartAt;
        int warnSeconds;
        // Null where no restart is set, which leaves out the timer check. For "tourney" midnight
        // less 90 seconds gives 23:58:30 of the evening before.
        const char* schedule;  // the timer's, in systemd's normalized form
    };
    const Case cases[] = {
        {"ffa", "quake2", 27910, true, std::nullopt, 0, nullptr},
        {"ctf_2", "my quake 2 – 100% $HOME", 27911, false, std::nullopt, 0, nullptr},
        {"duel", "quake2", 1, true, DailyTime{4, 0}, 0, "*-*-* 04:00:00"},
        {"tourney", "Spiele/Quake II; ü #1", 65535, true, DailyTime{0, 0}, 90, "*-*-* 23:58:30"},
    };
    const TempDir folder;
    // `--user` looks for a runtime directory; giving it an empty one keeps the result apart from
    // the session the test runs in.
    const TempDir runtime;
    const std::filesystem::path warner = folder / "cfgwright-cli";
    WriteFile(warner, "#!/bin/sh\n");
    std::filesystem::permissions(warner, std::filesystem::perms::owner_all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path quake2 = folder / c.folder;
        std::filesystem::create_directories(quake2);
        WriteFile(quake2 / "q2ded", "#!/bin/sh\n");
        std::filesystem::permissions(quake2 / "q2ded", std::filesystem::perms::owner_all);
        ServiceDescription service = Service(c.name, PathToUtf8(quake2), c.port);
        service.restartAfterCrash = c.restartAfterCrash;
        service.restartAt = c.restartAt;
        service.warnSeconds = c.warnSeconds;
        service.warner = warner.string();
        ASSERT_FALSE(ServiceProblem(service, ServiceManagerKind::kSystemd));

        // Fresh for each case, so that units of an earlier one can't take part in the
        // verification.
        const TempDir units;
        std::vector<std::string> verify = {"--user", "verify"};
        for (const UnitFile& unit : SystemdUnits(service)) {
            WriteFile(units / unit.name, unit.text);
            verify.push_back((units / unit.name).string());
        }
        // The first two words are options, so 3 means a service unit alone and 5 means that a
        // restart unit and its timer come with it.
        EXPECT_EQ(verify.size(), c.restartAt ? 5u : 3u);
        const ProgramRun verified = RunProgram("systemd-analyze", verify, units.Path(),
                                               {"XDG_RUNTIME_DIR=" + runtime.Path().string()});
        EXPECT_EQ(verified.status, 0);
        // Checked apart from the status, because a warning leaves that at 0.
        EXPECT_EQ(verified.err, "");
        EXPECT_EQ(verified.out, "");
        if (c.schedule != nullptr) {
            const std::string timer = ReadFile(units / RestartTimerName(c.name));
            // "OnCalendar=" has 11 characters; the expression runs from there to the end of its
            // line.
            const std::size_t at = timer.find("OnCalendar=") + 11;
            const ProgramRun calendar =
                RunProgram("systemd-analyze",
                           {"calendar", timer.substr(at, timer.find('\n', at) - at)}, units.Path());
            EXPECT_EQ(calendar.status, 0) << calendar.err;
            // systemd's own reading of the expression is compared, with the line break included so
            // that nothing may follow the expected time.
            EXPECT_NE(calendar.out.find(std::string("Normalized form: ") + c.schedule + "\n"),
                      std::string::npos)
                << calendar.out;
        }
    }
}
#endif

}  // namespace
