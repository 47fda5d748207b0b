// SPDX-License-Identifier: GPL-2.0-or-later
// A player's first packets to a server on the loopback network, from a source address of the
// test's choosing (any of 127.0.0.0/8): "getchallenge", then "connect" with the challenge. The
// server then lists the player until it times the connection out.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "net/server_protocol.h"

// What the server on `port` of 127.0.0.1 answers a player at `source` named `name` who asks to
// connect: "client_connect", or the text of its refusal ("print\nBanned.\nConnection
// refused.\n"); empty when it says nothing.
inline std::string ConnectFrom(const char* source, int port, const std::string& name = "probe") {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    // Never the wildcard address: a source that is no address sends nothing.
    if (inet_pton(AF_INET, source, &from.sin_addr) != 1 || from.sin_addr.s_addr == INADDR_ANY) {
        return {};
    }
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socket < 0) {
        return {};
    }
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    const timeval wait{2, 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string reply;
    auto say = [&](const std::string& text) {
        const std::string packet = OutOfBandPacket(text);
        sendto(socket, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&server),
               sizeof server);
        char buffer[1400];
        const ssize_t size = recv(socket, buffer, sizeof buffer, 0);
        reply = size > 4 ? std::string(buffer + 4, static_cast<std::size_t>(size - 4)) : "";
    };
    if (bind(socket, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0) {
        say("getchallenge\n");  // "challenge NUMBER ..."
        std::istringstream words(reply);
        std::string challenge;
        words >> challenge >> challenge;
        say("connect 34 1234 " + challenge + " \"\\name\\" + name + "\\skin\\male/grunt\"\n");
    }
    close(socket);
    return reply;
}
