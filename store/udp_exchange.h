// SPDX-License-Identifier: GPL-2.0-or-later
// One question to a server over UDP and the packets of its answer: the first one within a
// time-out, the following ones until a short quiet time passes (a long answer comes in several
// packets with nothing marking the last). Blocking; a caller on a window's thread runs it on
// a thread of its own and may cancel it.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server_protocol.h"

struct UdpExchangeOptions {
    std::chrono::milliseconds timeout{3000};  // for the first packet
    std::chrono::milliseconds quiet{300};     // after the last one
    // Whether the packets so far are the whole answer, for answers that tell their end; the
    // others end after the quiet time.
    std::function<bool(const std::vector<std::string>&)> complete = {};
};

struct UdpExchangeResult {
    std::vector<std::string> packets;  // in the order they came
    std::string error;                 // the address can't be used, or the network failed
    bool timedOut = false;             // no packet came within the time-out
    bool cancelled = false;
    std::chrono::milliseconds roundTrip{};  // until the first packet came
};

UdpExchangeResult ExchangePackets(const ServerAddress& address, std::string_view packet,
                                  const UdpExchangeOptions& options = {},
                                  const std::atomic<bool>* cancel = nullptr);
