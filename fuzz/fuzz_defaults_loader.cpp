// SPDX-License-Identifier: GPL-2.0-or-later
// Any bytes read as a defaults file: no crash, no hang, no read out of bounds; a table that
// loads holds at most kMaxSettings entries, ends with MASTER and MAP, and writes out.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "store/config_file.h"
#include "store/defaults_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    SettingsTable table;
    if (LoadDefaults(in, table) != LoadResult::kOk) {
        if (table.Count() != 0) {
            __builtin_trap();  // a refused file must leave the table as it was
        }
        return 0;
    }
    const std::size_t count = table.Count();
    if (count > kMaxSettings || count < 2 || table.At(count - 2).name != "MASTER" ||
        table.At(count - 1).name != "MAP") {
        __builtin_trap();
    }
    table.SetSettingInt(table.At(0).name, 5);
    FormatConfigFile(table, {}, "fuzz", LocalTimeNow());
    return 0;
}
