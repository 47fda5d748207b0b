// SPDX-License-Identifier: GPL-2.0-or-later
// The check of a config script against the pages' rules and the game's limits.
#include "settings/config_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#ifdef __linux__
#include <sys/stat.h>
#endif

#include "game/file_names.h"
#include "game/server_command.h"
#include "store/config_file.h"
#include "support/pak_file.h"
#include "support/shipped_defaults.h"
#include "support/temp_dir.h"
#include "support/test_map.h"

// A finding as the command-line tool prints it, in a failure's message.
void PrintTo(const ConfigFinding& finding, std::ostream* out) {
    *out << FormatFinding("config", finding);
}

namespace {

TEST(ConfigCheckTest, FindsOneOfEachInLineOrder) {
    // 130 characters pass the original engine's limit of 127, as the 51 of the hostname pass the
    // page's 50.
    const std::string longText(130, 'x');
    const std::string script =
        "// a hand-made config\n"  // 1
        "set maxclients 80\n"      // 2
        "set hostname \"" +
        std::string(51, 'h') +
        "\"\n"                             // 3
        "set sl_log_style 1\n"             // 4
        "set hook_color \"0xf2f2f0fz\"\n"  // 5
        "set motd_file \"a\"b\"\n"         // 6
        "// note; set timelimit 20\n"      // 7
        "set nglog_ngstats_cfg \"" +
        longText +
        "\"\n"                                    // 8
        "set maxclients 16\n"                     // 9
        "set Timelimit 25\n"                      // 10
        "set dedicated 2\n"                       // 11
        "set fraglimit\n"                         // 12
        "set weapon_initial 1048576\n"            // 13
        "set timelimit x20\n"                     // 14
        "set dmflags 4294967295\n"                // 15: any 32 bits
        "set hostname \"Frag\"; exec maps.cfg\n"  // 16
        "set allow_download 1\n"                  // 17: the config's own business
        "set fraglmit 10\n"                       // 18
        "set sv_maplist q2dm1 q2dm2\n"            // 19
        "match_mode 1 2\n"                        // 20
        "set hostname \"a;b\"\n"                  // 21
        "set timelimit $fraglimit\n"              // 22
        "set motd_file x y z\n"                   // 23
        "set fraglimit 5 x\n"                     // 24
        "set camera_pitch \"a;b\" s\n";           // 25
    const struct {
        std::size_t line;
        const char* name;
        const char* says;
    } expected[] = {
        {2, "maxclients", "\"80\" is outside the page's range, 4 to 65"},
        {3, "hostname", "the text is 51 characters long; the page takes 50 at most"},
        {4, "sl_log_style", "\"1\" is none of the page's 1 choices, 0 to 0"},
        {5, "hook_color", "is not a hook colour"},
        {6, "motd_file", "a double quote is not closed"},
        {7, "timelimit", "stands after // but runs"},
        {8, "nglog_ngstats_cfg", "130 characters long; the original engine cuts it after 127"},
        {9, "maxclients", "set again after line 2; the later value wins"},
        {10, "Timelimit", "case-sensitive: this sets another variable than timelimit"},
        {11, "dedicated", "\"2\" is neither 0 nor 1"},
        {12, "fraglimit", "the line has no value"},
        {13, "weapon_initial", "\"1048576\" names no weapon"},
        {14, "timelimit", "set again after line 7"},
        {14, "timelimit", "\"x20\" is not a whole number"},
        {16, "hostname", "set again after line 3"},
        {16, "exec", "no Quake II directory is set, so Cfgwright can't follow \"exec maps.cfg\""},
        {18, "fraglmit", "did you mean fraglimit?"},
        {19, "sv_maplist", "only u or s after the value, so it sets nothing: a value with blanks"},
        {20, "match_mode", "only once it exists"},
        {20, "match_mode", "ignores the rest"},
        {21, "hostname", "refuses a value with \\, \" or ;"},
        {22, "timelimit", "overrides the value the page shows"},
        {23, "motd_file", "takes a name, one value"},
        {24, "fraglimit", "only u or s"},
        {25, "camera_pitch", "overrides the value the page shows"},
    };
    const std::vector<ConfigFinding> findings = CheckConfigText(script, ShippedDefaults());
    // Stops the test when the counts differ, since the loop uses one index for both lists.
    ASSERT_EQ(findings.size(), std::size(expected));
    for (std::size_t i = 0; i < findings.size(); ++i) {
        EXPECT_EQ(findings[i].line, expected[i].line) << i;
        EXPECT_EQ(findings[i].name, expected[i].name) << i;
        EXPECT_NE(findings[i].message.find(expected[i].says), std::string::npos)
            << findings[i].message;
    }
}

TEST(ConfigCheckTest, ShippedDefaultsWriteAScriptWithoutFindings) {
    // The same table writes the script and judges it, so a default outside its own page's rules
    // would show up here. The script has CR LF line ends, whose CR must not be taken for a part of
    // a value.
    const SettingsTable defaults = ShippedDefaults();
    const std::string script =
        FormatConfigFile(defaults, {}, "John Doe's Server", LocalTimeNow(), "\r\n");
    // Compared with an empty vector rather than asked for empty(), so that a failure prints the
    // findings through PrintTo.
    EXPECT_EQ(CheckConfigText(script, defaults), std::vector<ConfigFinding>{});
}

TEST(ConfigCheckTest, AScriptOverEightKilobytesIsNamedFirst) {
    // Each line is 100 bytes: 3 for the slashes and the blank, 96 dashes and the newline.
    const std::string comment = "// " + std::string(96, '-') + "\n";
    std::string script;
    // With the 8192 bytes that the message names, the loop ends after 82 lines, at 8200 bytes; the
    // set line then brings the script to 8215.
    while (script.size() <= kOriginalScriptBytes) {
        script += comment;
    }
    script += "set fraglmit 1\n";
    const std::vector<ConfigFinding> findings = CheckConfigText(script, ShippedDefaults());
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(FormatFinding("server.cfg", findings[0]),
              "server.cfg:1: script: the script is " + std::to_string(script.size()) +
                  " bytes; the original engine runs none over 8192 bytes (8 KB) and drops it "
                  "whole (today's ports take 32 to 64 KB)");
    EXPECT_EQ(findings[1].name, "fraglmit");
}

// Aliases that run millions of commands: the check says where the reading stopped, and looks
// for values set again in one pass over what it kept.
TEST(ConfigCheckTest, ATreeThatRunsTooMuchIsCheckedUpToWhereTheReadingStopped) {
    // Joins the copies with semicolons and puts none at the end: three times "a" gives "a;a;a". At
    // least one copy comes back, even for a count of 0.
    const auto repeated = [](std::string_view text, int times) {
        std::string all(text);
        for (int i = 1; i < times; ++i) {
            all += ";" + std::string(text);
        }
        return all;
    };
    // One run of b runs a 100 times and each a runs 100 sets, which makes 10,000 commands; the 20
    // runs of b ask for 200,000, twice what the check keeps.
    const auto start = std::chrono::steady_clock::now();
    // Each of 100,000 commands that set nothing once looked at every later one.
    const std::vector<ConfigFinding> findings =
        CheckConfigText("alias a \"" + repeated("set q", 100) + "\"\nalias b \"" +
                            repeated("a", 100) + "\"\n" + repeated("b", 20) + "\n",
                        ShippedDefaults());
    // A wide limit, meant for slow machines as well. Comparing each of 100,000 commands with the
    // later ones would take about 5 billion steps, which is what the limit is there to catch.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // Looked up by name, as the commands that were kept may bring findings of their own.
    const auto stopped =
        std::find_if(findings.begin(), findings.end(),
                     [](const ConfigFinding& finding) { return finding.name == "script"; });
    ASSERT_NE(stopped, findings.end());
    // The stop is put on the line of the script that was running, the third with its calls of b,
    // not on the lines that define the aliases.
    EXPECT_EQ(stopped->line, 3u);
    EXPECT_EQ(stopped->message,
              "Cfgwright stopped following this config after keeping 100,000 of its commands: "
              "values that files and aliases set after that point are not shown");
}

// "exec ../x" runs a file outside the game's folders.
TEST(ConfigCheckTest, AFileOutsideTheQuakeIIDirectoryIsNamed) {
    // The mod folder has to exist, as the name is looked up from there: one step up from it lies
    // outside.cfg.
    TempDir dir;
    std::filesystem::create_directories(dir / kModFolder);
    WriteFile(dir / "outside.cfg", "set timelimit 33\n");
    const CGameFiles files(dir.Path(), kModFolder);
    const std::optional<GameFile> found = files.Find("../outside.cfg", kCommandBufferBytes);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->outside);
    // The vector must match as a whole, so the timelimit set in the outside file may add no
    // finding of its own.
    EXPECT_EQ(CheckConfigText("exec ../outside.cfg\n", ShippedDefaults(), files),
              (std::vector<ConfigFinding>{
                  {1, "exec",
                   "the game runs ../outside.cfg from outside the Quake II directory: \"..\" in "
                   "the name climbs out of the game's folders, which the game allows; Cfgwright "
                   "follows it but doesn't show its text"}}));
}

// The ban list run before the first map does nothing; a mask the game reads otherwise is named.
TEST(ConfigCheckTest, AConsoleLogThatStaysEmptyAndLogsOutsideTheGamesFolders) {
    // For logfile the last value decides: 1 followed by 2 gives no finding, not even for setting
    // it twice. For log paths it is the depth that counts: "skarrow/../../frags.log" goes down one
    // level and up two, which climbs out, while "skarrow/./../frags.log" goes down one and up one
    // and ends where it began, since "." moves nowhere.
    const struct {
        const char* script;
        const char* name;     // of the finding on the last line; none when empty
        const char* message;  // a part of its message
    } cases[] = {
        {"set logfile 1\n", "logfile", "stays empty while the server runs"},
        {"set logfile \"1\"\n", "logfile", "stays empty while the server runs"},
        {"set logfile 0\n", "logfile", "writes no more"},
        {"set logfile 3\n", "logfile", "+set logfile 3"},
        {"set logfile 2\n", "", ""},
        {"set logfile 1\nset logfile 2\n", "", ""},
        {"set nglog_logname \"/var/log/q2.log\"\n", "nglog_logname", "a full path"},
        {"set sl_filename \"C:/logs/frags.log\"\n", "sl_filename", "a full path"},
        {"set sl_filename \"\\\\server\\logs\\frags.log\"\n", "sl_filename", "a full path"},
        {"set sl_filename \"skarrow/../../frags.log\"\n", "sl_filename", "climbs out"},
        {"set sl_filename \"skarrow/./../frags.log\"\n", "", ""},
        {"set nglog_logname \"skarrow/log.log\"\n", "", ""},
    };
    for (const auto& c : cases) {
        const std::vector<ConfigFinding> findings = CheckConfigText(c.script, ShippedDefaults());
        // A row without a name expects no finding at all; the checks below would index into an
        // empty vector.
        if (*c.name == '\0') {
            EXPECT_EQ(findings, std::vector<ConfigFinding>{}) << c.script;
            continue;
        }
        ASSERT_EQ(findings.size(), 1u) << c.script;
        EXPECT_EQ(findings[0].name, c.name);
        // Each line of a script ends with a newline, so the number of newlines is the number of
        // the last line, where the finding belongs.
        EXPECT_EQ(findings[0].line, static_cast<std::size_t>(std::count(
                                        c.script, c.script + std::strlen(c.script), '\n')));
        EXPECT_NE(findings[0].message.find(c.message), std::string::npos) << findings[0].message;
    }
}

TEST(ConfigCheckTest, TheBanListBeforeTheFirstMapAndMasksThatReadOtherwise) {
    TempDir dir;
    std::filesystem::create_directories(dir / kModFolder);
    WriteFile(dir / kModFolder / "listip.cfg",
              "set filterban 1\nsv addip 192.168\nsv addip 10.0.0.300\nsv addip 10.0.0.7\n");
    const CGameFiles files(dir.Path(), kModFolder);
    // The x is a mask the game can't read, so this line earns two findings: one for running too
    // early and one for the mask.
    const std::string before =
        "sv removeip x\n"
        "exec listip.cfg\n";
    const std::string after = "map q2dm1\nexec listip.cfg\n";
    // The common end of the messages for both sv commands; the expected findings put the command's
    // name in front.
    const std::string ran =
        " runs before the first map, when the server has no game loaded (\"No game loaded.\"): "
        "it does nothing there; run it after the \"map\" line (the server runs the lines after "
        "\"map\" once the first player has entered)";
    // The game keeps a field in one byte, so 300 becomes 300 - 256 = 44. The last member names the
    // file that holds the line. The finding is shared by both checks below, because a misread mask
    // is wrong before and after the map alike.
    const ConfigFinding mask300{3, "sv",
                                "the mask 10.0.0.300: the field 300 is over 255: the game reads it "
                                "as 44",
                                "listip.cfg"};
    // Running too early is told once per command and not once per line: of the three sv addip
    // lines only the first is named.
    EXPECT_EQ(CheckConfigText(before, ShippedDefaults(), files),
              (std::vector<ConfigFinding>{
                  {1, "sv", "sv removeip" + ran},
                  {1, "sv", "the mask x: the game refuses it: \"Bad filter address: x\""},
                  {2, "sv", "sv addip" + ran, "listip.cfg"},
                  mask300}));
    // Once the map line stands ahead of the same file, the early-run findings are gone and only
    // the mask remains.
    EXPECT_EQ(CheckConfigText(after, ShippedDefaults(), files),
              (std::vector<ConfigFinding>{mask300}));
}

// With the installed maps: the starting map, the map list file and each map it names.
class ConfigCheckMapsTest : public testing::Test {
protected:
    // Lays out one map for each way of being found or missed: a loose one in lower case, a loose
    // one in upper case, one of version 37 and one inside an archive.
    ConfigCheckMapsTest() {
        namespace fs = std::filesystem;
        for (const char* folder : {"baseq2/maps", "skarrow/maps", "skarrow/mapcfg", "lists"}) {
            fs::create_directories(m_dir / folder);
        }
        WriteFile(m_dir / "baseq2/maps/q2dm1.bsp", SmallestMap());
        WriteFile(m_dir / "baseq2/maps/Q2DM8.bsp", SmallestMap());
        WriteFile(m_dir / "skarrow/maps/old.bsp", SmallestMap(test_map::kDeathmatchEntities, 37));
        WriteFile(m_dir / "skarrow/pak0.pak", PakArchive({{"maps/q2ctf1.bsp", SmallestMap()}}));
        WriteFile(m_dir / "skarrow/mapcfg/maps.txt",
                  "q2dm1\n# q2dm2 is out\nq2dm9 4 16\n\nq2ctf1\r\nold\n");
        WriteFile(m_dir / "lists/duel.txt", "q2dm1\nq2dm3\n");
        // Built last, from the files on disk: a map written after this point would not be in the
        // index.
        m_maps = BuildMapIndex(m_dir.Path(), kModFolder);
    }

    // Passes the map index but a default CGameFiles, so these tests get their findings from the
    // index and the map lists and not from followed exec lines.
    std::vector<ConfigFinding> Check(const std::string& script) const {
        return CheckConfigText(script, ShippedDefaults(), CGameFiles(), &m_maps);
    }

    TempDir m_dir;
    CMapIndex m_maps;
};

TEST_F(ConfigCheckMapsTest, AStartingMapTheServerDoesntFindOrCantLoad) {
    // Quotes the error of a map line; a map missing from the rotation gets another text, as the
    // next test shows.
    const std::string notFound =
        "the server finds no maps/q2dm9.bsp in skarrow or baseq2 (\"Can't find "
        "maps/q2dm9.bsp\"): the server runs without a level";
    // A loose map is tried as written and then in lower case. So Q2DM1 finds q2dm1.bsp, while
    // q2dm8 misses Q2DM8.bsp both times. That row is left out on Windows, where file names match
    // without regard to case and the map would be found.
    const struct {
        const char* name;
        std::string finding;  // empty: none
    } cases[] = {
        {"q2dm1", ""},
        {"Q2DM1", ""},  // a loose map in lower case
        {"q2ctf1", ""},
        {"Q2CTF1", ""},     // in an archive, in any case
        {"*q2dm1", ""},     // the end of a unit
        {"intro.cin", ""},  // a cinematic
        {"\"q2dm1\"", ""},  // the game's word
        {"q2dm9", notFound},
#ifndef _WIN32
        {"q2dm8",
         "the server finds no maps/q2dm8.bsp in skarrow or baseq2 (\"Can't find "
         "maps/q2dm8.bsp\"): the server runs without a level; the installed Q2DM8 differs in "
         "case, and the server finds a loose map only by its name as written or in lower case"},
#endif
        {"old",
         "the server finds maps/old.bsp in skarrow/maps/old.bsp, but it is a map of version 37, "
         "and the game loads only version 38 (\"has wrong version number\")"},
    };
    for (const auto& c : cases) {
        // Names go in unquoted unless the row brings its own quotes, so the command sees them just
        // as the table spells them.
        const std::vector<ConfigFinding> findings = Check(std::string("map ") + c.name + "\n");
        if (c.finding.empty()) {
            EXPECT_EQ(findings, std::vector<ConfigFinding>{}) << c.name;
        } else {
            // The finding carries the name MAP in capitals, although the script writes the command
            // in lower case.
            EXPECT_EQ(findings, (std::vector<ConfigFinding>{{1, "MAP", c.finding}})) << c.name;
        }
    }
    // Without the installed maps, no map is a finding.
    EXPECT_EQ(CheckConfigText("map q2dm9\n", ShippedDefaults()), std::vector<ConfigFinding>{});
}

TEST_F(ConfigCheckMapsTest, TheMapListFileAndEachMapOfItThatTheServerDoesntFind) {
    // The relative name is looked up in the mod folder, skarrow. The map line is there as a good
    // starting map and must add nothing.
    const std::string relative = "set map_file \"mapcfg/maps.txt\"\nmap q2dm1\n";
    EXPECT_EQ(
        Check(relative),
        (std::vector<ConfigFinding>{
            {3, "map_file",
             "the server finds no maps/q2dm9.bsp in skarrow or baseq2 (\"Couldn't load "
             "maps/q2dm9.bsp\"): the server ends its level with that error when the rotation "
             "comes to it",
             "mapcfg/maps.txt"},
            {6, "map_file",
             "the server finds maps/old.bsp in skarrow/maps/old.bsp, but it is a map of version "
             "37, and the game loads only version 38 (\"has wrong version number\")",
             "mapcfg/maps.txt"}}));
    // A full path, and only the list that holds at the end.
    const std::string full = PathToUtf8(m_dir / "lists" / "duel.txt");
    const std::vector<ConfigFinding> findings =
        Check("set map_file \"mapcfg/maps.txt\"\nset map_file \"" + full + "\"\n");
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].name, "map_file");  // set again
    EXPECT_EQ(findings[1].file, full);
    EXPECT_EQ(findings[1].line, 2u);
    EXPECT_NE(findings[1].message.find("maps/q2dm3.bsp"), std::string::npos);
    // A list that doesn't exist, on the line that names it.
    EXPECT_EQ(Check("\nset map_file \"mapcfg/none.txt\"\n"),
              (std::vector<ConfigFinding>{{2, "map_file",
                                           "the map list file " +
                                               PathToUtf8(m_dir / "skarrow" / "mapcfg/none.txt") +
                                               " doesn't exist"}}));
}

// A map list that is no regular file, or far too large for one, is named and not read.
TEST_F(ConfigCheckMapsTest, AMapListThatIsNoFileOrTooLargeIsRefusedWithTheReason) {
    // Two megabytes, twice the limit of 1048576 bytes that the message names.
    WriteFile(m_dir / "skarrow" / "mapcfg" / "huge.txt", std::string(2 * 1024 * 1024, 'q'));
    // The pipe is tried on Linux only, as mkfifo comes from a header that is included just there.
    const struct {
        const char* list;
        const char* why;
    } cases[] = {
        {"mapcfg", "it is a folder"},
        {"mapcfg/huge.txt", "it is larger than 1048576 bytes"},
#ifdef __linux__
        {"mapcfg/fifo.txt", "it is no regular file (a pipe or a device, say)"},
#endif
    };
#ifdef __linux__
    // Opening a pipe for reading normally waits until somebody opens it for writing, and nobody
    // does here. The check has to look at the kind of file first, or this test would hang instead
    // of failing.
    ASSERT_EQ(mkfifo(PathToUtf8(m_dir / "skarrow" / "mapcfg" / "fifo.txt").c_str(), 0600), 0);
#endif
    for (const auto& c : cases) {
        // The reason takes the place of findings about single maps: the refused list adds none.
        EXPECT_EQ(Check(std::string("set map_file \"") + c.list + "\"\n"),
                  (std::vector<ConfigFinding>{{1, "map_file",
                                               "the map list file " +
                                                   PathToUtf8(m_dir / "skarrow" / c.list) +
                                                   " can't be read: " + c.why}}))
            << c.list;
    }
}

}  // namespace
