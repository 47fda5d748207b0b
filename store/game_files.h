// SPDX-License-Identifier: GPL-2.0-or-later
// The files of a Quake II installation as the game finds them by name for "exec": the mod's
// folder first, then baseq2; in each folder the archives before the loose files (see
// GameSearchPath).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game_archive.h"

// A file the game found.
struct GameFile {
    std::string text;
    // Where it was found, for people: "skarrow/common.cfg", or "baseq2/pak0.pak: common.cfg".
    std::string where;
};

class CGameFiles {
public:
    // No game directory: nothing is ever found.
    CGameFiles() = default;
    // The installation in `quake2Directory`, running the mod in its folder `modFolder` ("skarrow").
    CGameFiles(const std::filesystem::path& quake2Directory, std::string modFolder);

    // Whether a game directory is known at all.
    bool HasDirectory() const { return !m_folders.empty(); }

    // The file `name` ("common.cfg", "configs/ctf.cfg") as "exec" finds it; nothing when no
    // folder or archive holds it, or when the name would leave the game's folders.
    std::optional<GameFile> Find(std::string_view name) const;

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
