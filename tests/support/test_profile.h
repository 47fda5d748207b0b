// SPDX-License-Identifier: GPL-2.0-or-later
// The program's profile as the widget tests see it: the file under the tests' XDG_CONFIG_HOME on
// Linux, the registry key of the tests' Wine prefix on Windows.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

// The folder that holds the profile file on Linux.
inline std::filesystem::path ProfileFolder() {
    return std::filesystem::path(qgetenv("XDG_CONFIG_HOME").toStdString()) / "Vandreth";
}

// Removes the profile, as if the program had never run.
inline void ClearProfile() {
#ifdef _WIN32
    QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Vandreth"), QSettings::NativeFormat)
        .clear();
#else
    std::filesystem::remove_all(ProfileFolder());
#endif
}

// The profile as the lines of its file: "[Section]", then "Key=Value" a line. On Windows the
// registry's sections and values in the same form. Empty when there is none.
inline std::string ProfileText() {
#ifdef _WIN32
    QSettings registry(QStringLiteral("HKEY_CURRENT_USER\\Software\\Vandreth\\Cfgwright"),
                       QSettings::NativeFormat);
    std::string text;
    for (const QString& section : registry.childGroups()) {
        // Written as the profile file writes it.
        text += "[" + QString(section).replace(u' ', QStringLiteral("%20")).toStdString() + "]\n";
        registry.beginGroup(section);
        for (const QString& key : registry.childKeys()) {
            text += key.toStdString() + "=" + registry.value(key).toString().toStdString() + "\n";
        }
        registry.endGroup();
    }
    return text;
#else
    return ReadFile(ProfileFolder() / "Cfgwright.conf");
#endif
}
