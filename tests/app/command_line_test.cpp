// SPDX-License-Identifier: GPL-2.0-or-later
// cfgwright's command line, with the real program run as a process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// Help, version and wrong usage end the program before it reads or writes the profile or shows
// a window: the first-start dialog would wait for an answer, and the profile stays untouched.
// Help and the version answer without a display.
TEST(CommandLineTest, HelpVersionAndWrongUsageEndTheProgramAtOnce) {
    const std::string version = "Cfgwright " CFGWRIGHT_VERSION
                                "\nCopyright (C) 2026 Vandreth\n"
                                "License GPL-2.0-or-later: GNU GPL version 2 or later\n";
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string printed;  // on stdout with status 0, on stderr with any other
    } cases[] = {
        {{"--help"}, 0, "[CONFIG]"},
        {{"-h"}, 0, "A server config file (.cfg) to open"},
        {{"--version"}, 0, version},
        {{"server.cfg", "-v"}, 0, version},
        {{"--bogus"}, 2, "Unknown option 'bogus'"},
        {{"-x", "server.cfg"}, 2, "Unknown option 'x'"},
        {{"one.cfg", "two.cfg"}, 2, "Only one CONFIG"},
    };
    for (const auto& c : cases) {
        const TempDir folder;
        const TempDir profile;
        std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + profile.Path().string()};
        if (c.status == 0) {
            // Help and the version need no display.
            environment.insert(environment.end(),
                               {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="});
        }
        const ProgramRun run = RunProgram(CFGWRIGHT_PATH, c.arguments, folder.Path(), environment);
        const std::string name = c.arguments.front();
        EXPECT_EQ(run.status, c.status) << name << "\n" << run.err;
        if (c.status == 0) {
            EXPECT_NE(run.out.find(c.printed), std::string::npos) << name << "\n" << run.out;
        } else {
            EXPECT_EQ(run.out, "") << name;
            EXPECT_NE(run.err.find(c.printed), std::string::npos) << name << "\n" << run.err;
            EXPECT_NE(run.err.find("Usage: "), std::string::npos) << run.err;
        }
        EXPECT_TRUE(std::filesystem::is_empty(profile.Path())) << name;
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << name;
    }
}

}  // namespace
