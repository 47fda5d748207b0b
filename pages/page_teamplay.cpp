#include "pages/page_teamplay.h"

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
}
