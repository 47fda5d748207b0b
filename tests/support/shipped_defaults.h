// SPDX-License-Identifier: GPL-2.0-or-later
// The table as the shipped skarrow.ini gives it.
#pragma once

#include <gtest/gtest.h>

#include "store/defaults_file.h"

inline SettingsTable ShippedDefaults() {
    SettingsTable table;
    EXPECT_EQ(LoadDefaults(CFGWRIGHT_SHIPPED_DEFAULTS, table), LoadResult::kOk);
    return table;
}
