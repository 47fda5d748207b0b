// SPDX-License-Identifier: GPL-2.0-or-later
#include "store/log_rotation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Checks how a log is set aside before a new run: an empty or absent log leaves the folder as it
// was, while one with content moves to a name made from the given time. The tests pass a fixed
// time, so the names are known beforehand, and compare the folder's listing with the expected set.
// Old kept logs are pruned in the same call.
std::tm Time(int day, int hour, int minute, int second) {
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 4;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return when;
}

// A set, because a directory is listed in no particular order.
std::set<std::string> Files(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(LogRotationTest, TheLogOfTheRunBeforeIsKeptWithItsTimeAndTheOldestGo) {
    const TempDir dir;
    const fs::path log = dir / "qconsole.log";
    // Nothing to keep: no log, or an empty one.
    EXPECT_EQ(KeepEarlierLog(log, Time(1, 20, 15, 30)), "");
    WriteFile(log, "");
    EXPECT_EQ(KeepEarlierLog(log, Time(1, 20, 15, 30)), "");
    EXPECT_EQ(Files(dir.Path()), std::set<std::string>{"qconsole.log"});

    // Five kept logs already; each of the two calls below adds one and drops the oldest, so April
    // 1 and 2 go and five remain.
    for (int day = 1; day <= 5; ++day) {
        WriteFile(dir / ("qconsole-2024-04-0" + std::to_string(day) + "-120000.log"), "old");
    }
    WriteFile(dir / "qconsole-notes.log", "not a kept log");
    WriteFile(log, "the run before\n");
    EXPECT_EQ(KeepEarlierLog(log, Time(1, 20, 15, 30)), "");
    // The name for 20:15:30 is taken by now, so this log gets "-2" and the first stays unchanged.
    WriteFile(log, "another run in the same second\n");
    EXPECT_EQ(KeepEarlierLog(log, Time(1, 20, 15, 30)), "");
    EXPECT_EQ(
        Files(dir.Path()),
        (std::set<std::string>{"qconsole-2024-04-03-120000.log", "qconsole-2024-04-04-120000.log",
                               "qconsole-2024-04-05-120000.log", "qconsole-2024-05-01-201530.log",
                               "qconsole-2024-05-01-201530-2.log", "qconsole-notes.log"}));
    EXPECT_EQ(ReadFile(dir / "qconsole-2024-05-01-201530.log"), "the run before\n");
}

}  // namespace
