// SPDX-License-Identifier: GPL-2.0-or-later
// The files of a Quake II installation as the game finds them by name for "exec": the mod's
// folder first, then baseq2; in each folder the .pak archives before the loose files (.pk3 and
// other zip archives are not read).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The folder of the original game's data, below the Quake II directory.
inline constexpr std::string_view kBaseGameFolder = "baseq2";

// A file the game found.
struct GameFile {
    std::string text;
    // Where it was found, for people: "skarrow/common.cfg", or "baseq2/pak0.pak: common.cfg".
    std::string where;
};

// An entry of a .pak archive's directory.
struct PakDirectoryEntry {
    std::string name;
    std::size_t offset = 0;
    std::size_t length = 0;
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
    struct Pak {
        std::filesystem::path file;
        std::string where;  // "baseq2/pak0.pak"
        std::vector<PakDirectoryEntry> entries;
    };
    struct Folder {
        std::filesystem::path path;
        std::string name;
        std::vector<Pak> paks;  // in the order the game searches them
    };

    std::vector<Folder> m_folders;  // in the order the game searches them
};
