// SPDX-License-Identifier: GPL-2.0-or-later
// The files of a Quake II installation as the game finds them by name for "exec": the mod's
// folder first, then baseq2; in each folder the .pak archives before the loose files (.pk3 and
// other zip archives are not read).
#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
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

// The directory of a .pak archive, as the game reads it: "PACK", then the directory's offset and
// length as little-endian 32-bit numbers, then 64-byte entries of a 56-byte name, an offset and
// a length. Nothing when the header or the directory doesn't fit the file of `fileSize` bytes.
struct PakDirectoryEntry {
    std::string name;
    std::size_t offset = 0;
    std::size_t length = 0;
};
std::optional<std::vector<PakDirectoryEntry>> ReadPakDirectory(std::istream& in,
                                                               std::size_t fileSize);

class CGameFiles {
public:
    // No game directory: nothing is ever found.
    CGameFiles() = default;
    // The installation in `quake2Directory`, running the mod in its folder `modFolder` ("skarrow").
    CGameFiles(std::filesystem::path quake2Directory, std::string modFolder);

    // Whether a game directory is known at all.
    bool HasDirectory() const { return !m_folders.empty(); }
    const std::filesystem::path& Directory() const { return m_directory; }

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

    std::filesystem::path m_directory;
    std::vector<Folder> m_folders;  // in the order the game searches them
};
