// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_map_rotation.h"

#include "settings/setting_pages.h"
#include "ui_page_map_rotation.h"

namespace {

constexpr std::string_view kMapFile = "map_file";

// The map lists live in the mod's mapcfg folder; the mod reads the name with forward slashes
// on every system.
const PageBehaviour kBehaviour{
    .browseButtons = {{.variable = kMapFile,
                       .flags = Ofn::ExistingFile,
                       .filter = {"Text Files (*.txt)", "*.txt"},
                       .initialSubdirectory = "mapcfg",
                       .forwardSlashes = true}},
    .editButtons = {{kMapFile}},
};

}  // namespace

CPage10::CPage10(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kMapRotationSettings, kBehaviour, platform, directories, parent) {}

void CPage10::SetupForm(QWidget* form) {
    Ui::PageMapRotation ui;
    ui.setupUi(form);
    OnChange(kMapFile, [this] { OnMapFileChanged(); });
}

void CPage10::OnMapFileChanged() {
    UpdateData(true);
    OnFieldChanged();
    if (std::get<std::string>(Value(kMapFile)).empty()) {
        m_platform.ShowMessage("Map File must be specified!", Mb::Ok);
    }
}
