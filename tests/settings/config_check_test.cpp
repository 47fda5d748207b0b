// SPDX-License-Identifier: GPL-2.0-or-later
// The check of a config script against the pages' rules and the game's limits.
#include "settings/config_check.h"

#include <gtest/gtest.h>

#include <string>

#include "store/config_file.h"
#include "support/shipped_defaults.h"

namespace {

TEST(ConfigCheckTest, FindsOneOfEachInLineOrder) {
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
        "set timelimit 20; quit\n"         // 7
        "set nglog_ngstats_cfg \"" +
        longText +
        "\"\n"                          // 8
        "set maxclients 16\n"           // 9
        "set allow_download 1\n"        // 10
        "set dedicated 2\n"             // 11
        "set fraglimit\n"               // 12
        "set weapon_initial 1048576\n"  // 13
        "set timelimit x20\n"           // 14
        "set dmflags 4294967295\n"      // 15: any 32 bits
        "set hostname \"Frag\"\n"       // 16
        "exec maps.cfg\n";              // 17
    const struct {
        std::size_t line;
        const char* name;
        const char* says;
    } expected[] = {
        {2, "maxclients", "\"80\" is outside the page's range, 4 to 65"},
        {3, "hostname", "the text is 51 characters long; the page takes 50 at most"},
        {4, "sl_log_style", "\"1\" is none of the page's 1 choices, 0 to 0"},
        {5, "hook_color", "is not a hook colour"},
        {6, "motd_file", "double quote"},
        {7, "timelimit", "semicolon"},
        {8, "nglog_ngstats_cfg", "130 characters long; the original engine cuts it after 127"},
        {9, "maxclients", "set again after line 2; the later value wins"},
        {10, "allow_download", "no page edits this variable"},
        {11, "dedicated", "\"2\" is neither 0 nor 1"},
        {12, "fraglimit", "the line has no value"},
        {13, "weapon_initial", "\"1048576\" names no weapon"},
        {14, "timelimit", "set again after line 7"},
        {14, "timelimit", "\"x20\" is not a whole number"},
        {16, "hostname", "set again after line 3"},
    };
    const std::vector<ConfigFinding> findings = CheckConfigText(script, ShippedDefaults());
    ASSERT_EQ(findings.size(), std::size(expected));
    for (std::size_t i = 0; i < findings.size(); ++i) {
        EXPECT_EQ(findings[i].line, expected[i].line) << i;
        EXPECT_EQ(findings[i].name, expected[i].name) << i;
        EXPECT_NE(findings[i].message.find(expected[i].says), std::string::npos)
            << findings[i].message;
    }
}

TEST(ConfigCheckTest, ShippedDefaultsWriteAScriptWithoutFindings) {
    const SettingsTable defaults = ShippedDefaults();
    const std::string script =
        FormatConfigFile(defaults, {}, "John Doe's Server", LocalTimeNow(), "\r\n");
    EXPECT_EQ(CheckConfigText(script, defaults), std::vector<ConfigFinding>{});
}

TEST(ConfigCheckTest, AScriptOverEightKilobytesIsNamedFirst) {
    const std::string comment = "// " + std::string(96, '-') + "\n";
    std::string script;
    while (script.size() <= kOriginalScriptBytes) {
        script += comment;
    }
    script += "set allow_download 1\n";
    const std::vector<ConfigFinding> findings = CheckConfigText(script, ShippedDefaults());
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(FormatFinding("server.cfg", findings[0]),
              "server.cfg:1: script: the script is " + std::to_string(script.size()) +
                  " bytes; the original engine runs none over 8192 bytes (8 KB) and drops it "
                  "whole (today's ports take 32 to 64 KB)");
    EXPECT_EQ(findings[1].name, "allow_download");
}

}  // namespace
