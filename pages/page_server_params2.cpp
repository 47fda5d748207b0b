// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_server_params2.h"

#include "settings/setting_pages.h"
#include "ui_page_server_params2.h"

namespace {

const PageBehaviour kBehaviour{};

}  // namespace

CPage02B::CPage02B(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kServerParams2Settings, kBehaviour, platform, directories, parent) {}

void CPage02B::SetupForm(QWidget* form) {
    Ui::PageServerParams2 ui;
    ui.setupUi(form);
    // A new place for the match timer only marks the page; the next store reads the list.
    OnChange("client_hud", [this] { OnFieldChanged(); });
}
