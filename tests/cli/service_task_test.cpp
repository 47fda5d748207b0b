// SPDX-License-Identifier: GPL-2.0-or-later
// cfgwright-cli's services on Windows, against the Task Scheduler of the system it runs on
// (Wine's in the tests, which registers a task and runs none): the task registered from its XML,
// read back, listed and removed.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "game/file_names.h"
#include "platform/qt_process_runner.h"
#include "support/temp_dir.h"
#include "support/test_map.h"

namespace {

TEST(ServiceTaskTest, TheTaskIsRegisteredFromItsXmlAndRemoved) {
    int argc = 1;
    char program[] = "cli_tests";
    char* argv[] = {program, nullptr};
    const QCoreApplication application(argc, argv);
    const TempDir folder;
    // A Quake II directory whose name the ANSI code page can't hold.
    const std::filesystem::path quake2 = folder.Path() / PathFromUtf8("Quake II Σ");
    std::filesystem::create_directories(quake2 / "baseq2" / "maps");
    std::filesystem::create_directories(quake2 / "skarrow");
    WriteFile(quake2 / "baseq2" / "maps" / "q2dm1.bsp", SmallestMap());
    WriteFile(quake2 / "skarrow" / "ffa.cfg", "map q2dm1\n");
    WriteFile(folder / "skarrow.ini", "timelimit 20\nrcon_password none\nMASTER x\nMAP q2dm1\n");
    ASSERT_EQ(_wputenv_s(L"LOCALAPPDATA", (folder.Path() / "appdata").c_str()), 0);
    CliEnvironment environment{folder.Path(), folder.Path()};
    environment.runProcess = RunProcessToEnd;
    auto cli = [&](std::vector<std::string> arguments, std::string* printed = nullptr) {
        arguments.insert(arguments.begin(), "service");
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunCli(arguments, environment, out, err);
        EXPECT_EQ(err.str(), "");
        if (printed != nullptr) {
            *printed = out.str();
        }
        return status;
    };
    const std::string config = PathToUtf8(quake2 / "skarrow" / "ffa.cfg");
    ASSERT_EQ(cli({"install", "ffa", "--game-dir", PathToUtf8(quake2), "--config", config,
                   "--restart-at", "04:00"}),
              0);

    // What the Task Scheduler keeps of it: Wine's keeps the description and the settings.
    const std::filesystem::path task =
        std::filesystem::path(_wgetenv(L"windir")) / "system32" / "tasks" / "Cfgwright" / "ffa";
    const std::string kept = ReadFile(task);
    EXPECT_NE(kept.find("<Description>Quake II server ffa on port 27910 (Skarrow, "
                        "ffa.cfg)</Description>"),
              std::string::npos)
        << kept;
    EXPECT_NE(kept.find("<ExecutionTimeLimit>PT0S</ExecutionTimeLimit>"), std::string::npos);
    std::string listed;
    EXPECT_EQ(cli({"list"}, &listed), 0);
    EXPECT_EQ(listed.substr(0, 4), "ffa\t");
    EXPECT_NE(listed.find("\t27910\t" + config + "\n"), std::string::npos) << listed;

    EXPECT_EQ(cli({"remove", "ffa"}), 0);
    EXPECT_FALSE(std::filesystem::exists(task));
    EXPECT_EQ(cli({"list"}, &listed), 0);
    EXPECT_EQ(listed, "");
}

}  // namespace
