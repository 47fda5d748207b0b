// SPDX-License-Identifier: GPL-2.0-or-later
// The platform operations carried out with Qt: message boxes, the user's profile in QSettings,
// file dialogs, the current directory, detached processes, the main window's status bar and the
// desktop's text editor.
#pragma once

#include <QPointer>
#include <QStatusBar>
#include <QString>
#include <QWidget>

#include "platform/platform.h"
#include "platform/qt_profile.h"

class QtPlatform : public Platform {
public:
    // The owner of message boxes and file dialogs; without one they have no owner.
    void SetMainWindow(QWidget* window) { m_mainWindow = window; }
    // The status bar whose message the status line replaces; without one the status line is
    // not shown.
    void SetStatusBar(QStatusBar* statusBar) { m_statusBar = statusBar; }

    // False when the profile exists but cannot be read as a profile (a damaged file, or a
    // folder in the file's place); the program warns the user and goes on with the defaults.
    bool ProfileReadable();
    // Where the profile is kept: the file on Linux, the registry key on Windows.
    QString ProfileLocation();

    int ShowMessage(std::string_view text, unsigned style, std::string_view title = {}) override;

    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) override;
    int GetProfileInt(std::string_view section, std::string_view key, int defaultValue) override;
    bool HasProfileValue(std::string_view section, std::string_view key) override;
    bool WriteProfileString(std::string_view section, std::string_view key,
                            std::string_view value) override;
    bool WriteProfileInt(std::string_view section, std::string_view key, int value) override;
    bool RemoveProfileValue(std::string_view section, std::string_view key) override;

    std::optional<FileDialogResult> FileDialog(const FileDialogRequest& request) override;

    std::optional<std::string> CurrentDirectory() override;
    bool ChangeDirectory(const std::string& path) override;

    bool StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory) override;

    void SetStatusLine(std::string_view text) override;

    bool OpenInEditor(const std::string& path) override;

private:
    QPointer<QWidget> m_mainWindow;
    QPointer<QStatusBar> m_statusBar;
    QtProfile m_profile;
};
