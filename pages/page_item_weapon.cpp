// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_item_weapon.h"

#include "settings/setting_pages.h"
#include "ui_page_item_weapon.h"

namespace {

const PageBehaviour kBehaviour{};

// Both power armours show "Damage saved per cell:" beside the check box of their item.
struct ArmorCell {
    const char* edit;
    const char* item;
};
constexpr ArmorCell kArmorCells[] = {
    {"power_armor_screen", "allow_item_powerscreen"},
    {"power_armor_shield", "allow_item_powershield"},
};

}  // namespace

CPage11::CPage11(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kItemWeaponSettings, kBehaviour, platform, directories, parent) {}

void CPage11::SetupForm(QWidget* form) {
    Ui::PageItemWeapon ui;
    ui.setupUi(form);
    // The two armour edit boxes share their label's text: each is told apart by its item.
    for (const ArmorCell& cell : kArmorCells) {
        NameInPlace(cell.edit, Label(cell.item));
    }
}
