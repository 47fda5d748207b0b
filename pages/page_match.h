// SPDX-License-Identifier: GPL-2.0-or-later
// The Match Params page: the match mode, late joiners, the ready and pre-start percentages, the
// countdown and end-of-match text, the warm-up health and armour, and the time-outs. Each
// percentage shows in a track bar and an edit box that follow each other.
#pragma once

#include <string_view>

#include "pages/page.h"

class CPage04 : public CPage {
    Q_OBJECT

public:
    explicit CPage04(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);

protected:
    void SetupForm(QWidget* form) override;
    void OnLoaded() override;

private:
    void FollowEachOther(std::string_view variable);
};
