// SPDX-License-Identifier: GPL-2.0-or-later
// A config that runs other files and aliases: the files "exec" finds, the values the tree ends
// with and where they come from, the game's limits, and a save that keeps what the server runs.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "game/file_names.h"
#include "game/game_files.h"
#include "game/server_command.h"
#include "store/config_file.h"
#include "support/pak_file.h"
#include "support/shipped_defaults.h"
#include "support/temp_dir.h"
#include "support/zip_file.h"

namespace {

namespace fs = std::filesystem;

// A Quake II directory with the mod's folder and baseq2.
class ConfigTreeTest : public testing::Test {
protected:
    ConfigTreeTest() {
        fs::create_directories(m_dir / kModFolder / "configs");
        fs::create_directories(m_dir / kBaseGameFolder);
    }

    void Mod(const std::string& name, std::string_view text) {
        WriteFile(m_dir / kModFolder / name, text);
    }
    CGameFiles Files() const { return CGameFiles(m_dir.Path(), kModFolder); }

    // The top config read over the shipped defaults through the game files.
    ConfigReading Read(const std::string& text, SettingsTable& table) {
        table = ShippedDefaults();
        ConfigReading reading;
        std::istringstream in(text);
        ReadConfigText(in, table, &reading, Files());
        return reading;
    }

    std::string Value(const SettingsTable& table, std::string_view name) {
        std::string value;
        table.GetSettingString(name, value, StringForm::Raw);
        return value;
    }

    std::string Write(const SettingsTable& table, const ConfigLayout& layout) {
        std::tm when{};
        return FormatConfigFile(table, layout, "h", when, "\n");
    }

    TempDir m_dir;
};

TEST_F(ConfigTreeTest, ExecFindsFilesInTheGamesOrder) {
    Mod("loose.cfg", "mod loose");
    Mod("Upper.cfg", "mod upper");
    Mod("lower.cfg", "mod lower");
    Mod("configs/ctf.cfg", "mod ctf");
    Mod("both.cfg", "mod loose");
    WriteFile(
        m_dir / kModFolder / "pak0.pak",
        PakArchive({{"both.cfg", "mod pak0"}, {"pak.cfg", "0"}, {"configs/zipped.cfg", "pak"}}));
    WriteFile(m_dir / kModFolder / "extra.pk3", ZipArchive({{"configs/Zipped.cfg", "zip"}}));
    WriteFile(m_dir / kModFolder / "pak3.pak", PakArchive({{"PAK.CFG", "3"}, {"extra.cfg", "3"}}));
    WriteFile(m_dir / kModFolder / "maps.pak", PakArchive({{"extra.cfg", "maps"}}));
    WriteFile(m_dir / kBaseGameFolder / "loose.cfg", "base loose");
    WriteFile(m_dir / kBaseGameFolder / "base.cfg", "base");
    WriteFile(m_dir / kBaseGameFolder / "pak0.pak", PakArchive({{"inpak.cfg", "base pak"}}));
    // A damaged archive is no archive: its directory lies outside the file.
    WriteFile(m_dir / kBaseGameFolder / "pak1.pak", "PACK\x10\0\0\0\x40\0\0\0");
    const CGameFiles files = Files();
    const struct {
        const char* name;
        const char* text;  // nullptr: not found
        const char* where;
    } cases[] = {
        {"loose.cfg", "mod loose", "skarrow/loose.cfg"},  // the mod's folder before baseq2
        {"base.cfg", "base", "baseq2/base.cfg"},
        {"both.cfg", "mod pak0", "skarrow/pak0.pak: both.cfg"},  // archives before loose files
        {"pak.cfg", "3", "skarrow/pak3.pak: PAK.CFG"},           // the higher number, any case
        {"extra.cfg", "maps", "skarrow/maps.pak: extra.cfg"},    // other archives first
        {"configs/zipped.cfg", "zip", "skarrow/extra.pk3: configs/Zipped.cfg"},  // zip ones too
        {"inpak.cfg", "base pak", "baseq2/pak0.pak: inpak.cfg"},
        {"configs/ctf.cfg", "mod ctf", "skarrow/configs/ctf.cfg"},
        {"./configs//ctf.cfg", "mod ctf", "skarrow/configs/ctf.cfg"},
        {"/loose.cfg", "mod loose", "skarrow/loose.cfg"},
#ifdef _WIN32
        {"LOWER.CFG", "mod lower", "skarrow/LOWER.CFG"},  // Windows matches names without case
#else
        {"LOWER.CFG", "mod lower", "skarrow/lower.cfg"},  // a loose file in lower case
#endif
        {"Upper.cfg", "mod upper", "skarrow/Upper.cfg"},
        {"nosuch.cfg", nullptr, ""},
        {"", nullptr, ""},
    };
    for (const auto& c : cases) {
        const std::optional<GameFile> found = files.Find(c.name, kCommandBufferBytes);
        ASSERT_EQ(found.has_value(), c.text != nullptr) << c.name;
        if (found) {
            EXPECT_EQ(found->text, c.text) << c.name;
            EXPECT_EQ(found->where, c.where) << c.name;
        }
    }
    EXPECT_FALSE(CGameFiles().Find("loose.cfg", kCommandBufferBytes));

    // ".." is followed as the game follows it, and a file out of the game's folders is marked.
    WriteFile(m_dir / "outside.cfg", "outside");
    const std::optional<GameFile> outside = files.Find("../outside.cfg", kCommandBufferBytes);
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->where, "skarrow/../outside.cfg");
    EXPECT_TRUE(outside->outside);
    const std::optional<GameFile> base = files.Find("../baseq2/base.cfg", kCommandBufferBytes);
    ASSERT_TRUE(base);
    EXPECT_FALSE(base->outside);
    EXPECT_FALSE(files.Find("loose.cfg", kCommandBufferBytes)->outside);
#ifdef _WIN32
    // The game joins the name to its folder as text: a drive never takes the folder's place.
    EXPECT_FALSE(files.Find(PathToUtf8(m_dir / "outside.cfg"), kCommandBufferBytes));
#endif
}

TEST_F(ConfigTreeTest, TheTableHoldsWhatTheTreeEndsWithAndWhereItWasSet) {
    Mod("common.cfg", "set timelimit 10\nset fraglimit 5\nexec configs/deep.cfg\n");
    Mod("configs/deep.cfg", "// deep\nset maxclients 12; alias late \"set motd_file late.txt\"\n");
    SettingsTable table;
    const ConfigReading reading =
        Read("set hostname \"Mine\"\nexec common.cfg\nset timelimit 20\nlate\n", table);
    EXPECT_EQ(Value(table, "timelimit"), "20");
    EXPECT_EQ(Value(table, "fraglimit"), "5");
    EXPECT_EQ(Value(table, "maxclients"), "12");
    EXPECT_EQ(Value(table, "motd_file"), "\"late.txt\"");
    EXPECT_EQ(DescribeOrigin(reading.origins.at("timelimit"), "server.cfg"),
              "set in server.cfg, line 3");
    EXPECT_EQ(DescribeOrigin(reading.origins.at("fraglimit"), "server.cfg"),
              "set in common.cfg, line 2");
    EXPECT_EQ(DescribeOrigin(reading.origins.at("maxclients"), "server.cfg"),
              "set in configs/deep.cfg, line 2");
    EXPECT_EQ(DescribeOrigin(reading.origins.at("motd_file"), "server.cfg"),
              "set by alias late in server.cfg, line 4");
    ASSERT_EQ(reading.files.size(), 2u);
    EXPECT_EQ(reading.files[0].where, "skarrow/common.cfg");
    EXPECT_EQ(reading.files[1].name, "configs/deep.cfg");
    EXPECT_TRUE(reading.problems.empty());
    // Each kept line knows what it may set.
    ASSERT_EQ(reading.keptLines, (std::vector<std::string>{"exec common.cfg", "late"}));
    EXPECT_TRUE(reading.keptEffects[0].Affects("fraglimit"));
    EXPECT_TRUE(reading.keptEffects[0].Affects("maxclients"));
    EXPECT_FALSE(reading.keptEffects[0].Affects("hostname"));
    EXPECT_TRUE(reading.keptEffects[1].Affects("motd_file"));
    // The commands of the files carry their file.
    const auto fromDeep =
        std::find_if(reading.commands.begin(), reading.commands.end(),
                     [](const ConfigCommand& c) { return c.name == "maxclients"; });
    ASSERT_NE(fromDeep, reading.commands.end());
    EXPECT_EQ(fromDeep->file, "configs/deep.cfg");
    EXPECT_EQ(fromDeep->line, 2u);
}

TEST_F(ConfigTreeTest, TheGamesLimitsAndLoopsAreFollowedAsTheServerRunsThem) {
    Mod("self.cfg", "set fraglimit 1\nexec self.cfg\n");
    Mod("big.cfg", "set timelimit 99\n" + std::string(kCommandBufferBytes, '/') + "\n");
    Mod("empty.cfg", "");
    const struct {
        const char* name;
        std::string config;
        std::vector<TreeProblemKind> problems;
        const char* timelimit;  // what the server ends with
    } cases[] = {
        {"missing file", "exec nosuch.cfg\nset timelimit 30\n", {TreeProblemKind::kNotFound}, "30"},
        {"exec loop", "exec self.cfg\n", {TreeProblemKind::kExecLoop}, "20"},
        {"too big", "exec big.cfg\n", {TreeProblemKind::kTooBig}, "20"},
        {"empty file", "exec empty.cfg\n", {}, "20"},
        {"exec usage", "exec a.cfg b.cfg\n", {}, "20"},
        // The server skips the 16th alias call of one run: a loop ends there.
        {"alias loop",
         "set timelimit 0\nalias loop \"set fraglimit 1; loop\"\nloop\n",
         {TreeProblemKind::kAliasLoop},
         "0"},
        // Each call makes two: the server goes on until its command buffer overflows.
        {"runaway alias",
         "alias a \"a;a\"\na\nset timelimit 3\n",
         {TreeProblemKind::kAliasLoop, TreeProblemKind::kOverflow},
         "3"},
        {"runaway alias with wait",
         "alias a \"wait;a;a\"\na\nset timelimit 3\n",
         {TreeProblemKind::kAliasLoop, TreeProblemKind::kOverflow},
         "3"},
        {"chain", "alias a b\nalias b c\nalias c \"set timelimit 7\"\na\n", {}, "7"},
        {"16th call",
         "alias s \"set timelimit 9\"\n" +
             [] {
                 std::string calls;
                 for (int i = 0; i < 15; ++i) {
                     calls += "s\n";
                 }
                 return calls;
             }() +
             "alias s \"set timelimit 16\"\ns\n",
         {TreeProblemKind::kAliasCount},
         "9"},
        {"wait starts a new run",
         [] {
             std::string calls = "alias s \"set timelimit 9\"\n";
             for (int i = 0; i < 15; ++i) {
                 calls += "s\n";
             }
             return calls + "wait\nalias s \"set timelimit 16\"\ns\n";
         }(),
         {},
         "16"},
        {"alias name too long",
         "alias " + std::string(32, 'a') + " \"set timelimit 1\"\n" + std::string(32, 'a') + "\n",
         {TreeProblemKind::kAliasName},
         "20"},
        // Engine commands come before aliases, aliases before variables.
        {"alias hides a variable", "alias timelimit \"set fraglimit 3\"\ntimelimit 40\n", {}, "20"},
        {"a command hides an alias", "alias set \"set fraglimit 3\"\nset timelimit 40\n", {}, "40"},
    };
    for (const auto& c : cases) {
        SettingsTable table;
        const ConfigReading reading = Read(c.config, table);
        std::vector<TreeProblemKind> problems;
        for (const TreeProblem& problem : reading.problems) {
            problems.push_back(problem.kind);
        }
        EXPECT_EQ(problems, c.problems) << c.name;
        EXPECT_EQ(Value(table, "timelimit"), c.timelimit) << c.name;
    }

    // Without a game directory nothing is followed, and the reading says so.
    SettingsTable table = ShippedDefaults();
    ConfigReading reading;
    std::istringstream in("exec common.cfg\n");
    ReadConfigText(in, table, &reading);
    ASSERT_EQ(reading.problems.size(), 1u);
    EXPECT_EQ(reading.problems[0].kind, TreeProblemKind::kNoGameDirectory);
    EXPECT_TRUE(reading.keptEffects[0].mayAny);
}

// The server stops with an error there; the reader follows nothing more, but reads the
// config's own lines on, so that a save keeps them as the config's.
TEST_F(ConfigTreeTest, ABufferThatOverflowsStopsTheServerThere) {
    // What stays queued behind the exec and the file together overflow the buffer.
    Mod("half.cfg", "set fraglimit 3\n" + std::string(kCommandBufferBytes / 2, '/') + "\n");
    SettingsTable table;
    const ConfigReading reading =
        Read("exec half.cfg\n" + std::string(kCommandBufferBytes / 2, '/') + "\nset timelimit 5\n",
             table);
    ASSERT_EQ(reading.problems.size(), 1u);
    EXPECT_EQ(reading.problems[0].kind, TreeProblemKind::kOverflow);
    EXPECT_EQ(Value(table, "fraglimit"), "20");
    EXPECT_EQ(Value(table, "timelimit"), "5");
    EXPECT_NE(Write(table, reading).find("\nset timelimit 5\n"), std::string::npos);
}

// Files and aliases that would make the reader run or keep far too much, or recurse too deep:
// the reading stops where its budget runs out, says so, and reads the config's own lines on.
TEST_F(ConfigTreeTest, AHostileTreeStopsWhereItsBudgetRunsOut) {
    // Each file runs the next one: the engine queues them, the reader follows them inside
    // each other.
    for (int i = 0; i < 100; ++i) {
        Mod("c" + std::to_string(i) + ".cfg", "exec c" + std::to_string(i + 1) + ".cfg\n");
    }
    const auto repeated = [](std::string_view text, int times, std::string_view between) {
        std::string all;
        for (int i = 0; i < times; ++i) {
            all += (i > 0 ? between : "");
            all += text;
        }
        return all;
    };
    // 500 calls of an alias of 500 commands, 100 times: 25 million commands.
    const std::string amplified = "alias a \"" + repeated("y", 500, ";") + "\"\nalias b \"" +
                                  repeated("a", 500, ";") + "\"\n" + repeated("b\n", 100, "") +
                                  "set timelimit 5\n";
    // 30 values of 900 bytes, 100 times.
    Mod("long.cfg", repeated("set motd_file " + std::string(900, 'm') + "\n", 30, ""));
    const std::string longValues = repeated("exec long.cfg\n", 100, "") + "set timelimit 5\n";
    const TreeBudget budget;
    const struct {
        const char* name;
        std::string config;
        TreeBudget budget;
        std::string limit;
    } cases[] = {
        {"alias amplification", amplified, budget,
         "Cfgwright stopped following this config after keeping 100,000 of its commands: values "
         "that files and aliases set after that point are not shown"},
        {"chain of files", "exec c0.cfg\nset timelimit 5\n", budget,
         "Cfgwright stopped following this config at an \"exec\" 17 files deep (it follows 16): "
         "values that files and aliases set after that point are not shown"},
        {"commands", amplified, TreeBudget{.commands = 1000},
         "Cfgwright stopped following this config after 1,000 commands: values that files and "
         "aliases set after that point are not shown"},
        {"text of the records", longValues, TreeBudget{.recordBytes = 1024 * 1024},
         "Cfgwright stopped following this config after keeping 1 MB of its commands' text: "
         "values that files and aliases set after that point are not shown"},
        {"time", amplified, TreeBudget{.time = std::chrono::milliseconds(0)},
         "Cfgwright stopped following this config after 0 seconds: values that files and "
         "aliases set after that point are not shown"},
    };
    for (const auto& c : cases) {
        SettingsTable table = ShippedDefaults();
        ConfigReading reading;
        std::istringstream in(c.config);
        ReadConfigText(in, table, &reading, Files(), c.budget);
        EXPECT_EQ(reading.limit, c.limit) << c.name;
        EXPECT_LE(reading.commands.size() + reading.problems.size(), c.budget.records + 1)
            << c.name;
        ASSERT_FALSE(reading.problems.empty()) << c.name;
        EXPECT_EQ(reading.problems.back().kind, TreeProblemKind::kStopped) << c.name;
        // The config's own line after the stop is read.
        EXPECT_EQ(Value(table, "timelimit"), "5") << c.name;
    }
}

// A save after a stopped reading keeps each of the config's lines once, and writes the same
// file again after a reread.
TEST_F(ConfigTreeTest, ASaveAfterAStoppedReadingKeepsEveryLineOnce) {
    std::string calls;
    for (int i = 0; i < 300; ++i) {
        calls += i > 0 ? ";a" : "a";
    }
    std::string ys;
    for (int i = 0; i < 500; ++i) {
        ys += i > 0 ? ";y" : "y";
    }
    const std::string config = "set hostname \"Mine\"\nalias a \"" + ys + "\"\nalias b \"" + calls +
                               "\"\nb\nset timelimit 25\nb // again\nexec nosuch.cfg\n" +
                               "set fraglimit 7\nmap q2dm3\n";
    SettingsTable table;
    const ConfigReading reading = Read(config, table);
    ASSERT_FALSE(reading.limit.empty());
    EXPECT_EQ(Value(table, "timelimit"), "25");
    EXPECT_EQ(Value(table, "fraglimit"), "7");
    const std::string written = Write(table, reading);
    for (const char* line : {"b", "b // again", "exec nosuch.cfg", "set timelimit 25",
                             "set fraglimit 7", "map q2dm3", "set hostname \"Mine\""}) {
        const std::size_t at = written.find("\n" + std::string(line) + "\n");
        ASSERT_NE(at, std::string::npos) << line << " in\n" << written;
        EXPECT_EQ(written.find("\n" + std::string(line) + "\n", at + 1), std::string::npos)
            << line << " twice in\n"
            << written;
    }
    EXPECT_LT(written.find("\nb\n"), written.find("\nset timelimit 25\n"));
    EXPECT_LT(written.find("\nset timelimit 25\n"), written.find("\nb // again\n"));
    SettingsTable again;
    const ConfigReading rereading = Read(written, again);
    EXPECT_EQ(again.Entries(), table.Entries());
    EXPECT_EQ(Write(again, rereading), written);
}

// "exec ../x" climbs out of the game's folders, and the game runs the file all the same.
TEST_F(ConfigTreeTest, AFileOutsideTheGameFoldersIsFollowedButNotShown) {
    WriteFile(m_dir / "secret.cfg", "set timelimit 33\n");
    const std::optional<GameFile> found = Files().Find("../secret.cfg", kCommandBufferBytes);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->outside);
    SettingsTable table;
    const ConfigReading reading = Read("exec ../secret.cfg\n", table);
    EXPECT_EQ(Value(table, "timelimit"), "33");
    ASSERT_EQ(reading.files.size(), 1u);
    EXPECT_TRUE(reading.files[0].outside);
    EXPECT_EQ(reading.files[0].text, "");
    ASSERT_EQ(reading.problems.size(), 1u);
    EXPECT_EQ(reading.problems[0].kind, TreeProblemKind::kOutside);
}

// For each config: the lines a save without edits writes, in order, and what must not be
// written; every save reads back to the same table and writes the same file again.
TEST_F(ConfigTreeTest, ASaveKeepsWhatTheServerRuns) {
    Mod("common.cfg", "set timelimit 10\nset fraglimit 5\n");
    Mod("h_passwords.cfg", "set rcon_password secret\n");
    Mod("mode.cfg", "map q2dm3\n");
    const struct {
        const char* name;
        const char* config;
        std::vector<std::string> inOrder;
        std::vector<std::string> absent;
    } cases[] = {
        {"exec before the set lines",
         "set hostname \"Mine\"\nexec common.cfg\nset timelimit 20\nset fraglimit 30\n",
         {"set hostname \"Mine\"", "exec common.cfg", "set timelimit 20", "set fraglimit 30"},
         {}},
        // The file's later value wins on the server; the config's own line stays before it.
        {"exec after the set lines",
         "set hostname \"Mine\"\nset timelimit 20\nexec common.cfg\n",
         {"set hostname \"Mine\"", "// Other commands", "set timelimit 20", "exec common.cfg"},
         {"set fraglimit", "set timelimit 10"}},
        {"alias after the set line",
         "set timelimit 20; alias ffa \"set timelimit 15\"; ffa\n",
         {"set timelimit 20", "alias ffa \"set timelimit 15\"", "ffa"},
         {"set timelimit 15\n"}},
        {"passwords in a file of their own",
         "exec h_passwords.cfg\nset timelimit 20\n",
         {"exec h_passwords.cfg"},
         {"secret", "rcon_password"}},
        {"map from another file", "exec mode.cfg\n", {"exec mode.cfg"}, {"map q2dm"}},
        {"alias before the set lines",
         "alias ffa \"set timelimit 15\"\nffa\nset timelimit 25\n",
         {"alias ffa \"set timelimit 15\"", "ffa", "set timelimit 25"},
         {}},
    };
    for (const auto& c : cases) {
        SettingsTable table;
        ConfigReading reading = Read(c.config, table);
        const std::string written = Write(table, reading);
        std::size_t at = 0;
        for (const std::string& line : c.inOrder) {
            const std::size_t found = written.find("\n" + line + "\n", at);
            ASSERT_NE(found, std::string::npos) << c.name << ": " << line << " in\n" << written;
            at = found + 1;
        }
        for (const std::string& text : c.absent) {
            EXPECT_EQ(written.find(text), std::string::npos) << c.name << ": " << text;
        }
        SettingsTable again;
        ConfigReading rereading = Read(written, again);
        EXPECT_EQ(again.Entries(), table.Entries()) << c.name;
        EXPECT_EQ(Write(again, rereading), written) << c.name;
    }
}

TEST_F(ConfigTreeTest, AChangedValueIsWrittenWhereItWins) {
    Mod("common.cfg", "set timelimit 10\nset fraglimit 5\n");
    SettingsTable table;
    const ConfigReading reading =
        Read("set timelimit 20\nexec common.cfg\nexec nosuch.cfg\n", table);
    ASSERT_EQ(Value(table, "timelimit"), "10");
    table.SetSettingRaw("timelimit", "45");
    table.SetSettingRaw("hostname", "\"Other\"");
    const std::string written = Write(table, reading);
    // After the file that sets it, and after the one that can't be followed.
    const std::size_t exec = written.find("\nexec common.cfg\nexec nosuch.cfg\n");
    ASSERT_NE(exec, std::string::npos) << written;
    EXPECT_GT(written.find("\nset timelimit 45\n"), exec) << written;
    EXPECT_GT(written.find("\nset hostname \"Other\"\n"), exec) << written;
    EXPECT_EQ(written.find("set fraglimit"), std::string::npos)
        << "unchanged, it stays in its file";
    SettingsTable again;
    Read(written, again);
    EXPECT_EQ(Value(again, "timelimit"), "45");
    EXPECT_EQ(Value(again, "fraglimit"), "5");
}

}  // namespace
