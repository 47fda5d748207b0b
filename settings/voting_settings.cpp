// SPDX-License-Identifier: GPL-2.0-or-later
// The Voting page: what players may vote on, the vote time and threshold, and the vote menu's
// largest values and steps.
#include "settings/setting_pages.h"

namespace {

// Describes the voting page as a constant table of numbers, check boxes and quoted texts, followed
// by the page that carries it. The order of the entries matters to the search, which keeps it
// among equally good matches. Several labels repeat, so the variable is what identifies an entry:
// "fraglimit" finds menu_fragstep, menu_maxfrag and vote_enable_frag, in that order. Of the
// numbers, only vote_threshold sets a range.
constexpr SettingDescription kSettings[] = {
    {.name = "vote_threshold",
     .kind = SettingKind::Int,
     .label = "Voting Threshold:",
     .limit = IntRange{0, 100}},
    {.name = "menu_fragstep", .kind = SettingKind::Int, .label = "Fraglimit"},
    {.name = "menu_maxfrag", .kind = SettingKind::Int, .label = "Fraglimit"},
    {.name = "menu_maxtime", .kind = SettingKind::Int, .label = "Timelimit"},
    {.name = "menu_timestep", .kind = SettingKind::Int, .label = "Timelimit"},
    {.name = "vote_bots_max", .kind = SettingKind::Int, .label = "Bots"},
    {.name = "vote_carryover", .kind = SettingKind::Check, .label = "Vote Carryover"},
    {.name = "vote_config_list",
     .kind = SettingKind::Text,
     .label = "Config-List:",
     .form = TextForm::Quoted},
    {.name = "vote_enable", .kind = SettingKind::Check, .label = "Voting Enabled"},
    {.name = "vote_enable_bots", .kind = SettingKind::Check, .label = "Bots"},
    {.name = "vote_enable_config", .kind = SettingKind::Check, .label = "Config"},
    {.name = "vote_enable_frag", .kind = SettingKind::Check, .label = "Fraglimit"},
    {.name = "vote_enable_hook", .kind = SettingKind::Check, .label = "Hook"},
    {.name = "vote_enable_map", .kind = SettingKind::Check, .label = "Map"},
    {.name = "vote_enable_time", .kind = SettingKind::Check, .label = "Timelimit"},
    {.name = "vote_time", .kind = SettingKind::Int, .label = "Vote time:"},
    {.name = "vote_enable_runes", .kind = SettingKind::Check, .label = "Runes"},
    {.name = "vote_enable_kick", .kind = SettingKind::Check, .label = "Kicking a player"},
    {.name = "vote_config_default",
     .kind = SettingKind::Check,
     .label = "Enable default config loading"},
    {.name = "vote_config_defaultname",
     .kind = SettingKind::Text,
     .label = "Default Config:",
     .form = TextForm::Quoted},
};

}  // namespace

// Takes its entries from the kSettings above, so a setting added to that table belongs to the page
// with no change here. The title and number are the page's own, apart from the entries.
constexpr PageDescription kVotingSettings{"Voting", 133, kSettings};
