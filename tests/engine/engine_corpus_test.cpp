// SPDX-License-Identifier: GPL-2.0-or-later
// Hand-written configs, each run by the real dedicated server as it is, as cfgwright-cli writes
// it back, and as it writes it after an edit: what the pages read is what the server runs, a
// save changes nothing on the server, and an edit changes only the edited variable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "engine/game_server.h"
#include "store/config_file.h"
#include "support/shipped_defaults.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// `dedicated` is the launch option of Run Quake2: the server is dedicated by its command line
// and protects the variable from a config.
constexpr const char* kLaunchOnly = "dedicated";

std::vector<fs::path> Fixtures() {
    std::vector<fs::path> fixtures;
    for (const fs::directory_entry& entry : fs::directory_iterator(CFGWRIGHT_ENGINE_FIXTURES)) {
        fixtures.push_back(entry.path());
    }
    std::sort(fixtures.begin(), fixtures.end());
    return fixtures;
}

class EngineCorpusTest : public testing::TestWithParam<fs::path> {
protected:
    // cfgwright-cli write OUT --from the fixture, with `more` arguments.
    std::string Write(const std::vector<std::string>& more = {}) {
        const fs::path out = m_dir / "written.cfg";
        std::vector<std::string> arguments = {"--defaults", CFGWRIGHT_SHIPPED_DEFAULTS,
                                              "write",      out.string(),
                                              "--from",     GetParam().string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        std::ostringstream stdoutText;
        std::ostringstream stderrText;
        EXPECT_EQ(RunCli(arguments, {m_dir.Path(), m_dir.Path()}, stdoutText, stderrText), 0)
            << stderrText.str();
        return ReadFile(out);
    }

    // The variables the server holds after it ran `config` at start, in a server of its own.
    CvarValues Run(const std::string& config) {
        GameServer server;
        server.AddConfig("server.cfg", config);
        CvarValues held = server.Run("exec server.cfg\necho ==== run\ncvarlist\n")["run"];
        held.erase("qport");  // a new random number at each start
        return held;
    }

    TempDir m_dir;
};

TEST_P(EngineCorpusTest, TheServerRunsWhatThePagesReadBeforeAndAfterASave) {
    // What the config sets: what the server holds after it otherwise than without it. A saved
    // file sets every variable of the table; the others take their values from skarrow.ini.
    const CvarValues fresh = Run("");
    CvarValues before = Run(ReadFile(GetParam()));
    ASSERT_FALSE(before.empty());
    std::erase_if(before, [&](const auto& held) {
        return fresh.contains(held.first) && fresh.at(held.first) == held.second;
    });

    SettingsTable table = ShippedDefaults();
    ConfigReading reading;
    ASSERT_EQ(ReadConfigFile(GetParam(), table, &reading), 0);
    // A command the pages can't show (a "$NAME", a cut line) is kept and runs as written.
    std::set<std::string> shownElsewhere = {kLaunchOnly};
    for (const ConfigCommand& command : reading.commands) {
        if (command.refusal == CommandRefusal::kMacro || command.refusal == CommandRefusal::kCut) {
            shownElsewhere.insert(command.name);
        }
    }

    const CvarValues after = Run(Write());
    for (const auto& [name, value] : before) {
        EXPECT_EQ(after.count(name) ? after.at(name) : "(none)", value)
            << name << " changed by a save";
    }
    const std::size_t last = table.Count() - 2;  // MASTER and MAP are no variables
    for (std::size_t i = 0; i < last; ++i) {
        const SettingEntry& entry = table.At(i);
        // An empty value is written as no line, a password "none" as a comment.
        if (entry.IsSection() || shownElsewhere.contains(entry.name) || entry.value.empty() ||
            (entry.name.find("_password") != std::string::npos && entry.value == "none")) {
            continue;
        }
        if (before.contains(entry.name)) {
            EXPECT_EQ(GameWord(entry.value), before.at(entry.name))
                << entry.name << ": the pages show another value than the server runs";
        }
        EXPECT_EQ(GameWord(entry.value), after.count(entry.name) ? after.at(entry.name) : "(none)")
            << entry.name << ": the saved file runs another value than the pages show";
    }

    // An edit on a page changes that variable on the server, and nothing else: it is written
    // after a kept line that sets it too, so that it wins.
    const CvarValues edited = Run(Write({"--set", "fraglimit=77"}));
    for (const auto& [name, value] : after) {
        if (name != "fraglimit") {
            EXPECT_EQ(edited.count(name) ? edited.at(name) : "(none)", value)
                << name << " changed by an edit of fraglimit";
        }
    }
    EXPECT_EQ(edited.count("fraglimit") ? edited.at("fraglimit") : "(none)", "77");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EngineCorpusTest, testing::ValuesIn(Fixtures()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The "Public Server" box: off, a saved file makes the dedicated server neither public nor
// call a master; on, it does both, as the file of an older version did.
TEST(EnginePublicServerTest, PublicServerOffKeepsTheServerPrivate) {
    TempDir dir;
    WriteFile(dir / "in.cfg", "setmaster 127.0.0.1\n");
    for (const char* isPublic : {"0", "1"}) {
        const fs::path out = dir / "out.cfg";
        std::ostringstream ignored;
        ASSERT_EQ(RunCli({"--defaults", CFGWRIGHT_SHIPPED_DEFAULTS, "write", out.string(), "--from",
                          (dir / "in.cfg").string(), "--set", std::string("public=") + isPublic},
                         {dir.Path(), dir.Path()}, ignored, ignored),
                  0);
        GameServer server;
        server.AddConfig("server.cfg", ReadFile(out));
        EXPECT_EQ(server.Run("exec server.cfg\necho ==== run\ncvarlist\n")["run"]["public"],
                  isPublic);
        EXPECT_EQ(server.Output().find("Sending a ping") != std::string::npos,
                  isPublic == std::string("1"))
            << server.Output();
        // The master survives the save either way.
        SettingsTable table = ShippedDefaults();
        ASSERT_EQ(ReadConfigFile(out, table), 0);
        EXPECT_EQ(table.At(table.Count() - 2).value, "127.0.0.1");
    }
}

}  // namespace
