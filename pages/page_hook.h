// SPDX-License-Identifier: GPL-2.0-or-later
// The Hook page: whether the grappling hook is enabled, its colour with its chooser and check,
// its timing, its damage and its speeds, and whether it may hook onto the sky.
#pragma once

#include "pages/page.h"

class CPage08 : public CPage {
    Q_OBJECT

public:
    explicit CPage08(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);

protected:
    void SetupForm(QWidget* form) override;
};
