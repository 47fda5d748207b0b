// SPDX-License-Identifier: GPL-2.0-or-later
// A running server's status and remote console, over UDP: the questions of the Server menu and
// of cfgwright-cli status, rcon and diff-server. Blocking; each wait has a time-out and can be
// cancelled.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "server_protocol.h"
#include "udp_exchange.h"

struct ServerAnswer {
    std::string text;   // the answer's packets' texts, joined
    std::string error;  // why there is no answer; empty when the server answered
    bool badPassword = false;
    bool cancelled = false;
    std::chrono::milliseconds roundTrip{};
    explicit operator bool() const { return error.empty(); }
};

ServerAnswer AskStatus(const ServerAddress& address, const UdpExchangeOptions& options = {},
                       const std::atomic<bool>* cancel = nullptr);
// The most threads that ask servers at the same time. Each waits on the network, so a few dozen
// cost little, and 32 servers are asked within one round trip; a list of a thousand servers
// must not start a thousand threads (each reserves its stack, and a system may refuse them).
inline constexpr std::size_t kMostThreadsAtOnce = 32;

// Runs task(0) .. task(count - 1) on up to kMostThreadsAtOnce threads at once, the rest queued
// in their order, and returns when all have ended: the questions to many servers take about as
// long as the slowest one, not their sum. Nothing a task throws leaves its thread. For each
// task, why it failed: what it threw, or that no thread could be started for it; empty when it
// ran to its end. A thread that can't be started leaves its share to the others.
std::vector<std::string> RunEachAtOnce(std::size_t count,
                                       const std::function<void(std::size_t)>& task);

// Asks every server for its status at once; the answers in the order of `addresses`.
std::vector<ServerAnswer> AskStatusOfEach(const std::vector<ServerAddress>& addresses,
                                          const UdpExchangeOptions& options = {},
                                          const std::atomic<bool>* cancel = nullptr);

ServerAnswer AskConsole(const ServerAddress& address, const std::string& password,
                        const std::string& command, const UdpExchangeOptions& options = {},
                        const std::atomic<bool>* cancel = nullptr);

// The server's variables, read with one "cvarlist" over its console, whose answer ends with the
// line "N cvars".
ServerAnswer AskVariables(const ServerAddress& address, const std::string& password,
                          std::map<std::string, std::string>& values,
                          UdpExchangeOptions options = {},
                          const std::atomic<bool>* cancel = nullptr);

// What sending "set NAME WORD" to the server's console did.
struct PushResult {
    std::string name;
    PushOutcome outcome = PushOutcome::kRefused;
    std::string answer;  // the server's words, or why nothing was sent
    // "set", "latched: a map change is needed", "write protected", the refusal, or "no answer"
    // and why.
    std::string Describe() const;
};
PushResult PushValue(const ServerAddress& address, const std::string& password,
                     const std::string& name, const std::string& word,
                     const UdpExchangeOptions& options = {},
                     const std::atomic<bool>* cancel = nullptr);
