// SPDX-License-Identifier: GPL-2.0-or-later
// The user's profile in QSettings: the registry key HKEY_CURRENT_USER\Software\Vandreth\Cfgwright
// on Windows, $XDG_CONFIG_HOME/Vandreth/Cfgwright.conf elsewhere. Qt Core only, so that
// cfgwright-cli reads and writes the same profile as the desktop program.
#pragma once

#include <QString>

#include <memory>

#include "platform/platform.h"

class QSettings;

class QtProfile : public Profile {
public:
    QtProfile();

    // False when the profile exists but cannot be read as a profile (a damaged file, or a
    // folder in the file's place).
    static bool Readable();
    // Where the profile is kept: the file on Linux, the registry key on Windows.
    static QString Location();

    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) override;
    int GetProfileInt(std::string_view section, std::string_view key, int defaultValue) override;
    bool HasProfileValue(std::string_view section, std::string_view key) override;
    bool WriteProfileString(std::string_view section, std::string_view key,
                            std::string_view value) override;
    bool WriteProfileInt(std::string_view section, std::string_view key, int value) override;
    bool RemoveProfileValue(std::string_view section, std::string_view key) override;

private:
    // Held open while the profile lives: Qt keeps a parsed profile file for the next reader
    // only while one is open, or when the file is small (about a hundred keys). Without it each
    // read of a large profile, such as one with a long server list, parses the whole file anew.
    std::shared_ptr<QSettings> m_pKeptOpen;
};
