// SPDX-License-Identifier: GPL-2.0-or-later
// What the help tells about the settings, made from their descriptions and the defaults file:
// a line for each setting's values, and the help topics of the tabs.
#pragma once

#include <string>
#include <string_view>

#include "settings/setting.h"
#include "store/settings_table.h"

// The values a setting takes, in a line: "A whole number from 0 to 65535.",
// "One of: 0 - Off, 1 - On.", "Text of at most 50 characters."
std::string SettingValuesText(const SettingDescription& setting);

// The label without its closing colon and blanks, as a name: "Hostname".
std::string_view SettingName(const SettingDescription& setting);

// The What's This text of a setting's control: its name, variable and values, as rich text.
std::string SettingWhatsThis(const SettingDescription& setting);

// A tab's help topic, as HTML: `introHtml`, then a table of every setting on the tab with its
// label, variable, values and the value in `defaults`.
std::string PageHelpHtml(const PageDescription& page, const SettingsTable& defaults,
                         std::string_view introHtml);

// The topic of the server settings: `introHtml`, then every setting of every tab, each linked
// to its tab's topic ("help:page-106").
std::string ServerSettingsHelpHtml(const SettingsTable& defaults, std::string_view introHtml);

// The contents: `introHtml`, then a link to every topic.
std::string ContentsHelpHtml(std::string_view introHtml);

// The name of a tab's topic: "page-106".
std::string PageTopic(const PageDescription& page);
inline constexpr std::string_view kContentsTopic = "contents";
inline constexpr std::string_view kServerSettingsTopic = "server-settings";
