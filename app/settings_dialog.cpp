// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/settings_dialog.h"

#include <optional>
#include <utility>

#include "document/directories.h"
#include "game/server_command.h"
#include "platform/profile_keys.h"
#include "store/constants.h"
#include "store/log_rotation.h"
#include "ui_settings_dialog.h"

ExecutablePath SplitExecutablePath(std::string_view fullPath, char separator) {
    const std::size_t last = fullPath.rfind(separator);
    if (last == std::string_view::npos) {
        return {std::string(), std::string(fullPath)};
    }
    // A file in a POSIX root folder keeps the root, which an empty directory could not name.
    const std::size_t directoryLength = last == 0 ? 1 : last;
    return {std::string(fullPath.substr(0, directoryLength)),
            std::string(fullPath.substr(last + 1))};
}

namespace {

// The dialog's fields and the profile keys they are kept under, in the order they are written.
struct ProfileField {
    const ProfileKey& key;
    std::string CSettingsDialog::*text = nullptr;  // a Text key's field
    int CSettingsDialog::*number = nullptr;        // a Number key's field
};
const ProfileField kProfileFields[] = {
    {kProfileQuake2Dir, &CSettingsDialog::m_strQuake2Dir},
    {kProfileUpdateUrl, &CSettingsDialog::m_strUpdateURL},
    {kProfileNoResize, nullptr, &CSettingsDialog::m_nNoResize},
    {kProfileAutoload, nullptr, &CSettingsDialog::m_nAutoload},
    {kProfileHeader, &CSettingsDialog::m_strHeader},
    {kProfileQuake2Exe, &CSettingsDialog::m_strQuake2Exe},
    {kProfileKeepConsoleLogs, nullptr, &CSettingsDialog::m_nKeepConsoleLogs},
};

}  // namespace

CSettingsDialog::CSettingsDialog(Platform& platform, QWidget* parent)
    : QDialog(parent), m_platform(platform), m_ui(std::make_unique<Ui::CSettingsDialog>()) {
    for (const ProfileField& field : kProfileFields) {
        if (field.key.type == ProfileType::Text) {
            this->*field.text = ReadProfileText(m_platform, field.key);
        } else {
            this->*field.number = ReadProfileNumber(m_platform, field.key);
        }
    }
    // An empty address or executable shows what the program uses in its place.
    if (m_strUpdateURL.empty()) {
        m_strUpdateURL = kDefaultUpdateUrl;
    }
    if (m_strQuake2Exe.empty()) {
        m_strQuake2Exe = kDefaultGameExecutable;
    }

    m_ui->setupUi(this);
    m_ui->keepConsoleLogs->setText(
        tr("Keep the console &logs of the last %1 runs").arg(kKeptConsoleLogs));
    connect(m_ui->quake2DirBrowse, &QPushButton::clicked, this, &CSettingsDialog::OnBrowse);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CSettingsDialog::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CSettingsDialog::reject);
    UpdateData(false);
}

CSettingsDialog::~CSettingsDialog() = default;

void CSettingsDialog::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        m_strQuake2Dir = m_ui->quake2Dir->text().toStdString();
        m_strUpdateURL = m_ui->updateUrl->text().toStdString();
        m_nNoResize = m_ui->noResize->isChecked() ? 1 : 0;
        m_nAutoload = m_ui->autoload->isChecked() ? 1 : 0;
        m_nKeepConsoleLogs = m_ui->keepConsoleLogs->isChecked() ? 1 : 0;
        m_strHeader = m_ui->header->text().toStdString();
    } else {
        m_ui->quake2Dir->setText(QString::fromStdString(m_strQuake2Dir));
        m_ui->updateUrl->setText(QString::fromStdString(m_strUpdateURL));
        m_ui->noResize->setChecked(m_nNoResize != 0);
        m_ui->autoload->setChecked(m_nAutoload != 0);
        m_ui->keepConsoleLogs->setChecked(m_nKeepConsoleLogs != 0);
        m_ui->header->setText(QString::fromStdString(m_strHeader));
    }
}

int CSettingsDialog::SaveToProfile() {
    // Every value is written even after a failure, so that as much as possible is kept.
    bool written = true;
    for (const ProfileField& field : kProfileFields) {
        written = (field.key.type == ProfileType::Text
                       ? WriteProfileText(m_platform, field.key, this->*field.text)
                       : WriteProfileNumber(m_platform, field.key, this->*field.number)) &&
                  written;
    }
    return written ? 1 : 0;
}

void CSettingsDialog::accept() {
    UpdateData(true);
    QDialog::accept();
}

// The "..." button: the user picks the game executable; its folder becomes the Quake II
// directory and its name the executable that Run Quake2 starts. Like every browse button it
// does not read the controls first: all of them show their fields again.
void CSettingsDialog::OnBrowse() {
    // Take what was typed first, so showing the chosen folder loses none of it.
    UpdateData(true);
    FileDialogRequest request;
    request.initialFileName = kDefaultGameExecutable;
    request.flags |= Ofn::ExistingFile;
    request.filters = {{"Executables (*.exe)", "*.exe"}, {"All Files (*.*)", "*.*"}};
#ifndef _WIN32
    // Game executables here have no ".exe": the dialog opens on all files.
    request.selectedFilter = 1;
#endif
    const std::optional<FileDialogResult> chosen = m_platform.FileDialog(request);
    if (!chosen) {
        return;
    }
    ExecutablePath executable = SplitExecutablePath(chosen->fullPath, kNativeSeparator);
    m_strQuake2Dir = std::move(executable.directory);
    m_strQuake2Exe = std::move(executable.fileName);
    UpdateData(false);
}
