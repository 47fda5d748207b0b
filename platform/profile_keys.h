// SPDX-License-Identifier: GPL-2.0-or-later
// The program's own stored settings: every key of the profile with its section, its type and
// the default a read gives when the key is absent. Every reader and writer of the profile goes
// through this table.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "store/constants.h"

enum class ProfileType { Text, Number };

struct ProfileKey {
    std::string_view section;
    std::string_view key;
    ProfileType type;
    std::string_view defaultText = {};  // Text
    int defaultNumber = 0;              // Number
};

// The Settings dialog's keys.
inline constexpr ProfileKey kProfileQuake2Dir{kSettingsSection, "Quake2Dir", ProfileType::Text};
// No default: the version check fetches nothing without an address; the Settings dialog offers
// the built-in address.
inline constexpr ProfileKey kProfileUpdateUrl{kSettingsSection, "UpdateURL", ProfileType::Text};
inline constexpr ProfileKey kProfileNoResize{kSettingsSection, "NoResize", ProfileType::Number};
inline constexpr ProfileKey kProfileAutoload{
    kSettingsSection, "Autoload", ProfileType::Number, {}, 1};
inline constexpr ProfileKey kProfileHeader{kSettingsSection, "Header", ProfileType::Text,
                                           kDefaultHeaderText};
// Empty means the usual executable, like an absent one.
inline constexpr ProfileKey kProfileQuake2Exe{kSettingsSection, "Quake2Exe", ProfileType::Text};
// 1: Run Quake2 keeps the console log of the run before, which the server would empty.
inline constexpr ProfileKey kProfileKeepConsoleLogs{kSettingsSection, "KeepConsoleLogs",
                                                    ProfileType::Number};

// The rest of the program's keys.
// The default is the mod folder's SinglePlayer.cfg, which its reader names.
inline constexpr ProfileKey kProfileLastEdited{kSettingsSection, "LastEdited", ProfileType::Text};
inline constexpr ProfileKey kProfileHighlightChanged{
    kSettingsSection, "HighlightChanged", ProfileType::Number, {}, 1};
// The main window's outer frame; a Height of 0 means none was saved.
inline constexpr ProfileKey kProfileStartX{kSettingsSection, "StartX", ProfileType::Number};
inline constexpr ProfileKey kProfileStartY{kSettingsSection, "StartY", ProfileType::Number};
inline constexpr ProfileKey kProfileHeight{kSettingsSection, "Height", ProfileType::Number};
inline constexpr ProfileKey kProfileWidth{kSettingsSection, "Width", ProfileType::Number, {}, 600};
// The servers Connect to Server chose, newest first, separated by blanks (never a password).
inline constexpr ProfileKey kProfileRecentServers{kSettingsSection, "RecentServers",
                                                  ProfileType::Text};

inline std::string ReadProfileText(Profile& profile, const ProfileKey& key) {
    return profile.GetProfileString(key.section, key.key, key.defaultText);
}
// A text key whose default its reader works out.
inline std::string ReadProfileText(Profile& profile, const ProfileKey& key,
                                   std::string_view defaultText) {
    return profile.GetProfileString(key.section, key.key, defaultText);
}
inline int ReadProfileNumber(Profile& profile, const ProfileKey& key) {
    return profile.GetProfileInt(key.section, key.key, key.defaultNumber);
}
inline bool WriteProfileText(Profile& profile, const ProfileKey& key, std::string_view value) {
    return profile.WriteProfileString(key.section, key.key, value);
}
inline bool WriteProfileNumber(Profile& profile, const ProfileKey& key, int value) {
    return profile.WriteProfileInt(key.section, key.key, value);
}
