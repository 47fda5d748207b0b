// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_bots.h"

#include "settings/setting_pages.h"
#include "ui_page_bots.h"

namespace {

const PageBehaviour kBehaviour{
    .browseButtons = {{.variable = "bots_botfile",
                       .flags = Ofn::ExistingFile,
                       .filter = {"Config Files (*.cfg)", "*.cfg"},
                       .forwardSlashes = true}},
    .editButtons = {{"bots_botfile", "Couldn't run notepad!"}},
    .storing = PageStoring::OnCommitOnly,
};

}  // namespace

CPage13::CPage13(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kBotsSettings, kBehaviour, platform, directories, parent) {}

void CPage13::SetupForm(QWidget* form) {
    Ui::PageBots ui;
    ui.setupUi(form);
    // Choosing how bots load only marks the page: it reads no other control, so a number
    // still being typed elsewhere is not checked yet.
    OnChange("bots_autoload", [this] { OnFieldChanged(); });
}
