#include "pages/page_registry.h"

#include <array>

#include "pages/page_general.h"
#include "pages/page_item_weapon.h"
#include "pages/page_voting.h"
#include "pages/page_weapon_inits.h"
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
    PageEntry{&kVotingSettings, &Create<CPage07>},
    PageEntry{&kHookSettings, nullptr},
    PageEntry{&kDemoSettings, nullptr},
    PageEntry{&kMapRotationSettings, nullptr},
    PageEntry{&kItemWeaponSettings, &Create<CPage11>},
    PageEntry{&kWeaponInitsSettings, &Create<CPage12>},
    PageEntry{&kBotsSettings, nullptr},
    PageEntry{&kRunesSettings, nullptr},
};

}  // namespace

std::span<const PageEntry> PageRegistry() {
    return kPages;
}
