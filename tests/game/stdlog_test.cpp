// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/stdlog.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Feeds a log to CStdLogReader one line at a time, as the reader keeps its state between calls:
// the version, the current map and a row for each player on it. Fields are split by tabs, and a
// line with a name in its first field scores for that player. A Map line starts the rows afresh,
// while the version read before it stays.
void ReadAll(CStdLogReader& reader, const std::string& log) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        reader.Read(line);
    }
}

// Two maps of a standard log, as the format lays them out.
constexpr const char* kLog =
    "\t\tStdLog\t1.2\n"
    "\t\tPatchName\tSkarrow\n"
    "\t\tLogDate\t2024-05-01\n"
    "\t\tMap\tq2dm1\n"
    "\t\tPlayerConnect\tAnna\t\t0.1\n"
    "\t\tPlayerConnect\tBen\t\t0.2\n"
    "\t\tGameStart\t\t\t1.0\n"
    "Anna\tBen\tKill\tRailgun\t1\t12.5\n"
    "Anna\tBen\tKill\tRocket Launcher\t1\t20.0\n"
    "Ben\t\tSuicide\tLava\t-1\t31.0\n"
    "\t\tGameEnd\t\t\t600.0\n"
    "\t\tMap\tq2dm2\n"
    "\t\tPlayerConnect\tAnna\t\t0.1\n"
    "\t\tPlayerConnect\tBen\t\t0.3\n"
    "\t\tPlayerConnect\tCleo\t\t0.4\n"
    "Ben\tAnna\tKill\tRailgun\t1\t5.0\n"
    "\t\tPlayerRename\tBen\tBenny\t6.0\n"
    "Benny\tCleo\tKill\tShotgun\t1\t7.0\n"
    "Cleo\tAnna\tTeamKill\tBlaster\t-1\t8.0\n"
    "Anna\t\tFlagCapture\tFlag\t5\t9.0\n"
    "\t\tPlayerLeft\tCleo\t\t10.0\n"
    "not a score\tline\n"
    "Anna\tBenny\tKill\tRailgun\tone\t11.0\n";

TEST(StdLogTest, TellsTheFragsOfEachPlayerOnTheCurrentMap) {
    CStdLogReader reader;
    ReadAll(reader, kLog);
    EXPECT_TRUE(reader.IsStdLog());
    EXPECT_EQ(reader.Version(), "1.2");
    EXPECT_EQ(reader.Map(), "q2dm2");
    // Counted on q2dm2 alone. Anna has 5 for the flag and was the victim twice, of Ben and of
    // Cleo's team kill; her last kill has the score "one" and changes neither row. Benny keeps the
    // 1 scored as Ben and adds 1. Cleo left, but her row stays.
    EXPECT_EQ(reader.Players(),
              (std::vector<StdLogPlayer>{
                  {"Anna", 5, 2, false}, {"Benny", 2, 0, false}, {"Cleo", -1, 1, true}}));
    EXPECT_EQ(reader.Problem(), "");
}

TEST(StdLogTest, ARenameToANameUsedBeforeKeepsOneRow) {
    CStdLogReader reader;
    ReadAll(reader,
            "\t\tMap\tq2dm3\nAnna\tBen\tKill\tRailgun\t1\t1.0\nBen\tAnna\tKill\tRailgun\t1\t2.0\n"
            "\t\tPlayerRename\tBen\tAnna\t3.0\n\t\tPlayerRename\tNobody\tZed\t4.0\n");
    EXPECT_FALSE(reader.IsStdLog());
    // Anna and Ben each had one frag and one death, so the joined row has 2 and 2. Renaming the
    // unknown Nobody still gives a row, Zed with zeros.
    EXPECT_EQ(reader.Players(),
              (std::vector<StdLogPlayer>{{"Anna", 2, 2, false}, {"Zed", 0, 0, false}}));
}

TEST(StdLogTest, PlayersBeyondTheBudgetAreToldNotCounted) {
    CStdLogReader reader;
    // The bound is inclusive, so one player more than the budget connects.
    for (std::size_t i = 0; i <= CStdLogReader::kMaxPlayers; ++i) {
        reader.Read("\t\tPlayerConnect\tp" + std::to_string(i) + "\t\t1.0");
    }
    EXPECT_EQ(reader.Players().size(), CStdLogReader::kMaxPlayers);
    EXPECT_NE(reader.Problem().find("not counted"), std::string::npos);
    // A new map starts counting again.
    reader.Read("\t\tMap\tq2dm1");
    // The Map line clears the problem along with the rows.
    EXPECT_TRUE(reader.Players().empty());
    EXPECT_EQ(reader.Problem(), "");
}

}  // namespace
