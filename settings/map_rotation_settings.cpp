// SPDX-License-Identifier: GPL-2.0-or-later
// The Map Rotation page: the map list file, how the server cycles through it, and the map the
// server starts with.
#include "settings/setting_pages.h"

namespace {

constexpr SettingDescription kSettings[] = {
    {.name = "map_file",
     .kind = SettingKind::Text,
     .label = "Map File:",
     .limit = MaxChars{70},
     .form = TextForm::Quoted},
    {.name = "map_halt",
     .kind = SettingKind::Check,
     .label = "Halt the progress of the game at the end of a level"},
    {.name = "map_nocount",
     .kind = SettingKind::Check,
     .label = "Ignore map player counts when determining next map to load"},
    {.name = "map_once",
     .kind = SettingKind::Check,
     .label = "Use each map exactly one time before recycling through the map queue again"},
    {.name = "map_queue",
     .kind = SettingKind::Check,
     .label = "Use map-file list of maps, instead of info found in current map to cycle to the "
              "next map"},
    {.name = "map_random",
     .kind = SettingKind::Check,
     .label = "Randomly cycle through the maps found in the mapfile"},
    // Not a server variable: the config writer turns it into the closing map command.
    {.name = "MAP", .kind = SettingKind::Text, .label = "Starting Map:", .limit = MaxChars{10}},
};

}  // namespace

constexpr PageDescription kMapRotationSettings{"Map Rotation", 136, kSettings};
