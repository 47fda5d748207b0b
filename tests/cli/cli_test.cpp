// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>

#include "game/file_names.h"
#include "net/ip_filters.h"
#include "net/server_console.h"
#include "support/fake_udp_server.h"
#include "support/map_installation.h"
#include "support/temp_dir.h"
#ifndef _WIN32
#include <sys/stat.h>

#include "support/background_program.h"
#include "support/program_run.h"
#endif

namespace {

namespace fs = std::filesystem;

// Runs the command line tool on generated files, fake servers and profiles, and compares its exit
// status, output and errors. Most tests call CliTest::Cli, which runs RunCli in this process with
// string streams for the two outputs; CliGameDirTest adds a Quake II tree over the same defaults.
// Tests that need a real process, such as the followed log and the server list in the profile,
// start the built program and are left out on Windows. DrivesTheTerminal and LinesOf serve the
// tests that check how text from servers and files is shown.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stands in for the much longer shipped defaults, so that a test can spell out the whole
        // table. Tests rely on timelimit 20, the host name Skarrow DM and the map q2dm1 wherever
        // no config or option sets another value.
        WriteFile(m_dir / "skarrow.ini",
                  "[General]\nhostname \"Skarrow DM\"\ntimelimit 20\nrcon_password none\n"
                  "MASTER master.q2servers.com\nMAP q2dm1\n");
    }

    CliRun Cli(std::vector<std::string> arguments) {
        std::ostringstream out;
        std::ostringstream err;
        // The first folder acts as the current directory, where skarrow.ini is found; the second
        // doesn't exist, so nothing can come from there. No profile and no stored password are
        // given, so a command that needs the server list fails with "cannot read the profile".
        const int status = RunCli(arguments, {m_dir.Path(), m_dir.Path() / "nowhere"}, out, err);
        return {status, out.str(), err.str()};
    }

    TempDir m_dir;
};

TEST_F(CliTest, ShowPrintsTheDefaultsWithConfigsReadOverThemInOrder) {
    WriteFile(m_dir / "a.cfg", "set timelimit 30\nmap base1\n");
    WriteFile(m_dir / "b.cfg", "set timelimit 40\n");
    const CliRun run = Cli({"show", (m_dir / "a.cfg").string(), (m_dir / "b.cfg").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // timelimit goes from 20 in the defaults to 30 in a.cfg and 40 in b.cfg, and the last one
    // stays. The map comes from a.cfg, because b.cfg names none, and the host name is still the
    // default.
    EXPECT_EQ(run.out,
              "[General\nhostname\t\"Skarrow DM\"\ntimelimit\t40\nrcon_password\tnone\n"
              "MASTER\tmaster.q2servers.com\nMAP\tbase1\n");
}

TEST_F(CliTest, WriteThenShowGivesTheSameTable) {
    const std::string out = (m_dir / "server.cfg").string();
    WriteFile(m_dir / "a.cfg", "set hostname \"From A\"\n");
    // The three sources meet here: the host name comes from a.cfg, timelimit 35 from --set over
    // the default 20, and the map from the defaults, as no argument names one.
    CliRun run = Cli({"write", out, "--from", (m_dir / "a.cfg").string(), "--set", "timelimit=35",
                      "--header", "Clan Server"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string written = ReadTextFile(out);
    EXPECT_NE(written.find("// Clan Server\n"), std::string::npos);
    EXPECT_NE(written.find("set timelimit 35\n"), std::string::npos);
    // The value none is written as a comment, so a server that runs the file sets no password of
    // that name. The table read back shows none again, as the defaults do.
    EXPECT_NE(written.find("// set rcon_password none\n"), std::string::npos);

    run = Cli({"show", out});
    EXPECT_EQ(run.out,
              "[General\nhostname\t\"From A\"\ntimelimit\t35\nrcon_password\tnone\n"
              "MASTER\tmaster.q2servers.com\nMAP\tq2dm1\n");
    // Writing over a file that exists is no error. Without --header the header falls back to its
    // default, so the "Clan Server" of the first write is gone.
    EXPECT_TRUE(Cli({"write", out}).err.empty());
    EXPECT_NE(ReadTextFile(out).find("// John Doe's Server\n"), std::string::npos);
}

TEST_F(CliTest, LinesNoPageEditsAreShownAfterTheTableAndWrittenBack) {
    WriteFile(m_dir / "a.cfg", "set allow_download 1\nset timelimit 30\n// rotation\n");
    WriteFile(m_dir / "b.cfg", "exec maps.cfg\n");
    const std::string a = (m_dir / "a.cfg").string();
    const std::string b = (m_dir / "b.cfg").string();
    const std::string out = (m_dir / "server.cfg").string();
    // The lines without a page are gathered in reading order, the two of a.cfg and then the exec
    // of b.cfg, and stand before setmaster in the written file. "set timelimit 30" is not among
    // them, since the table holds that value.
    ASSERT_EQ(Cli({"write", out, "--from", a, "--from", b}).status, 0);
    EXPECT_NE(ReadTextFile(out).find("// Other commands\nset allow_download 1\n// rotation\n"
                                     "exec maps.cfg\nsetmaster "),
              std::string::npos)
        << ReadTextFile(out);
    const CliRun run = Cli({"show", out});
    // Read back from the written file, the same lines come as a section of their own after the
    // last setting of the table, in the same order.
    EXPECT_TRUE(
        run.out.ends_with("MAP\tq2dm1\n[Other commands]\nset allow_download 1\n"
                          "// rotation\nexec maps.cfg\n"))
        << run.out;
}

TEST_F(CliTest, CheckPrintsEachFindingAndExitsByWhatItFound) {
    WriteFile(m_dir / "clean.cfg", "set timelimit 30\n");
    WriteFile(m_dir / "odd.cfg",
              "set timelimit 30\nset timelimit 70000\nset allow_download 1; set timelimt 5\n");
    const std::string clean = (m_dir / "clean.cfg").string();
    const std::string odd = (m_dir / "odd.cfg").string();
    // Status 0 means that nothing was found and 1 that there are findings; 2 means that the check
    // couldn't be made, for a wrong option as well as for a missing config, defaults file or Quake
    // II directory.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        const char* err;
    } cases[] = {
        {{"check", clean}, 0, "", ""},
        {{"check", clean, odd},
         1,
         odd + ":2: timelimit: set again after line 1; the later value wins\n" + odd +
             ":2: timelimit: \"70000\" is outside the page's range, 0 to 65535\n" + odd +
             ":3: timelimt: no page edits this variable; did you mean timelimit?\n",
         ""},
        {{"check"}, 2, "", "check needs a config file"},
        {{"check", "--strict", clean}, 2, "", "unknown option for check"},
        {{"check", clean, (m_dir / "absent.cfg").string()}, 2, "", "absent.cfg"},
        {{"--defaults", (m_dir / "absent.ini").string(), "check", clean}, 2, "", "skarrow.ini"},
        {{"--game-dir", (m_dir / "absent").string(), "check", clean}, 2, "", "absent"},
    };
    for (const auto& c : cases) {
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        // An empty text is found in any string, so this line tests just the rows that name an
        // error; the others are held by their status and output.
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

TEST_F(CliTest, ErrorsExitWithTheirStatusAndWriteNothing) {
    const std::string out = (m_dir / "out.cfg").string();
    // Has neither a MASTER nor a MAP line. The row that writes with these defaults expects MASTER
    // in the message and no output file.
    WriteFile(m_dir / "bad.ini", "no master or map\n");
    // For write, status 2 is a command line that makes no sense and 1 a file or folder that fails:
    // "--from" without a value gives 2, "--from" with a missing file gives 1. maps keeps 1 for its
    // findings, so a missing Quake II directory is 2 there.
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    } cases[] = {
        {{}, 2, "no command"},
        {{"frobnicate"}, 2, "unknown command"},
        {{"write"}, 2, "output file"},
        {{"write", out, "--set", "timelimit"}, 2, "NAME=VALUE"},
        {{"write", out, "--set", "nosuch=1"}, 2, "nosuch"},
        {{"write", out, "--from"}, 2, "needs a value"},
        {{"write", out, "--from", (m_dir / "absent.cfg").string()}, 1, "absent.cfg"},
        {{"--defaults", (m_dir / "absent.ini").string(), "show"}, 1, "Failed to load skarrow.ini"},
        {{"--defaults", (m_dir / "bad.ini").string(), "write", out}, 1, "MASTER"},
        {{"write", m_dir.Path().string()}, 1, "folder"},
        {{"--game-dir"}, 2, "--game-dir needs a value"},
        {{"--game-dir", m_dir.Path().string(), "--game-dir", m_dir.Path().string(), "write", out},
         2,
         "--game-dir given twice"},
        {{"write", out, "--game-dir", m_dir.Path().string()}, 1, "no Quake II directory"},
        {{"--game-dir", m_dir.Path().string(), "write", out}, 1, "no Quake II directory"},
        {{"maps"}, 2, "no Quake II directory: it holds neither baseq2 nor skarrow"},
        {{"maps", "--mod", "../other"}, 2, "--mod takes the name of a folder"},
        {{"maps", "--mod", "a\\b"}, 2, "--mod takes the name of a folder"},
        {{"maps", "--mod"}, 2, "--mod needs a value"},
        {{"maps", "q2dm1"}, 2, "unexpected argument for maps"},
        {{"--game-dir", m_dir.Path().string(), "maps", "--game-dir", m_dir.Path().string()},
         2,
         "--game-dir given twice"},
    };
    for (const auto& c : cases) {
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Looked at after each row, even one that doesn't name the file, so the first row that
        // leaves a file behind fails at once.
        EXPECT_FALSE(std::filesystem::exists(out)) << run.err;
    }
}

// A Quake II directory whose server.cfg runs files of the mod's folder and of baseq2, one of
// which is missing, and keeps its password in a file of its own.
class CliGameDirTest : public CliTest {
protected:
    void SetUp() override {
        // The override has to call the base itself, or skarrow.ini would be missing and the
        // commands would have no defaults.
        CliTest::SetUp();
        std::filesystem::create_directories(m_dir / "q2/skarrow");
        std::filesystem::create_directories(m_dir / "q2/baseq2");
        // timelimit is 25 here and 30 after common.cfg, so the tree ends with 30. motd.cfg is the
        // file that is created nowhere, and the host name after the exec lines shows whether their
        // place is kept.
        WriteFile(m_dir / "q2/skarrow/server.cfg",
                  "set timelimit 25\nexec common.cfg\nexec secret.cfg\nexec motd.cfg\n"
                  "set hostname \"Tree DM\"\n");
        WriteFile(m_dir / "q2/skarrow/common.cfg", "set timelimit 30\n");
        // The mod's folder comes first: this one never runs.
        WriteFile(m_dir / "q2/baseq2/common.cfg", "set timelimit 99\n");
        // Exists in baseq2 alone, so finding it shows that the search goes on there after the
        // mod's folder. No other file of the tree holds the password, which lets the write test
        // look for "hunter2".
        WriteFile(m_dir / "q2/baseq2/secret.cfg", "set rcon_password hunter2\n");
    }

    std::string GameDir() const { return (m_dir / "q2").string(); }
    std::string Config() const { return (m_dir / "q2/skarrow/server.cfg").string(); }
};

TEST_F(CliGameDirTest, ShowHoldsTheValuesTheTreeEndsWithAndListsItsFiles) {
    const std::string kept = "[Other commands]\nexec common.cfg\nexec secret.cfg\nexec motd.cfg\n";
    // In the first row server.cfg sets 25, common.cfg sets 30 after it and secret.cfg sets the
    // password, so the table shows 30 and hunter2. The last row reads the same config without
    // --game-dir and shows the config's own 25 and the default none.
    const struct {
        std::vector<std::string> arguments;
        std::string out;
    } cases[] = {
        {{"--game-dir", GameDir(), "show", Config()},
         "[General\nhostname\t\"Tree DM\"\ntimelimit\t30\nrcon_password\thunter2\n"
         "MASTER\tmaster.q2servers.com\nMAP\tq2dm1\n"
         // The config's own value, which a file it runs later sets again, stays its line.
         "[Other commands]\nset timelimit 25\nexec common.cfg\nexec secret.cfg\nexec motd.cfg\n"
         "[Files it runs]\ncommon.cfg\tskarrow/common.cfg\nsecret.cfg\tbaseq2/secret.cfg\n"
         "motd.cfg\t(not found)\n"},
        {{"--game-dir", GameDir(), "--defaults", (m_dir / "skarrow.ini").string(), "show",
          (m_dir / "q2/skarrow/common.cfg").string()},
         "[General\nhostname\t\"Skarrow DM\"\ntimelimit\t30\nrcon_password\tnone\n"
         "MASTER\tmaster.q2servers.com\nMAP\tq2dm1\n"},
        // Without the Quake II directory nothing is followed, and nothing is listed.
        {{"show", Config()},
         "[General\nhostname\t\"Tree DM\"\ntimelimit\t25\nrcon_password\tnone\n"
         "MASTER\tmaster.q2servers.com\nMAP\tq2dm1\n" +
             kept},
    };
    for (const auto& c : cases) {
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

// A save keeps what the server runs: the exec lines before the config's later lines, the values
// the files set in those files, and an edit of such a value after the exec that sets it.
TEST_F(CliGameDirTest, WriteKeepsTheTreeAndPutsAnEditAfterTheFileThatSetsIt) {
    const std::string out = (m_dir / "out.cfg").string();
    // The first row saves the tree untouched and the second edits a value that common.cfg sets.
    // Both are compared with the value that the server ends with, not with the text of the config
    // alone.
    const struct {
        std::vector<std::string> edits;
        const char* timelimit;  // as the written file runs it
    } cases[] = {
        {{}, "30"},
        {{"--set", "timelimit=45"}, "45"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"--game-dir", GameDir(), "write",
                                              out,          "--from",  Config()};
        arguments.insert(arguments.end(), c.edits.begin(), c.edits.end());
        ASSERT_EQ(Cli(arguments).status, 0);
        const std::string written = ReadTextFile(out);
        const std::size_t exec = written.find("exec common.cfg\n");
        // Fatal, because the position is the bound for the comparisons below; npos would make them
        // meaningless.
        ASSERT_NE(exec, std::string::npos) << written;
        // The host name stood after the exec lines in server.cfg. Moved before them, it could be
        // overridden by a file that sets it too.
        EXPECT_GT(written.find("set hostname \"Tree DM\""), exec) << written;
        // The password stays in secret.cfg, the file that sets it. Copied here, it would stand in
        // a second file that the user never put it in.
        EXPECT_EQ(written.find("hunter2"), std::string::npos) << written;
        EXPECT_EQ(written.find("set timelimit 30"), std::string::npos) << written;
        const std::string edited = "set timelimit " + std::string(c.timelimit);
        // Compares two booleans and so serves both rows: without an edit the line must be absent,
        // with "timelimit=45" the line "set timelimit 45" must be there.
        EXPECT_EQ(written.find(edited) == std::string::npos, c.edits.empty()) << written;
        // Where the line is absent, find returns npos, the largest size_t, which is greater than
        // exec too, so the row without an edit passes as well.
        EXPECT_GT(written.find(edited), exec) << written;

        // Follows the written file through the tree again: common.cfg sets 30 and the edit after
        // it sets 45, so 45 is shown. Written before the exec, the edit would be undone by the
        // file.
        const CliRun shown = Cli({"--game-dir", GameDir(), "show", out});
        EXPECT_NE(
            shown.out.find("timelimit\t" + std::string(c.timelimit) + "\nrcon_password\thunter2\n"),
            std::string::npos)
            << shown.out;
    }
}

TEST_F(CliGameDirTest, CheckNamesTheFileOfEachFindingAndTheExecItCantFollow) {
    const CliRun run = Cli({"--game-dir", GameDir(), "check", Config()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out,
              "common.cfg:1: timelimit: set again after line 1; this later value wins on the "
              "server, and the page shows it\n" +
                  Config() +
                  ":4: exec: the game finds no motd.cfg in the mod's folder or baseq2 "
                  "(\"couldn't exec\"); where it exists, values may come from that file\n");
    const CliRun without = Cli({"check", Config()});
    EXPECT_NE(without.out.find(Config() + ":2: exec: no Quake II directory is set"),
              std::string::npos)
        << without.out;
}

TEST_F(CliGameDirTest, CheckTellsAStartingMapTheServerDoesntFind) {
    WriteFile(m_dir / "q2/skarrow/start.cfg", "map nosuch\n");
    // The tree has no maps folder at all, so the map is found in neither skarrow nor baseq2. The
    // config is otherwise without a fault, which makes this its one finding.
    const CliRun run =
        Cli({"--game-dir", GameDir(), "check", (m_dir / "q2/skarrow/start.cfg").string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, (m_dir / "q2/skarrow/start.cfg").string() +
                           ":1: MAP: the server finds no maps/nosuch.bsp in skarrow or baseq2 "
                           "(\"Can't find maps/nosuch.bsp\"): the server runs without a level\n");
}

// The options that every command shares go before the command or among its own options, with
// the same result; a command that has no use for one takes it in either place all the same.
TEST_F(CliGameDirTest, SharedOptionsGoBeforeOrAmongTheCommandsOwnWithTheSameResult) {
    // Differs from the fixture's skarrow.ini in the map alone, base1 for q2dm1, so that base1 in
    // the output shows that --defaults was taken.
    WriteFile(m_dir / "other.ini",
              "[General]\nhostname \"Skarrow DM\"\ntimelimit 20\nrcon_password none\n"
              "MASTER master.q2servers.com\nMAP base1\n");
    WriteFile(m_dir / "pw", "secret\n");
    const std::string pw = (m_dir / "pw").string();
    const std::string out = (m_dir / "out.cfg").string();
    // Nothing answers there, so a command that gets past its options ends with "does not answer".
    // That tells an ignored option from one that made the command fail.
    const std::string silent = "127.0.0.1:" + std::to_string(fake_server::ClosedPort());
    const std::vector<std::string> both = {"--defaults", (m_dir / "other.ini").string(),
                                           "--game-dir", GameDir()};
    // Options that a command which used them would fail on.
    const std::vector<std::string> unused = {"--defaults", (m_dir / "absent.ini").string(),
                                             "--game-dir", (m_dir / "absent").string()};
    // Command, shared options and operands are kept apart so that the first two can change places
    // while the operands stay last. A row therefore describes two command lines that must behave
    // alike.
    const struct {
        std::vector<std::string> command;  // with its own options
        std::vector<std::string> shared;
        std::vector<std::string> operands;
        int status;
        // What the shared options did: in the output, the errors or OUT.
        std::vector<std::string> shows;
    } cases[] = {
        {{"show"}, both, {Config()}, 0, {"rcon_password\thunter2\n", "MAP\tbase1\n"}},
        {{"write", out},
         both,
         {"--from", Config()},
         0,
         {"set timelimit 25\nexec common.cfg\n", "map base1\n"}},
        {{"check"}, both, {Config()}, 1, {"common.cfg:1: timelimit: set again"}},
        {{"maps"},
         {"--game-dir", GameDir(), "--defaults", (m_dir / "absent.ini").string()},
         {},
         0,
         {}},
        {{"diff-server", "--password-file", pw},
         {"--game-dir", (m_dir / "absent").string()},
         {silent, Config()},
         2,
         {"is no Quake II directory"}},
        {{"push", "--password-file", pw},
         {"--defaults", (m_dir / "absent.ini").string()},
         {silent, Config()},
         2,
         {"absent.ini"}},
        {{"status"}, unused, {silent}, 2, {"does not answer"}},
        {{"rcon", "--password-file", pw}, unused, {silent, "status"}, 2, {"does not answer"}},
        {{"servers"}, unused, {}, 1, {"cannot read the profile"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.front());
        // What the command does with the shared options among `first` and `second`: its status,
        // its output and what it wrote below the header, whose time changes, and its errors.
        const auto run = [&](std::vector<std::string> first,
                             const std::vector<std::string>& second) {
            first.insert(first.end(), second.begin(), second.end());
            first.insert(first.end(), c.operands.begin(), c.operands.end());
            // Both runs of a row write the same file. Left over from the first, it would be read
            // as the second one's result.
            std::filesystem::remove(out);
            CliRun result = Cli(first);
            if (std::filesystem::exists(out)) {
                const std::string written = ReadTextFile(out);
                // Takes the file from its first blank line on, which ends the header. The text
                // joins the command's output, so that one comparison covers what was printed and
                // what was written.
                result.out += written.substr(written.find("\n\n"));
            }
            return result;
        };
        const CliRun before = run(c.shared, c.command);
        const CliRun after = run(c.command, c.shared);
        EXPECT_EQ(before.status, c.status) << before.err;
        for (const std::string& shown : c.shows) {
            // The rows that fail tell their reason on stderr and the others print to stdout, so
            // both are searched as one text.
            EXPECT_NE((before.out + before.err).find(shown), std::string::npos)
                << before.out << before.err;
        }
        // Compared with the first run rather than with the row: the status, the output and the
        // errors must be the same to the letter wherever the shared options stand.
        EXPECT_EQ(after.status, before.status) << after.err;
        EXPECT_EQ(after.out, before.out);
        EXPECT_EQ(after.err, before.err);
    }
}

// The maps of a generated installation: one a line by name, what the server loads and from
// where, a title as text that can't drive the terminal, and the files the server can't use.
TEST_F(CliTest, MapsListsTheInstalledMapsAndTellsTheFilesTheServerCantUse) {
    for (const auto& [path, content] : GeneratedMapInstallation().files) {
        // The generated paths have folders of their own, such as skarrow/maps, which have to exist
        // before the file can be written.
        std::filesystem::create_directories((m_dir / "q2" / path).parent_path());
        WriteFile(m_dir / "q2" / path, content);
    }
    const std::string gameDir = PathToUtf8(m_dir / "q2");
    // Kept apart from the list: these go to stderr, while oldver is also listed on stdout, with
    // the kind "other" and an empty title. broken.pk3 gives no map.
    const std::string findings =
        "cfgwright-cli: skarrow/maps/oldver.bsp: it is a map of version 37, and the game loads "
        "only version 38 (\"has wrong version number\")\n"
        "cfgwright-cli: baseq2/broken.pk3: it is no zip archive: the server skips it\n";
    // The first command line names no mod and the second names skarrow, with the shared option in
    // its other place. Equal results show that skarrow is the default.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"maps", "--game-dir", gameDir},
          std::vector<std::string>{"--game-dir", gameDir, "maps", "--mod", "skarrow"}}) {
        const CliRun run = Cli(arguments);
        // Files that the server can't use are findings, so the status is 1 even though the list is
        // complete.
        EXPECT_EQ(run.status, 1);
        // The names are ordered without regard to case: Mixed stands between lower and mod1, UPPER
        // between shared and zipped. A map inside an archive is told as the archive and the path
        // in it. The escape byte in the title of zipped comes out as the four characters \x1b, and
        // the tabs stay the borders of the four fields.
        EXPECT_EQ(run.out,
                  "base1\tdeathmatch\tBase One of the Mod\tskarrow/maps/base1.bsp\n"
                  "lower\tdeathmatch\tLower\tskarrow/maps/lower.bsp\n"
                  "Mixed\tsingle player\tMixed Case\tbaseq2/maps/Mixed.bsp\n"
                  "mod1\tdeathmatch\tMod One\tskarrow/maps/mod1.bsp\n"
                  "oldver\tother\t\tskarrow/maps/oldver.bsp\n"
                  "pak0only\tdeathmatch\tPak Zero\tbaseq2/pak0.pak: maps/pak0only.bsp\n"
                  "pak1only\tctf\tPak One\tbaseq2/pak1.pak: maps/pak1only.bsp\n"
                  "paks\tdeathmatch\tPaks Zipped\tbaseq2/extra.pk3: maps/paks.bsp\n"
                  "shared\tdeathmatch\tShared Mod Zipped\tskarrow/pak0.pk3: maps/shared.bsp\n"
                  "UPPER\tdeathmatch\tUpper\tbaseq2/pak0.pak: maps/UPPER.bsp\n"
                  "zipped\tdeathmatch\tZipped\\x1b[31m\tbaseq2/extra.pk3: maps/zipped.bsp\n");
        EXPECT_EQ(run.err, findings);
    }
    // The original game alone, in the current directory.
    std::ostringstream out;
    std::ostringstream err;
    // With baseq2 as the mod the folder skarrow is not searched, so base1 and shared are now the
    // original game's: shared comes from pak1.pak and not from the mod's pak0.pk3. The status is
    // still 1 because of broken.pk3, while oldver.bsp, a file of skarrow, is no longer told.
    EXPECT_EQ(RunCli({"maps", "--mod", "baseq2"}, {m_dir / "q2", m_dir / "nowhere"}, out, err), 1);
    const CliRun run{1, out.str(), err.str()};
    EXPECT_NE(run.out.find("base1\tdeathmatch\tBase One\tbaseq2/maps/base1.bsp\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(
        run.out.find("shared\tdeathmatch\tShared Pak One\tbaseq2/pak1.pak: maps/shared.bsp\n"),
        std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("skarrow/"), std::string::npos) << run.out;
    EXPECT_EQ(run.err,
              "cfgwright-cli: baseq2/broken.pk3: it is no zip archive: the server skips it\n");
}

// A value goes into the file as typed: one the game would cut short, or split into a second
// console command, is refused before anything is written.
TEST_F(CliTest, SetRefusesAValueTheGameCantRead) {
    const std::string out = (m_dir / "out.cfg").string();
    // A blank and a ; are accepted in the host name, because the written line has the value in
    // quotes. A quote inside it would end the value early, a ; in MASTER would begin a second
    // command, and a line break would end the line in either.
    const struct {
        const char* assignment;
        const char* refusedFor;  // the character named in the message, or nothing when accepted
        const char* line;        // the line written when accepted
    } cases[] = {
        {"hostname=\"My DM\"", nullptr, "set hostname \"My DM\"\n"},
        {"hostname=\"a;b\"", nullptr, "set hostname \"a;b\"\n"},
        {"hostname=\"a\"b\"", "\"", nullptr},
        {"MASTER=a;quit", ";", nullptr},
        {"hostname=a\nquit", "line break", nullptr},
    };
    for (const auto& c : cases) {
        // The accepted rows leave a file behind, which would make a refused row after them look as
        // if it had written one.
        std::filesystem::remove(out);
        const CliRun run = Cli({"write", out, "--set", c.assignment});
        if (c.refusedFor == nullptr) {
            EXPECT_EQ(run.status, 0) << c.assignment << ": " << run.err;
            EXPECT_NE(ReadTextFile(out).find(c.line), std::string::npos) << c.assignment;
            continue;
        }
        const std::string assignment = c.assignment;
        // The message is expected to name the setting, which is the part before the first =, such
        // as hostname or MASTER.
        const std::string name = assignment.substr(0, assignment.find('='));
        EXPECT_EQ(run.status, 2) << c.assignment;
        EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.refusedFor), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.assignment;
    }
}

// Whether `line` holds a control character, or a C1 control in UTF-8 or as a raw byte, that
// could drive the terminal; a tab only where the line has `tabs` of them. The texts of these
// tests hold no UTF-8 character with a byte from 0x80 to 0x9f.
bool DrivesTheTerminal(std::string_view line, std::size_t tabs) {
    const bool control = std::any_of(line.begin(), line.end(), [](char c) {
        // Where char is signed, a byte such as 0xc3 is negative and would pass for a control below
        // 0x20. As unsigned it is 195, outside both ranges.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || (byte >= 0x7f && byte <= 0x9f);
    });
    // Tabs separate the fields of a printed line, so their number has to be exact: one that came
    // out of a server's text would shift the fields behind it.
    return control || line.find("\xc2\x9b") != std::string_view::npos ||
           static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) != tabs;
}

// A final line break gives no empty last line, so the counts that the tests expect are those of
// the printed lines. A carriage return stays in its line, where DrivesTheTerminal finds it.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A server's host name, keys and player names reach the terminal as text only: an escape
// sequence (a new title, colours, the clipboard by OSC 52), a carriage return that overwrites a
// line, or a line break can't act, and no line can pass for another.
TEST(CliPrintingTest, WhatAServerSendsCantDriveTheTerminalOrForgeALine) {
    // PrintServerDifferences gets this page and setting by address and names them in its line, as
    // in "General: Hostname: (hostname)". They have to live as long as the calls below.
    PageDescription page{};
    page.caption = "General";
    SettingDescription setting{};
    setting.name = "hostname";
    setting.label = "Hostname:";
    // \x9b and 2J are separate literals because a hex escape takes in the hex digits that follow
    // it, and the 2 would become part of it. The last text holds no control at all: é as two bytes
    // of UTF-8 and as the lone byte 0xe9.
    const std::string hostile[] = {
        "\x1b]0;owned\x07",
        "\x1b]52;c;cm0gLXJmIH4K\x07",
        "\x1b[31mred\x1b[0m",
        "real\rforged",
        "one\nplayers\t999",
        "a\tb",
        "del\x7f",
        "\xc2\x9b"
        "2J",
        "\x9b"
        "2J",
        "caf\xc3\xa9 \xe9",
    };
    for (const std::string& text : hostile) {
        ServerStatus status;
        // The text is used as a value and as a key, and below as a player's name, as a server can
        // choose all three. The key "players" claims 999 where one player is listed.
        status.info = {{"hostname", text}, {text, "1"}, {"players", "999"}};
        status.players = {{3, 50, text}};
        std::ostringstream out;
        PrintServerStatus(status, out);
        const std::vector<std::string> lines = LinesOf(out.str());
        // One line for the count, three for the information and one for the player. A line break
        // that got through would make a sixth, and the assertion is fatal because the lines are
        // indexed next.
        ASSERT_EQ(lines.size(), 5u) << out.str();
        EXPECT_EQ(lines[0], "players\t1");
        // The server's key "players" has a shape of its own.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "info\tplayers\t999"), 1) << out.str();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The count line has a single tab, between "players" and the number; the information
            // and player lines have two each.
            EXPECT_FALSE(DrivesTheTerminal(lines[i], i == 0 ? 1 : 2)) << lines[i];
        }

        std::ostringstream console;
        // The hostile text stands on a line after a plain one, so a carriage return or a break in
        // it could reach the line before, which is why that one is compared first.
        PrintConsoleAnswer("first line\n" + text + "\n", console);
        // The console's text keeps its line breaks: they are lines of its answer.
        const std::vector<std::string> answer = LinesOf(console.str());
        EXPECT_EQ(answer.front(), "first line");
        for (const std::string& line : answer) {
            EXPECT_FALSE(DrivesTheTerminal(line, 0)) << line;
        }

        std::ostringstream differences;
        // The server's value imitates the end of its own quotes and the start of the config's
        // part. Without escapes the line would read as if the config held "x". The config's value
        // begins with a backslash, which could hide a quote.
        PrintServerDifferences({{&page, &setting, text + "\", config \"x", false, "\\" + text}},
                               differences);
        const std::vector<std::string> diff = LinesOf(differences.str());
        ASSERT_EQ(diff.size(), 1u) << differences.str();
        EXPECT_FALSE(DrivesTheTerminal(diff[0], 0)) << diff[0];
        // The line's own quotes are the only ones without a \ before them.
        std::size_t quotes = 0;
        for (std::size_t i = 0; i < diff[0].size(); ++i) {
            // A backslash takes the next character with it, so \" is not counted, and in \\" the
            // quote after the escaped backslash is.
            if (diff[0][i] == '\\') {
                ++i;
            } else if (diff[0][i] == '"') {
                ++quotes;
            }
        }
        // Two quotes stand around the server's value and two around the config's. A fifth would
        // mean that a value closed its quotes early.
        EXPECT_EQ(quotes, 4u) << diff[0];
    }
    std::ostringstream out;
    // The exact spelling: bytes without a short form come as \x and two hex digits, tab and
    // carriage return as \t and \r. With no players the count line still comes, as 0.
    PrintServerStatus({{{"hostname", "\x1b]0;t\x07 a\tb\r"}}, {}}, out);
    EXPECT_EQ(out.str(), "players\t0\ninfo\thostname\t\\x1b]0;t\\x07 a\\tb\\r\n");
    // UTF-8 characters stay, even those with a byte of a C1 control's value inside; a C1
    // control, as a character or as a byte of none, is shown by its bytes.
    out.str("");
    // The bytes e3 82 b5 are one whole character and stay, though 82 lies in the range of the C1
    // controls. The last e3 82 lacks its third byte, so 82 stands alone and is shown as \x82. c2
    // 9b is a well-formed character but a control, so both of its bytes are shown.
    PrintServerStatus({{{"hostname",
                         "\x9b"
                         "2J \xe3\x82\xb5 \xc2\x9b \xe9 \xe3\x82"}},
                       {}},
                      out);
    EXPECT_EQ(out.str(),
              "players\t0\ninfo\thostname\t\\x9b2J \xe3\x82\xb5 \\xc2\\x9b \xe9 \xe3\\x82\n");
    std::ostringstream differences;
    PrintServerDifferences({{&page, &setting, "a\"b\\", false, "c"}}, differences);
    EXPECT_EQ(differences.str(),
              "General: Hostname: (hostname): server \"a\\\"b\\\\\", config \"c\"\n");
}

// What the server can't take is refused before anything is sent, with its reason.
TEST_F(CliTest, ServerCommandsRefuseWhatTheServerCantTakeBeforeSending) {
    WriteFile(m_dir / "pw", "secret\n");
    // The length is passed because a plain literal would end at the NUL: "sec", the NUL, "ret" and
    // the line break make 8 bytes. The command with a NUL in the table passes its 9 for the same
    // reason.
    WriteFile(m_dir / "nul-pw", std::string("sec\0ret\n", 8));
    const std::string pw = (m_dir / "pw").string();
    // The limit on a command is tested one over: 1023 characters, where the message names 1022.
    // The last row gives no password file, so the password comes from the environment and the
    // message names RCON_PASSWORD.
    const struct {
        std::vector<std::string> arguments;
        std::string environmentPassword;
        const char* message;
    } cases[] = {
        {{"status", "host:1:2"}, "", "no server address"},
        {{"status", "http://h:27910"}, "", "no server address"},
        {{"status", "host\n"}, "", "no server address"},
        {{"rcon", "--password-file", pw, "127.0.0.1", std::string(1023, 'x')}, "", "1022"},
        {{"rcon", "--password-file", pw, "127.0.0.1", std::string("echo\0quit", 9)}, "", "NUL"},
        {{"rcon", "--password-file", pw, "127.0.0.1", "echo\rquit"}, "", "one line"},
        {{"rcon", "--password-file", (m_dir / "nul-pw").string(), "127.0.0.1", "status"},
         "",
         "NUL"},
        {{"rcon", "127.0.0.1", "status"}, "pass\nquit", "RCON_PASSWORD"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        // The third member is what RCON_PASSWORD held, handed over as a plain string. The test
        // doesn't have to change the variable of its own process.
        CliEnvironment environment{m_dir.Path(), m_dir.Path(), c.environmentPassword};
        EXPECT_EQ(RunCli(c.arguments, environment, out, err), kExitUsage) << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

// The servers of a command: some addresses or a group of the list, rcon's command after "--".
TEST_F(CliTest, ServerCommandsTakeAGroupOrAddressesButNotBoth) {
    // A file that exists, given to diff-server as its config. With a single operand that one is
    // the CONFIG, so the command still lacks a server.
    const std::string config = (m_dir / "skarrow.ini").string();
    // With "--" rcon takes what stands before it as addresses and what follows as the command:
    // nothing after it means no COMMAND, nothing before it means no ADDRESS. Without it, "rcon
    // --group ctf" has no operand left for the command.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
        // Rows that leave this out expect kExitUsage. The bare "servers" is the exception, since a
        // profile it can't read gives kExitFileError, while status with a group gives the usage
        // status for the same message.
        int status = kExitUsage;
    } cases[] = {
        {{"status"}, "needs an ADDRESS or --group NAME"},
        {{"status", "--group", "ctf", "127.0.0.1"}, "not both"},
        {{"status", "--group", "ctf", "--group", "dm"}, "--group given twice"},
        {{"status", "--group"}, "--group needs a value"},
        {{"rcon", "--group", "ctf"}, "rcon needs a COMMAND"},
        {{"rcon", "127.0.0.1", "127.0.0.2", "--"}, "rcon needs a COMMAND"},
        {{"rcon", "--", "status"}, "needs an ADDRESS or --group NAME"},
        {{"diff-server", config}, "needs an ADDRESS or --group NAME"},
        {{"push", "--password-file"}, "--password-file needs a value"},
        {{"push"}, "push needs a CONFIG"},
        {{"status", "--password-file", "pw", "127.0.0.1"}, "unknown option for status"},
        {{"servers", "add", "Name"}, "servers add takes a NAME and an ADDRESS"},
        {{"servers", "remove"}, "servers remove takes a NAME"},
        {{"servers", "remove", "Name", "--group", "g"}, "unknown option for servers: --group"},
        {{"servers", "list"}, "unexpected argument for servers: list"},
        // Without a profile there is no list to take a group from.
        {{"status", "--group", "ctf"}, "cannot read the profile"},
        {{"servers"}, "cannot read the profile", kExitFileError},
    };
    for (const auto& c : cases) {
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// With several servers each line starts with the server, in the order given, whatever order
// the answers come in; one that doesn't answer is told on stderr and the others still printed.
TEST_F(CliTest, SeveralServersAreAskedAtOnceAndPrintedInTheirOrder) {
    using fake_server::Behaviour;
    using namespace std::chrono_literals;
    // Four bytes of 0xff begin a Quake II packet outside a connection, and "print" marks the text
    // of an answer. The status follows as \key\value pairs, to which each server adds its own
    // name.
    const std::string status = "\xff\xff\xff\xffprint\n\\hostname\\";
    // The first answers last.
    fake_server::CFakeServer slow(Behaviour::kReply, status + "Slow\n", {1, 300ms});
    fake_server::CFakeServer fast(Behaviour::kReply, status + "Fast\n");
    const std::string slowAddress = "127.0.0.1:" + std::to_string(slow.Port());
    const std::string fastAddress = "127.0.0.1:" + std::to_string(fast.Port());
    const std::string silentAddress = "127.0.0.1:" + std::to_string(fake_server::ClosedPort());
    // The silent address stands between the two live ones, so its failure has to leave the output
    // of both neighbours complete.
    const CliRun run = Cli({"status", slowAddress, silentAddress, fastAddress});
    // One server without an answer is enough for a failing status, even though the others were
    // printed.
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out, slowAddress + "\tplayers\t0\n" + slowAddress + "\tinfo\thostname\tSlow\n" +
                           fastAddress + "\tplayers\t0\n" + fastAddress +
                           "\tinfo\thostname\tFast\n");
    // Just the beginning is compared: the reason for no answer can differ, but the line has to
    // name the tool and the server. The next line checks that no other error is printed.
    EXPECT_TRUE(run.err.starts_with("cfgwright-cli: " + silentAddress + ": ")) << run.err;
    EXPECT_EQ(LinesOf(run.err).size(), 1u) << run.err;
}

// rcon's several addresses end at "--"; each server gets the password given for all.
TEST_F(CliTest, RconSendsTheCommandToEachServer) {
    using fake_server::Behaviour;
    WriteFile(m_dir / "pw", "right\n");
    fake_server::CFakeServer first(Behaviour::kConsole, "right");
    // Expects another password than the file holds, so the same command succeeds on the first
    // server and is refused by this one.
    fake_server::CFakeServer second(Behaviour::kConsole, "other");
    const std::string a = "127.0.0.1:" + std::to_string(first.Port());
    const std::string b = "127.0.0.1:" + std::to_string(second.Port());
    // With one address the command can follow it directly, as other tests do. With two, the "--"
    // tells where the addresses end, or b could be taken for part of the command.
    const CliRun run =
        Cli({"rcon", "--password-file", (m_dir / "pw").string(), a, b, "--", "status"});
    EXPECT_EQ(run.status, kExitUsage);
    // With several servers each line of the answer starts with the address and a tab, which a
    // single server's answer lacks, as the password file test shows with its bare "welcome".
    EXPECT_EQ(run.out, a + "\twelcome\n");
    EXPECT_EQ(run.err,
              "cfgwright-cli: " + b + ": The server refused the password (Bad rcon_password.).\n");
}

// A server that answers badly is told as such, with exit status 2; what a hostile one sends
// comes out as text that can't drive the terminal.
TEST_F(CliTest, ServerCommandsTellABadAnswerAndPrintAHostileOneAsText) {
    using fake_server::Behaviour;
    WriteFile(m_dir / "pw", "secret\n");
    const std::string pw = (m_dir / "pw").string();
    const std::string print = "\xff\xff\xff\xffprint\n";
    // Sets the title, writes the clipboard, returns to the start of the line, clears the screen
    // and ends with a DEL. The rows below place it as a value, a key, a player's name and a line
    // of the console.
    const std::string hostile = "\x1b]0;owned\x07\x1b]52;c;cm0gLXJmIH4K\x07\r\x1b[2J\x7f";
    const struct {
        Behaviour behaviour;
        std::string reply;
        std::vector<std::string> arguments;  // the server's address follows the first one
        int status;
        const char* message;  // in the error output
    } cases[] = {
        {Behaviour::kEcho, {}, {"status"}, kExitUsage, "not a Quake II answer"},
        {Behaviour::kEmpty,
         {},
         {"rcon", "--password-file", pw, "status"},
         kExitUsage,
         "not a Quake II answer"},
        {Behaviour::kFlood,
         {},
         {"rcon", "--password-file", pw, "cvarlist"},
         kExitUsage,
         "too long"},
        {Behaviour::kJunk,
         {},
         {"diff-server", "--password-file", pw},
         kExitUsage,
         "not a Quake II answer"},
        {Behaviour::kReply,
         print + "\\hostname\\" + hostile + "\\" + hostile + "\\1\\players\\999\n3 50 \"" +
             hostile + "\"\n",
         {"status"},
         kExitOk,
         ""},
        {Behaviour::kReply,
         print + "line\n" + hostile + "\n",
         {"rcon", "--password-file", pw, "status"},
         kExitOk,
         ""},
    };
    for (const auto& c : cases) {
        fake_server::CFakeServer server(c.behaviour, c.reply);
        std::vector<std::string> arguments = c.arguments;
        // The address comes right after "status"; in the other commands it comes after
        // "--password-file" and its value, at index 3. So rcon's command word moves behind the
        // address.
        arguments.insert(arguments.begin() + (arguments.front() == "status" ? 1 : 3),
                         "127.0.0.1:" + std::to_string(server.Port()));
        // diff-server takes its config last, after the address inserted above. It is added here to
        // keep it out of the table.
        if (arguments.front() == "diff-server") {
            arguments.push_back((m_dir / "skarrow.ini").string());
        }
        SCOPED_TRACE(arguments.front() + " " + c.message);
        const CliRun run = Cli(arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        for (const std::string& line : LinesOf(run.out)) {
            const auto tabs = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
            // Lines of several shapes are read here, so the number of tabs is taken from the line
            // itself, but no more than two: a third fails the check.
            EXPECT_FALSE(DrivesTheTerminal(line, std::min<std::size_t>(tabs, 2))) << line;
        }
        if (c.status == kExitOk) {
            // The count comes first, so an information key "players" can't stand for it.
            EXPECT_TRUE(c.arguments.front() != "status" || run.out.starts_with("players\t1\n"))
                << run.out;
            // The server's own key "players" comes as information, never as a second count.
            EXPECT_EQ(run.out.find("\nplayers\t"), std::string::npos) << run.out;
            EXPECT_TRUE(c.arguments.front() != "status" ||
                        run.out.find("\ninfo\tplayers\t999\n") != std::string::npos)
                << run.out;
            // Looks for the escaped form itself, so that hostile text which was merely dropped
            // would fail as well: the user is to see what the server sent.
            EXPECT_NE(run.out.find("\\x1b]0;owned\\x07"), std::string::npos) << run.out;
        }
    }
}

// A finding quotes the config's own text, or a map's: its control characters, and a raw
// 0x9b that an 8-bit terminal takes for the start of a control sequence, are shown as escapes,
// so that a finding can neither drive the terminal nor forge another finding's line.
TEST_F(CliTest, CheckShowsAFindingsOwnTextAsEscapes) {
    // Windows allows no control characters in a file name, so there the value alone carries them.
    // Elsewhere the name is hostile too, as a finding begins with it.
    std::string name = "odd.cfg";
#ifndef _WIN32
    name = "odd\x1b]0;t\x07.cfg";
#endif
    // The value is no number, so timelimit gets a finding that quotes it, with the escape and the
    // raw 0x9b inside.
    WriteFile(m_dir / name, "set timelimit \"\x1b[2J\x9b 5\"\n");
    const std::string file = (m_dir / name).string();
    const CliRun run = Cli({"check", file});
    // The constant is the status 1 that a check with findings gives in the other tests; no file
    // failed here.
    EXPECT_EQ(run.status, kExitFileError) << run.err;
    const std::vector<std::string> lines = LinesOf(run.out);
    // Fatal, since the one line is indexed below. A second line would mean that the quoted text
    // had broken out of its finding.
    ASSERT_EQ(lines.size(), 1u) << run.out;
    const std::string shownFile = (m_dir / "odd").string() +
#ifndef _WIN32
                                  "\\x1b]0;t\\x07" +
#endif
                                  ".cfg";
    EXPECT_TRUE(lines[0].starts_with(shownFile + ":1: timelimit: ")) << lines[0];
    EXPECT_NE(lines[0].find("\\x1b[2J\\x9b 5"), std::string::npos) << lines[0];
    EXPECT_FALSE(DrivesTheTerminal(lines[0], 0)) << lines[0];
}

// The ban list as a file: listed with what each mask matches and its problems told, an entry
// added under its comment or removed by its filter, whatever the spelling; what is refused
// leaves the file as it was.
TEST_F(CliTest, BansListsTheBanListAndAddsAndRemovesItsEntries) {
    const std::string file = (m_dir / "listip.cfg").string();
    WriteFile(file,
              "set filterban 0\n// LAN party\nsv addip 192.168\nsv addip 10.0.0.300\n"
              "sv addip \"x\x1b[2J\"\nsv addip 192.168.0.0\n");
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::vector<std::string> err;  // one a line
        std::string fileAfter;         // empty: as it was
    } cases[] = {
        {{"bans", file},
         kExitFileError,
         "filterban\t0\tadmits only the listed addresses\n"
         "192.168\tevery address 192.168.*.*\tLAN party\n"
         "10.0.0.300\tevery address 10.*.*.44\t\n"
         "x\\x1b[2J\tnothing: the game refuses the mask\t\n"
         "192.168.0.0\tevery address 192.168.*.*\t\n",
         {"cfgwright-cli: " + file +
              ":4: 10.0.0.300: the field 300 is over 255: the game reads it as 44",
          "cfgwright-cli: " + file +
              ":5: x\\x1b[2J: the game refuses it: \"Bad filter address: x\\x1b[2J\"",
          "cfgwright-cli: " + file + ":6: 192.168.0.0: the same filter as entry 1 (192.168.0.0)"},
         ""},
        {{"bans", "add", file, "1.2.3.4", "--comment", "aimbot"},
         kExitOk,
         "",
         {},
         "set filterban 0\n// LAN party\nsv addip 192.168\nsv addip 10.0.0.300\n"
         "sv addip \"x\x1b[2J\"\nsv addip 192.168.0.0\n// aimbot\nsv addip 1.2.3.4\n"},
        {{"bans", "add", file, "192.168.0"},
         kExitUsage,
         "",
         {"cfgwright-cli: " + file + ":3 already lists the filter 192.168.0.0 (192.168)"},
         ""},
        {{"bans", "add", file, "1.2.3.400"},
         kExitUsage,
         "",
         {"cfgwright-cli: \"1.2.3.400\": the field 400 is over 255: the game reads it as 144"},
         ""},
        {{"bans", "add", file, "1.2.3.5:27901"},
         kExitUsage,
         "",
         {"cfgwright-cli: \"1.2.3.5:27901\": it is no plain mask of up to four numbers from 0 "
          "to 255: the game reads it as 1.2.3.5"},
         ""},
        {{"bans", "add", file, "5.6", "--comment", "two\nlines"},
         kExitUsage,
         "",
         {"cfgwright-cli: a comment is one line: it holds no line break or other control "
          "character"},
         ""},
        // The game would run "quit" from the comment line.
        {{"bans", "add", file, "5.6", "--comment", "griefer; quit"},
         kExitUsage,
         "",
         {"cfgwright-cli: a comment can't hold \";\": the game runs what follows it as a "
          "command, even in a comment line"},
         ""},
        // Both spellings of the filter go, and the comment with its entry.
        {{"bans", "remove", file, "192.168.0.0"},
         kExitOk,
         "",
         {},
         "set filterban 0\nsv addip 10.0.0.300\nsv addip \"x\x1b[2J\"\n// aimbot\n"
         "sv addip 1.2.3.4\n"},
        {{"bans", "remove", file, "x\x1b[2J"},
         kExitOk,
         "",
         {},
         "set filterban 0\nsv addip 10.0.0.300\n// aimbot\nsv addip 1.2.3.4\n"},
        {{"bans", "remove", file, "10.0.0.44"},
         kExitOk,
         "",
         {},
         "set filterban 0\n// aimbot\nsv addip 1.2.3.4\n"},
        {{"bans", "remove", file, "9.9"},
         kExitUsage,
         "",
         {"cfgwright-cli: the filter 9.9.0.0 is not listed in " + file},
         ""},
        {{"bans", file},
         kExitOk,
         "filterban\t0\tadmits only the listed addresses\n1.2.3.4\tthe address 1.2.3.4\taimbot\n",
         {},
         ""},
    };
    for (const auto& c : cases) {
        // Both texts exist in all the rows, as the shortest one is "bans" and the file. They tell
        // the rows apart when one fails.
        SCOPED_TRACE(c.arguments[1] + " " + c.arguments.back());
        const std::string before = ReadFile(file);
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(LinesOf(run.err), c.err);
        // An empty fileAfter stands for the content read before the command, so the refused rows
        // and the listings also prove that they left the file alone, byte for byte.
        EXPECT_EQ(ReadFile(file), c.fileAfter.empty() ? before : c.fileAfter);
    }
}

// A missing ban list is made as the game writes one when an entry is added, and is an error
// for the other commands; one that is no regular file is never read or replaced, and a full
// list takes no more.
TEST_F(CliTest, BansTellsAFileItCantUseAndWhatTheGamesListCantHold) {
    const std::string missing = (m_dir / "new.cfg").string();
    const std::string folder = m_dir.Path().string();
    std::string full;
    for (int i = 0; i < 1024; ++i) {
        // i = 0 gives 10.1.0 and i = 1023 gives 10.4.255, so no mask comes twice and the list
        // holds 1024 filters. A repeated one could be refused for that reason instead of for the
        // full list.
        full += "sv addip 10." + std::to_string(i / 256 + 1) + "." + std::to_string(i % 256) + "\n";
    }
    WriteFile(m_dir / "full.cfg", full);
    const std::string fullFile = (m_dir / "full.cfg").string();
    // The order counts: listing, remove and diff have to meet the missing file before "bans add"
    // makes it. The later rows that name it fail on their arguments, which the comparison after
    // the loop confirms, as the file then holds the one entry.
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    } cases[] = {
        {{"bans", missing}, kExitUsage, "cannot read the ban list"},
        {{"bans", "remove", missing, "1.2"}, kExitFileError, "doesn't exist"},
        {{"bans", "diff", missing, "127.0.0.1:1"}, kExitUsage, "doesn't exist"},
        {{"bans", "add", missing, "10.1", "--comment", "new"}, kExitOk, ""},
        {{"bans", folder}, kExitUsage, "it is a folder"},
        {{"bans", "add", folder, "1.2"}, kExitFileError, "it is a folder"},
        {{"bans", "push", folder, "127.0.0.1:1"}, kExitUsage, "it is a folder"},
        {{"bans", "add", fullFile, "11.1"}, kExitUsage, "IP filter list is full"},
        {{"bans"}, kExitUsage, "bans takes one FILE"},
        {{"bans", "add", missing}, kExitUsage, "bans add takes a FILE and a MASK"},
        {{"bans", "remove", missing, "1.2", "--comment", "x"},
         kExitUsage,
         "unknown option for bans remove: --comment"},
        {{"bans", "diff", missing}, kExitUsage, "bans diff needs an ADDRESS or --group NAME"},
        {{"bans", "push"}, kExitUsage, "bans push needs a FILE"},
    };
    for (const auto& c : cases) {
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // A new file begins with "set filterban 1", and the comment stands on the line above its
    // entry.
    EXPECT_EQ(ReadFile(missing), "set filterban 1\n// new\nsv addip 10.1\n");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ReadFile(fullFile), full);
}

// Each server's filter list beside the file, after the server's name: a server whose engine
// keeps the filter from matching any address is warned of, and what a hostile one sends is
// text that can't drive the terminal.
TEST_F(CliTest, BansDiffTellsWhatEachServerHoldsOtherwise) {
    using fake_server::Behaviour;
    WriteFile(m_dir / "pw", "secret\n");
    // One entry the first server lacks and one it holds as well, so the comparison has something
    // to tell and something to pass over in silence.
    WriteFile(m_dir / "listip.cfg", "sv addip 192.168\nsv addip 1.1.1.1\n");
    const std::string print = "\xff\xff\xff\xffprint\n";
    // The status and the filter list in one answer, which each question gets.
    fake_server::CFakeServer yamagi(Behaviour::kReply,
                                    print +
                                        "\\version\\8.20 x86_64 Jan  8 2023 Linux\nFilter list:\n"
                                        "  1.  1.  1.  1\n  5.  6.  7.  8\n  5.  6.  7.  8\n",
                                    {2});
    // Answers with a text that lists no filters and holds an escape sequence. It is the server
    // that fails, and its words have to come out escaped in the error.
    fake_server::CFakeServer hostile(Behaviour::kReply, print + "No game \x1b]0;owned\x07.\n", {2});
    const std::string a = "127.0.0.1:" + std::to_string(yamagi.Port());
    const std::string b = "127.0.0.1:" + std::to_string(hostile.Port());
    const CliRun run = Cli({"bans", "diff", (m_dir / "listip.cfg").string(), "--password-file",
                            (m_dir / "pw").string(), a, b});
    // The second server's failure decides the status, though the first was compared in full.
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out, a + "\t192.168.0.0\tin the list, not on the server\n" + a +
                           "\t5.6.7.8\ton the server 2 times, not in the list\n");
    // The warning comes from the version text in the first server's status and takes nothing from
    // its output; the second line is an error and gives the server's own words.
    EXPECT_EQ(LinesOf(run.err),
              (std::vector<std::string>{
                  "cfgwright-cli: " + a + ": warning: " + std::string(kAddressBansFailText),
                  "cfgwright-cli: " + b +
                      ": The server listed no filters: \"No game \\x1b]0;owned\\x07.\""}));
}

// The password is the file's first line, a byte order mark before it dropped; a pipe, a device
// or a file larger than any password file is refused with the reason, and nothing is sent.
TEST_F(CliTest, ThePasswordFileIsItsFirstLineAndNothingElse) {
    using fake_server::Behaviour;
    // Three bytes of byte order mark, the password, a carriage return with the line break, and a
    // second line. The server accepts "right" alone, so any of these left on the password would be
    // refused.
    WriteFile(m_dir / "bom", "\xef\xbb\xbfright\r\nsecond line\n");
    // 6 + 65536 = 65542 bytes, over the limit of 65536. The first line is the right password, so
    // the size alone can be the reason for the refusal.
    WriteFile(m_dir / "large", "right\n" + std::string(64 * 1024, 'x'));
    struct Case {
        std::string file;
        int status;
        const char* out;
        const char* err;
    };
    std::vector<Case> cases = {
        {(m_dir / "bom").string(), kExitOk, "welcome\n", ""},
        {(m_dir / "large").string(), kExitUsage, "", "larger than 65536 bytes"},
        {(m_dir / "absent").string(), kExitUsage, "", "doesn't exist"},
    };
#ifndef _WIN32
    // Reading a pipe that nobody writes to would never end.
    ASSERT_EQ(mkfifo((m_dir / "fifo").c_str(), 0600), 0);
    // Both files added here exist but are no regular files. /dev/zero has neither an end nor a
    // line break, so a reader looking for the first line would go on without limit.
    cases.push_back({(m_dir / "fifo").string(), kExitUsage, "", "no regular file"});
    cases.push_back({"/dev/zero", kExitUsage, "", "no regular file"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new server for each row, and one that would accept the password: an answer in the
        // output would show that a refused file had been used after all.
        fake_server::CFakeServer server(Behaviour::kConsole, "right");
        const CliRun run = Cli({"rcon", "--password-file", c.file,
                                "127.0.0.1:" + std::to_string(server.Port()), "status"});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

// What no budget foresaw ends the command with a message and a status of its own, never the
// program: here thrown by the secret store that a command asks.
TEST_F(CliTest, WhatACommandThrowsEndsItWithAMessage) {
    // The three kinds differ in what can be told: running out of memory has a message of its own,
    // a standard exception gives its text with control characters escaped, and a thrown number has
    // no text at all.
    const struct {
        std::function<void()> thrower;
        const char* message;
    } cases[] = {
        {[] { throw std::bad_alloc(); }, "cfgwright-cli: out of memory: the command was stopped\n"},
        {[] { throw std::runtime_error("store \x1b[2J broke"); },
         "cfgwright-cli: the command failed: store \\x1b[2J broke\n"},
        {[] { throw 7; }, "cfgwright-cli: the command failed for a reason unknown\n"},
    };
    for (const auto& c : cases) {
        CliEnvironment environment{m_dir.Path(), m_dir.Path()};
        // Asked because the command names no password file and the environment holds no password.
        // It throws before a password is known, so the test needs no server at the address.
        environment.storedPassword = [&](const ServerAddress&) -> SecretResult {
            c.thrower();
            return {};
        };
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunCli({"rcon", "127.0.0.1:1", "status"}, environment, out, err), kExitFailure);
        EXPECT_EQ(err.str(), c.message);
        EXPECT_EQ(out.str(), "");
    }
}

// The tool's text is UTF-8; Windows keeps file names in UTF-16, which the ANSI code page that a
// path's narrow string uses there can't hold.
TEST_F(CliTest, FileNamesAreUtf8WhateverTheirCharacters) {
    const std::filesystem::path folder = m_dir.Path() / PathFromUtf8("Σέρβερ ünï");
    std::filesystem::create_directory(folder);
    WriteFile(folder / PathFromUtf8("κάρτα.cfg"), "set timelimit 30\n");
    const std::filesystem::path out = folder / PathFromUtf8("サーバー.cfg");
    const CliRun run =
        Cli({"write", PathToUtf8(out), "--from", PathToUtf8(folder / PathFromUtf8("κάρτα.cfg"))});
    // Fatal, because the file read next would not exist after a failed write.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(ReadTextFile(out).find("set timelimit 30\n"), std::string::npos);
    // The name has to come back unchanged in the error. The letter χ is cf 87 in UTF-8, and 87 is
    // the value of a C1 control, so escaping byte by byte would spoil it.
    const std::string absent = PathToUtf8(folder / PathFromUtf8("χαμένο.cfg"));
    EXPECT_NE(Cli({"check", absent}).err.find(absent), std::string::npos);
}

TEST_F(CliTest, HelpAndVersionAnswerAnywhereOnTheLine) {
    const std::string version = "cfgwright-cli " CFGWRIGHT_VERSION
                                "\nCopyright (C) 2026 Vandreth\n"
                                "License GPL-2.0-or-later: GNU GPL version 2 or later\n";
    // Help and version win over all else on the line. The last row names a defaults file that
    // doesn't exist and a command that would read it, and still ends with 0 and no error.
    const struct {
        std::vector<std::string> arguments;
        std::string printed;
    } cases[] = {
        {{"--help"}, "cfgwright-cli [--defaults FILE] [--game-dir DIR] show"},
        {{"show", "-h"}, "cfgwright-cli [--defaults FILE] [--game-dir DIR] show"},
        {{"--version"}, version},
        {{"--defaults", "absent.ini", "show", "--version"}, version},
    };
    for (const auto& c : cases) {
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments.back();
        EXPECT_NE(run.out.find(c.printed), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(CliTest, LogPrintsTheLinesAsTheConsoleShowsThemWithPasswordsMasked) {
    const std::string log = PathToUtf8(m_dir / "qconsole.log");
    // The password has a blank and stands in quotes, so all of it has to be masked and not just
    // its first word. The byte 0xc7 is G with the high bit set, 0x47 + 0x80, which the console
    // draws as a G in its other colour.
    WriteFile(m_dir / "qconsole.log",
              "Rcon from [127.0.0.1]:42561:\nrcon \"open sesame\" echo hi\n\nprobe connected\n"
              "probe: hello \x1b[2J\tall\ncouldn't exec missing.cfg\n\xc7reen\r\n");
    const CliRun all = Cli({"log", log});
    EXPECT_EQ(all.status, kExitOk) << all.err;
    EXPECT_EQ(all.out,
              "Rcon from [127.0.0.1]:42561:\nrcon \"********\" echo hi\n\nprobe connected\n"
              "probe: hello \\x1b[2J\\tall\ncouldn't exec missing.cfg\nGreen\n");
    EXPECT_EQ(all.err, "");
    // A line is shown under the filter that its kind belongs to: the chat line starts with the
    // same player's name as the connect line and is not among the connects. The empty line and
    // "Green" come under none of these four.
    const struct {
        const char* filter;
        const char* out;
    } filters[] = {
        {"rcon", "Rcon from [127.0.0.1]:42561:\nrcon \"********\" echo hi\n"},
        {"connects", "probe connected\n"},
        {"chat", "probe: hello \\x1b[2J\\tall\n"},
        {"errors", "couldn't exec missing.cfg\n"},
    };
    for (const auto& f : filters) {
        const CliRun run = Cli({"log", "--filter", f.filter, log});
        EXPECT_EQ(run.status, kExitOk) << run.err;
        EXPECT_EQ(run.out, f.out) << f.filter;
    }

    fs::create_directory(m_dir / "folder");
    // A file that can't be read gives the file status here, while check gives the usage status for
    // one, since its 1 already means findings. An unknown filter is refused with its own text
    // quoted.
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    } refused[] = {
        {{"log", PathToUtf8(m_dir / "none.log")}, kExitFileError, "it doesn't exist"},
        {{"log", PathToUtf8(m_dir / "folder")}, kExitFileError, "it is no regular file"},
        {{"log"}, kExitUsage, "log needs a FILE"},
        {{"log", log, log}, kExitUsage, "unexpected argument"},
        {{"log", "--filter", "kills", log}, kExitUsage, "not \"kills\""},
    };
    for (const auto& r : refused) {
        const CliRun run = Cli(r.arguments);
        EXPECT_EQ(run.status, r.status) << run.err;
        EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(CliProgramTest, TheShippedDefaultsWrittenAndReadBackAreTheDefaultsAgain) {
    TempDir dir;
    std::ostringstream defaults;
    // Receives the output of both the write and the show below, so the equality at the end also
    // proves that a successful write prints nothing.
    std::ostringstream again;
    std::ostringstream err;
    const CliEnvironment environment{dir.Path(), dir.Path()};
    const std::string shipped = CFGWRIGHT_SHIPPED_DEFAULTS;
    const std::string out = (dir / "defaults.cfg").string();
    ASSERT_EQ(RunCli({"--defaults", shipped, "show"}, environment, defaults, err), 0) << err.str();
    ASSERT_EQ(RunCli({"--defaults", shipped, "write", out}, environment, again, err), 0)
        << err.str();
    ASSERT_EQ(RunCli({"--defaults", shipped, "show", out}, environment, again, err), 0)
        << err.str();
    EXPECT_EQ(again.str(), defaults.str());
    // Two tables that were both nearly empty would be equal as well; the shipped one is longer
    // than this.
    EXPECT_GT(defaults.str().size(), 1000u);
}

// Through a POSIX shell; on Windows, tests/windows/cli_under_wine.sh runs the .exe likewise.
#ifndef _WIN32
TEST(CliProgramTest, FindsTheDefaultsBesideTheProgramFromAnyFolder) {
    TempDir dir;
    // The new folder has no skarrow.ini and no --defaults is given, so the file can be found only
    // beside the program. The quotes keep blanks in either path together, and && makes a failed cd
    // fail the whole command.
    const std::string command =
        "cd '" + dir.Path().string() + "' && '" CFGWRIGHT_CLI_PATH "' write out.cfg > log.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(dir / "log.txt");
    EXPECT_NE(ReadFile(dir / "out.cfg").find("set hostname"), std::string::npos);
}
// Following goes on until the tool is stopped, and reads a file emptied under it from its start.
TEST(CliProgramTest, LogFollowPrintsWhatTheFileGainsUntilStopped) {
    TempDir dir;
    const fs::path log = dir / "qconsole.log";
    WriteFile(log, "first\n");
    // Runs beside the test, which changes the file under it. A step waits until the step before it
    // has been printed, so that the tool can't meet two changes at once.
    BackgroundProgram follow(CFGWRIGHT_CLI_PATH, {"log", "--follow", log.string()});
    constexpr std::chrono::seconds kBound{10};
    EXPECT_TRUE(follow.WaitForOutput("first\n", kBound)) << follow.Err();
    // Appended, so that the tool has to go on from where it stopped: the expected output holds
    // "first" once. The password is masked in followed lines too.
    std::ofstream(log, std::ios::binary | std::ios::app) << "rcon secret status\n";
    EXPECT_TRUE(follow.WaitForOutput("first\nrcon ******** status\n", kBound)) << follow.Err();
    // Replaces 25 bytes, 6 of "first" and 19 of the rcon line, with 6. The file is now shorter
    // than what was already read, which is how a new start can be told from an addition.
    WriteFile(log, "again\n");
    EXPECT_TRUE(follow.WaitForOutput("status\nagain\n", kBound)) << follow.Err();
    // The signal itself is the expected end: following doesn't stop by itself, and the tool
    // doesn't turn the interrupt into an exit status.
    EXPECT_EQ(follow.Interrupt(), SIGINT);
    EXPECT_NE(follow.Err().find("read from its start"), std::string::npos) << follow.Err();
    EXPECT_EQ(follow.Out().find("secret"), std::string::npos);
}

// The server list in the profile of the desktop program, which cfgwright-cli as a process reads
// and writes under a configuration folder of the test's own.
class CliServerListTest : public ::testing::Test {
protected:
    ProgramRun Cli(const std::vector<std::string>& arguments) {
        // The configuration folder keeps the runs away from the user's own profile, and the empty
        // RCON_PASSWORD keeps a password of the developer's environment out of them.
        return RunProgram(CFGWRIGHT_CLI_PATH, arguments, m_dir.Path(),
                          {"XDG_CONFIG_HOME=" + m_dir.Path().string(), "RCON_PASSWORD="});
    }
    std::string Profile() { return ReadTextFile(m_dir / "Vandreth" / "Cfgwright.conf"); }

    TempDir m_dir;
};

TEST_F(CliServerListTest, AddListAndRemoveKeepTheListInTheProfile) {
    using fake_server::Behaviour;
    const std::string hostile = "\x1b]0;owned\x07";
    fake_server::CFakeServer live(Behaviour::kReply,
                                  "\xff\xff\xff\xffprint\n\\hostname\\Live " + hostile +
                                      "\\mapname\\q2dm1\\maxclients\\8\n3 50 \"bob\"\n");
    const std::string liveAddress = "127.0.0.1:" + std::to_string(live.Port());
    const std::string silentAddress = "127.0.0.1:" + std::to_string(fake_server::ClosedPort());
    // The order of adding is the order of the list. "eu" is given twice for Live and must be
    // stored once, and Gone is added just to be removed, so that the profile has to end with two
    // servers.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"servers", "add", "Silent DM", silentAddress, "--group", "dm", "--group", "eu"},
             {"servers", "add", "Live", liveAddress, "--group", "eu", "--group", "eu"},
             {"servers", "add", "Gone", "127.0.0.1:27999"},
             {"servers", "remove", "Gone"}}) {
        const ProgramRun run = Cli(arguments);
        ASSERT_EQ(run.status, 0) << arguments[1] << ": " << run.err;
        EXPECT_EQ(run.out + run.err, "");
    }
    // The number in a key is the server's place in the list, so the lines of Address1, Groups1 and
    // Name1 belong together. Count is 2, and nothing of the removed third entry is left between
    // them.
    EXPECT_NE(Profile().find("[Servers]\nAddress1=" + silentAddress + "\nAddress2=" + liveAddress +
                             "\nCount=2\nGroups1=dm eu\nGroups2=eu\n"
                             "Name1=Silent DM\nName2=Live\n"),
              std::string::npos)
        << Profile();

    ProgramRun run = Cli({"servers"});
    // A server that doesn't answer is a result for this listing and no failure, unlike in the
    // status command, which ends with an error for it.
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = LinesOf(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[0], "Silent DM\t" + silentAddress + "\tdm eu\tNo answer");
    // One player of the eight that maxclients allows gives 1/8. The comparison stops at the tab
    // after it, because the last field is not the same in each run.
    EXPECT_TRUE(lines[1].starts_with("Live\t" + liveAddress +
                                     "\teu\tLive \\x1b]0;owned\\x07\tq2dm1\t1/8\t"))
        << lines[1];
    // Only the member of the group is listed, and its line still names both groups it belongs to.
    run = Cli({"servers", "--group", "dm"});
    EXPECT_EQ(run.out, "Silent DM\t" + silentAddress + "\tdm eu\tNo answer\n");
}

TEST_F(CliServerListTest, BadEntriesAreRefusedAndTheListKept) {
    ASSERT_EQ(Cli({"servers", "add", "DM", "127.0.0.1:27910"}).status, 0);
    const std::string before = Profile();
    // Most rows break one rule each about names, addresses or groups: the long name has 65
    // characters where 64 are allowed, and port 99999 is over 65535. The profile is compared after
    // each row, so a refused entry must not change even its spelling.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"servers", "add", "DM", "127.0.0.1:27911"}, "already holds a server named \"DM\""},
        {{"servers", "add", "", "127.0.0.1"}, "needs a name"},
        {{"servers", "add", " DM2", "127.0.0.1"}, "begin or end with a blank"},
        {{"servers", "add", "D\x1bM", "127.0.0.1"}, "control character"},
        {{"servers", "add", std::string(65, 'n'), "127.0.0.1"}, "64 characters"},
        {{"servers", "add", "CTF", "127.0.0.1:99999"}, "is no server address"},
        {{"servers", "add", "CTF", "host name"}, "is no server address"},
        {{"servers", "add", "CTF", "127.0.0.1", "--group", "a b"}, "one word"},
        {{"servers", "remove", "CTF"}, "holds no server named \"CTF\""},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(Profile(), before);
    }
    // A profile that can't be read is neither listed nor overwritten.
    std::filesystem::remove(m_dir / "Vandreth" / "Cfgwright.conf");
    // A folder of that name can't be read as a file by any user, which taking away permissions
    // would not ensure for root.
    std::filesystem::create_directory(m_dir / "Vandreth" / "Cfgwright.conf");
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"servers"}, {"servers", "add", "CTF", "127.0.0.1"}, {"status", "--group", "dm"}}) {
        const ProgramRun run = Cli(arguments);
        // The servers command gives 1 for a profile it can't read, for its list as for an
        // addition; status, which just looks up a group there, gives 2.
        EXPECT_EQ(run.status, arguments[0] == "servers" ? 1 : 2) << run.err;
        EXPECT_NE(run.err.find("cannot read the profile"), std::string::npos) << run.err;
    }
}

// A group's servers are told by their names in the list, and so are listed addresses.
TEST_F(CliServerListTest, AGroupIsAskedInTheListsOrder) {
    using fake_server::Behaviour;
    const std::string status = "\xff\xff\xff\xffprint\n\\hostname\\";
    fake_server::CFakeServer ctf(Behaviour::kReply, status + "CTF\n", {2});
    fake_server::CFakeServer duel(Behaviour::kReply, status + "Duel\n", {2});
    const std::string ctfAddress = "127.0.0.1:" + std::to_string(ctf.Port());
    const std::string duelAddress = "127.0.0.1:" + std::to_string(duel.Port());
    // Duel goes in before CTF, with a server of another group between them, so neither the order
    // of the names nor a plain count of entries would give the expected output.
    ASSERT_EQ(Cli({"servers", "add", "Duel", duelAddress, "--group", "eu"}).status, 0);
    ASSERT_EQ(Cli({"servers", "add", "Other", "127.0.0.1:1", "--group", "us"}).status, 0);
    ASSERT_EQ(Cli({"servers", "add", "CTF", ctfAddress, "--group", "eu"}).status, 0);
    ProgramRun run = Cli({"status", "--group", "eu"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Duel\tplayers\t0\nDuel\tinfo\thostname\tDuel\n"
              "CTF\tplayers\t0\nCTF\tinfo\thostname\tCTF\n");
    // Here the command line decides the order, CTF first, while the lines still bear the names
    // that the list has for these addresses.
    run = Cli({"status", ctfAddress, duelAddress});
    EXPECT_EQ(run.out,
              "CTF\tplayers\t0\nCTF\tinfo\thostname\tCTF\n"
              "Duel\tplayers\t0\nDuel\tinfo\thostname\tDuel\n");
    run = Cli({"status", "--group", "nobody"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("no server of the list is in the group \"nobody\""), std::string::npos)
        << run.err;
}

// A group of more servers than are asked at once: all of them are asked, the last ones as the
// first ones are done, and printed in the list's order. The profile claims more servers than
// the list holds, which a warning tells.
TEST_F(CliServerListTest, AGroupLargerThanTheThreadsAtOnceIsAskedWhole) {
    using fake_server::Behaviour;
    using namespace std::chrono_literals;
    // Eight more than can be asked at once, so a second round is needed whatever the constant is.
    constexpr std::size_t kServers = kMostThreadsAtOnce + 8;
    constexpr auto kDelay = 400ms;
    // Held until the end of the test, since the servers have to stay alive while the program asks
    // them.
    std::vector<std::unique_ptr<fake_server::CFakeServer>> servers;
    // The largest number that a signed 32-bit integer holds. The entries below are far fewer, so
    // the test would also show it if the program tried to read as many as are claimed.
    std::string profile = "[Servers]\nCount=2147483647\n";
    std::string expected;
    for (std::size_t i = 1; i <= kServers; ++i) {
        const std::string number = std::to_string(i);
        servers.push_back(std::make_unique<fake_server::CFakeServer>(
            Behaviour::kReply, "\xff\xff\xff\xffprint\n\\hostname\\S" + number + "\n",
            fake_server::Answering{1, kDelay}));
        // Written by hand and not through "servers add", as the false Count has to stand in the
        // profile. Each server gets its number as its name, which makes the expected order plain.
        profile += "Name" + number + "=S" + number + "\nAddress" + number +
                   "=127.0.0.1:" + std::to_string(servers.back()->Port()) + "\nGroups" + number +
                   "=many\n";
        expected +=
            "S" + number + "\tplayers\t0\nS" + number + "\tinfo\thostname\tS" + number + "\n";
    }
    std::filesystem::create_directories(m_dir / "Vandreth");
    WriteFile(m_dir / "Vandreth" / "Cfgwright.conf", profile);
    const auto start = std::chrono::steady_clock::now();
    const ProgramRun run = Cli({"status", "--group", "many"});
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err,
              "cfgwright-cli: warning: The profile's server list claims 2147483647 servers: only "
              "the first 1000 are read, the rest are ignored.\n");
    // The servers past the threads at once waited for one to be done.
    EXPECT_GE(elapsed, 2 * kDelay);
    // At least 800 ms pass, because a server that has to wait for a free thread gets its question
    // after another's 400 ms and then takes its own. The upper bound leaves room for a slow
    // machine.
    EXPECT_LT(elapsed, 20s);
}
#endif

}  // namespace
