// SPDX-License-Identifier: GPL-2.0-or-later
// The Weapon Inits page: the weapon and the inventory a player respawns with, the starting,
// maximum and backpack amounts of ammunition and health, and the starting armour.
#pragma once

#include "pages/page.h"

class QAbstractButton;

class CPage12 : public CPage {
    Q_OBJECT

public:
    explicit CPage12(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);

protected:
    void SetupForm(QWidget* form) override;
    // After a click on an inventory box: a weapon taken out of the inventory can't stay the
    // initial weapon, and the Blaster, which every player holds, takes its place.
    void OnBitsChanged(const SettingDescription& setting) override;

private:
    // A weapon chosen as the initial weapon is put into the inventory.
    void OnInitialWeaponChanged();
    // The inventory box of the weapon that item `item` (1 and up) of the initial weapon list
    // names.
    QAbstractButton* InventoryBox(int item) const;
};
