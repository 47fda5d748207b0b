// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_hook.h"

#include "settings/setting_pages.h"
#include "ui_page_hook.h"

namespace {

// Gives the shared page class its setting list with default behaviour; the page itself adds only
// the form built in SetupForm.
const PageBehaviour kBehaviour{};

}  // namespace

CPage08::CPage08(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kHookSettings, kBehaviour, platform, directories, parent) {}

void CPage08::SetupForm(QWidget* form) {
    Ui::PageHook ui;
    ui.setupUi(form);
}
