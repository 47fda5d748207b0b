// SPDX-License-Identifier: GPL-2.0-or-later
// Configs that exec other files and call aliases, each a small tree of files run by the real
// dedicated server: the reader holds what the server holds after the whole tree ran, a save
// without edits runs the same with the other files in place, and an edit of a value, whether
// the config or another file or an alias set it, changes that value on the server and nothing
// else.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_server.h"
#include "game/server_command.h"
#include "store/config_file.h"
#include "support/pak_file.h"
#include "support/shipped_defaults.h"

namespace {

// The config itself, in the mod's folder; the other files of a tree sit beside or below it.
constexpr const char* kTop = "server.cfg";

struct TreeCase {
    const char* name;
    // The files below the server's data folder: "skarrow/server.cfg", "baseq2/pak0.pak".
    std::vector<std::pair<std::string, std::string>> files;
    // Values the server holds after the tree ran, that show which of its files and lines won.
    std::map<std::string, std::string> held;
    // An entry that another file or an alias sets, and one that the config sets itself: each
    // is edited in a save of its own ("" for none).
    std::string treeEdit;
    std::string ownEdit;
    std::vector<TreeProblemKind> problems;  // what the reading reports, in order
    // The aliases the tree defines: the server keeps them from one config to the next, so the
    // configs of one run start with them empty.
    std::vector<std::string> aliases = {};
    std::string unwritten = {};  // a word that a save leaves out of the config
};

void PrintTo(const TreeCase& tree, std::ostream* out) {
    *out << tree.name;
}

std::string Repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

std::vector<TreeCase> Cases() {
    const std::string top = std::string("skarrow/") + kTop;
    return {
        {"ExecBeforeTheSetLines",
         {{top, "set hostname \"Mine\"\nexec common.cfg\nset timelimit 20\nset fraglimit 30\n"},
          {"skarrow/common.cfg", "set timelimit 10\nset fraglimit 5\n"}},
         {{"timelimit", "20"}, {"fraglimit", "30"}},
         "",
         "timelimit",
         {}},
        {"ExecAfterTheSetLines",
         {{top, "set hostname \"Mine\"\nset timelimit 20\nset fraglimit 30\nexec common.cfg\n"},
          {"skarrow/common.cfg", "set timelimit 10\nset fraglimit 5\n"}},
         {{"timelimit", "10"}, {"fraglimit", "5"}},
         "timelimit",
         "hostname",
         {}},
        {"NestedExec",
         {{top, "exec a.cfg\nset fraglimit 30\n"},
          {"skarrow/a.cfg", "set timelimit 10\nexec b.cfg\nset fraglimit 6\n"},
          {"skarrow/b.cfg", "set maxclients 12\nset timelimit 11\nset fraglimit 7\n"}},
         {{"timelimit", "11"}, {"fraglimit", "30"}, {"maxclients", "12"}},
         "maxclients",
         "fraglimit",
         {}},
        {"ExecOfAFileInAFolder",
         {{top, "set hostname \"Sub\"\nexec configs/ctf.cfg\nset fraglimit 30\n"},
          {"skarrow/configs/ctf.cfg", "set timelimit 25\nset match_mode 2\n"}},
         {{"timelimit", "25"}, {"match_mode", "2"}},
         "timelimit",
         "hostname",
         {}},
        // The mod's folder before baseq2; in a folder, its archives before its loose files, a
        // name in an archive in any case, a loose file by its name, else in lower case.
        {"ExecOfFilesInTheArchivesOfBaseq2",
         {{top, "exec configs/Packed.cfg\nexec shared.cfg\nexec Lower.CFG\nset fraglimit 30\n"},
          {"baseq2/pak0.pak", PakArchive({{"configs/packed.cfg", "set timelimit 14\n"},
                                          {"shared.cfg", "set maxclients 3\n"}})},
          {"skarrow/shared.cfg", "set maxclients 12\n"},
          {"skarrow/lower.cfg", "set match_mode 3\n"}},
         {{"timelimit", "14"}, {"maxclients", "12"}, {"match_mode", "3"}},
         "timelimit",
         "fraglimit",
         {}},
        {"ArchivesOfTheModBeforeItsLooseFiles",
         {{top, "set hostname \"Packed\"\nset timelimit 20\nexec common.cfg\nexec other.cfg\n"},
          {"skarrow/pak0.pak",
           PakArchive({{"common.cfg", "set timelimit 11\n"}, {"other.cfg", "set fraglimit 4\n"}})},
          {"skarrow/pak1.pak", PakArchive({{"common.cfg", "set timelimit 13\n"}})},
          {"skarrow/common.cfg", "set timelimit 12\nset maxclients 5\n"},
          {"skarrow/other.cfg", "set fraglimit 8\n"}},
         {{"timelimit", "13"}, {"fraglimit", "4"}, {"maxclients", "16"}},
         "fraglimit",
         "hostname",
         {}},
        // Archives of other names come after the numbered ones at start, and so are searched
        // before them.
        {"ArchivesOfOtherNamesBeforeTheNumberedOnes",
         {{top, "set hostname \"Packed\"\nexec common.cfg\n"},
          {"skarrow/pak0.pak", PakArchive({{"common.cfg", "set timelimit 11\n"}})},
          {"skarrow/extra.pak", PakArchive({{"common.cfg", "set timelimit 17\n"}})}},
         {{"timelimit", "17"}},
         "timelimit",
         "hostname",
         {}},
        {"ExecOfAMissingFile",
         {{top, "set timelimit 20\nexec nosuch.cfg\nset fraglimit 30\n"}},
         {{"timelimit", "20"}, {"fraglimit", "30"}},
         "",
         "timelimit",
         {TreeProblemKind::kNotFound}},
        {"AliasBeforeTheSetLines",
         {{top, "alias setup \"set timelimit 15; set fraglimit 25\"\nsetup\nset timelimit 20\n"}},
         {{"timelimit", "20"}, {"fraglimit", "25"}},
         "fraglimit",
         "timelimit",
         {},
         {"setup"}},
        {"AliasAfterTheSetLines",
         {{top, "set timelimit 20\nset fraglimit 30\nalias setup \"set timelimit 15\"\nsetup\n"}},
         {{"timelimit", "15"}, {"fraglimit", "30"}},
         "timelimit",
         "fraglimit",
         {},
         {"setup"}},
        {"AliasChain",
         {{top,
           "alias a \"b; set fraglimit 3\"\nalias b \"c\"\nalias c \"set timelimit 9\"\n"
           "set hostname \"Chain\"\na\n"}},
         {{"timelimit", "9"}, {"fraglimit", "3"}},
         "timelimit",
         "hostname",
         {},
         {"a", "b", "c"}},
        {"AliasLoop",
         {{top,
           "alias loop \"set timelimit 7; loop\"\nset timelimit 20\nloop\nset fraglimit 30\n"}},
         {{"timelimit", "7"}, {"fraglimit", "30"}},
         "timelimit",
         "fraglimit",
         {TreeProblemKind::kAliasLoop},
         {"loop"}},
        // The 16th alias call of a run is skipped; the 17th runs again.
        {"SixteenthAliasCall",
         {{top,
           "alias one \"set fraglimit 1\"\nalias two \"set fraglimit 2\"\n"
           "alias three \"set maxclients 3\"\n" +
               Repeated("one\n", 15) + "two\nthree\nset timelimit 20\n"}},
         {{"fraglimit", "1"}, {"maxclients", "3"}},
         "fraglimit",
         "timelimit",
         {TreeProblemKind::kAliasCount},
         {"one", "two", "three"}},
        {"PasswordsInAFileOfTheirOwn",
         {{top, "set hostname \"Mine\"\nexec h_passwords.cfg\nset timelimit 20\n"},
          {"skarrow/h_passwords.cfg", "set rcon_password secret\n"}},
         {{"rcon_password", "secret"}},
         "rcon_password",
         "timelimit",
         {},
         {},
         "secret"},
    };
}

class EngineTreeTest : public testing::TestWithParam<TreeCase> {};

// The value an edit gives the entry `name`: a text for a text, else a number.
std::string EditedValue(const SettingsTable& table, const std::string& name) {
    std::string value;
    table.GetSettingString(name, value, StringForm::Raw);
    return value.starts_with('"') ? "\"Edited\"" : "77";
}

// Every variable the server holds after `actual` as after `expected`, `except` aside.
void ExpectSameRun(const CvarValues& expected, const CvarValues& actual, const std::string& what,
                   const std::string& except = "") {
    for (const auto& [name, value] : expected) {
        if (name != except) {
            EXPECT_EQ(actual.count(name) ? actual.at(name) : "(none)", value)
                << name << " changed by " << what;
        }
    }
}

TEST_P(EngineTreeTest, TheServerRunsWhatTheReaderReadsBeforeAndAfterASave) {
    const TreeCase& tree = GetParam();
    GameServer server;
    for (const auto& [name, text] : tree.files) {
        server.AddDataFile(name, text);
    }
    SettingsTable table = ShippedDefaults();
    ConfigReading reading;
    ASSERT_EQ(ReadConfigFile(server.DataDir() / "skarrow" / kTop, table, &reading,
                             CGameFiles(server.DataDir(), kModFolder)),
              0);
    std::vector<TreeProblemKind> problems;
    for (const TreeProblem& problem : reading.problems) {
        problems.push_back(problem.kind);
    }
    EXPECT_EQ(problems, tree.problems);
    if (!tree.treeEdit.empty()) {
        ASSERT_TRUE(reading.origins.contains(tree.treeEdit));
        EXPECT_FALSE(reading.origins.at(tree.treeEdit).Own()) << tree.treeEdit;
    }
    ASSERT_TRUE(reading.origins.contains(tree.ownEdit));
    EXPECT_TRUE(reading.origins.at(tree.ownEdit).Own()) << tree.ownEdit;

    // The configs of one run: each starts from the shipped values with the tree's aliases
    // empty, and counts its alias calls anew after a "wait".
    std::string reset = ResetConfig(ShippedDefaults());
    for (const std::string& alias : tree.aliases) {
        reset += "alias " + alias + " \"\"\n";
    }
    server.AddConfig("reset.cfg", reset);
    std::tm when{};
    const std::string written = FormatConfigFile(table, reading, "h", when);
    if (!tree.unwritten.empty()) {
        EXPECT_EQ(written.find(tree.unwritten), std::string::npos) << written;
    }
    std::vector<std::pair<std::string, std::string>> configs = {{"original", ""},
                                                                {"written", written}};
    for (const std::string& name : {tree.treeEdit, tree.ownEdit}) {
        if (!name.empty()) {
            SettingsTable edited = table;
            edited.SetSettingRaw(name, EditedValue(table, name));
            configs.emplace_back(name, FormatConfigFile(edited, reading, "h", when));
        }
    }
    std::string script;
    for (const auto& [name, text] : configs) {
        if (!text.empty()) {
            server.AddConfig(name + ".cfg", text);
        }
        script += "exec reset.cfg\nexec " + (text.empty() ? std::string(kTop) : name + ".cfg") +
                  "\necho ==== " + name + "\ncvarlist\nwait\n";
    }
    std::map<std::string, CvarValues> held = server.Run(script);
    const CvarValues& original = held["original"];
    ASSERT_FALSE(original.empty()) << server.Output();
    for (const auto& [name, value] : tree.held) {
        EXPECT_EQ(original.count(name) ? original.at(name) : "(none)", value) << name;
    }

    for (const SettingEntry* entry : ServerVariables(table)) {
        EXPECT_EQ(GameWord(entry->value),
                  original.count(entry->name) ? original.at(entry->name) : "(none)")
            << entry->name << " read otherwise than the server runs it";
    }
    ExpectSameRun(original, held["written"], "a save:\n" + written);
    for (std::size_t i = 2; i < configs.size(); ++i) {
        const std::string& name = configs[i].first;
        const CvarValues& edited = held[name];
        ExpectSameRun(original, edited, "an edit of " + name + ":\n" + configs[i].second, name);
        EXPECT_EQ(edited.count(name) ? edited.at(name) : "(none)",
                  GameWord(EditedValue(table, name)))
            << name << " edited:\n"
            << configs[i].second;
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, EngineTreeTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<TreeCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
