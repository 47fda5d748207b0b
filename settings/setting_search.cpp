// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/setting_search.h"

#include <algorithm>
#include <cctype>

#include "store/settings_table.h"

namespace {

// Finds settings by a typed piece of text and tells whether a value differs from its default.
// FindSettings walks the pages, gets each current value through the caller's callback, has Rank
// grade it with the label and variable, and strips the grades after sorting. DiffersFromDefault
// stands apart from the search and picks its comparison by the setting's kind and form.
char Lower(char c) {
    // std::tolower is undefined for negative values other than EOF, and a byte above 127 may be
    // negative as a plain char.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Where `needle` stands in `text`, ignoring case; npos when it does not.
std::size_t FindIgnoringCase(std::string_view text, std::string_view needle) {
    const auto found = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                                   [](char a, char b) { return Lower(a) == Lower(b); });
    return found == text.end() ? std::string_view::npos
                               : static_cast<std::size_t>(found - text.begin());
}

// How well a setting answers the query: 0 a label or variable that starts with it, 1 one
// that holds it, 2 a value that holds it, 3 no match.
int Rank(const SettingDescription& setting, std::string_view value, std::string_view query) {
    const std::size_t inLabel = FindIgnoringCase(setting.label, query);
    const std::size_t inName = FindIgnoringCase(setting.name, query);
    // For "time", the label "Timelimit" gives 0, while "Vote time:" of vote_time holds it only at
    // position 5 and gives 1.
    if (inLabel == 0 || inName == 0) {
        return 0;
    }
    if (inLabel != std::string_view::npos || inName != std::string_view::npos) {
        return 1;
    }
    return FindIgnoringCase(value, query) != std::string_view::npos ? 2 : 3;
}

bool IsNumberKind(SettingKind kind) {
    return kind != SettingKind::Text && kind != SettingKind::HookColor;
}

}  // namespace

std::vector<SettingMatch> FindSettings(std::string_view query, const CurrentValueOf& valueOf) {
    std::vector<std::pair<int, SettingMatch>> ranked;
    // An empty needle is found at position 0 of any non-empty text, so without this exit Rank
    // would put such settings at 0.
    if (query.empty()) {
        return {};
    }
    for (const PageDescription* page : SettingsPages()) {
        for (const SettingDescription& setting : page->settings) {
            std::string value = valueOf(setting);
            const int rank = Rank(setting, value, query);
            if (rank < 3) {
                ranked.push_back({rank, {page, &setting, std::move(value)}});
            }
        }
    }
    // Stable: within a rank the settings stay in tab order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SettingMatch> matches;
    matches.reserve(ranked.size());
    for (auto& [rank, match] : ranked) {
        matches.push_back(std::move(match));
    }
    return matches;
}

bool DiffersFromDefault(const SettingDescription& setting, std::string_view current,
                        std::string_view defaultValue) {
    // Has to come before the IsNumberKind test, which Real passes too: as whole numbers, 0.50 and
    // 0.75 would count as equal.
    if (setting.kind == SettingKind::Real) {
        return ParseLeadingFloat(current) != ParseLeadingFloat(defaultValue);
    }
    if (IsNumberKind(setting.kind)) {
        return ParseLeadingInt(current) != ParseLeadingInt(defaultValue);
    }
    if (setting.form == TextForm::Password) {
        // Settles only the case where both are absent; "none" against a real password goes on to
        // the comparisons below.
        const auto none = [](std::string_view value) { return value.empty() || value == "none"; };
        if (none(current) && none(defaultValue)) {
            return false;
        }
    }
    if (setting.form == TextForm::Quoted || setting.kind == SettingKind::HookColor) {
        return Unquoted(current) != Unquoted(defaultValue);
    }
    return current != defaultValue;
}
