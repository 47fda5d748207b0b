// SPDX-License-Identifier: GPL-2.0-or-later
// The General page, the sheet's first tab: host name, remote console password, dedicated and
// deathmatch switches, time, frag and client limits, the public-server switch with its master
// server, and the sixteen deathmatch flags shown as one bit mask.
#pragma once

#include "pages/page.h"

class CPage01 : public CPage {
    Q_OBJECT

public:
    explicit CPage01(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);

protected:
    void SetupForm(QWidget* form) override;
    // A click on a flag box writes dmflags into the table at once.
    void OnBitsChanged(const SettingDescription& setting) override;
};
