// SPDX-License-Identifier: GPL-2.0-or-later
// The Map Rotation page: the map list file with its browse and Edit buttons, how the server
// cycles through its maps, and the map it starts with. The starting map is the table's MAP
// entry, which the config writer turns into the script's closing map command.
#pragma once

#include "pages/page.h"

class CPage10 : public CPage {
    Q_OBJECT

public:
    explicit CPage10(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);

protected:
    void SetupForm(QWidget* form) override;

private:
    // Every change of the map file: the page takes what the box shows, and an empty name is
    // told at once and kept like any other value.
    void OnMapFileChanged();
};
