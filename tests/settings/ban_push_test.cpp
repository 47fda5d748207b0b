// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/ban_push.h"

#include <gtest/gtest.h>

namespace {

// Compares the filters of a ban list with those on a server; Filter makes the server's side and
// dereferences the reading unchecked, so its mask must be one the game accepts.
IpFilter Filter(const char* mask) {
    return *GameReadsFilter(mask);
}

TEST(BanPushTest, ComparesTheListsFiltersWithTheServers) {
    // The list spells 192.168.0.0 otherwise, and holds a mask the game refuses.
    const CBanList list("sv addip 192.168\nsv addip x\nsv addip 10.0.0.5\nsv addip 10.0.0.5\n");
    EXPECT_EQ(FiltersOfList(list).size(), 3u);
    const std::vector<BanDifference> differences =
        CompareBans(list, {Filter("192.168.0.0"), Filter("1.1.1.1"), Filter("1.1.1.1")});
    ASSERT_EQ(differences.size(), 2u);
    EXPECT_EQ(differences[0].filter.Text(), "10.0.0.5");
    EXPECT_TRUE(differences[0].inList);
    EXPECT_EQ(differences[1].filter.Text(), "1.1.1.1");
    EXPECT_FALSE(differences[1].inList);
    EXPECT_EQ(differences[1].onServer, 2u);
    // Neither order nor repeats make a difference.
    EXPECT_TRUE(CompareBans(list, {Filter("10.0.0.5"), Filter("192.168")}).empty());
}

}  // namespace
