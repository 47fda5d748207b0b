// SPDX-License-Identifier: GPL-2.0-or-later
// The Qualifier page: forced skins, the qualifier skin and the number of qualifier spots.
#include "settings/setting_pages.h"

namespace {

constexpr SettingDescription kSettings[] = {
    {.name = "qualifier_forceskins", .kind = SettingKind::Check, .label = "Force Skins"},
    {.name = "qualifier_numspots",
     .kind = SettingKind::Int,
     .label = "Number of Qualifier Spots:",
     .limit = IntRange{0, 65}},
    {.name = "qualifier_skinname",
     .kind = SettingKind::Text,
     .label = "Qualifier Skin:",
     .limit = MaxChars{30},
     .form = TextForm::Quoted},
};

}  // namespace

constexpr PageDescription kQualifierSettings{"Qualifier", 130, kSettings};
