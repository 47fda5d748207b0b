// SPDX-License-Identifier: GPL-2.0-or-later
// The files of a Quake II installation as the game finds them by name for "exec": the mod's
// folder first, then baseq2; in each folder the archives before the loose files (see
// GameSearchPath).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game_archive.h"

// A file the game found.
struct GameFile {
    // Its first bytes, as many as the finder asked for at most.
    std::string text;
    // Where it was found, for people: "skarrow/common.cfg", or "baseq2/pak0.pak: common.cfg".
    std::string where;
    std::uint64_t size = 0;  // all its bytes
    // Found outside the Quake II directory's game folders, through ".." in its name (the game
    // follows it all the same).
    bool outside = false;
};

// Copies share one reading of the installation: a copy is cheap, and any number of threads may
// Find at once.
class CGameFiles {
public:
    // No game directory: nothing is ever found.
    CGameFiles() = default;
    // The installation in `quake2Directory`, running the mod in its folder `modFolder` ("skarrow"):
    // each archive's directory is read once, here.
    CGameFiles(const std::filesystem::path& quake2Directory, std::string modFolder);

    // Whether a game directory is known at all.
    bool HasDirectory() const { return m_installation != nullptr; }

    // The file `name` ("common.cfg", "configs/ctf.cfg") as "exec" finds it, with at most its
    // first `maxBytes` bytes; nothing when no folder or archive holds it, or when the first
    // archive entry of that name is one the game can't load. The name is joined to a folder as
    // text, as the game joins it: ".." in it may lead out of the game's folders (then `outside`
    // is set), and on Windows a name with a drive ("C:/x.cfg") names no file. Never throws.
    std::optional<GameFile> Find(std::string_view name, std::size_t maxBytes) const;

private:
    struct Archive {
        std::string where;  // "baseq2/pak0.pak"
        CGameArchive archive;
    };
    struct Folder {
        std::filesystem::path path;
        std::string text;  // its path as UTF-8, to join names to
        std::string name;
        std::vector<Archive> archives;  // in the order the game searches them
    };
    // An archive entry: its folder's, its archive's and its own place.
    struct Entry {
        std::size_t folder = 0;
        std::size_t archive = 0;
        std::size_t entry = 0;
    };
    struct Installation {
        std::vector<Folder> folders;  // in the order the game searches them
        // The first archive entry of each name in lower case, in the order the game searches
        // the archives.
        std::unordered_map<std::string, Entry> entriesByName;
    };

    static void ReadInstallation(Installation& into, const std::filesystem::path& quake2Directory,
                                 const std::string& modFolder);
    std::optional<GameFile> FindIn(const Installation& installation, const std::string& name,
                                   std::size_t maxBytes) const;

    std::shared_ptr<const Installation> m_installation;
};
