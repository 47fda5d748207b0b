// SPDX-License-Identifier: GPL-2.0-or-later
// The Gladiator Bots page: how bots are loaded, the bot character file with its browse and
// Edit buttons, the bots' warmup time and count, and whether bots stay without real players.
// Its edits reach the table with the document's commit only.
#pragma once

#include "pages/page.h"

class CPage13 : public CPage {
    Q_OBJECT

public:
    explicit CPage13(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);

protected:
    void SetupForm(QWidget* form) override;
};
