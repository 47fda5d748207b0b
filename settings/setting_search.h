// SPDX-License-Identifier: GPL-2.0-or-later
// Finding settings by what the user remembers of them, and telling which differ from their
// defaults. Both work on the descriptions and values as text, for every tab alike, whether
// or not its form was ever built.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/setting.h"

// A setting's value as a page holds it now, as the table would keep it.
using CurrentValueOf = std::function<std::string(const SettingDescription&)>;

struct SettingMatch {
    const PageDescription* page;
    const SettingDescription* setting;
    std::string value;  // the current value, as the table keeps it
};

// The settings whose label, variable or current value contains `query`, ignoring case; those
// whose label or variable starts with it come first, then those whose label or variable holds
// it, then those matched by their value, each in tab order. An empty query finds nothing.
std::vector<SettingMatch> FindSettings(std::string_view query, const CurrentValueOf& valueOf);

// Whether `current` and `defaultValue` differ as the game reads them: numbers by value
// ("20" and "20.00" are the same), texts exactly, once their enclosing quotes are set aside;
// an empty password and "none" both mean none.
bool DiffersFromDefault(const SettingDescription& setting, std::string_view current,
                        std::string_view defaultValue);
