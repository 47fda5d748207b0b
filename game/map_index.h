// SPDX-License-Identifier: GPL-2.0-or-later
// The maps of a Quake II installation as the server finds them for "map NAME": each
// maps/NAME.bsp below the mod's folder and baseq2, loose or in an archive, in the order the
// game searches them (see GameSearchPath), with its title and kind from its entities, and the
// mod's map list file, whose lines name maps.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What a map is made for, by the starts its entities hold.
enum class MapKind {
    kDeathmatch,      // info_player_deathmatch
    kCaptureTheFlag,  // item_flag_team1
    kSinglePlayer,    // info_player_start alone
    kOther,           // none of them
};

// "deathmatch", "ctf", "single player", "other".
std::string_view MapKindName(MapKind kind);

// Where a map file lies.
struct MapSource {
    std::filesystem::path file;  // the loose .bsp file, or the archive that holds the map
    std::string entry;           // the map's path in the archive; empty for a loose file
    // For people, below the Quake II directory: "baseq2/maps/q2dm1.bsp",
    // "baseq2/pak0.pak: maps/q2dm1.bsp".
    std::string where;
    friend bool operator==(const MapSource&, const MapSource&) = default;
};

// What the entities of a map file say, and what keeps the game from loading it.
struct MapDescription {
    std::string title;  // the "message" of the worldspawn entity, as written
    MapKind kind = MapKind::kOther;
    // Why the server (or a client) can't load the file, with what the game says; empty when
    // nothing does.
    std::string problem;
};

// The first bytes of a map file: the identifier, the version and the 19 lumps' places.
inline constexpr std::size_t kBspHeaderBytes = 8 + 19 * 8;
// The game keeps the entity text and its end in 0x40000 bytes.
inline constexpr std::size_t kMaxEntityBytes = 0x40000 - 1;

// Describes the map file of `size` bytes that `read(offset, length)` reads (nothing when it
// can't): its header, then its entity text, of at most kMaxEntityBytes.
MapDescription DescribeMap(
    std::uint64_t size,
    const std::function<std::optional<std::string>(std::uint64_t, std::size_t)>& read);

// Describes the entity text of a map, read as the game reads it.
MapDescription DescribeEntities(std::string_view entities);

// A map that "map NAME" loads.
struct InstalledMap {
    std::string name;  // NAME, as the folder or the archive spells it
    std::string title;
    MapKind kind = MapKind::kOther;
    std::string problem;  // why the game can't load the copy it finds; empty when it can
    MapSource source;     // the copy the server loads
    // The other copies that the name reaches, in the order the game searches them: the
    // server never loads them while the first is there.
    std::vector<MapSource> hidden;
};

// A file that the index could not take as it is, and what the server does with it.
struct MapIndexFinding {
    std::string where;  // as MapSource::where
    std::string message;
    friend bool operator==(const MapIndexFinding&, const MapIndexFinding&) = default;
};

// The maps of an installation. Built by BuildMapIndex and never changed after: one index may be
// read by any number of threads.
class CMapIndex {
public:
    // No installation: no maps.
    CMapIndex() = default;

    // Every map once, by name without case, then by name: the names of one map in any case
    // that all find the same copies are one map, under the first of those names in the order
    // the game searches them (an archive's q2dm1 and Q2DM1 are one); elsewhere than on Windows
    // a loose file spelt with capitals is found by its own spelling only, and is a map of its
    // own. Its size grows with the files, never with their square.
    const std::vector<InstalledMap>& Maps() const { return m_maps; }
    // The archives and map files that can't be read or loaded, in the order the game searches
    // them.
    const std::vector<MapIndexFinding>& Findings() const { return m_findings; }
    // The folders searched, in the order the game searches them: the mod's folder, baseq2.
    const std::vector<std::filesystem::path>& Folders() const { return m_folders; }

    // The map that "map NAME" loads, as the server finds maps/NAME.bsp: in an archive the name
    // matches in any case; a loose file matches by its name as written, or when its name is in
    // lower case (the server tries the name lowered next), and in any case on Windows. Nothing
    // when the server finds none ("Can't find maps/NAME.bsp").
    std::optional<InstalledMap> Find(std::string_view name) const;

    // Whether the folders, archives or loose maps changed, came or went since the index was
    // built: then a new index tells the installation as it is now. Reads only the files'
    // times and sizes and the names in the folders, but of every archive and loose map, which
    // on a slow or network drive takes a while: ask it off a window's thread (any thread may).
    bool IsStale() const;

private:
    friend CMapIndex BuildMapIndex(const std::filesystem::path& quake2Directory,
                                   std::string_view modFolder, const std::atomic<bool>* cancel);

    struct Copy {
        std::string name;
        MapSource source;
        MapDescription description;
    };
    // What tells a change of a file or folder: its time, and a file's size or the names a
    // folder holds (some file systems keep times in whole seconds).
    struct Stamp {
        std::filesystem::path path;
        bool exists = false;
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        std::size_t names = 0;  // the sum of the hashes of a folder's names
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    static Stamp StampOf(const std::filesystem::path& path);

    // The maps of an archive, and the loose maps of a game folder, in the order the game
    // searches them.
    void AddArchive(const std::filesystem::path& file, const std::string& where,
                    const std::atomic<bool>* cancel);
    void AddLooseMaps(const std::filesystem::path& folder, const std::string& folderName,
                      const std::atomic<bool>* cancel);
    void AddCopy(std::string name, MapSource source, MapDescription description);
    // Groups the copies by their names in lower case and makes the maps of each.
    void ListMaps();

    std::vector<Copy> m_copies;  // every map file, in the order the game searches them
    // The copies by their names in lower case, each list in the order of m_copies.
    std::unordered_map<std::string, std::vector<std::size_t>> m_copiesByName;
    std::vector<InstalledMap> m_maps;
    std::vector<MapIndexFinding> m_findings;
    std::vector<std::filesystem::path> m_folders;
    std::vector<Stamp> m_stamps;
};

// Reads the maps of the Quake II installation in `quake2Directory` for the mod in its folder
// `modFolder` ("skarrow"; empty or "baseq2" for the original game). A damaged archive, a file
// that is no map of the game's version, an entity text too large for the game or a name too
// long for it gives a finding for that file and never stops the reading; nothing is written.
// It takes a while for a large installation: build it off a window's thread. Every thread may
// build one. When `cancel` turns true the reading ends soon (it is checked between archives and
// between files), with an index that is not to be used. The maps of one archive inflate to at
// most 64 MiB and 16 times the archive's size: the maps after that are listed without titles,
// with a finding for the archive. Nothing is thrown: a failure (out of memory) is a finding.
CMapIndex BuildMapIndex(const std::filesystem::path& quake2Directory, std::string_view modFolder,
                        const std::atomic<bool>* cancel = nullptr);

// A map of a map list file.
struct MapListEntry {
    std::size_t line = 0;  // counted from 1
    std::string name;      // the line's first word
    std::string rest;      // the rest of the line after it, as written
    friend bool operator==(const MapListEntry&, const MapListEntry&) = default;
};

// The maps of the mod's map list file `text`: one a line, its first word. Blank lines and
// lines that begin (after blanks) with #, // or ; name no map.
std::vector<MapListEntry> ReadMapList(std::string_view text);
