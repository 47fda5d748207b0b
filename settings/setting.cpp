// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/setting.h"

#include "settings/setting_pages.h"

namespace {

// Gathers the separately defined pages into one array, whose order is the tab order, and looks
// settings up by variable name. The array holds only addresses, so it can be constexpr although
// the pages are defined in other source files.
constexpr const PageDescription* kPages[] = {
    &kGeneralSettings,     &kServerParams1Settings, &kServerParams2Settings, &kLoggingSettings,
    &kMatchSettings,       &kQualifierSettings,     &kTeamplaySettings,      &kVotingSettings,
    &kHookSettings,        &kDemoSettings,          &kMapRotationSettings,   &kItemWeaponSettings,
    &kWeaponInitsSettings, &kBotsSettings,          &kRunesSettings,
};

}  // namespace

std::span<const PageDescription* const> SettingsPages() {
    return kPages;
}

// The match is exact, case included; an unknown name gives a lookup that tests false.
SettingLookup FindSettingDescription(std::string_view name) {
    for (const PageDescription* page : kPages) {
        for (const SettingDescription& setting : page->settings) {
            if (setting.name == name) {
                return {page, &setting};
            }
        }
    }
    return {};
}

StringForm TableForm(TextForm form) {
    return form == TextForm::Quoted ? StringForm::Quoted : StringForm::Raw;
}
