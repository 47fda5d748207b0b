// SPDX-License-Identifier: GPL-2.0-or-later
// The hook colour check and the chooser's colours.
#include "settings/hook_color.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(HookColorFaultsTest, CountsEachFailedTest) {
    struct Case {
        std::string_view text;
        int faults;
    };
    const Case cases[] = {
        {"0xf2f2f0f0", 0},
        {"0xF2F2F0F0", 0},
        {"0x0123abcd", 0},
        {"", 2},
        {"f2f2f0f0", 2},     // short and no prefix
        {"1xf2f2f0f0", 1},   // prefix only
        {"0XF2F2F0F0", 1},   // the prefix is a lower-case x
        {"0xf2f2", 1},       // length only
        {"0xf2f2f0f0 ", 1},  // a trailing blank is a character too
        {"0xzzzzzzzz", 1},
        {"0xf2f2f0fg", 1},  // the last digit counts
        {"0x f2f2f0f", 1},
        // The digits are looked at only when length and prefix are right.
        {"0xzzzzzzzzzz", 1},
        {"1xzzzzzzzz", 1},
        {"zz", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HookColorFaults(c.text), c.faults) << '"' << c.text << '"';
    }
}

TEST(HookColorsTest, SixteenWellFormedValuesInTheChoosersOrder) {
    const auto colors = HookColors();
    ASSERT_EQ(colors.size(), 16U);
    for (const HookColor& color : colors) {
        EXPECT_EQ(color.value.size(), 10U) << color.label;
        EXPECT_EQ(HookColorFaults(color.value), 0) << color.label;
        // The pages store the value as it is: lower-case digits only.
        EXPECT_EQ(color.value.find_first_not_of("0123456789abcdef", 2), std::string_view::npos)
            << color.label;
    }
    EXPECT_EQ(colors[0].label, "Bright Red");
    EXPECT_EQ(colors[0].value, "0xf2f2f0f0");
    EXPECT_EQ(colors[11].label, "Mixture");
    EXPECT_EQ(colors[11].value, "0xd0f1d3f3");
    // The first inner-outer pair follows the single colours.
    EXPECT_EQ(colors[kSingleHookColors].label, "Red - Blue");
    EXPECT_EQ(colors[kSingleHookColors].value, "0xf2f3f0f1");
    EXPECT_EQ(colors[15].label, "Yellow - Green");
    EXPECT_EQ(colors[15].value, "0xd0dad2dc");
}

}  // namespace
