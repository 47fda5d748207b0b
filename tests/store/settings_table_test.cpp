// SPDX-License-Identifier: GPL-2.0-or-later
#include "store/settings_table.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Builds a fresh small table for the tests that read and change settings by name. A table is an
// ordered list of name and value texts, and a lookup takes the first exact match, which the second
// "timelimit" is there to show. Numbers are kept as text too, parsed on each read and formatted on
// each write. Tests that look at the stored text use At with the positions given here: "hostname"
// is 1 and "fraglimit" is 3.
SettingsTable SmallTable() {
    return SettingsTable({{"[General", ""},
                          {"hostname", "\"Skarrow DM\""},
                          {"timelimit", "20"},
                          {"fraglimit", "20"},
                          {"timelimit", "99"},
                          {"MASTER", ""},
                          {"MAP", "q2dm1"}});
}

TEST(SettingsTableTest, LookupFindsTheFirstExactMatch) {
    const SettingsTable table = SmallTable();
    EXPECT_EQ(table.FindSetting("timelimit"), 2);  // the duplicate at 4 can't be reached
    EXPECT_EQ(table.FindSetting("TimeLimit"), -1);
    EXPECT_EQ(table.FindSetting("time"), -1);
    EXPECT_EQ(table.FindSetting("[General"), 0);
    EXPECT_EQ(table.GetSettingInt("timelimit"), 20);
}

TEST(SettingsTableTest, AbsentNamesReadAsMinusOneAndStoreNothing) {
    SettingsTable table = SmallTable();
    // A full copy, so the comparison at the end also catches an entry that a failed setter added.
    const SettingsTable before = table;
    std::string out = "untouched";
    // The string getter returns -1 for an absent name and 0 on success, while the setters return 0
    // for an absent name and 1 on success. Testing both kinds of result the same way would be
    // wrong.
    EXPECT_EQ(table.GetSettingString("nosuch", out, StringForm::Raw), -1);
    EXPECT_EQ(out, "untouched");
    // -1 is an ordinary number as well, so only FindSetting tells an absent name from a stored -1.
    EXPECT_EQ(table.GetSettingInt("nosuch"), -1);
    EXPECT_EQ(table.GetSettingFloat("nosuch"), -1.0f);
    EXPECT_EQ(table.SetSettingInt("nosuch", 5), 0);
    EXPECT_EQ(table.SetSettingFloat("nosuch", 5.0f), 0);
    EXPECT_EQ(table.SetSettingString("nosuch", "x", StringForm::Quoted), 0);
    EXPECT_EQ(table.SetSettingRaw("nosuch", "x"), 0);
    EXPECT_EQ(table, before);
}

TEST(SettingsTableTest, StringsAreQuotedOrRawAsTheFormSays) {
    SettingsTable table = SmallTable();
    std::string out;
    ASSERT_EQ(table.SetSettingString("hostname", "abc", StringForm::Quoted), 1);
    EXPECT_EQ(table.At(1).value, "\"abc\"");
    // Quoted adds the pair of quotes on writing and takes it off on reading; Raw shows that the
    // quotes really are part of the stored value.
    ASSERT_EQ(table.GetSettingString("hostname", out, StringForm::Quoted), 0);
    EXPECT_EQ(out, "abc");
    ASSERT_EQ(table.GetSettingString("hostname", out, StringForm::Raw), 0);
    EXPECT_EQ(out, "\"abc\"");
    table.SetSettingString("hostname", "raw text", StringForm::Raw);
    EXPECT_EQ(table.At(1).value, "raw text");
}

// Hand-written configs leave out the quotes of single words: only an enclosing pair is dropped.
TEST(SettingsTableTest, QuotedReadDropsOnlyAnEnclosingPairOfQuotes) {
    // A lone quote mark is the odd case: it has no partner, yet it reads as empty.
    const struct {
        const char* stored;
        const char* read;
    } cases[] = {{"Frag", "Frag"},     {"\"Frag\"", "Frag"},
                 {"20", "20"},         {"\"a\"b\"", "a\"b"},
                 {"\"open", "\"open"}, {"close\"", "close\""},
                 {"\"", ""},           {"\"\"", ""},
                 {"x", "x"},           {"", ""}};
    for (const auto& c : cases) {
        SettingsTable table({{"v", c.stored}, {"MASTER", ""}, {"MAP", ""}});
        // Starts with other text so that an empty result must have been stored, not just left
        // alone.
        std::string out = "old";
        table.GetSettingString("v", out, StringForm::Quoted);
        EXPECT_EQ(out, c.read) << "stored " << c.stored;
    }
}

TEST(SettingsTableTest, IntegersReadTheLeadingNumber) {
    // Parsing skips leading blanks and stops at the first character that doesn't fit, so a quoted
    // "20" gives 0. Values just past the int range wrap as 32 bits do: 2147483648 is 2^31 and
    // becomes the lowest int. Far larger ones stop at the nearest limit instead.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"30", 30},
        {"  -12abc", -12},
        {"+7", 7},
        {"\t5", 5},
        {"abc", 0},
        {"", 0},
        {"\"20\"", 0},
        {"0.75", 0},
        {"4294967295", -1},  // an unsigned mask keeps its bit pattern
        {"2147483648", std::numeric_limits<int>::min()},
        {"99999999999999999999999", std::numeric_limits<int>::max()},
        {"-99999999999999999999999", std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseLeadingInt(c.text), c.value) << "text \"" << c.text << "\"";
    }
}

TEST(SettingsTableTest, FloatsReadTheLeadingNumberInTheCLocale) {
    // A comma ends the number, so "0,50" is 0 whatever the user's locale. 1e39 fits a double but
    // not a float, whose largest value is about 3.4e38, and is cut to that limit; 1e999 is too
    // large even for a double and reads as 0.
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"0.50", 0.5f},
        {" -1.25x", -1.25f},
        {".5", 0.5f},
        {"3", 3.0f},
        {"0,50", 0.0f},
        {"abc", 0.0f},
        {"", 0.0f},
        {"inf", 0.0f},
        {"1e2", 100.0f},
        {"1e999", 0.0f},
        {"1e39", std::numeric_limits<float>::max()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseLeadingFloat(c.text), c.value) << "text \"" << c.text << "\"";
    }
}

TEST(SettingsTableTest, NumbersAreWrittenInTheCLocale) {
    // Two decimals, rounded from the float's exact value: -1.005f is really about -1.004999995 and
    // gives "-1.00", while 0.125f is an exact tie and goes to the even digit, "0.12".
    const struct {
        float value;
        const char* text;
    } floats[] = {{0.5f, "0.50"},   {2.0f, "2.00"},         {-1.005f, "-1.00"},
                  {0.125f, "0.12"}, {1234.567f, "1234.57"}, {0.0f, "0.00"}};
    SettingsTable table = SmallTable();
    for (const auto& c : floats) {
        table.SetSettingFloat("fraglimit", c.value);
        EXPECT_EQ(table.At(3).value, c.text) << c.value;
    }
    table.SetSettingInt("fraglimit", -42);
    EXPECT_EQ(table.At(3).value, "-42");
    // The lowest int has no positive counterpart, so code that negates before writing the digits
    // would fail here.
    table.SetSettingInt("fraglimit", std::numeric_limits<int>::min());
    EXPECT_EQ(table.At(3).value, "-2147483648");
}

TEST(SettingsTableTest, ValuesAreKeptWholeAtAnyLength) {
    SettingsTable table = SmallTable();
    // Long enough to show up a fixed-size buffer on the way in or out.
    const std::string longText(5000, 'x');
    ASSERT_EQ(table.SetSettingString("hostname", longText, StringForm::Quoted), 1);
    std::string out;
    table.GetSettingString("hostname", out, StringForm::Quoted);
    EXPECT_EQ(out, longText);
}

}  // namespace
