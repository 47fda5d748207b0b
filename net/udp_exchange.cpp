// SPDX-License-Identifier: GPL-2.0-or-later
#include "udp_exchange.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

#ifdef _WIN32
using SocketHandle = SOCKET;
constexpr SocketHandle kNoSocket = INVALID_SOCKET;
void CloseSocket(SocketHandle handle) {
    closesocket(handle);
}
// Whether a packet, or an error, can be read within `wait`.
bool Readable(SocketHandle handle, std::chrono::milliseconds wait) {
    WSAPOLLFD polled{handle, POLLRDNORM, 0};
    return WSAPoll(&polled, 1, static_cast<int>(wait.count())) > 0;
}
struct NetworkUse {
    NetworkUse() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~NetworkUse() { WSACleanup(); }
};
#else
using SocketHandle = int;
constexpr SocketHandle kNoSocket = -1;
void CloseSocket(SocketHandle handle) {
    close(handle);
}
bool Readable(SocketHandle handle, std::chrono::milliseconds wait) {
    pollfd polled{handle, POLLIN, 0};
    return poll(&polled, 1, static_cast<int>(wait.count())) > 0;
}
struct NetworkUse {};  // sockets need no start elsewhere
#endif

// A UDP datagram is never larger, so a packet is read whole.
constexpr std::size_t kLargestPacket = 64 * 1024;
// How often a wait looks whether it was cancelled.
constexpr std::chrono::milliseconds kSlice{50};

enum class Reading { kPacket, kRefused, kTruncated, kFailed };

// Reads one packet into `buffer`, cut to its size. A connected socket reports a port where
// nothing listens (the peer's "port unreachable") as an error.
Reading Receive(SocketHandle handle, std::vector<char>& buffer, std::size_t& size) {
#ifdef _WIN32
    const int received = recv(handle, buffer.data(), static_cast<int>(buffer.size()), 0);
    if (received == SOCKET_ERROR) {
        const int failure = WSAGetLastError();
        return failure == WSAECONNRESET ? Reading::kRefused
               : failure == WSAEMSGSIZE ? Reading::kTruncated
                                        : Reading::kFailed;
    }
#else
    // With MSG_TRUNC the size is the datagram's, even when the buffer held less.
    const ssize_t received = recv(handle, buffer.data(), buffer.size(), MSG_TRUNC);
    if (received < 0) {
        return errno == ECONNREFUSED ? Reading::kRefused : Reading::kFailed;
    }
    if (static_cast<std::size_t>(received) > buffer.size()) {
        return Reading::kTruncated;
    }
#endif
    size = static_cast<std::size_t>(received);
    return Reading::kPacket;
}

// Waits for the answer to the question sent on `handle` at `sent`.
UdpOutcome Collect(SocketHandle handle, Clock::time_point sent, const UdpExchangeOptions& options,
                   const std::atomic<bool>* cancel, UdpExchangeResult& result) {
    const Clock::time_point end = sent + options.limit;
    Clock::time_point deadline = sent + std::min(options.timeout, options.limit);
    bool unfinished = false;  // the quiet time after the last answer runs past the limit
    bool others = false;      // packets that are no answer came
    std::size_t bytes = 0;
    std::vector<char> buffer(kLargestPacket);
    while (true) {
        if (cancel != nullptr && cancel->load()) {
            return UdpOutcome::kCancelled;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            if (result.packets.empty()) {
                return others ? UdpOutcome::kNotAnAnswer : UdpOutcome::kTimedOut;
            }
            return unfinished ? UdpOutcome::kUnfinished : UdpOutcome::kAnswered;
        }
        if (!Readable(handle, std::min(left, kSlice))) {
            continue;
        }
        std::size_t size = 0;
        switch (Receive(handle, buffer, size)) {
            case Reading::kRefused:
                return UdpOutcome::kRefused;
            case Reading::kTruncated:
                return UdpOutcome::kTruncated;
            case Reading::kFailed:
                continue;
            case Reading::kPacket:
                break;
        }
        const std::string_view packet(buffer.data(), size);
        if (!AnswerText(packet)) {
            others = true;
            continue;
        }
        if (result.packets.size() == kMostAnswerPackets || bytes + size > kMostAnswerBytes) {
            return UdpOutcome::kTooLong;
        }
        if (result.packets.empty()) {
            result.roundTrip =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
        }
        result.packets.emplace_back(packet);
        bytes += size;
        if (options.complete && options.complete(result.packets)) {
            return UdpOutcome::kAnswered;
        }
        const Clock::time_point quietEnd = Clock::now() + options.quiet;
        unfinished = quietEnd > end;
        deadline = std::min(quietEnd, end);
    }
}

std::string Describe(UdpOutcome outcome, const ServerAddress& address,
                     const UdpExchangeOptions& options) {
    const std::string server = FormatServerAddress(address);
    switch (outcome) {
        case UdpOutcome::kAnswered:
            break;
        case UdpOutcome::kBadAddress:
            return "Can't find the server " + address.host + ".";
        case UdpOutcome::kNetwork:
            return "Can't send to " + server + ".";
        case UdpOutcome::kRefused:
            return server + " does not answer: nothing listens on that port.";
        case UdpOutcome::kTimedOut:
            return server + " does not answer.";
        case UdpOutcome::kNotAnAnswer:
            return server + " sent something that is not a Quake II answer.";
        case UdpOutcome::kUnfinished:
            return "The answer from " + server + " did not end within " +
                   std::to_string(options.limit.count()) + " ms.";
        case UdpOutcome::kTooLong:
            return "The answer from " + server + " is too long (more than " +
                   std::to_string(kMostAnswerPackets) + " packets or " +
                   std::to_string(kMostAnswerBytes / 1024) + " KiB).";
        case UdpOutcome::kTruncated:
            return server + " sent a packet larger than " + std::to_string(kLargestPacket / 1024) +
                   " KiB.";
        case UdpOutcome::kCancelled:
            return "Cancelled.";
    }
    return {};
}

// A host's addresses, looked up by one thread for another that may stop waiting.
struct LookUp {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    addrinfo* found = nullptr;
    std::string problem;  // why the name could not be looked up at all
    LookUp() = default;
    LookUp(const LookUp&) = delete;
    LookUp& operator=(const LookUp&) = delete;
    ~LookUp() {
        if (found != nullptr) {
            freeaddrinfo(found);
        }
    }
};

addrinfo* Resolve(const std::string& host, const std::string& port, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) {
        return nullptr;
    }
    return found;
}

// The addresses of the server; an address written in numbers is taken at once. A name is looked
// up on a thread of its own, left to finish alone when the caller cancels: a slow name server
// never holds up a Cancel. Null when cancelled; no addresses when the name isn't found, and a
// problem when no thread could be started for the look-up.
std::shared_ptr<LookUp> LookUpAddresses(const ServerAddress& address,
                                        const std::atomic<bool>* cancel) {
    auto lookUp = std::make_shared<LookUp>();
    const std::string port = std::to_string(address.port);
    lookUp->found = Resolve(address.host, port, AI_NUMERICHOST);
    if (lookUp->found != nullptr) {
        lookUp->done = true;
        return lookUp;
    }
    try {
        std::thread([lookUp, host = address.host, port] {
            [[maybe_unused]] const NetworkUse network;
            addrinfo* found = Resolve(host, port, 0);
            const std::lock_guard lock(lookUp->mutex);
            lookUp->found = found;
            lookUp->done = true;
            lookUp->finished.notify_all();
        }).detach();
    } catch (const std::system_error& error) {
        lookUp->problem =
            std::string("no thread could be started to look it up (") + error.what() + ")";
        lookUp->done = true;
        return lookUp;
    }
    std::unique_lock lock(lookUp->mutex);
    while (!lookUp->finished.wait_for(lock, kSlice, [&] { return lookUp->done; })) {
        if (cancel != nullptr && cancel->load()) {
            return nullptr;
        }
    }
    return lookUp;
}

}  // namespace

UdpExchangeResult ExchangePackets(const ServerAddress& address, std::string_view packet,
                                  const UdpExchangeOptions& options,
                                  const std::atomic<bool>* cancel) {
    [[maybe_unused]] const NetworkUse network;
    UdpExchangeResult result;
    const std::shared_ptr<LookUp> lookUp = LookUpAddresses(address, cancel);
    result.outcome = lookUp == nullptr ? UdpOutcome::kCancelled : UdpOutcome::kBadAddress;
    const Clock::time_point sent = Clock::now();
    // Each address in turn, until one where something listens.
    for (const addrinfo* each = lookUp == nullptr ? nullptr : lookUp->found; each != nullptr;
         each = each->ai_next) {
        const SocketHandle handle = socket(each->ai_family, each->ai_socktype, each->ai_protocol);
        if (handle == kNoSocket) {
            result.outcome = UdpOutcome::kNetwork;
            continue;
        }
        if (connect(handle, each->ai_addr, static_cast<int>(each->ai_addrlen)) != 0 ||
            send(handle, packet.data(), static_cast<int>(packet.size()), 0) !=
                static_cast<int>(packet.size())) {
            result.outcome = UdpOutcome::kNetwork;
        } else {
            result.packets.clear();
            result.outcome = Collect(handle, sent, options, cancel, result);
        }
        CloseSocket(handle);
        if (result.outcome != UdpOutcome::kNetwork && result.outcome != UdpOutcome::kRefused) {
            break;
        }
    }
    result.error = Describe(result.outcome, address, options);
    if (lookUp != nullptr && !lookUp->problem.empty()) {
        result.error = "Can't find the server " + address.host + ": " + lookUp->problem + ".";
    }
    return result;
}
