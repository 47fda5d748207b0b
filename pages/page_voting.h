// SPDX-License-Identifier: GPL-2.0-or-later
// The Voting page: whether players may vote, the vote time and threshold, what may be voted on,
// the vote menu's largest values and steps, and the config files a vote may load.
#pragma once

#include "pages/page.h"

class CPage07 : public CPage {
    Q_OBJECT

public:
    explicit CPage07(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);

protected:
    void SetupForm(QWidget* form) override;

private:
    // A threshold typed into its edit box is read and checked at once; the track bar follows
    // it while it lies within 0..100.
    void OnThresholdEdited();
};
