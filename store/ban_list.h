// SPDX-License-Identifier: GPL-2.0-or-later
// The ban list: listip.cfg, the script of "sv addip" lines that the game's "sv writeip" writes
// into the mod's folder and that a server runs with "exec listip.cfg" to fill its IP filter
// again (a "map" and a restart empty it). Read as the game runs it and written as the game
// writes it ("set filterban N", one "sv addip a.b.c.d" line an entry, LF line ends), with what
// a person adds: a comment line ("// ...") above an entry is its comment, and every other line
// is kept in its place.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ip_filter.h"

// The file's name in the mod's folder, where "sv writeip" writes it.
inline constexpr std::string_view kBanListFileName = "listip.cfg";

struct BanEntry {
    std::string mask;      // as written after "sv addip"
    std::string comment;   // the comment line above it, without its "//" and the blank after it
    std::size_t line = 0;  // where its "sv addip" line was read, from 1; 0 once edited
};

// What is wrong with an entry, for people.
struct BanProblem {
    std::size_t entry = 0;  // counted from 0
    std::string text;       // "the same filter as entry 2 (192.168.0.0)"
};

// Whether `comment` can stand in a comment line above an entry: the game runs what follows a
// ';' as a command even in a comment line, and a line break, a NUL or another control
// character would end the line or change what the game reads. Empty when it can; else why.
std::string BanCommentProblem(std::string_view comment);

class CBanList {
public:
    CBanList() = default;
    // The list that `text` holds; LF and CR LF end a line.
    explicit CBanList(std::string_view text);

    // The file: its lines in their order, an edited or added entry under its comment, LF line
    // ends as the game writes them.
    std::string Text() const;

    std::size_t Count() const { return m_entries.size(); }
    const BanEntry& Entry(std::size_t i) const { return m_entries.at(i); }
    const std::vector<BanEntry>& Entries() const { return m_entries; }
    // An added entry goes after the last one.
    void Add(BanEntry entry);
    void Replace(std::size_t i, BanEntry entry);
    // Its comment goes with it.
    void Remove(std::size_t i);
    // Where the entry with the filter that `mask` makes stands: removing a mask takes that
    // filter away as "sv removeip" does, whatever the spelling.
    std::optional<std::size_t> Find(std::string_view mask) const;

    // What a match means: true (filterban not 0, the game's default) refuses the listed
    // addresses, false admits only them.
    bool Refuses() const;
    // Sets filterban in its line, or in a new first line.
    void SetRefuses(bool refuses);

    // Each entry's problems: a mask the game refuses or reads otherwise than it looks, a
    // filter that an entry before it already makes, an entry past the game's 1,024.
    std::vector<BanProblem> Problems() const;

private:
    // A line of the file that is no entry: "set filterban" or a line kept as it is. It stands
    // before the entry numbered `before` (counted from 0; Count() at the end).
    struct Line {
        std::string text;
        std::size_t before = 0;
        bool filterban = false;
        bool afterNul = false;  // at or after the first NUL byte, where the game stops reading
    };
    // Whether `line` is a comment line that reads as the comment of an entry below it.
    static bool IsEntryComment(const Line& line);

    std::vector<BanEntry> m_entries;
    std::vector<Line> m_lines;
};

// Reads the ban list in `file`; nothing when it can't be read (no regular file, larger than
// the reader takes), with `problem` saying why.
std::optional<CBanList> ReadBanList(const std::filesystem::path& file,
                                    std::string* problem = nullptr);
