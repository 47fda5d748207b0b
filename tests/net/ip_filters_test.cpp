// SPDX-License-Identifier: GPL-2.0-or-later
#include "net/ip_filters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the readers of what a server's console prints: the list of address filters, the version
// text and the table of players. ParseFilterList and the Ip() of a player both give an IpFilter,
// so the tests compare addresses by its Text(), without the padding or port of the printed form.
TEST(IpFiltersTest, ReadsTheListAsTheGamePrintsIt) {
    const std::optional<std::vector<IpFilter>> list =
        ParseFilterList("Filter list:\n192.168.  0.  0\n 10.  0.  0. 44\n255.255.255.255\n");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].Text(), "192.168.0.0");
    EXPECT_EQ((*list)[1].Text(), "10.0.0.44");
    // The heading alone is a list without filters, which differs from no list at all.
    EXPECT_TRUE(ParseFilterList("Filter list:\n")->empty());
    // Answers that give no list: other console messages, an empty answer, and a heading followed
    // by an address with three fields or with a field over 255.
    for (const char* answer : {"No game loaded.\n", "Unknown server command \"listip\"\n",
                               "Filter list:\n1.2.3\n", "Filter list:\n1.2.3.256\n", ""}) {
        EXPECT_FALSE(ParseFilterList(answer)) << answer;
    }
}

TEST(IpFiltersTest, TellsTheEnginesWhoseFilterMatchesNoAddress) {
    // A leading version number doesn't settle it: 5.34 and 8.20 fail, 3.20 does not.
    const std::pair<const char*, bool> versions[] = {
        {"8.20 x86_64 Jan  8 2023 Linux", true},
        {"5.34 i386 Dec 12 2015 Windows", true},
        {"3.20 x86 Dec 21 1998 Win32 RELEASE", false},
        {"R1Q2 b8012 i386 Jan  3 2013 Linux", false},
        {"q2pro r1504~924ff48 Jan 10 2019 x86_64-linux-gnu", false},
        {"", false},
    };
    for (const auto& [version, fails] : versions) {
        EXPECT_EQ(AddressBansFail(version), fails) << version;
    }
}

TEST(IpFiltersTest, ReadsThePlayersOfTheConsolesStatus) {
    // Names may hold blanks and run past their column of fifteen, and the ping may be a word such
    // as CNCT, so neither blanks nor fixed columns alone tell the fields apart.
    const std::vector<ConsolePlayer> players = ParseConsoleStatus(
        "map              : q2dm1\n"
        "num score ping name            lastmsg address               qport \n"
        "--- ----- ---- --------------- ------- --------------------- ------\n"
        "  0     3   48 Frag Master           0 [127.0.0.5]:42755      1234\n"
        "  1     0 CNCT a name longer than fifteen      25 192.168.1.20:27901    4321\n"
        "  2     0    0 bot                   0 loopback              0\n"
        "\n");
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0].number, 0);
    EXPECT_EQ(players[0].name, "Frag Master");
    EXPECT_EQ(players[0].Ip()->Text(), "127.0.0.5");
    EXPECT_EQ(players[1].name, "a name longer than fifteen");
    EXPECT_EQ(players[1].Ip()->Text(), "192.168.1.20");
    EXPECT_EQ(players[2].address, "loopback");
    // loopback is kept as the address text but is no IP address, so there is none to give.
    EXPECT_FALSE(players[2].Ip());
}

}  // namespace
