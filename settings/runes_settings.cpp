// SPDX-License-Identifier: GPL-2.0-or-later
// The Runes page: which runes are enabled, the strength of each rune, how many runes are in
// play, and how runes look.
#include "settings/setting_pages.h"

namespace {

// The "No Runes" box beside them has no bit: it shows an empty set.
constexpr BitLabel kRunes[] = {
    {0, "Resist Rune"},       {1, "Strength Rune"}, {2, "Haste Rune"},
    {3, "Regeneration Rune"}, {4, "Vampire Rune"},
};

constexpr SettingDescription kSettings[] = {
    {.name = "runes_flash",
     .kind = SettingKind::Check,
     .label = "Players \"flash\" when using rune's powers"},
    {.name = "runes_model",
     .kind = SettingKind::Text,
     .label = "Runes Model:",
     .form = TextForm::Quoted},
    {.name = "runes_max",
     .kind = SettingKind::Int,
     .label = "Maximum Runes:",
     .limit = IntRange{0, 9999}},
    {.name = "runes_min",
     .kind = SettingKind::Int,
     .label = "Minimum Runes:",
     .limit = IntRange{0, 9999}},
    {.name = "runes_perplayer",
     .kind = SettingKind::Real,
     .label = "Runes Per Player:",
     .limit = RealRange{0.0, 10.0}},
    {.name = "runes_regen_amax",
     .kind = SettingKind::Int,
     .label = "Max Armor Regened:",
     .limit = IntRange{0, 400}},
    {.name = "runes_regen_hmax",
     .kind = SettingKind::Int,
     .label = "Max Health Regened:",
     .limit = IntRange{0, 500}},
    {.name = "runes_resist",
     .kind = SettingKind::Real,
     .label = "Received Damage Divider:",
     .limit = RealRange{0.0, 5.0}},
    {.name = "runes_strength",
     .kind = SettingKind::Real,
     .label = "Inflicted Damage Multipler:",
     .limit = RealRange{0.0, 5.0}},
    {.name = "runes_vampire",
     .kind = SettingKind::Real,
     .label = "Vampire Health Factor:",
     .limit = RealRange{0.0, 5.0}},
    {.name = "runes_vampire_max",
     .kind = SettingKind::Int,
     .label = "Max Health Vampired:",
     .limit = IntRange{0, 500}},
    {.name = "runes_enable",
     .kind = SettingKind::BitSet,
     .label = "Enabled Runes:",
     .bits = kRunes,
     .total = BitTotal::Signed},
};

}  // namespace

constexpr PageDescription kRunesSettings{"Runes", 151, kSettings};
