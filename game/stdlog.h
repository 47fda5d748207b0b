// SPDX-License-Identifier: GPL-2.0-or-later
// The mod's standard log (sl_filename), a StdLog 1.2 file: header lines that start with two
// tabs ("\t\tStdLog\t1.2", "\t\tMap\tq2dm1", "\t\tPlayerConnect\tNAME\t...", "\t\tPlayerRename\t
// OLD\tNEW\t...", "\t\tPlayerLeft\tNAME\t...", "\t\tGameStart", "\t\tGameEnd" ...) and a score
// line an event, its fields by tabs: killer, target, type ("Kill", "Suicide", ...), weapon,
// score, time. Read line by line, it tells the frags of each player on the current map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A player of the current map.
struct StdLogPlayer {
    std::string name;
    std::int64_t frags = 0;  // the scores of the events that the player was the killer of
    std::int64_t deaths = 0;
    bool left = false;  // a PlayerLeft came after the player's last PlayerConnect
    friend bool operator==(const StdLogPlayer&, const StdLogPlayer&) = default;
};

class CStdLogReader {
public:
    // Far more names than one map sees, renames included; those after are not counted.
    static constexpr std::size_t kMaxPlayers = 1024;

    // One line of the log, without its line end.
    void Read(std::string_view line);

    // Whether a "StdLog" header was read: the file is a standard log.
    bool IsStdLog() const { return !m_strVersion.empty(); }
    const std::string& Version() const { return m_strVersion; }  // "1.2"
    const std::string& Map() const { return m_strMap; }          // the current map
    // The players of the current map in the order they first came.
    const std::vector<StdLogPlayer>& Players() const { return m_players; }
    // Why some of the map's events are not counted, for people; empty when all are.
    const std::string& Problem() const { return m_strProblem; }

private:
    std::vector<StdLogPlayer>::iterator Find(std::string_view name);
    // The player of that name, added when new; none for no name or beyond the budget.
    StdLogPlayer* Player(std::string_view name);

    std::string m_strVersion;
    std::string m_strMap;
    std::vector<StdLogPlayer> m_players;
    std::string m_strProblem;
};
