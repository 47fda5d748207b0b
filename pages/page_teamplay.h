// SPDX-License-Identifier: GPL-2.0-or-later
// The Teamplay - 1v1 page: the name, skin and hook colour of team A and team B, the team size,
// overtime and duel recovery, and the switches of team play. Each team's hook colour has its
// chooser and is checked when its field is left.
#pragma once

#include "pages/page.h"

class CPage06 : public CPage {
    Q_OBJECT

public:
    explicit CPage06(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);

protected:
    void SetupForm(QWidget* form) override;
};
