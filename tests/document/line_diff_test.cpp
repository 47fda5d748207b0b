// SPDX-License-Identifier: GPL-2.0-or-later
// What a save would change in the file on disk, line by line.
#include "document/line_diff.h"

#include <gtest/gtest.h>

namespace {

using Kind = LineChange::Kind;

TEST(LineDiffTest, GivesTheShortestChangeInTextOrder) {
    const struct {
        const char* before;
        const char* after;
        std::vector<LineChange> changes;
    } cases[] = {
        {"a\nb\nc\n", "a\nb\nc\n", {}},
        {"a\r\nb\r\n", "a\nb", {}},
        {"", "", {}},
        {"", "a\n", {{Kind::Added, 1, "a"}}},
        {"a\nb\nc\n", "a\nc\n", {{Kind::Removed, 2, "b"}}},
        {"a\nc\n", "a\nb\nc\n", {{Kind::Added, 2, "b"}}},
        {"a\nb\nc\n", "a\nB\nc\n", {{Kind::Removed, 2, "b"}, {Kind::Added, 2, "B"}}},
        {"x\na\nb\nc\ny\n", "x\nb\nc\nd\ny\n", {{Kind::Removed, 2, "a"}, {Kind::Added, 4, "d"}}},
        {"a\nb\na\nb\n", "b\na\nb\na\n", {{Kind::Removed, 1, "a"}, {Kind::Added, 4, "a"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DiffLines(c.before, c.after), c.changes) << c.before << "|" << c.after;
    }
}

// No "set a" line equals a "set b" line, so nothing between them can be matched: 3000 removals
// come first, then 3000 additions.
TEST(LineDiffTest, ManyDifferencesAreGivenAsOneSpan) {
    std::string before;
    std::string after;
    for (int i = 0; i < 3000; ++i) {
        before += "set a" + std::to_string(i) + " 1\n";
        after += "set b" + std::to_string(i) + " 1\n";
    }
    const std::vector<LineChange> changes = DiffLines("head\n" + before, "head\n" + after);
    // An assertion that stops the test, because front() and back() need a list that isn't empty.
    ASSERT_EQ(changes.size(), 6000u);
    EXPECT_EQ(changes.front(), (LineChange{Kind::Removed, 2, "set a0 1"}));
    EXPECT_EQ(changes.back(), (LineChange{Kind::Added, 3001, "set b2999 1"}));
}

}  // namespace
