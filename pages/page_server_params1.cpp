// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_server_params1.h"

#include <QLineEdit>

#include "settings/setting_pages.h"
#include "ui_page_server_params1.h"

namespace {

constexpr std::string_view kRefereePassword = "referee_password";

const FileFilter kTextFiles{"Text Files (*.txt)", "*.txt"};

const PageBehaviour kBehaviour{
    .emptyFieldChecks =
        {
            {"motd_file", "Must specify MOTD: using \"motd/motd.txt\"", "motd/motd.txt"},
        },
    .browseButtons =
        {
            // The mod reads the MOTD name with forward slashes on every platform.
            {.variable = "motd_file",
             .flags = Ofn::ExistingFile,
             .filter = kTextFiles,
             .initialSubdirectory = "motd",
             .forwardSlashes = true},
            {.variable = "player_file", .flags = Ofn::ExistingFile, .filter = kTextFiles},
        },
    .editButtons = {{"motd_file"}, {"player_file"}},
};

}  // namespace

CPage02::CPage02(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kServerParams1Settings, kBehaviour, platform, directories, parent) {}

void CPage02::SetupForm(QWidget* form) {
    Ui::PageServerParams1 ui;
    ui.setupUi(form);
    OnChange(kRefereePassword, [this] { OnRefereePasswordChanged(); });
}

void CPage02::OnRefereePasswordChanged() {
    // Only the password box is read: reading every control on each keystroke would pull the
    // focus to any other field that is out of range while the password is being typed.
    if (Require<QLineEdit>(kRefereePassword)->text().isEmpty()) {
        SetStatusLine("Referee password will not be set!");
    }
    OnFieldChanged();
}
