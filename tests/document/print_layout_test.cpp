// SPDX-License-Identifier: GPL-2.0-or-later
// The printed listing's pages: which entries each page shows, what each line says and where it
// stands, in twips.
#include "document/print_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Forty steps of 300 take 12000 of the 12960 twips between the inch line and the footer, so this
// step is used unchanged.
constexpr int kStep = 300;

std::tm PrintDate() {
    std::tm date{};
    date.tm_year = 2026 - 1900;
    date.tm_mon = 5;
    date.tm_mday = 3;
    // Set by hand, since nothing here derives the weekday from the date; the footer's "Wed" comes
    // from it. Months count from 0, so 5 is June.
    date.tm_wday = 3;
    date.tm_hour = 7;
    date.tm_min = 5;
    date.tm_sec = 9;
    return date;
}

// Each name and value carries the entry's index, so a lost, doubled or misplaced entry shows up in
// the printed text.
SettingsTable NumberedTable(std::size_t count) {
    std::vector<SettingEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        entries.push_back({"var" + std::to_string(i), std::to_string(i)});
    }
    return SettingsTable(std::move(entries));
}

std::vector<std::string> BodyLines(const std::vector<PrintText>& texts) {
    std::vector<std::string> lines;
    for (const PrintText& text : texts) {
        // Header and footer texts stand at other x positions, so the position alone tells the
        // entries apart.
        if (text.x == kPrintBodyLeft) {
            lines.push_back(text.text);
        }
    }
    return lines;
}

TEST(PrintLayoutTest, APageShowsTheHeaderItsEntriesAndTheFooterWhereTheyBelong) {
    // The entries cover the special cases: a section or an empty value leaves a blank after the
    // name, a password shows its name only, even when the value is "none", and the single byte E9
    // comes out as a Unicode é.
    const SettingsTable table({
        {"[General", ""},
        {"hostname", "\"Skarrow DM\""},
        {"motd", ""},
        {"rcon_password", "secret"},
        {"referee_password", "none"},
        {"welcome", "Caf\xE9"},
        {"MASTER", "master.q2servers.com"},
        {"MAP", "q2dm1"},
    });
    const CPrintLayout layout(table, "server.cfg", PrintDate(), kStep);
    ASSERT_EQ(layout.PageCount(), 1);
    // y grows more negative down the page, so entry k stands k steps below the inch line: the
    // first at -1740.
    auto line = [](int k, std::string text) {
        return PrintText{720, -1440 - k * kStep, PrintAlign::Left, std::move(text)};
    };
    EXPECT_EQ(layout.Page(1), (std::vector<PrintText>{
                                  {0, 0, PrintAlign::Left, "Skarrow DM Config - server.cfg"},
                                  line(1, "[General "),
                                  line(2, "hostname \"Skarrow DM\""),
                                  line(3, "motd "),
                                  line(4, "rcon_password"),
                                  line(5, "referee_password"),
                                  line(6, "welcome Caf\u00e9"),
                                  line(7, "MASTER master.q2servers.com"),
                                  line(8, "MAP q2dm1"),
                                  {0, -14400, PrintAlign::Left, "Date: Wed Jun  3 07:05:09 2026"},
                                  {9360, -14400, PrintAlign::Right, "Page 1"},
                              }));
    // The depth reaches one line step below the footer's y, here 14700, which leaves room for the
    // footer's own line.
    EXPECT_EQ(layout.Depth(), 14400 + kStep);
}

// A font whose lines stand further apart than a page allows is set closer, so that the
// fortieth line keeps a line's height clear of the footer.
TEST(PrintLayoutTest, TallLinesAreSetCloserToKeepClearOfTheFooter) {
    const SettingsTable table = NumberedTable(40);
    // Forty steps of 392 would need 15680 twips. Fitting 41 steps, forty lines and one kept clear,
    // into 12960 gives 316, as 41 * 316 is 12956 and 317 would pass the footer.
    const CPrintLayout layout(table, "Untitled", PrintDate(), 392);
    const std::vector<PrintText> texts = layout.Page(1);
    // One header, forty entries and two footer texts, so indexes 1 to 40 are the entries.
    ASSERT_EQ(texts.size(), 43u);
    EXPECT_EQ(texts.at(1).y, -1440 - 316);
    EXPECT_EQ(texts.at(40).y, -1440 - 40 * 316);
    EXPECT_GE(texts.at(40).y - 316, -14400);
}

// Every entry is printed once, in table order, forty a page on as many pages as it takes; each
// page starts its entries one step below the inch line and numbers itself in the footer.
TEST(PrintLayoutTest, EveryEntryIsPrintedOnceFortyAPage) {
    const struct {
        std::size_t entries;
        // An empty table still gives one page, 40 entries just fill one and 41 start a second; 250
        // leave ten for the seventh.
        int pages;
    } cases[] = {{0, 1}, {2, 1}, {30, 1}, {40, 1}, {41, 2}, {200, 5}, {250, 7}};
    for (const auto& c : cases) {
        const SettingsTable table = NumberedTable(c.entries);
        const CPrintLayout layout(table, "Untitled", PrintDate(), kStep);
        ASSERT_EQ(layout.PageCount(), c.pages) << c.entries;
        EXPECT_EQ(PrintPageCount(table), c.pages) << c.entries;
        std::vector<std::string> printed;
        for (int page = 1; page <= c.pages; ++page) {
            const std::vector<PrintText> texts = layout.Page(page);
            const std::vector<std::string> lines = BodyLines(texts);
            EXPECT_LE(lines.size(), 40u);
            printed.insert(printed.end(), lines.begin(), lines.end());
            EXPECT_EQ(texts.front().text, "Skarrow DM Config - Untitled");
            EXPECT_EQ(texts.back().text, "Page " + std::to_string(page));
            // With no entries, index 1 would be a footer text rather than the first entry.
            if (!lines.empty()) {
                EXPECT_EQ(texts.at(1).y, -1440 - kStep) << c.entries << " page " << page;
                // The header takes index 0, so the number of lines is also the index of the last
                // entry.
                EXPECT_EQ(texts.at(lines.size()).y, -1440 - static_cast<int>(lines.size()) * kStep);
            }
        }
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < c.entries; ++i) {
            expected.push_back("var" + std::to_string(i) + " " + std::to_string(i));
        }
        // Comparing the lines joined from all pages checks order, gaps and repeats across page
        // breaks at once.
        EXPECT_EQ(printed, expected) << c.entries;
    }
}

}  // namespace
