// SPDX-License-Identifier: GPL-2.0-or-later
// The Server Params I page: the message of the day, player identification and bans, gibs,
// respawn delay, the referee, the chase camera, flood protection and the next-level timings.
#include "settings/setting_pages.h"

namespace {

// Compile-time tables that describe one page: kSettings gives each variable its kind, label and
// limit, the two string arrays hold the items of its lists, and the page object ties them to a
// caption and template number. A list is stored as the index of the chosen item, so an item's
// place in its array must match the number its text begins with. The entries keep spans over the
// arrays, not copies.
constexpr std::string_view kAllowIdItems[] = {
    "0 - ID tagging OFF by default, but can be changed by client",
    "1 - ID tagging ON by default, but can be changed by client",
    "2 - ID tagging OFF, and cannot be changed by client",
    "3 - ID tagging ON, and cannot be changed by client",
};

// Swapping these two lines would make the page show a stored 0 as the allow list.
constexpr std::string_view kPlayerBanItems[] = {
    "0 - Players listed CANNOT play",
    "1 - ONLY players listed can play",
};

// Help and the comparison with a server go through the entries in this order. An entry without a
// limit, such as player_file, takes a text of any length.
constexpr SettingDescription kSettings[] = {
    {.name = "motd_file",
     .kind = SettingKind::Text,
     .label = "MOTD File:",
     .limit = MaxChars{50},
     .form = TextForm::Quoted},
    {.name = "numgibs", .kind = SettingKind::Int, .label = "Num Gibs:", .limit = IntRange{0, 20}},
    {.name = "ffa_hurtself", .kind = SettingKind::Check, .label = "Players Hurt Themselves"},
    {.name = "referee_password",
     .kind = SettingKind::Text,
     .label = "Password:",
     .limit = MaxChars{10},
     .form = TextForm::Password},
    {.name = "referee_enable", .kind = SettingKind::Check, .label = "Enable Referee"},
    {.name = "allow_id", .kind = SettingKind::List, .label = "Allow ID:", .items = kAllowIdItems},
    {.name = "camera_depth",
     .kind = SettingKind::Real,
     .label = "Camera Depth:",
     .limit = RealRange{0.0, 1000000.0}},
    {.name = "camera_pitch",
     .kind = SettingKind::Real,
     .label = "Camera Pitch:",
     .limit = RealRange{0.0, 45.0}},
    {.name = "nextlevel_click",
     .kind = SettingKind::Real,
     .label = "Next Level Click:",
     .limit = RealRange{0.0, 60.0}},
    {.name = "nextlevel_default",
     .kind = SettingKind::Real,
     .label = "Next Level Default:",
     .limit = RealRange{0.0, 60.0}},
    {.name = "flood_msgs",
     .kind = SettingKind::Int,
     .label = "Number of Messages:",
     .limit = IntRange{0, 15}},
    {.name = "flood_waitdelay",
     .kind = SettingKind::Int,
     .label = "Muzzle waitdelay:",
     .limit = IntRange{0, 300}},
    {.name = "respawn_delay",
     .kind = SettingKind::Int,
     .label = "Player Respawn Delay:",
     .limit = IntRange{0, 60}},
    {.name = "flood_persecond",
     .kind = SettingKind::Int,
     .label = "Time interval:",
     .limit = IntRange{0, 60}},
    {.name = "player_file",
     .kind = SettingKind::Text,
     .label = "Player List:",
     .form = TextForm::Quoted},
    {.name = "player_ban",
     .kind = SettingKind::List,
     .label = "Player Ban:",
     .items = kPlayerBanItems},
    {.name = "console_timestamp",
     .kind = SettingKind::Int,
     .label = "Console Timestamp:",
     .limit = IntRange{0, 20}},
};

}  // namespace

// The extern declaration in setting_pages.h gives this object external linkage; without that
// include, a constexpr at namespace scope would be private to this file and setting.cpp couldn't
// link to it.
constexpr PageDescription kServerParams1Settings{"Server Params I", 107, kSettings};
