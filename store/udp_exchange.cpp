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

#include <array>
#include <cstring>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

#ifdef _WIN32
using SocketHandle = SOCKET;
constexpr SocketHandle kNoSocket = INVALID_SOCKET;
void CloseSocket(SocketHandle handle) {
    closesocket(handle);
}
// Whether a packet can be read within `wait`.
bool Readable(SocketHandle handle, std::chrono::milliseconds wait) {
    WSAPOLLFD polled{handle, POLLRDNORM, 0};
    return WSAPoll(&polled, 1, static_cast<int>(wait.count())) > 0;
}
// Winsock counts its startups, and each successful one needs its own cleanup, so exchanges on
// several threads can overlap.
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
// poll reports an error on the socket even though only POLLIN is asked for, so true may be
// followed by a recv that fails. A failing poll counts as nothing to read.
bool Readable(SocketHandle handle, std::chrono::milliseconds wait) {
    pollfd polled{handle, POLLIN, 0};
    return poll(&polled, 1, static_cast<int>(wait.count())) > 0;
}
struct NetworkUse {};  // sockets need no start elsewhere
#endif

// The largest datagram a Quake II server sends.
constexpr std::size_t kLargestPacket = 1400;
// How often a wait looks whether it was cancelled.
constexpr std::chrono::milliseconds kSlice{50};

}  // namespace

// Sends the packet once, without repeating it, then gathers answers until the caller cancels, the
// answer is complete or the deadline passes. The name lookup blocks before the clock starts:
// neither the time-out nor a cancel shortens it.
UdpExchangeResult ExchangePackets(const ServerAddress& address, std::string_view packet,
                                  const UdpExchangeOptions& options,
                                  const std::atomic<bool>* cancel) {
    // Declared first so that it is destroyed last, after the address list is freed, on every
    // return.
    [[maybe_unused]] const NetworkUse network;
    UdpExchangeResult result;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address.port);
    if (getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) {
        result.error = "Can't find the server " + address.host + ".";
        return result;
    }
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
    // Only the first address found is tried, be it IPv4 or IPv6.
    const SocketHandle handle = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (handle == kNoSocket) {
        result.error = "Can't open a network socket.";
        return result;
    }
    const Clock::time_point sent = Clock::now();
    // Connecting a UDP socket exchanges no packets. It fixes the peer, so send and recv need no
    // address and packets from other senders are not delivered.
    if (connect(handle, found->ai_addr, static_cast<int>(found->ai_addrlen)) != 0 ||
        send(handle, packet.data(), static_cast<int>(packet.size()), 0) !=
            static_cast<int>(packet.size())) {
        result.error = "Can't send to " + FormatServerAddress(address) + ".";
        CloseSocket(handle);
        return result;
    }
    // Counts from the sending until a packet comes; each packet then resets it to the quiet time
    // from that moment. With the defaults, a first packet after 200 ms moves the end from 3000 ms
    // to about 500 ms.
    Clock::time_point deadline = sent + options.timeout;
    std::array<char, kLargestPacket> buffer{};
    while (true) {
        // Looked at before the deadline, so a cancel wins when both apply. Packets already
        // gathered stay in the result.
        if (cancel != nullptr && cancel->load()) {
            result.cancelled = true;
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            // Running out of time is the normal end of an answer once a packet has come, and a
            // time-out only when none has.
            result.timedOut = result.packets.empty();
            break;
        }
        // With 120 ms left and nothing arriving, the waits are about 50, 50 and 20 ms.
        if (!Readable(handle, std::min(left, kSlice))) {
            continue;
        }
        // A connected socket reports a port where nothing listens as an error: no answer.
        const auto received = recv(handle, buffer.data(), static_cast<int>(buffer.size()), 0);
        // The wait goes on to the deadline, so a closed port ends as timedOut with an empty error
        // text.
        if (received < 0) {
            continue;
        }
        if (result.packets.empty()) {
            result.roundTrip =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
        }
        // The explicit length keeps zero bytes in the packet. A length of 0 is an empty datagram,
        // not the end of the answer as it would be on a stream.
        result.packets.emplace_back(buffer.data(), static_cast<std::size_t>(received));
        if (options.complete && options.complete(result.packets)) {
            break;
        }
        deadline = Clock::now() + options.quiet;
    }
    CloseSocket(handle);
    return result;
}
