// SPDX-License-Identifier: GPL-2.0-or-later
// The Server Params II page: the mod's per-client rules, from where the match timer sits on
// the client's screen to rate, frame-rate and ping limits, spawn protection, the removal of
// halted clients and five on/off rules.
#pragma once

#include "pages/page.h"

class CPage02B : public CPage {
    Q_OBJECT

public:
    explicit CPage02B(Platform& platform, const CDirectories& directories,
                      QWidget* parent = nullptr);

protected:
    void SetupForm(QWidget* form) override;
};
