// SPDX-License-Identifier: GPL-2.0-or-later
// The Server Params II page: the mod's per-client rules, from the place of the match timer on
// the client's screen to rate, frame-rate and ping limits, spawn protection and recovery.
#include "settings/setting_pages.h"

namespace {

constexpr std::string_view kClientHudItems[] = {
    "0 - Place match timer on middle right-hand side of client's HUD",
    "1 - Place match timer on bottom middle of client's HUD",
};

constexpr SettingDescription kSettings[] = {
    {.name = "client_botdetect", .kind = SettingKind::Check, .label = "Client Bot Detect"},
    {.name = "client_deathweapdrop",
     .kind = SettingKind::Check,
     .label = "Client Weapon Death Drop"},
    {.name = "client_highscores", .kind = SettingKind::Check, .label = "Keep High-Scores"},
    {.name = "client_hud",
     .kind = SettingKind::List,
     .label = "Client HUD:",
     .items = kClientHudItems},
    {.name = "client_maxfps", .kind = SettingKind::Int, .label = "Client Max FPS:"},
    {.name = "client_maxping", .kind = SettingKind::Int, .label = "Client Maximum Ping:"},
    {.name = "client_maxrate", .kind = SettingKind::Int, .label = "Client Max-Rate:"},
    {.name = "client_minping", .kind = SettingKind::Int, .label = "Client Minimum Ping:"},
    {.name = "client_nomove",
     .kind = SettingKind::Int,
     .label = "Automatic Removal of Halted Client:"},
    {.name = "client_protect", .kind = SettingKind::Int, .label = "Client Protect:"},
    {.name = "client_recover", .kind = SettingKind::Check, .label = "Client Recover"},
    {.name = "client_fastweap", .kind = SettingKind::Check, .label = "Fast Weapon Switching"},
};

}  // namespace

constexpr PageDescription kServerParams2Settings{"Server Params II", 152, kSettings};
