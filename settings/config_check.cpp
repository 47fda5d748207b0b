// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/config_check.h"

#include <optional>
#include <sstream>
#include <unordered_map>

#include "settings/setting.h"
#include "settings/setting_rules.h"
#include "store/config_file.h"

namespace {

// Every described setting by its variable, built once: a long script looks up each line.
const SettingDescription* Described(std::string_view name) {
    static const std::unordered_map<std::string_view, const SettingDescription*> settings = [] {
        std::unordered_map<std::string_view, const SettingDescription*> map;
        for (const PageDescription* page : SettingsPages()) {
            for (const SettingDescription& setting : page->settings) {
                map.emplace(setting.name, &setting);
            }
        }
        return map;
    }();
    const auto found = settings.find(name);
    return found == settings.end() ? nullptr : found->second;
}

// What is wrong with the value of a "set" line that the table took.
std::optional<std::string> ValueProblem(const ConfigAssignment& assignment) {
    const std::string& value = assignment.value;
    if (value.empty()) {
        return std::string("the line has no value, so the game leaves the variable as it was");
    }
    if (std::optional<std::string> problem = UnreadableValueProblem(value)) {
        return problem;
    }
    const std::size_t length = Unquoted(value).size();
    if (length > kOriginalValueChars) {
        return "the value is " + std::to_string(length) +
               " characters long; the original engine cuts it after " +
               std::to_string(kOriginalValueChars) + " (today's ports take 1023)";
    }
    if (const SettingDescription* setting = Described(assignment.name)) {
        return SettingValueProblem(*setting, value);
    }
    return std::nullopt;
}

}  // namespace

std::vector<ConfigFinding> CheckConfigText(std::string_view text, const SettingsTable& defaults) {
    SettingsTable table = defaults;
    ConfigReading reading;
    std::istringstream in{std::string(text)};
    ReadConfigText(in, table, &reading);

    std::vector<ConfigFinding> findings;
    if (text.size() > kOriginalScriptBytes) {
        findings.push_back(
            {1, "script",
             "the script is " + std::to_string(text.size()) +
                 " bytes; the original engine runs none over " +
                 std::to_string(kOriginalScriptBytes) +
                 " bytes (8 KB) and drops it whole (today's ports take 32 to 64 KB)"});
    }
    std::unordered_map<std::string_view, std::size_t> setAt;
    for (const ConfigAssignment& assignment : reading.assignments) {
        auto add = [&](std::string message) {
            findings.push_back({assignment.line, assignment.name, std::move(message)});
        };
        const auto [earlier, first] = setAt.try_emplace(assignment.name, assignment.line);
        if (!first) {
            add("set again after line " + std::to_string(earlier->second) +
                "; the later value wins");
            earlier->second = assignment.line;
        }
        if (!assignment.known) {
            add("no page edits this variable; the line is kept as it is and not checked");
        } else if (assignment.name != "MASTER" && assignment.name != "MAP") {
            if (std::optional<std::string> problem = ValueProblem(assignment)) {
                add(std::move(*problem));
            }
        }
    }
    // The script's own finding stands on line 1, and the assignments come in line order.
    return findings;
}

std::string FormatFinding(std::string_view file, const ConfigFinding& finding) {
    return std::string(file) + ":" + std::to_string(finding.line) + ": " + finding.name + ": " +
           finding.message;
}
