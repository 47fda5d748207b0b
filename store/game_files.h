// SPDX-License-Identifier: GPL-2.0-or-later
// The files of a Quake II installation as the game finds them by name for "exec": the mod's
// folder first, then baseq2; in each folder the archives before the loose files (see
// GameSearchPath).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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

class CGameFiles {
public:
    // No game directory: nothing is ever found.
    CGameFiles() = default;
    // The installation in `quake2Directory`, running the mod in its folder `modFolder` ("skarrow").
    CGameFiles(const std::filesystem::path& quake2Directory, std::string modFolder);

    // Whether a game directory is known at all.
    bool HasDirectory() const { return !m_folders.empty(); }

    // The file `name` ("common.cfg", "configs/ctf.cfg") as "exec" finds it, with at most its
    // first `maxBytes` bytes; nothing when no folder or archive holds it.
    std::optional<GameFile> Find(std::string_view name, std::size_t maxBytes) const;

private:
    struct Archive {
        std::filesystem::path file;
        std::string where;  // "baseq2/pak0.pak"
        std::vector<ArchiveEntry> entries;
    };
    struct Folder {
        std::filesystem::path path;
        std::string name;
        std::vector<Archive> archives;  // in the order the game searches them
    };

    std::vector<Folder> m_folders;  // in the order the game searches them
};
