// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_qualifier.h"

#include "settings/setting_pages.h"
#include "ui_page_qualifier.h"

namespace {

// Supplies the qualifier setting list and default behaviour to the shared page class, and builds
// the form when SetupForm is called.
const PageBehaviour kBehaviour{};

}  // namespace

CPage05::CPage05(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kQualifierSettings, kBehaviour, platform, directories, parent) {}

void CPage05::SetupForm(QWidget* form) {
    Ui::PageQualifier ui;
    ui.setupUi(form);
}
