// SPDX-License-Identifier: GPL-2.0-or-later
// The Settings dialog: the Quake II directory and the game executable, the version update
// address, the header text of written config files, the automatic load of the last edited
// config and whether Run Quake2 keeps the console logs of earlier runs, all kept in the
// profile's "Settings" section.
#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace Ui {
class CSettingsDialog;
}

// A file's full path split at its last separator.
struct ExecutablePath {
    std::string directory;  // without a trailing separator, but for a root folder ("/")
    std::string fileName;
};
ExecutablePath SplitExecutablePath(std::string_view fullPath, char separator);

class CSettingsDialog : public QDialog {
    Q_OBJECT

public:
    // Reads the fields from the profile and shows them.
    explicit CSettingsDialog(Platform& platform, QWidget* parent = nullptr);
    ~CSettingsDialog() override;

    // Moves the fields into the controls, or with `saveAndValidate` the controls into the
    // fields. No field has a check.
    void UpdateData(bool saveAndValidate);
    // Writes the fields to the profile: 1, or 0 when the profile could not be written. The
    // program calls it after OK; the dialog never does.
    int SaveToProfile();

    // OK: the fields take the controls' values, and the dialog closes.
    void accept() override;

    std::string m_strQuake2Dir;
    std::string m_strUpdateURL;
    int m_nNoResize = 0;
    int m_nAutoload = 1;
    int m_nKeepConsoleLogs = 0;
    std::string m_strHeader;
    // The game executable's file name, set by the browse button.
    std::string m_strQuake2Exe;

private:
    void OnBrowse();

    Platform& m_platform;
    std::unique_ptr<Ui::CSettingsDialog> m_ui;
};
