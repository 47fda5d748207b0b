#include "pages/page_registry.h"

#include <array>

#include "pages/page_bots.h"
#include "pages/page_general.h"
#include "pages/page_runes.h"
#include "settings/setting_pages.h"

namespace {

template <typename Page>
CPage* Create(Platform& platform, const CDirectories& directories) {
    return new Page(platform, directories);
}

const std::array kPages = {
    PageEntry{&kGeneralSettings, &Create<CPage01>},
    PageEntry{&kServerParams1Settings, nullptr},
    PageEntry{&kServerParams2Settings, nullptr},
    PageEntry{&kLoggingSettings, nullptr},
    PageEntry{&kMatchSettings, nullptr},
    PageEntry{&kQualifierSettings, nullptr},
    PageEntry{&kTeamplaySettings, nullptr},
    PageEntry{&kVotingSettings, nullptr},
    PageEntry{&kHookSettings, nullptr},
    PageEntry{&kDemoSettings, nullptr},
    PageEntry{&kMapRotationSettings, nullptr},
    PageEntry{&kItemWeaponSettings, nullptr},
    PageEntry{&kWeaponInitsSettings, nullptr},
    PageEntry{&kBotsSettings, &Create<CPage13>},
    PageEntry{&kRunesSettings, &Create<CPage14>},
};

}  // namespace

std::span<const PageEntry> PageRegistry() {
    return kPages;
}
