// SPDX-License-Identifier: GPL-2.0-or-later
#include "store/log_follower.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// What happens to the file before a poll.
enum class Change {
    kAppend,   // `text` added at its end
    kRewrite,  // emptied where it stands and `text` written from its start
    kRotate,   // copied away and emptied, and `text` written on at the old end, as a server
               // that opened it without appending goes on
    kReplace,  // another file put in its place with `text`
    kRemove,   // deleted
};

// One step of a scenario: a change, then what the poll right after it must report. The flags
// default to false, so a step that just grows the file needs no more than its text and lines.
struct Event {
    Change change;
    std::string text;
    // Without their line ends, and without a line whose end is not written yet: after "one\ntw"
    // this is "one" alone.
    std::vector<std::string> lines;  // what the poll after it reads
    bool restarted = false;
    bool missing = false;
};

// The streams are local to their case blocks, so they are flushed and closed before this returns
// and the next poll finds the whole text.
void Apply(const fs::path& file, const Event& event) {
    switch (event.change) {
        case Change::kAppend: {
            // Opening with `app` also creates a file that is gone, which is how an append after
            // kRemove brings it back.
            std::ofstream out(file, std::ios::binary | std::ios::app);
            out << event.text;
            break;
        }
        case Change::kRewrite: {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << event.text;
            break;
        }
        case Change::kRotate: {
            // Taken before the file is emptied, since this is where the server would go on
            // writing.
            const std::uintmax_t end = fs::file_size(file);
            fs::copy_file(file, file.string() + ".1", fs::copy_options::overwrite_existing);
            fs::resize_file(file, 0);
            // Opening with `in` as well as `out` doesn't truncate or create. Writing past the end
            // leaves a gap of NUL bytes: after "one\ntwo\n" the text "three\n" lands at offset 8,
            // so the file holds 8 NULs and 6 bytes, and the poll must still give "three" without
            // them.
            std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
            out.seekp(static_cast<std::streamoff>(end));
            out << event.text;
            break;
        }
        case Change::kReplace: {
            // Written beside the log and renamed over it, so the path leads to a different file at
            // once. In the case below "old\n" and "new\n" are both 4 bytes long, so the size can't
            // give the change away.
            const fs::path other = file.string() + ".new";
            WriteFile(other, event.text);
            fs::rename(other, file);
            break;
        }
        case Change::kRemove:
            // Removing a file that is already gone is no error, so a scenario can repeat this step
            // to poll twice while the log is missing.
            fs::remove(file);
            break;
    }
}

// One follower lives through all the events of a case, so each poll depends on the place the
// earlier ones reached. The size alone is not enough to go by: "short\n" rewritten as "a longer
// first line\n" grows from 6 to 20 bytes like an append, yet must count as a restart.
TEST(LogFollowerTest, FollowsWhatHappensToTheFile) {
    const struct {
        const char* name;
        std::vector<Event> events;
    } cases[] = {
        {"grows, a line written in two parts comes once whole",
         {{Change::kAppend, "one\ntw", {"one"}},
          {Change::kAppend, "", {}},
          {Change::kAppend, "o\r\n\r\nthree\n", {"two", "", "three"}}}},
        {"emptied and written again, as a restart with logfile 2 or 3 does",
         {{Change::kAppend, "first run\nmore\n", {"first run", "more"}},
          {Change::kRewrite, "second\n", {"second"}, true}}},
        {"written anew longer than it was",
         {{Change::kAppend, "short\n", {"short"}},
          {Change::kRewrite, "a longer first line\n", {"a longer first line"}, true}}},
        {"copied and emptied while the server writes on at its place",
         {{Change::kAppend, "one\ntwo\n", {"one", "two"}},
          {Change::kRotate, "three\n", {"three"}, true},
          {Change::kAppend, "four\n", {"four"}}}},
        {"replaced by another file",
         {{Change::kAppend, "old\n", {"old"}}, {Change::kReplace, "new\n", {"new"}, true}}},
        {"gone, and back",
         {{Change::kAppend, "before\n", {"before"}},
          {Change::kRemove, "", {}, false, true},
          {Change::kRemove, "", {}, false, true},
          {Change::kAppend, "after\n", {"after"}, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const fs::path file = dir / "qconsole.log";
        WriteFile(file, "");
        CLogFollower follower(file);
        // Polled while empty, so that the follower has seen this file before the first event
        // changes it.
        ASSERT_EQ(follower.Poll().lines, std::vector<std::string>{});
        for (const Event& event : c.events) {
            Apply(file, event);
            const LogPoll poll = follower.Poll();
            EXPECT_EQ(poll.lines, event.lines) << poll.note;
            EXPECT_EQ(poll.restarted, event.restarted) << poll.note;
            EXPECT_EQ(poll.missing, event.missing);
            // A note comes exactly when the follower started again. While the file is missing the
            // note is left unchecked.
            if (!event.missing) {
                EXPECT_EQ(poll.restarted, !poll.note.empty()) << poll.note;
            }
            EXPECT_EQ(poll.error, "");
        }
    }
}

TEST(LogFollowerTest, KeepsToItsBudget) {
    const TempDir dir;
    const fs::path file = dir / "log";
    // A long line is cut, a line of NUL bytes alone is none.
    WriteFile(file, "abcdefgh\n\0\0\0\nxy\n"s);
    LogFollowerLimits limits;
    limits.maxLineBytes = 4;
    // With 4 bytes to a line "abcdefgh" gives "abcd", and its rest is dropped rather than returned
    // as a second line.
    LogPoll poll = CLogFollower(file, limits).Poll();
    EXPECT_EQ(poll.lines, (std::vector<std::string>{"abcd", "xy"}));
    EXPECT_NE(poll.note.find("cut"), std::string::npos);

    // Of a large file only the last bytes, from the first line that starts in them.
    WriteFile(file, "0123456789\nabc\nlast\n");
    // Back to the defaults, or the 4-byte line limit would still apply.
    limits = {};
    // The file has 20 bytes, so the last 8 are "bc\nlast\n". "bc" is the tail of a line that began
    // earlier and is skipped, which leaves "last".
    limits.maxStartBytes = 8;
    poll = CLogFollower(file, limits).Poll();
    EXPECT_EQ(poll.lines, std::vector<std::string>{"last"});
    EXPECT_NE(poll.note.find("last"), std::string::npos);

    // A poll reads so many lines and bytes at most, and tells that more wait.
    std::string log;
    for (int i = 0; i < 10; ++i) {
        log += "line " + std::to_string(i) + "\n";
    }
    WriteFile(file, log);
    limits = {};
    limits.maxLinesPerPoll = 3;
    // Less than one line of 7 bytes, so lines have to be put together from several reads. It
    // doesn't bound the poll as a whole: three lines are 21 bytes.
    limits.readBytes = 5;
    CLogFollower follower(file, limits);
    std::vector<std::string> lines;
    std::vector<std::size_t> counts;
    for (poll = follower.Poll(); poll.more; poll = follower.Poll()) {
        counts.push_back(poll.lines.size());
        lines.insert(lines.end(), poll.lines.begin(), poll.lines.end());
    }
    lines.insert(lines.end(), poll.lines.begin(), poll.lines.end());
    EXPECT_EQ(counts, (std::vector<std::size_t>{3, 3, 3}));
    EXPECT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.back(), "line 9");
}

TEST(LogFollowerTest, ATenMegabyteLogIsReadWholeInPolls) {
    const TempDir dir;
    const fs::path file = dir / "qconsole.log";
    std::string log;
    const std::string line = "Rcon from [127.0.0.1]:27901: a line of an ordinary length\n";
    // Whole lines are added until the size is reached, so the log's size divides evenly by the
    // line's: 180789 lines of 58 bytes.
    while (log.size() < 10 * 1024 * 1024) {
        log += line;
    }
    WriteFile(file, log);
    CLogFollower follower(file);
    std::size_t lines = 0;
    int polls = 0;
    for (bool more = true; more; ++polls) {
        const LogPoll poll = follower.Poll();
        ASSERT_EQ(poll.error, "");
        lines += poll.lines.size();
        more = poll.more;
    }
    EXPECT_EQ(lines, log.size() / line.size());
    // The default limits have to spread a log of this size over several polls, while still
    // starting from its first line.
    EXPECT_GE(polls, 3);
}

TEST(LogFollowerTest, WhatIsNoLogIsToldNotRead) {
    const TempDir dir;
    fs::create_directory(dir / "folder");
    EXPECT_EQ(CLogFollower(dir / "folder").Poll().error, "it is no regular file");
    // A file that isn't there is a state of its own, with neither lines nor a note, since the
    // follower may wait for it to appear.
    const LogPoll missing = CLogFollower(dir / "none").Poll();
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(missing.note, "");
#ifndef _WIN32
    // A pipe would keep a reading open until someone writes into it.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(CLogFollower(dir / "pipe").Poll().error, "it is no regular file");
#endif
}

#ifdef __linux__
TEST(LogFollowerTest, TheFileIsNotHeldOpenBetweenPolls) {
    const TempDir dir;
    const fs::path file = dir / "qconsole.log";
    WriteFile(file, "line\n");
    CLogFollower follower(file);
    ASSERT_EQ(follower.Poll().lines.size(), 1u);
    // On Linux this folder has a link for each open descriptor, leading to the file it stands for.
    // The poll above has read the log, so a stream kept open would show here.
    for (const fs::directory_entry& descriptor : fs::directory_iterator("/proc/self/fd")) {
        // Takes the failure of a descriptor that can't be read as a link, where the other overload
        // would throw.
        std::error_code error;
        EXPECT_NE(fs::read_symlink(descriptor.path(), error), file);
    }
}
#endif

}  // namespace
