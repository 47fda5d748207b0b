// SPDX-License-Identifier: GPL-2.0-or-later
// The Gladiator Bots page: automatic loading of bots, the bot character file, the bots' warmup
// time and count, and whether bots stay without real players.
#include "settings/setting_pages.h"

namespace {

constexpr std::string_view kAutoloadItems[] = {
    "0 - No bots loaded",
    "1 - Loads ALL of the bots, regardless of player counts",
    "2 - Loads maximum number of bots at the start of each level (1v1 restrictions)",
    "3 - Same as above, but without 1v1 restrictions",
};

constexpr SettingDescription kSettings[] = {
    // The only list that starts on its first item rather than on none.
    {.name = "bots_autoload",
     .kind = SettingKind::List,
     .label = "Auto-loading of bots:",
     .items = kAutoloadItems,
     .initial = 0},
    // The bot count, whatever the variable's name says.
    {.name = "bots_minplayers",
     .kind = SettingKind::Int,
     .label = "Maximum Number of Bots:",
     .limit = IntRange{0, 65}},
    {.name = "bots_noclients",
     .kind = SettingKind::Check,
     .label = "Bots stay even if all real players leave the server"},
    {.name = "bots_warmuptime",
     .kind = SettingKind::Int,
     .label = "Warmup Time:",
     .limit = IntRange{0, 1000}},
    {.name = "bots_botfile",
     .kind = SettingKind::Text,
     .label = "Bot Character Files:",
     .form = TextForm::Quoted},
};

}  // namespace

constexpr PageDescription kBotsSettings{"Gladiator Bots", 139, kSettings};
