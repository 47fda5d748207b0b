// SPDX-License-Identifier: GPL-2.0-or-later
// Any bytes read as a config file over the shipped-shaped table, through a Quake II directory
// whose files run each other in a long chain: no crash, no hang, no read out of bounds, the
// reading keeps within its budget, the table keeps its names and its size, and the lines kept
// for no setting are written back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "store/config_file.h"

namespace {

// A smaller budget than a user's, so that each input ends well inside the fuzzer's time-out.
constexpr TreeBudget kFuzzBudget{.commands = 100'000,
                                 .records = 10'000,
                                 .recordBytes = 2 * 1024 * 1024,
                                 .openFiles = 16,
                                 .time = std::chrono::milliseconds(2000)};

// skarrow/c0.cfg runs c1.cfg, and so on to c99.cfg; common.cfg sets a value and an alias.
CGameFiles GameFiles() {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / "cfgwright-fuzz-config-tree";
    std::filesystem::create_directories(directory / "skarrow");
    std::filesystem::create_directories(directory / "baseq2");
    for (int i = 0; i < 100; ++i) {
        std::ofstream(directory / "skarrow" / ("c" + std::to_string(i) + ".cfg"))
            << "set timelimit " << i << "\nexec c" << i + 1 << ".cfg\n";
    }
    std::ofstream(directory / "skarrow" / "common.cfg")
        << "set fraglimit 10\nalias ffa \"set timelimit 15; set fraglimit 30\"\n";
    return CGameFiles(directory, "skarrow");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CGameFiles files = GameFiles();
    const SettingsTable shipped({{"[General", ""},
                                 {"hostname", "\"Skarrow DM\""},
                                 {"timelimit", "20"},
                                 {"rcon_password", "none"},
                                 {"MASTER", "master.q2servers.com"},
                                 {"MAP", "q2dm1"}});
    SettingsTable table = shipped;
    ConfigReading reading;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ReadConfigText(in, table, &reading, files, kFuzzBudget);
    if (table.Count() != 6 || table.At(5).name != "MAP") {
        __builtin_trap();
    }
    if (reading.commands.size() + reading.problems.size() > kFuzzBudget.records + 1) {
        __builtin_trap();
    }
    // What was read must write out again, and what was kept must come back as it was. A reading
    // that stopped may stop elsewhere in the written file, whose own lines run first.
    const std::string written = FormatConfigFile(table, reading, "fuzz", LocalTimeNow());
    if (written.find("// Eof") == std::string::npos) {
        __builtin_trap();
    }
    SettingsTable again = shipped;
    ConfigReading rereading;
    std::istringstream writtenIn(written);
    ReadConfigText(writtenIn, again, &rereading, files, kFuzzBudget);
    if (reading.limit.empty() && rereading.keptLines != reading.keptLines) {
        __builtin_trap();
    }
    return 0;
}
