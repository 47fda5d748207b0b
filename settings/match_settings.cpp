// SPDX-License-Identifier: GPL-2.0-or-later
// The Match Params page: the match mode, late joiners, the ready and pre-start percentages, the
// countdown and end-of-match text, the warm-up health and armour, and the time-outs.
#include "settings/setting_pages.h"

namespace {

constexpr std::string_view kLateJoinItems[] = {
    "0 - Late-connecting clients can NOT join",
    "1 - Tardy clients can connect but observe only",
    "2 - May connect, but play only if \"invited\"",
    "3 - Late-connecting client can join at any time",
};

constexpr std::string_view kMatchModeItems[] = {
    "0 - Run like normal DM, just join the frey and play",
    "1 - Qualifier DM",
    "2 - Team-play",
    "3 - 1v1 match mode",
};

constexpr SettingDescription kSettings[] = {
    {.name = "match_endinfo",
     .kind = SettingKind::Text,
     .label = "Match End Info:",
     .limit = MaxChars{90},
     .form = TextForm::Quoted},
    {.name = "match_countdown",
     .kind = SettingKind::Int,
     .label = "Match Countdown:",
     .limit = IntRange{0, 120}},
    {.name = "match_latejoin",
     .kind = SettingKind::List,
     .label = "Late joiners:",
     .items = kLateJoinItems},
    {.name = "match_mode",
     .kind = SettingKind::List,
     .label = "Match Mode:",
     .items = kMatchModeItems},
    {.name = "warmup_armor",
     .kind = SettingKind::Int,
     .label = "Red Armor:",
     .limit = IntRange{0, 999}},
    {.name = "warmup_health",
     .kind = SettingKind::Int,
     .label = "Health:",
     .limit = IntRange{0, 999}},
    {.name = "match_timeouts", .kind = SettingKind::Int, .label = "Number of TO's:"},
    {.name = "match_strictmode",
     .kind = SettingKind::Check,
     .label = "Clients may not change their ready-status"},
    // The two percentages are also shown by a track bar each, which the page keeps in step.
    {.name = "match_readypercent",
     .kind = SettingKind::Int,
     .label = "Ready Percent:",
     .limit = IntRange{0, 100}},
    {.name = "match_prestartpercent",
     .kind = SettingKind::Int,
     .label = "Pre-Start:",
     .limit = IntRange{0, 100}},
    {.name = "match_pausetime", .kind = SettingKind::Int, .label = "Timeout Duration:"},
    {.name = "match_countinfo",
     .kind = SettingKind::Check,
     .label = "Display match info when countdown to match commences"},
    {.name = "match_startsound",
     .kind = SettingKind::Check,
     .label = "Enable mega-teleport sound at match start"},
};

}  // namespace

constexpr PageDescription kMatchSettings{"Match Params", 131, kSettings};
