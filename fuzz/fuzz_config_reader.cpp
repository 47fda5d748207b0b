// Any bytes read as a config file over the shipped-shaped table: no crash, no hang, no
// read out of bounds, and the table keeps its names and its size.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "store/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SettingsTable table({{"[General", ""},
                         {"hostname", "\"Skarrow DM\""},
                         {"timelimit", "20"},
                         {"rcon_password", "none"},
                         {"MASTER", "master.q2servers.com"},
                         {"MAP", "q2dm1"}});
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ReadConfigText(in, table);
    if (table.Count() != 6 || table.At(5).name != "MAP") {
        __builtin_trap();
    }
    // What was read must write out again.
    const std::string written = FormatConfigFile(table, "fuzz", LocalTimeNow());
    if (written.find("// Eof") == std::string::npos) {
        __builtin_trap();
    }
    return 0;
}
