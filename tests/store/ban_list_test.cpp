// SPDX-License-Identifier: GPL-2.0-or-later
#include "store/ban_list.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace {

// Reads ban lists into CBanList, edits them and checks the text that comes out. Reading splits a
// text into entries, the filterban setting and other lines, and Text joins them again, so the
// tests compare whole files after Add, Remove and SetRefuses. Find, Problems and ReadBanList are
// checked on their own. Entries are indexed from 0, but file lines and the entry numbers in
// messages count from 1.
TEST(BanListTest, ReadsTheGamesOwnFileAndWritesItBackTheSame) {
    const std::string written = "set filterban 1\nsv addip 192.168.0.0\nsv addip 10.0.0.5\n";
    const CBanList list(written);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Entry(0).mask, "192.168.0.0");
    EXPECT_EQ(list.Entry(1).line, 3u);
    EXPECT_TRUE(list.Refuses());
    EXPECT_TRUE(list.Problems().empty());
    EXPECT_EQ(list.Text(), written);
}

TEST(BanListTest, KeepsCommentsWithTheirEntriesAndOtherLinesInPlace) {
    // Three addip commands give two entries: the upper-case one counts, while the one behind echo
    // stays part of an ordinary line. The blank line keeps the header out of the first entry's
    // comment.
    const CBanList read(
        "// bans of the Friday server\r\n"
        "\r\n"
        "//griefer, 2026-12-01\r\n"
        "SV ADDIP 10.1.2.3\r\n"
        "echo bans loaded; sv addip 10.9.9.9\r\n"
        "set filterban 0\r\n"
        "sv addip 172.16\r\n"
        "// end\r\n");
    ASSERT_EQ(read.Count(), 2u);
    EXPECT_EQ(read.Entry(0).comment, "griefer, 2026-12-01");
    EXPECT_EQ(read.Entry(0).mask, "10.1.2.3");
    EXPECT_EQ(read.Entry(1).comment, "");
    EXPECT_FALSE(read.Refuses());

    CBanList list = read;
    list.Add({"203.0.113.7", "spam", 0});
    list.Remove(0);
    list.SetRefuses(true);
    // The removed entry takes its comment along, filterban changes where it stands, and the new
    // entry follows the last one, ahead of the closing comment. Line ends come out as a bare \n.
    EXPECT_EQ(list.Text(),
              "// bans of the Friday server\n"
              "\n"
              "echo bans loaded; sv addip 10.9.9.9\n"
              "set filterban 1\n"
              "sv addip 172.16\n"
              "// spam\n"
              "sv addip 203.0.113.7\n"
              "// end\n");
}

TEST(BanListTest, AListWithoutFilterbanGetsItFirstAndRefusesByDefault) {
    CBanList list;
    EXPECT_TRUE(list.Refuses());
    list.Add({"10.0.0.1", "", 0});
    list.SetRefuses(false);
    EXPECT_EQ(list.Text(), "set filterban 0\nsv addip 10.0.0.1\n");
    EXPECT_EQ(CBanList(list.Text()).Text(), list.Text());
}

TEST(BanListTest, WritesWhatTheGameReadsBackAsTheSameEntries) {
    // The game stops at the first NUL byte: an added entry goes before it. A comment line left
    // right above an entry without a comment would become its comment. A quoted mask keeps its
    // quotes.
    CBanList list(
        std::string("// header\n//old\nsv addip 10.0.0.1\nsv addip \"10.0.0.2\"\n"
                    "junk\0after\n",
                    65));
    ASSERT_EQ(list.Count(), 2u);
    list.Remove(0);
    list.Add({"10.0.0.3", "", 0});
    // The blank line keeps the header from becoming the comment of 10.0.0.2. The length is given
    // because a plain literal would end at the NUL: 11 + 18 + 18 + 11 = 58 bytes.
    EXPECT_EQ(list.Text(), std::string("// header\n\nsv addip 10.0.0.2\nsv addip 10.0.0.3\n"
                                       "junk\0after\n",
                                       58));
    const CBanList quoted("sv addip \"10.0.0.1 \"\n");
    EXPECT_EQ(quoted.Entry(0).mask, "10.0.0.1 ");
    EXPECT_EQ(quoted.Text(), "sv addip \"10.0.0.1 \"\n");
}

// Filters compare by their fields: missing ones count as 0 and leading zeros don't matter. Index 0
// is a hit, distinct from no result.
TEST(BanListTest, FindsAFilterWhateverItsSpelling) {
    const CBanList list("sv addip 192.168.0.0\nsv addip 10.0.0.5\n");
    EXPECT_EQ(list.Find("192.168"), 0u);
    EXPECT_EQ(list.Find("10.000.0.5"), 1u);
    EXPECT_FALSE(list.Find("10.0.0.6"));
    EXPECT_FALSE(list.Find("x"));
}

TEST(BanListTest, TellsBadMasksDuplicatesAndEntriesPastTheGamesList) {
    std::string text = "sv addip 10.0.0.300\nsv addip x\nsv addip 192.168\nsv addip 192.168.0.0\n";
    for (int i = 0; i < 1022; ++i) {
        text += "sv addip 10.0." + std::to_string(i / 250 + 1) + "." + std::to_string(i % 250 + 1) +
                "\n";
    }
    const CBanList list(text);
    ASSERT_EQ(list.Count(), 1026u);
    const std::vector<BanProblem> problems = list.Problems();
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0].entry, 0u);
    // Only the low byte is kept: 300 - 256 = 44.
    EXPECT_EQ(problems[0].text, "the field 300 is over 255: the game reads it as 44");
    EXPECT_EQ(problems[1].entry, 1u);
    EXPECT_EQ(problems[2].entry, 3u);
    EXPECT_EQ(problems[2].text, "the same filter as entry 3 (192.168.0.0)");
    // The refused mask takes no place in the game's list: the 1,025th filter is the last entry.
    EXPECT_EQ(problems[3].entry, 1025u);
    EXPECT_EQ(
        problems[3].text,
        "the game's list holds 1,024 filters: it refuses this one (\"IP filter list is full\")");
}

TEST(BanListTest, ReadsOnlyARegularFile) {
    TempDir dir;
    WriteFile(dir / "listip.cfg", "sv addip 10.0.0.1\n");
    const std::optional<CBanList> list = ReadBanList(dir / "listip.cfg");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 1u);
    std::string problem;
    // A folder gives no list, and the optional second argument receives the reason.
    EXPECT_FALSE(ReadBanList(dir.Path(), &problem));
    EXPECT_FALSE(problem.empty());
}

}  // namespace
