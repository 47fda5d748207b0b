// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/ip_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MaskCase {
    const char* mask;
    const char* read;     // as the game holds it; nullptr: "Bad filter address"
    const char* matches;  // nullptr when the game refuses it
    const char* problem;  // what the check says; "" for a plain mask
};

// What "sv addip" makes of each mask, as g_svcmds.c reads it, and what the check says of it.
const MaskCase kMasks[] = {
    {"10.0.0.5", "10.0.0.5", "every address 10.*.*.5", ""},
    {"192.168.1.20", "192.168.1.20", "the address 192.168.1.20", ""},
    {"192.168", "192.168.0.0", "every address 192.168.*.*", ""},
    {"0", "0.0.0.0", "every address", ""},
    {"010.1.2.3", "10.1.2.3", "the address 10.1.2.3", ""},
    {"192.168.1.300", "192.168.1.44", "the address 192.168.1.44",
     "the field 300 is over 255: the game reads it as 44"},
    {"99999999999999999999999", "255.0.0.0", "every address 255.*.*.*",
     "the field 99999999999999999999999 is over 255: the game reads it as 255"},
    {"10-0-0-5", "10.0.0.5", "every address 10.*.*.5",
     "it is no plain mask of up to four numbers from 0 to 255: the game reads it as 10.0.0.5"},
    {"1.2.3.4.5", "1.2.3.4", "the address 1.2.3.4",
     "it is no plain mask of up to four numbers from 0 to 255: the game reads it as 1.2.3.4"},
    {"1.2.3.4x", "1.2.3.4", "the address 1.2.3.4",
     "it is no plain mask of up to four numbers from 0 to 255: the game reads it as 1.2.3.4"},
    {"x.1.2.3", nullptr, nullptr, "the game refuses it: \"Bad filter address: x.1.2.3\""},
    {"192.x", nullptr, nullptr, "the game refuses it: \"Bad filter address: x\""},
    {"192.168.", nullptr, nullptr, "the game refuses it: \"Bad filter address: \""},
    {"", nullptr, nullptr, "the game refuses it: \"Bad filter address: \""},
    {"-1", nullptr, nullptr, "the game refuses it: \"Bad filter address: -1\""},
};

TEST(IpFilterTest, ReadsEveryMaskAsTheGameDoes) {
    for (const MaskCase& c : kMasks) {
        SCOPED_TRACE(c.mask);
        std::string rest;
        const std::optional<IpFilter> read = GameReadsFilter(c.mask, &rest);
        // A row with a null read expects a refusal. The assert ends the test at the first
        // disagreement, so the text of a filter is not compared with a null pointer.
        ASSERT_EQ(read.has_value(), c.read != nullptr);
        if (read) {
            EXPECT_EQ(read->Text(), c.read);
            EXPECT_EQ(read->Matches(), c.matches);
        }
        // Checked for refused masks too, whose message quotes the field where reading stopped: x
        // for 192.x, and nothing for 192.168. with its empty last field.
        EXPECT_EQ(CheckFilterMask(c.mask), c.problem);
    }
}

TEST(IpFilterTest, AFieldTooLongForTheGamesBufferIsRefused) {
    // One digit more than the game takes: 128 are refused and left whole in rest, while 127 are
    // still read, however large the number.
    const std::string mask(128, '1');
    std::string rest;
    EXPECT_FALSE(GameReadsFilter(mask, &rest));
    EXPECT_EQ(rest, mask);
    EXPECT_TRUE(GameReadsFilter(std::string(127, '1')));
}

}  // namespace
