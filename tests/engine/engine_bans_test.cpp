// SPDX-License-Identifier: GPL-2.0-or-later
// The ban list pushed to a running dedicated server, and what its IP filter then does with a
// player who connects from a listed address.
#include <gtest/gtest.h>

#include <string>

#include "engine/game_server.h"
#include "settings/ban_push.h"
#include "support/game_client.h"

namespace {

const ServerAddress kServer{"127.0.0.1", kDefaultServerPort};
constexpr const char* kPassword = "bans";

class EngineBansTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.Start(kServer.port, kPassword)); }

    std::vector<IpFilter> Held() {
        std::vector<IpFilter> filters;
        const ServerAnswer answer = AskFilters(kServer, kPassword, filters);
        EXPECT_TRUE(answer) << answer.error;
        return filters;
    }

    GameServer m_server;
};

TEST_F(EngineBansTest, APushIsHeldAMapEmptiesTheListAndAPushRestoresIt) {
    ASSERT_TRUE(ChangeFilter(kServer, kPassword, *GameReadsFilter("1.1.1.1"), true).done);
    const CBanList list("set filterban 1\nsv addip 192.168\nsv addip 10.0.0.300\nsv addip x\n");

    const ServerBans pushed = PushBansToServer(kServer, kPassword, list);
    ASSERT_TRUE(pushed.read) << pushed.read.error;
    EXPECT_EQ(pushed.changes.size(), 3u);  // two added, 1.1.1.1 removed
    EXPECT_TRUE(HoldsList(pushed, list));
    ASSERT_EQ(Held().size(), 2u);
    EXPECT_EQ(Held()[1].Text(), "10.0.0.44");

    AskConsole(kServer, kPassword, "gamemap cfgwright");
    EXPECT_EQ(Held().size(), 2u);
    AskConsole(kServer, kPassword, "map cfgwright");
    EXPECT_TRUE(Held().empty());
    EXPECT_TRUE(HoldsList(PushBansToServer(kServer, kPassword, list), list));

    const FilterChange missing =
        ChangeFilter(kServer, kPassword, *GameReadsFilter("9.9.9.9"), false);
    EXPECT_FALSE(missing.done);
    EXPECT_EQ(missing.answer, "Didn't find 9.9.9.9.");
}

TEST_F(EngineBansTest, TheGamesListTakes1024Filters) {
    std::string text;
    for (int i = 0; i < 1024; ++i) {
        text +=
            "sv addip 10." + std::to_string(i / 256 + 1) + "." + std::to_string(i % 256) + ".1\n";
    }
    const CBanList list(text);
    const ServerBans pushed = PushBansToServer(kServer, kPassword, list);
    EXPECT_TRUE(HoldsList(pushed, list));  // its list answer takes several packets
    const FilterChange full = ChangeFilter(kServer, kPassword, *GameReadsFilter("11.1.1.1"), true);
    EXPECT_FALSE(full.done);
    EXPECT_EQ(full.answer, "IP filter list is full");
}

// Yamagi Quake II gives the game a client's address as "[a.b.c.d]:port", which the filter reads
// as 0.a.b.c: a ban of the address lets the client in, and one of 0.a.b.c keeps it out. The day
// the engine gives the address as the game reads it, this test fails, and AddressBansFail must
// learn the version that mended it.
TEST_F(EngineBansTest, OnYamagiABanOfAnAddressLetsThePlayerIn) {
    const ServerBans read = ReadServerBans(kServer, kPassword);
    ASSERT_TRUE(read.read) << read.read.error;
    EXPECT_TRUE(read.BansFail()) << read.version;

    ASSERT_EQ(ConnectFrom("127.0.0.5", kServer.port), "client_connect");
    ASSERT_TRUE(ChangeFilter(kServer, kPassword, *GameReadsFilter("127.0.0.6"), true).done);
    EXPECT_EQ(ConnectFrom("127.0.0.6", kServer.port), "client_connect");
    ASSERT_TRUE(ChangeFilter(kServer, kPassword, *GameReadsFilter("0.127.0.0"), true).done);
    EXPECT_EQ(ConnectFrom("127.0.0.7", kServer.port), "print\nBanned.\nConnection refused.\n");

    // The console's status lists the players with the address as the engine gives it.
    const ServerAnswer status = AskConsole(kServer, kPassword, "status");
    const std::vector<ConsolePlayer> players = ParseConsoleStatus(status.text);
    ASSERT_EQ(players.size(), 2u) << status.text;
    EXPECT_EQ(players[1].name, "probe");
    EXPECT_TRUE(players[1].address.starts_with("[127.0.0.6]:")) << players[1].address;
    EXPECT_EQ(players[1].Ip()->Text(), "127.0.0.6");
}

}  // namespace
