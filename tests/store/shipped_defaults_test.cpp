// SPDX-License-Identifier: GPL-2.0-or-later
// The shipped skarrow.ini must produce a config that the original engine still executes: it
// drops a script larger than its 8 KB buffer.
#include <gtest/gtest.h>

#include <string>

#include "store/config_file.h"
#include "support/shipped_defaults.h"
#include "support/temp_dir.h"

namespace {

// Checks the shipped defaults first entry by entry, as text the game can split into tokens, and
// then as one whole config written out from the table.
TEST(ShippedDefaultsTest, NamesAreUniqueAndValuesAreSingleGameTokens) {
    const SettingsTable table = ShippedDefaults();
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const SettingEntry& entry = table.At(i);
        // FindSetting returns the first match, so a repeated name gives the earlier index and
        // fails at its second place.
        EXPECT_EQ(table.FindSetting(entry.name), static_cast<int>(i)) << entry.name << " twice";
        const std::string& value = entry.value;
        // The size check keeps a lone quote from passing as a pair, where size() - 2 would wrap
        // around.
        const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
        const std::string inner = quoted ? value.substr(1, value.size() - 2) : value;
        EXPECT_EQ(inner.find('"'), std::string::npos) << entry.name;
        EXPECT_EQ(inner.find(';'), std::string::npos) << entry.name;
        if (!quoted) {
            EXPECT_EQ(value.find_first_of(" \t"), std::string::npos)
                << entry.name << ": a value with blanks must be quoted";
        }
    }
}

TEST(ShippedDefaultsTest, WrittenConfigFitsTheEnginesCommandBuffer) {
    const SettingsTable table = ShippedDefaults();
    // "\r\n" costs two bytes a line, so this measures the larger form of the file.
    const std::string text =
        FormatConfigFile(table, {}, "John Doe's Server", LocalTimeNow(), "\r\n");
    EXPECT_LT(text.size(), 8192u);
}

}  // namespace
