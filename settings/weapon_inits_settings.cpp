// SPDX-License-Identifier: GPL-2.0-or-later
// The Weapon Inits page: the weapon and inventory a player respawns with, the starting, maximum
// and backpack amounts of ammunition and health, and the starting armour.
#include "settings/setting_pages.h"

namespace {

// Describes the respawn page as constant data: armour texts, weapon choices, inventory bits, and
// the table of settings that puts them to use. The three helpers number things differently. An
// armour type is an index into its list, an initial weapon is stored as the value beside its text,
// and an inventory entry gives a bit position. Reordering the armour texts therefore changes their
// meaning, while the other two carry their numbers with them.
constexpr std::string_view kArmorTypeItems[] = {
    "0 - Jacket Armor (Grey)",
    "1 - Combat Armor (Yellow)",
    "2 - Body Armor (Red)",
};

// The Blaster is always held, so it stands for 0 and has no inventory box.
constexpr Choice kInitialWeapons[] = {
    {0, "0 - Blaster"},
    {1, "1 - Shotgun"},
    {2, "2 - Super Shotgun"},
    {4, "4 - Machinegun"},
    {8, "8 - Chaingun"},
    {16, "16 - Grenade "},
    {32, "32 - Grenade Launcher"},
    {64, "64 - Rocket Launcher"},
    {128, "128 - Hyperblaster"},
    {256, "256 - Railgun"},
    {512, "512 - BFG 10k"},
};

// Bit positions, not values: position n adds 1 << n to the total of weapon_have. Railgun at 8 adds
// 256, the same number that stands for it in kInitialWeapons, and all ten boxes together make
// 1023. The two tables have to stay in step when a weapon is added.
constexpr BitLabel kInventory[] = {
    {0, "Shotgun"},  {1, "Super Shotgun"},    {2, "Machinegun"},      {3, "Chaingun"},
    {4, "Grenades"}, {5, "Grenade Launcher"}, {6, "Rocket Launcher"}, {7, "Hyperblaster"},
    {8, "Railgun"},  {9, "BFG 10K"},
};

// The maximum, backpack and starting amounts share labels such as "Bullets:", so the prefix of the
// variable tells them apart. None of the numbers here sets a range of its own.
constexpr SettingDescription kSettings[] = {
    {.name = "max_bullets", .kind = SettingKind::Int, .label = "Bullets:"},
    {.name = "max_cells", .kind = SettingKind::Int, .label = "Cells:"},
    {.name = "max_grenades", .kind = SettingKind::Int, .label = "Grenades:"},
    {.name = "max_health", .kind = SettingKind::Int, .label = "Health:"},
    {.name = "max_rockets", .kind = SettingKind::Int, .label = "Rockets:"},
    {.name = "max_shells", .kind = SettingKind::Int, .label = "Shells:"},
    {.name = "max_slugs", .kind = SettingKind::Int, .label = "Slugs:"},
    {.name = "pack_bullets", .kind = SettingKind::Int, .label = "Bullets:"},
    {.name = "pack_cells", .kind = SettingKind::Int, .label = "Cells:"},
    {.name = "pack_grenades", .kind = SettingKind::Int, .label = "Grenades:"},
    {.name = "pack_health", .kind = SettingKind::Int, .label = "Health:"},
    {.name = "pack_rockets", .kind = SettingKind::Int, .label = "Rockets:"},
    {.name = "pack_shells", .kind = SettingKind::Int, .label = "Shells:"},
    {.name = "pack_slugs", .kind = SettingKind::Int, .label = "Slugs:"},
    {.name = "start_armor", .kind = SettingKind::Int, .label = "Armor:"},
    {.name = "start_armortype",
     .kind = SettingKind::List,
     .label = "Armor Type:",
     .items = kArmorTypeItems},
    {.name = "start_bullets", .kind = SettingKind::Int, .label = "Bullets:"},
    {.name = "start_cells", .kind = SettingKind::Int, .label = "Cells:"},
    {.name = "start_grenades", .kind = SettingKind::Int, .label = "Grenades:"},
    {.name = "start_health", .kind = SettingKind::Int, .label = "Health:"},
    {.name = "start_rockets", .kind = SettingKind::Int, .label = "Rockets:"},
    {.name = "start_shells", .kind = SettingKind::Int, .label = "Shells:"},
    {.name = "start_slugs", .kind = SettingKind::Int, .label = "Slugs:"},
    {.name = "weapon_initial",
     .kind = SettingKind::Weapon,
     .label = "Initial Weapon:",
     .choices = kInitialWeapons},
    {.name = "weapon_have",
     .kind = SettingKind::BitSet,
     .label = "Respawn Weapon Inventory:",
     .bits = kInventory,
     .total = BitTotal::Signed},
};

}  // namespace

// The page reaches the armour texts, weapon choices and inventory bits only through the entries of
// kSettings.
constexpr PageDescription kWeaponInitsSettings{"Weapon Inits", 137, kSettings};
