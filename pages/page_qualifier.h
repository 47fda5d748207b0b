// SPDX-License-Identifier: GPL-2.0-or-later
// The Qualifier page: forced skins, the qualifier skin's name and the number of qualifier
// spots.
#pragma once

#include "pages/page.h"

class CPage05 : public CPage {
    Q_OBJECT

public:
    explicit CPage05(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);

protected:
    void SetupForm(QWidget* form) override;
};
