// SPDX-License-Identifier: GPL-2.0-or-later
#include "store/defaults_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

// Feeds small texts and files to LoadDefaults() and compares the resulting table entry by entry.
// Load() serves the tests that need only a text; the refusal and reload tests call LoadDefaults()
// themselves, because they need a table that already holds something. A text must end with MASTER
// and then MAP to be accepted, which is why the samples close with them. The last test is about
// FindDefaultsFile() alone, which picks the file to load.
SettingsTable Load(const std::string& text, LoadResult expected = LoadResult::kOk) {
    std::istringstream in(text);
    SettingsTable table;
    // An ASSERT can't stand in a function that returns a value. After a mismatch the caller
    // therefore goes on with whatever the table holds.
    EXPECT_EQ(LoadDefaults(in, table), expected) << text;
    return table;
}

TEST(DefaultsFileTest, ClassifiesEachKindOfLine) {
    const SettingsTable table = Load(
        "// comment\n"
        "\n"
        "   \t \n"
        "[General]\n"
        "hostname \"QEL Skarrow DM\"\n"
        "   timelimit   20  \n"
        "/odd value\n"
        "nameonly\n"
        "[Broken section\n"
        "MASTER master.q2servers.com\n"
        "MAP q2dm1\n");
    // Eleven lines give eight entries, as the comment and the two blank lines leave none. A name
    // ends at its first blank and the blanks before the value go, so "   timelimit   20  " splits
    // into "timelimit" and "20  ".
    const std::vector<SettingEntry> expected = {
        {"[General", ""},
        {"hostname", "\"QEL Skarrow DM\""},
        {"timelimit", "20  "},  // blanks inside and after the value are kept
        {"/odd", "value"},      // a single slash starts a variable, not a comment
        {"nameonly", ""},
        {"[Broken section", ""},
        {"MASTER", "master.q2servers.com"},
        {"MAP", "q2dm1"},
    };
    EXPECT_EQ(table.Entries(), expected);
}

TEST(DefaultsFileTest, LineEndsOfEitherKindAndALastLineWithoutOne) {
    // The third text mixes both line ends. A carriage return left in place would show as a value
    // of "1\r".
    for (const char* text : {"a 1\nMASTER m\nMAP q2dm1", "a 1\r\nMASTER m\r\nMAP q2dm1\r\n",
                             "a 1\r\nMASTER m\nMAP q2dm1\r\n"}) {
        const SettingsTable table = Load(text);
        ASSERT_EQ(table.Count(), 3u) << text;
        EXPECT_EQ(table.At(0).value, "1");
        EXPECT_EQ(table.At(2).value, "q2dm1") << "the last line must be read";
    }
}

TEST(DefaultsFileTest, LongLinesAreReadWhole) {
    // The line has 1401 characters: 400 of name, a space and 1000 of value. Reading it in shorter
    // pieces would cut the value or add entries.
    const std::string name(400, 'n');
    const std::string value(1000, 'v');
    const SettingsTable table = Load(name + " " + value + "\nMASTER \nMAP \n");
    ASSERT_EQ(table.Count(), 3u);
    EXPECT_EQ(table.At(0).name, name);
    EXPECT_EQ(table.At(0).value, value);
}

TEST(DefaultsFileTest, RefusesFilesTheWriterCouldNotUse) {
    // The table starts filled, since an empty one couldn't show that a refused load had cleared
    // it.
    SettingsTable table({{"kept", "1"}, {"MASTER", ""}, {"MAP", ""}});
    const SettingsTable before = table;
    std::string tooMany;
    // v0 to v248 are 249 entries, and MASTER and MAP make 251, one above the limit. Cutting the
    // text at "v248" further down leaves 248 and 2, exactly 250.
    for (int i = 0; i < 249; ++i) {
        tooMany += "v" + std::to_string(i) + " 1\n";
    }
    const struct {
        std::string text;
        LoadResult result;
    } cases[] = {
        {tooMany + "MASTER\nMAP\n", LoadResult::kTooManyEntries},
        {"", LoadResult::kNoMasterAndMap},
        {"MAP q2dm1\nMASTER m\n", LoadResult::kNoMasterAndMap},
        {"a 1\nMASTER m\n", LoadResult::kNoMasterAndMap},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(LoadDefaults(in, table), c.result);
        EXPECT_EQ(table, before) << "a refused file must leave the table as it was";
    }
    // Exactly kMaxSettings entries are fine.
    EXPECT_EQ(Load(tooMany.substr(0, tooMany.rfind("v248")) + "MASTER\nMAP\n").Count(),
              kMaxSettings);
}

TEST(DefaultsFileTest, ReloadRestoresEveryValueAndTheCount) {
    TempDir dir;
    WriteFile(dir / "skarrow.ini", "[General]\ntimelimit 20\nMASTER m\nMAP q2dm1\n");
    SettingsTable table;
    ASSERT_EQ(LoadDefaults(dir / "skarrow.ini", table), LoadResult::kOk);
    const SettingsTable defaults = table;
    table.SetSettingInt("timelimit", 45);
    table.SetSettingRaw("MAP", "base1");
    // This loads into a table that is already filled. Replacing gives the four entries again,
    // where appending would give eight.
    ASSERT_EQ(LoadDefaults(dir / "skarrow.ini", table), LoadResult::kOk);
    EXPECT_EQ(table, defaults);
}

TEST(DefaultsFileTest, MissingFilesAndFoldersCannotBeOpened) {
    TempDir dir;
    SettingsTable table;
    EXPECT_EQ(LoadDefaults(dir / "absent.ini", table), LoadResult::kCannotOpen);
    // On some systems a stream opens a folder without an error and fails only on reading, which
    // would look like an empty file and give kNoMasterAndMap.
    EXPECT_EQ(LoadDefaults(dir.Path(), table), LoadResult::kCannotOpen);
    EXPECT_EQ(DefaultsErrorText(LoadResult::kCannotOpen, dir / "absent.ini"),
              "Failed to load skarrow.ini");
    EXPECT_NE(DefaultsErrorText(LoadResult::kTooManyEntries, dir / "x.ini").find("250"),
              std::string::npos);
}

TEST(DefaultsFileTest, LooksInTheStartupDirectoryThenBesideTheProgramThenInTheDataFolder) {
    TempDir startup;
    TempDir prefix;
    const std::filesystem::path program = prefix / "bin";
    // Paths compare by their elements and not by the file they lead to, so the expected path has
    // to be in normal form.
    const std::filesystem::path data = (program / kDataDirectoryFromProgram).lexically_normal();
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(data);
    EXPECT_EQ(FindDefaultsFile(startup.Path(), program), startup / "skarrow.ini")
        << "with none found, the message names the start-up directory's file";
    // The files appear from the last place searched to the first, so each step shows the new one
    // winning over those already there.
    WriteFile(data / "skarrow.ini", "MASTER\nMAP\n");
    EXPECT_EQ(FindDefaultsFile(startup.Path(), program), data / "skarrow.ini");
    WriteFile(program / "skarrow.ini", "MASTER\nMAP\n");
    EXPECT_EQ(FindDefaultsFile(startup.Path(), program), program / "skarrow.ini");
    WriteFile(startup / "skarrow.ini", "MASTER\nMAP\n");
    EXPECT_EQ(FindDefaultsFile(startup.Path(), program), startup / "skarrow.ini");
}

}  // namespace
