// SPDX-License-Identifier: GPL-2.0-or-later
// The Demo Recording page: server-forced demo recording and the tag that names the demos.
#include "settings/setting_pages.h"

namespace {

constexpr SettingDescription kSettings[] = {
    {.name = "demo_tag",
     .kind = SettingKind::Text,
     .label = "Demo-Tag:",
     .limit = MaxChars{50},
     .form = TextForm::Quoted,
     .initial = "whatever"},
    {.name = "demo_player",
     .kind = SettingKind::Check,
     .label = "Server-forced Demo Recording for Players"},
    {.name = "demo_referee",
     .kind = SettingKind::Check,
     .label = "Server-forced Demo Recording for Referees"},
};

}  // namespace

constexpr PageDescription kDemoSettings{"Demo Recording", 135, kSettings};
