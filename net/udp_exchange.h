// SPDX-License-Identifier: GPL-2.0-or-later
// One question to a server over UDP and the packets of its answer: the first one within a
// time-out, the following ones until a short quiet time passes (a long answer comes in several
// packets with nothing marking the last), all within one overall limit that no packet extends.
// Only answers count: packets that start with the four 0xFF bytes and "print". Blocking; a
// caller on a window's thread runs it on a thread of its own and may cancel it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server_protocol.h"

struct UdpExchangeOptions {
    std::chrono::milliseconds timeout{3000};  // for the first answer
    std::chrono::milliseconds quiet{300};     // after the last one
    std::chrono::milliseconds limit{10000};   // for the whole exchange
    // Whether the packets so far are the whole answer, for answers that tell their end; the
    // others end after the quiet time.
    std::function<bool(const std::vector<std::string>&)> complete = {};
};

// The most an answer may hold before the exchange gives up on it.
constexpr std::size_t kMostAnswerPackets = 256;
constexpr std::size_t kMostAnswerBytes = 256 * 1024;

enum class UdpOutcome {
    kAnswered,
    kBadAddress,   // the host can't be found
    kNetwork,      // no socket, or the question can't be sent
    kRefused,      // nothing listens on that port
    kTimedOut,     // nothing came within the time-out
    kNotAnAnswer,  // only packets that are no answer came
    kUnfinished,   // the answer still went on when the limit passed
    kTooLong,      // the answer passed the most packets or bytes
    kTruncated,    // a packet was larger than the receive buffer
    kCancelled,
};

struct UdpExchangeResult {
    std::vector<std::string> packets;  // the answers, in the order they came
    UdpOutcome outcome = UdpOutcome::kAnswered;
    std::string error;                      // says what went wrong; empty when the server answered
    std::chrono::milliseconds roundTrip{};  // until the first answer came
};

UdpExchangeResult ExchangePackets(const ServerAddress& address, std::string_view packet,
                                  const UdpExchangeOptions& options = {},
                                  const std::atomic<bool>* cancel = nullptr);
