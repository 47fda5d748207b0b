// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_general.h"

#include "settings/setting_pages.h"
#include "store/constants.h"
#include "ui_page_general.h"

namespace {

// Sets up the general form on top of the shared page class, which takes the setting list and this
// behaviour table through its constructor. An emptied host name or master server gets a
// replacement value, while an emptied password only brings up its message.
const PageBehaviour kBehaviour{
    .emptyFieldChecks =
        {
            {"hostname", "Hostname cannot be an empty string: using Skarrow DM", "Skarrow DM"},
            {"rcon_password", "Remote console password will not be set!"},
            {"MASTER", "Report server cannot be a null string: using Q2Master",
             kDefaultMasterServer},
        },
    .loading = PageLoading::OnAttach,
};

}  // namespace

CPage01::CPage01(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kGeneralSettings, kBehaviour, platform, directories, parent) {}

void CPage01::SetupForm(QWidget* form) {
    Ui::PageGeneral ui;
    ui.setupUi(form);
    // "public" can't name a member of the generated form class; the box takes its variable's
    // name here.
    ui.public_->setObjectName(QStringLiteral("public"));
}

// Copies the page's value as it stands, so it must already hold the new mask; std::get throws if
// it isn't an int.
void CPage01::OnBitsChanged(const SettingDescription& setting) {
    m_pDoc->SetSettingInt(setting.name, std::get<int>(Value(setting.name)));
}
