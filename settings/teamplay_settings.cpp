// SPDX-License-Identifier: GPL-2.0-or-later
// The Teamplay - 1v1 page: the name, skin and hook colour of team A and team B, the team size,
// overtime and duel recovery, and the switches of team play.
#include "settings/setting_pages.h"

namespace {

// Describes the team play page as constant data: two lists of item texts, the table of settings
// that refers to them, and the page that ties the table to its title. Nothing runs here; code such
// as FindSettings walks the table and treats each entry by its kind and form. A list setting's
// value is the index of its item, so the number at the start of each text has to match its
// position: 2 is the timed round.
constexpr std::string_view kOvertimeModeItems[] = {
    "0 - No overtime. Ties possible",
    "1 - Sudden Death Overtime",
    "2 - Timed overtime round",
};

// Indexed by the value of team_duelrecover, so swapping the two texts would swap what the user
// picks.
constexpr std::string_view kDuelRecoverItems[] = {
    "0 - If last player leaves, match ends",
    "1 - Match is paused 'til a player reconnects",
};

// Both teams use the same labels, so only the variable tells them apart: a search for "skin" ranks
// team_a_skin and team_b_skin equally, and they come out in the order they stand here.
constexpr SettingDescription kSettings[] = {
    {.name = "team_a_hookcolor",
     .kind = SettingKind::HookColor,
     .label = "Hook-Color:",
     .limit = MaxChars{10},
     .form = TextForm::Quoted},
    {.name = "team_a_name", .kind = SettingKind::Text, .label = "Name:", .form = TextForm::Quoted},
    {.name = "team_a_skin", .kind = SettingKind::Text, .label = "Skin:", .form = TextForm::Quoted},
    {.name = "team_b_hookcolor",
     .kind = SettingKind::HookColor,
     .label = "Hook-Color:",
     .limit = MaxChars{10},
     .form = TextForm::Quoted},
    {.name = "team_b_name", .kind = SettingKind::Text, .label = "Name:", .form = TextForm::Quoted},
    {.name = "team_b_skin", .kind = SettingKind::Text, .label = "Skin:", .form = TextForm::Quoted},
    {.name = "team_hurtself", .kind = SettingKind::Check, .label = "Players can hurt themselves"},
    {.name = "team_hurtteam", .kind = SettingKind::Check, .label = "Players can hurt teammates"},
    {.name = "team_lockskin",
     .kind = SettingKind::Check,
     .label = "Players cannot change default teamskins"},
    {.name = "team_idteam",
     .kind = SettingKind::Check,
     .label = "Differentiate Teammate's on ID viewing"},
    {.name = "team_maxplayers",
     .kind = SettingKind::Int,
     .label = "Team Max-Players:",
     .limit = IntRange{0, 30}},
    {.name = "team_overtime_time",
     .kind = SettingKind::Int,
     .label = "Over-time time:",
     .limit = IntRange{0, 20}},
    {.name = "team_overtime_mode",
     .kind = SettingKind::List,
     .label = "Team Over-time Mode:",
     .items = kOvertimeModeItems},
    {.name = "team_duelrecover",
     .kind = SettingKind::List,
     .label = "Recover Mode:",
     .items = kDuelRecoverItems},
    {.name = "team_recovertime",
     .kind = SettingKind::Int,
     .label = "Recover Time:",
     .limit = IntRange{0, 600}},
};

}  // namespace

// Refers to the file's own kSettings; the unnamed namespace lets other pages use that name for
// their tables.
constexpr PageDescription kTeamplaySettings{"Teamplay - 1v1", 132, kSettings};
