// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_teamplay.h"

#include <QGroupBox>

#include <string>

#include "settings/setting_pages.h"
#include "ui_page_teamplay.h"

namespace {

const PageBehaviour kBehaviour{};

}  // namespace

CPage06::CPage06(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kTeamplaySettings, kBehaviour, platform, directories, parent) {}

void CPage06::SetupForm(QWidget* form) {
    Ui::PageTeamplay ui;
    ui.setupUi(form);
    // Both teams show the same labels: each control is told apart by its team.
    for (const auto& [box, prefix] :
         {std::pair{ui.teamABox, "team_a_"}, {ui.teamBBox, "team_b_"}}) {
        for (const char* field : {"name", "skin", "hookcolor"}) {
            NameInPlace(std::string(prefix) + field, box->title());
        }
    }
}
