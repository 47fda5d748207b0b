// SPDX-License-Identifier: GPL-2.0-or-later
// The Item - Weapon page: which weapons, items and ammunition the server allows, the railgun
// damage, the damage the power armour saves per cell and the scaling of item respawn times.
#pragma once

#include "pages/page.h"

class CPage11 : public CPage {
    Q_OBJECT

public:
    explicit CPage11(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);

protected:
    void SetupForm(QWidget* form) override;
};
