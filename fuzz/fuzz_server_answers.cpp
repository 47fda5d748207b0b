// SPDX-License-Identifier: GPL-2.0-or-later
// Any bytes as a server's answer, cut into packets at each 0xFE byte (after each packet, whether a
// variable list is complete), and as an address typed by a user: every parser of the answers
// takes them without a crash, a hang or a read out of bounds, and an address that is taken
// formats back to one that reads the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/server_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string text;
    std::vector<std::string> packets;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\xfe', start), input.size());
        packets.emplace_back(input.substr(start, end - start));
        if (const std::optional<std::string> answer = AnswerText(packets.back())) {
            text += *answer;
        }
        (void)IsVariableListComplete(packets);
        start = end + 1;
    }
    const ServerStatus status = ParseServerStatus(text);
    (void)status.Info("hostname");
    (void)ParseCvarList(text);
    (void)IsBadPassword(text);
    (void)ClassifySetAnswer("timelimit", text);
    (void)RconValueProblem(input);

    if (const std::optional<ServerAddress> address = ParseServerAddress(input)) {
        const std::optional<ServerAddress> again =
            ParseServerAddress(FormatServerAddress(*address));
        if (!again || !(*again == *address)) {
            __builtin_trap();
        }
    }
    return 0;
}
