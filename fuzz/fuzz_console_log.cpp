// SPDX-License-Identifier: GPL-2.0-or-later
// Any bytes read as a console log and as a standard log: no crash, no hang, no read out of
// bounds; what is shown holds no control character but the tab and no byte above 0x7e, a
// password after "rcon" never shows, and no map counts more players than the budget.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/console_log.h"
#include "game/stdlog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CConsoleLogReader reader;
    CStdLogReader stdLog;
    std::string password;
    for (std::size_t start = 0; start <= bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        const std::string_view line = bytes.substr(start, end - start);
        for (const char c : reader.Read(line).text) {
            if ((c < ' ' && c != '\t') || static_cast<unsigned char>(c) > 0x7e) {
                __builtin_trap();
            }
        }
        stdLog.Read(line);
        for (const char c : line) {
            if (static_cast<unsigned char>(c) > ' ' && c != '"') {
                password += c;
            }
        }
        start = end + 1;
    }
    if (stdLog.Players().size() > CStdLogReader::kMaxPlayers) {
        __builtin_trap();
    }
    if (!password.empty() &&
        !CConsoleLogReader().Read("rcon " + password + " cmd").text.starts_with("rcon ******** ")) {
        __builtin_trap();
    }
    return 0;
}
