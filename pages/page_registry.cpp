// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_registry.h"

#include <array>

#include "pages/page_bots.h"
#include "pages/page_demo.h"
#include "pages/page_general.h"
#include "pages/page_hook.h"
#include "pages/page_item_weapon.h"
#include "pages/page_logging.h"
#include "pages/page_map_rotation.h"
#include "pages/page_match.h"
#include "pages/page_qualifier.h"
#include "pages/page_runes.h"
#include "pages/page_server_params1.h"
#include "pages/page_server_params2.h"
#include "pages/page_teamplay.h"
#include "pages/page_voting.h"
#include "pages/page_weapon_inits.h"
#include "settings/setting_pages.h"

namespace {

// Instantiated once per page class, this gives constructors, whose address can't be taken, a plain
// function of the one signature that PageEntry::create holds.
template <typename Page>
CPage* Create(Platform& platform, const CDirectories& directories) {
    // The parent is left at its null default, so the caller owns the new page until a widget such
    // as the sheet adopts it.
    return new Page(platform, directories);
}

// The order here is the tab order. Each description must be the one its page's constructor hands
// to CPage, as kRunesSettings is for CPage14. CPage02B takes index 2, so CPage05 sits at index 5
// but CPage02 at 1.
const std::array kPages = {
    PageEntry{&kGeneralSettings, &Create<CPage01>},
    PageEntry{&kServerParams1Settings, &Create<CPage02>},
    PageEntry{&kServerParams2Settings, &Create<CPage02B>},
    PageEntry{&kLoggingSettings, &Create<CPage03>},
    PageEntry{&kMatchSettings, &Create<CPage04>},
    PageEntry{&kQualifierSettings, &Create<CPage05>},
    PageEntry{&kTeamplaySettings, &Create<CPage06>},
    PageEntry{&kVotingSettings, &Create<CPage07>},
    PageEntry{&kHookSettings, &Create<CPage08>},
    PageEntry{&kDemoSettings, &Create<CPage09>},
    PageEntry{&kMapRotationSettings, &Create<CPage10>},
    PageEntry{&kItemWeaponSettings, &Create<CPage11>},
    PageEntry{&kWeaponInitsSettings, &Create<CPage12>},
    PageEntry{&kBotsSettings, &Create<CPage13>},
    PageEntry{&kRunesSettings, &Create<CPage14>},
};

}  // namespace

std::span<const PageEntry> PageRegistry() {
    // The span only views the static array, so it stays valid while the program runs.
    return kPages;
}
