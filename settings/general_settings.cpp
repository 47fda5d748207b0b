// SPDX-License-Identifier: GPL-2.0-or-later
// The General page: the basic Quake II server variables and the deathmatch flags.
#include "settings/setting_pages.h"

namespace {

// Each entry pairs a bit position with its label, so the position, not the order in the array,
// decides the flag's weight: position n stands for 2 to the power n. Weapon Stay (2) and Instant
// Items (4) together make 4 + 16 = 20, and all sixteen make 65535.
constexpr BitLabel kDmFlags[] = {
    {0, "No Health"},        {1, "No Items"},       {2, "Weapon Stay"},    {3, "No Falling"},
    {4, "Instant Items"},    {5, "Same Level"},     {6, "Skin Teams"},     {7, "Model Teams"},
    {8, "No Friendly Fire"}, {9, "Spawn Farthest"}, {10, "Force Respawn"}, {11, "No Armor"},
    {12, "Allow Exit"},      {13, "Infinite Ammo"}, {14, "Quad Drop"},     {15, "Fixed FOV"},
};

// Limits here matter beyond the page, because the config check reports values outside them: a
// maxclients of 2 falls outside 4 to 65. The designated initializers must follow the member order
// of SettingDescription, or the table no longer compiles; a member left out keeps its default.
constexpr SettingDescription kSettings[] = {
    {.name = "hostname",
     .kind = SettingKind::Text,
     .label = "Hostname:",
     .limit = MaxChars{50},
     .form = TextForm::Quoted,
     .initial = "QEL Skarrow DM"},
    {.name = "timelimit",
     .kind = SettingKind::Int,
     .label = "Timelimit:",
     .limit = IntRange{0, 65535},
     .initial = 20},
    {.name = "fraglimit",
     .kind = SettingKind::Int,
     .label = "Fraglimit:",
     .limit = IntRange{0, 65535},
     .initial = 20},
    {.name = "maxclients",
     .kind = SettingKind::Int,
     .label = "Max Clients:",
     .limit = IntRange{4, 65},
     .initial = 16},
    {.name = "dedicated", .kind = SettingKind::Check, .label = "Dedicated Server"},
    {.name = "deathmatch", .kind = SettingKind::Check, .label = "Deathmatch"},
    {.name = "public", .kind = SettingKind::Check, .label = "Public Server"},
    {.name = "MASTER", .kind = SettingKind::Text, .label = "Master Server:", .limit = MaxChars{95}},
    {.name = "rcon_password",
     .kind = SettingKind::Text,
     .label = "Remote Console Password:",
     .limit = MaxChars{25},
     .form = TextForm::Password},
    {.name = "dmflags",
     .kind = SettingKind::BitSet,
     .label = "DmFlags:",
     .bits = kDmFlags,
     .total = BitTotal::Unsigned},
};

}  // namespace

// This stands outside the unnamed namespace, while kSettings stays inside it so that the other
// pages can use the same name for their own tables.
constexpr PageDescription kGeneralSettings{"General", 106, kSettings};
