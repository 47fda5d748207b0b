// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/stdlog.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "game/text_lines.h"

namespace {

// Keeps a running tally for one map from log lines fed in file order. Read takes one of two paths:
// a line with two leading tabs changes the version, the map or the player rows, and another line
// is tried as a score line. Both look players up in the shared m_players list, which a StdLog or
// Map header empties. The split fields are views into the caller's line, so a row copies the name
// it stores.
std::vector<std::string_view> TabFields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t tab = text.find('\t');; tab = text.find('\t')) {
        // Empty fields are kept so that positions hold: "\tBob\tKill" gives "", "Bob" and "Kill".
        // Even an empty text gives one field, which the caller's front() relies on.
        fields.push_back(text.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        text.remove_prefix(tab + 1);
    }
}

std::string_view Field(const std::vector<std::string_view>& fields, std::size_t i) {
    return i < fields.size() ? fields[i] : std::string_view();
}

}  // namespace

std::vector<StdLogPlayer>::iterator CStdLogReader::Find(std::string_view name) {
    return std::find_if(m_players.begin(), m_players.end(),
                        [&](const StdLogPlayer& player) { return player.name == name; });
}

// The pointer goes stale once a later call adds a row, so Read is done with one player before it
// asks for the next.
StdLogPlayer* CStdLogReader::Player(std::string_view name) {
    if (name.empty()) {
        return nullptr;
    }
    const auto found = Find(name);
    if (found != m_players.end()) {
        return &*found;
    }
    if (m_players.size() >= kMaxPlayers) {
        m_strProblem = "more than " + std::to_string(kMaxPlayers) +
                       " players on one map: the events of the later ones are not counted";
        return nullptr;
    }
    m_players.push_back({std::string(name)});
    return &m_players.back();
}

void CStdLogReader::Read(std::string_view line) {
    if (line.starts_with("\t\t")) {
        const std::vector<std::string_view> fields = TabFields(line.substr(2));
        const std::string_view keyword = fields.front();
        if (keyword == "StdLog" || keyword == "Map") {
            if (keyword == "StdLog") {
                // The "?" keeps IsStdLog() true for a header that names no version.
                m_strVersion = Field(fields, 1).empty() ? "?" : Field(fields, 1);
            } else {
                m_strMap = Field(fields, 1);
            }
            m_players.clear();
            m_strProblem.clear();
        } else if (keyword == "PlayerConnect" || keyword == "PlayerLeft") {
            if (StdLogPlayer* player = Player(Field(fields, 1))) {
                player->left = keyword == "PlayerLeft";
            }
        } else if (keyword == "PlayerRename") {
            const std::string_view from = Field(fields, 1);
            const std::string_view to = Field(fields, 2);
            const auto old = Find(from);
            // Equal names must stop here: the merge below would add the row to itself and then
            // erase it.
            if (old == m_players.end() || to.empty() || from == to) {
                Player(to);
                return;
            }
            const auto taken = Find(to);
            if (taken == m_players.end()) {
                old->name = to;
            } else {
                // The new name was used before on this map: one player, one row.
                taken->frags += old->frags;
                taken->deaths += old->deaths;
                taken->left = old->left;
                // Erasing comes last because it can invalidate both iterators.
                m_players.erase(old);
            }
        }
        return;
    }
    const std::vector<std::string_view> fields = TabFields(line);
    const std::string_view score = Field(fields, 4);
    int points = 0;
    const auto [end, error] = std::from_chars(score.data(), score.data() + score.size(), points);
    if (fields.size() < 5 || score.empty() || error != std::errc() ||
        end != score.data() + score.size()) {
        return;  // no score line
    }
    const std::string_view killer = fields[0];
    const std::string_view target = fields[1];
    const std::string_view type = fields[2];
    // Points without a killer go to the target: "\tBob\tSuicide\t\t-1" takes one frag from Bob
    // and, below, adds one death to him.
    if (StdLogPlayer* scorer = Player(killer.empty() ? target : killer)) {
        scorer->frags += points;
    }
    const bool suicide = EqualsIgnoringCase(type, "Suicide");
    if (suicide || EqualsIgnoringCase(type, "Kill") || EqualsIgnoringCase(type, "TeamKill")) {
        if (StdLogPlayer* dead = Player(suicide && !killer.empty() ? killer : target)) {
            ++dead->deaths;
        }
    }
}
