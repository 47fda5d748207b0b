// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/server_compare.h"

#include "settings/setting_search.h"

std::string GameWordOf(const std::string& tableValue) {
    return std::string(Unquoted(tableValue));
}

std::vector<ServerDifference> CompareWithServer(
    const SettingsTable& table, const std::map<std::string, std::string>& serverValues) {
    std::vector<ServerDifference> differences;
    for (const PageDescription* page : SettingsPages()) {
        for (const SettingDescription& setting : page->settings) {
            std::string value;
            // MASTER and MAP, the last two entries, stand for commands, not variables.
            const int position = table.FindSetting(setting.name);
            if (position < 0 || static_cast<std::size_t>(position) + 2 >= table.Count() ||
                setting.form == TextForm::Password || setting.name == "dedicated" ||
                table.GetSettingString(setting.name, value, StringForm::Raw) != 0) {
                continue;
            }
            const auto held = serverValues.find(std::string(setting.name));
            // An empty value writes no line: a server without the variable agrees.
            if (held == serverValues.end() && GameWordOf(value).empty()) {
                continue;
            }
            ServerDifference difference{
                page, &setting, {}, held == serverValues.end(), GameWordOf(value)};
            if (!difference.missing) {
                difference.onServer = held->second;
                // Numbers compare as numbers, texts as the words the game holds.
                if (!DiffersFromDefault(setting, difference.inDocument, held->second)) {
                    continue;
                }
            }
            differences.push_back(std::move(difference));
        }
    }
    return differences;
}
