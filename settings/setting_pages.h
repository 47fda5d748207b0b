// SPDX-License-Identifier: GPL-2.0-or-later
// The descriptions of the fifteen pages, one source file each, in tab order.
#pragma once

#include "settings/setting.h"

extern const PageDescription kGeneralSettings;        // general_settings.cpp
extern const PageDescription kServerParams1Settings;  // server_params1_settings.cpp
extern const PageDescription kServerParams2Settings;  // server_params2_settings.cpp
extern const PageDescription kLoggingSettings;        // logging_settings.cpp
extern const PageDescription kMatchSettings;          // match_settings.cpp
extern const PageDescription kQualifierSettings;      // qualifier_settings.cpp
extern const PageDescription kTeamplaySettings;       // teamplay_settings.cpp
extern const PageDescription kVotingSettings;         // voting_settings.cpp
extern const PageDescription kHookSettings;           // hook_settings.cpp
extern const PageDescription kDemoSettings;           // demo_settings.cpp
extern const PageDescription kMapRotationSettings;    // map_rotation_settings.cpp
extern const PageDescription kItemWeaponSettings;     // item_weapon_settings.cpp
extern const PageDescription kWeaponInitsSettings;    // weapon_inits_settings.cpp
extern const PageDescription kBotsSettings;           // bots_settings.cpp
extern const PageDescription kRunesSettings;          // runes_settings.cpp
