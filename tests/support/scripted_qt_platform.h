// SPDX-License-Identifier: GPL-2.0-or-later
// The Qt platform with its modal dialogs scripted: message boxes and file dialogs are answered
// by a ScriptedPlatform, everything else (the profile file, processes, the status bar, the
// current directory) is the real thing.
#pragma once

#include <filesystem>

#include "platform/qt_platform.h"
#include "support/scripted_platform.h"

class ScriptedQtPlatform : public QtPlatform {
public:
    int ShowMessage(std::string_view text, unsigned style, std::string_view title) override {
        return script.ShowMessage(text, style, title);
    }
    std::optional<FileDialogResult> FileDialog(const FileDialogRequest& request) override {
        std::optional<FileDialogResult> chosen = script.FileDialog(request);
        if (chosen) {
            ChangeDirectory(std::filesystem::path(chosen->fullPath).parent_path().string());
        }
        return chosen;
    }

    ScriptedPlatform script;
};
