// SPDX-License-Identifier: GPL-2.0-or-later
// The Server Params I page: the message-of-the-day file, player identification, the player
// ban list and its file, console time stamps, gibs, respawn delay, self-damage, the referee,
// the chase camera, flood protection and the next-level timings.
#pragma once

#include "pages/page.h"

class CPage02 : public CPage {
    Q_OBJECT

public:
    explicit CPage02(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);

protected:
    void SetupForm(QWidget* form) override;

private:
    // Every change of the referee password warns while the box is empty.
    void OnRefereePasswordChanged();
};
