// SPDX-License-Identifier: GPL-2.0-or-later
// Any bytes read as a config file over the shipped-shaped table: no crash, no hang, no
// read out of bounds, the table keeps its names and its size, and the lines kept for no
// setting are written back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "store/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SettingsTable shipped({{"[General", ""},
                                 {"hostname", "\"Skarrow DM\""},
                                 {"timelimit", "20"},
                                 {"rcon_password", "none"},
                                 {"MASTER", "master.q2servers.com"},
                                 {"MAP", "q2dm1"}});
    SettingsTable table = shipped;
    ConfigReading reading;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ReadConfigText(in, table, &reading);
    if (table.Count() != 6 || table.At(5).name != "MAP") {
        __builtin_trap();
    }
    // What was read must write out again, and what was kept must come back as it was.
    const std::string written = FormatConfigFile(table, reading, "fuzz", LocalTimeNow());
    if (written.find("// Eof") == std::string::npos) {
        __builtin_trap();
    }
    SettingsTable again = shipped;
    ConfigReading rereading;
    std::istringstream writtenIn(written);
    ReadConfigText(writtenIn, again, &rereading);
    if (rereading.keptLines != reading.keptLines) {
        __builtin_trap();
    }
    return 0;
}
