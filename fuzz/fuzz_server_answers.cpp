// SPDX-License-Identifier: GPL-2.0-or-later
// Any bytes as a server's answer, cut into packets at each 0xFE byte, and as an address typed by
// a user: every parser of the answers takes them without a crash, a hang or a read out of
// bounds, and an address that is taken formats back to one that reads the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/server_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string text;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\xfe', start), input.size());
        if (const std::optional<std::string> answer =
                AnswerText(input.substr(start, end - start))) {
            text += *answer;
        }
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
