// SPDX-License-Identifier: GPL-2.0-or-later
// The Demo Recording page: server-forced demo recording for referees and for players, and the
// tag that names the recorded demos, which warns whenever an edit leaves it empty.
#pragma once

#include "pages/page.h"

class CPage09 : public CPage {
    Q_OBJECT

public:
    explicit CPage09(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);

protected:
    void SetupForm(QWidget* form) override;

private:
    // Every change of the tag: an empty tag is told at once, and kept like any other value.
    void OnTagChanged();
};
