// SPDX-License-Identifier: GPL-2.0-or-later
// The Hook page: the grappling hook's switch, colour, timing, damage and speeds.
#include "settings/setting_pages.h"

namespace {

// The colour is kept as text, and its limit of ten characters is exactly the length that
// HookColorFaults demands, as in "0xf2f2f0f0"; change one and the other must follow. The Real
// settings name no limit, so this table gives no range for speeds, times or damage. "Maximum:",
// "Incremental:" and "Initial:" all concern damage, which only the variable names show.
constexpr SettingDescription kSettings[] = {
    {.name = "hook_color",
     .kind = SettingKind::HookColor,
     .label = "Hook Color:",
     .limit = MaxChars{10},
     .form = TextForm::Quoted},
    {.name = "hook_enable", .kind = SettingKind::Check, .label = "Enable Hook"},
    {.name = "hook_sky", .kind = SettingKind::Check, .label = "Enable Hooking to the Sky"},
    {.name = "hook_speed", .kind = SettingKind::Real, .label = "Out speed:"},
    {.name = "hook_wait", .kind = SettingKind::Real, .label = "Hook redeployment wait:"},
    {.name = "hook_pullspeed", .kind = SettingKind::Real, .label = "Pull Speed:"},
    {.name = "hook_maxdamage", .kind = SettingKind::Real, .label = "Maximum:"},
    {.name = "hook_holdtime", .kind = SettingKind::Real, .label = "Hook hold time:"},
    {.name = "hook_incdamage", .kind = SettingKind::Real, .label = "Incremental:"},
    {.name = "hook_initdamage", .kind = SettingKind::Real, .label = "Initial:"},
};

}  // namespace

constexpr PageDescription kHookSettings{"Hook", 134, kSettings};
