// SPDX-License-Identifier: GPL-2.0-or-later
// The Item - Weapon page: which weapons, items and ammunition the server allows, the railgun
// damage, the power armour's damage saved per cell and the scaling of item respawn times.
#include "settings/setting_pages.h"

namespace {

// The variable name is what tells settings apart: both power armour entries carry the label
// "Damage saved per cell:". The Check entries need no limit, while the numeric ones each state
// their own. RealRange is used where fractions make sense, so a fast_respawn of 0.5 lies within
// 0.0 to 999.0, whereas damage_railgun is an Int from 0 to 999. The player floor and ceiling are
// separate settings with the same range, and the table expresses no relation between them.
constexpr SettingDescription kSettings[] = {
    {.name = "allow_ammo_cells", .kind = SettingKind::Check, .label = "Cells"},
    {.name = "allow_ammo_grenades", .kind = SettingKind::Check, .label = "Grenades"},
    {.name = "allow_bfg", .kind = SettingKind::Check, .label = "BFG 10k"},
    {.name = "allow_chaingun", .kind = SettingKind::Check, .label = "Chaingun"},
    {.name = "allow_grenadelauncher", .kind = SettingKind::Check, .label = "Grenade Launcher"},
    {.name = "allow_hyperblaster", .kind = SettingKind::Check, .label = "Hyperblaster"},
    {.name = "allow_item_invul", .kind = SettingKind::Check, .label = "Invulnerability"},
    {.name = "allow_item_pack", .kind = SettingKind::Check, .label = "Ammo Packs"},
    {.name = "allow_item_powerscreen", .kind = SettingKind::Check, .label = "Power Screen"},
    {.name = "allow_item_powershield", .kind = SettingKind::Check, .label = "Power Shield"},
    {.name = "allow_item_quad", .kind = SettingKind::Check, .label = "Quad Damage"},
    {.name = "allow_machinegun", .kind = SettingKind::Check, .label = "Machinegun"},
    {.name = "allow_railgun", .kind = SettingKind::Check, .label = "Railgun"},
    {.name = "allow_shotgun", .kind = SettingKind::Check, .label = "Shotgun"},
    {.name = "allow_supershotgun", .kind = SettingKind::Check, .label = "Super Shotgun"},
    {.name = "damage_railgun",
     .kind = SettingKind::Int,
     .label = "Damage:",
     .limit = IntRange{0, 999}},
    {.name = "allow_rocketlauncher", .kind = SettingKind::Check, .label = "Rocket Launcher"},
    {.name = "power_armor_screen",
     .kind = SettingKind::Real,
     .label = "Damage saved per cell:",
     .limit = RealRange{0.0, 250.0}},
    {.name = "power_armor_shield",
     .kind = SettingKind::Real,
     .label = "Damage saved per cell:",
     .limit = RealRange{0.0, 250.0}},
    {.name = "fast_maxpbound",
     .kind = SettingKind::Int,
     .label = "Player Ceiling:",
     .limit = IntRange{0, 9999}},
    {.name = "fast_minpbound",
     .kind = SettingKind::Int,
     .label = "Player Floor:",
     .limit = IntRange{0, 9999}},
    {.name = "fast_respawn",
     .kind = SettingKind::Real,
     .label = "Respawn Ratio:",
     .limit = RealRange{0.0, 999.0}},
};

}  // namespace

// The array is passed by name, so an entry added to kSettings becomes part of this page's
// description without a count to update here.
constexpr PageDescription kItemWeaponSettings{"Item - Weapon", 140, kSettings};
