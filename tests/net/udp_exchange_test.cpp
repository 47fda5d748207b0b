// SPDX-License-Identifier: GPL-2.0-or-later
#include "net/udp_exchange.h"

#ifndef _WIN32
#include <sys/mount.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "support/private_network.h"
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "support/fake_udp_server.h"

namespace {

using namespace fake_server;

TEST(UdpExchangeTest, ABrokenOrHostileServerNeitherHangsNorFloodsTheExchange) {
    struct Row {
        const char* name;
        std::optional<Behaviour> behaviour;  // none: nothing listens
        UdpOutcome outcome;
        std::chrono::seconds most;  // a generous bound on the time taken
        std::size_t firstSize = 0;  // the first answer's size, when it is checked
    };
    const Row rows[] = {
        {"drip", Behaviour::kDrip, UdpOutcome::kUnfinished, 15s},
        {"flood", Behaviour::kFlood, UdpOutcome::kTooLong, 15s},
        {"echo", Behaviour::kEcho, UdpOutcome::kNotAnAnswer, 15s},
        {"empty", Behaviour::kEmpty, UdpOutcome::kNotAnAnswer, 15s},
        {"junk", Behaviour::kJunk, UdpOutcome::kNotAnAnswer, 15s},
        {"other port", Behaviour::kOtherPort, UdpOutcome::kTimedOut, 15s},
        {"oversize", Behaviour::kOversize, UdpOutcome::kAnswered, 15s, 9000},
#ifndef _WIN32
        // Wine reports no refusal of a datagram, so Windows builds, tested under it, leave it out.
        {"refused", std::nullopt, UdpOutcome::kRefused, 1s},
#endif
    };
    // A drip comes faster than the quiet time, so only the limit ends it.
    const UdpExchangeOptions options{2s, 1s, 3s};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<CFakeServer> server;
        if (row.behaviour) {
            server.emplace(*row.behaviour);
        }
        const int port = server ? server->Port() : ClosedPort();
        const auto start = std::chrono::steady_clock::now();
        const UdpExchangeResult result =
            ExchangePackets({"127.0.0.1", port}, OutOfBandPacket("status"), options);
        EXPECT_LT(std::chrono::steady_clock::now() - start, row.most);
        EXPECT_EQ(result.outcome, row.outcome) << result.error;
        EXPECT_EQ(result.error.empty(), row.outcome == UdpOutcome::kAnswered) << result.error;
        EXPECT_LE(result.packets.size(), kMostAnswerPackets);
        if (row.firstSize != 0) {
            ASSERT_FALSE(result.packets.empty());
            EXPECT_EQ(result.packets.front().size(), row.firstSize);
        }
    }
}

#ifndef _WIN32
// In a child process with a network and a mount namespace of its own, whose resolver asks a name
// server on 127.0.0.1 that never answers: the exchange's Cancel must end a look-up that would take
// seconds. Exits 0 when it does; other codes say what failed.
int CancelASlowLookUp() {
    const int flags = CLONE_NEWNS | CLONE_NEWNET | (geteuid() == 0 ? 0 : CLONE_NEWUSER);
    if (unshare(flags) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return 10;
    }
    char resolver[] = "/tmp/cfgwright-resolv-XXXXXX";
    const int file = mkstemp(resolver);
    if (file < 0) {
        return 11;
    }
    close(file);
    std::ofstream(resolver) << "nameserver 127.0.0.1\noptions timeout:5 attempts:1\n";
    // Without a resolv.conf the resolver asks 127.0.0.1 anyway.
    const bool replaced = access("/etc/resolv.conf", F_OK) != 0 ||
                          mount(resolver, "/etc/resolv.conf", nullptr, MS_BIND, nullptr) == 0;
    std::remove(resolver);
    if (!replaced || !EnterPrivateNetwork()) {
        return 12;
    }
    // The name server: a socket on port 53 that takes questions and never answers them.
    const Socket silent = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    local.sin_port = htons(53);
    if (bind(silent, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        return 13;
    }
    std::atomic<bool> cancel = false;
    std::thread canceller([&cancel] {
        std::this_thread::sleep_for(300ms);
        cancel = true;
    });
    const auto start = std::chrono::steady_clock::now();
    const UdpExchangeResult result =
        ExchangePackets({"server.cfgwright.test", 27910}, OutOfBandPacket("status"), {}, &cancel);
    const auto taken = std::chrono::steady_clock::now() - start;
    canceller.join();
    if (result.outcome != UdpOutcome::kCancelled) {
        return 14;
    }
    return taken < 3s ? 0 : 15;
}

TEST(UdpExchangeTest, CancelEndsASlowNameLookUp) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::_Exit(CancelASlowLookUp());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const char* const failures[] = {
        "no mount and network namespace could be made",
        "no temporary file for the resolver",
        "the resolver or the loopback interface could not be set up",
        "no name server socket on 127.0.0.1:53",
        "the exchange ended otherwise than cancelled",
        "the cancel took 3 s or more",
    };
    const int code = WEXITSTATUS(status);
    EXPECT_EQ(code, 0) << (code >= 10 && code <= 15 ? failures[code - 10] : "the child failed");
}
#endif

}  // namespace
