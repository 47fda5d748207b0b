// SPDX-License-Identifier: GPL-2.0-or-later
// Any password and command (cut at the first 0xFE byte) made into a remote console packet: a
// packet that is made fits the server. Under four 0xFF bytes and "rcon ", the game reads one
// line, takes the password as its second word and rebuilds the command after it with a blank
// after each word in 1,024 bytes, and drops a datagram of 1,400 bytes or more.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/server_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\xfe');
    const std::string_view password = input.substr(0, cut);
    const std::string_view command =
        cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    const RconPacket made = MakeRconPacket(password, command);
    if (!made.problem.empty()) {
        return 0;
    }
    const std::string& packet = made.packet;
    // The whole datagram, no line end, and one NUL, which ends the packet.
    if (packet.size() >= 1400 || packet.find('\n') != std::string::npos ||
        packet.find('\0') + 1 != packet.size() || !packet.starts_with("\xff\xff\xff\xffrcon ")) {
        __builtin_trap();
    }
    // The command with a blank after it and the end of the string fit the server's 1,024 bytes.
    if (command.size() + 2 > 1024) {
        __builtin_trap();
    }
    return 0;
}
