// SPDX-License-Identifier: GPL-2.0-or-later
// The folders and archives of a Quake II installation in the order the game searches them, and
// the reading of its archives: .pak archives and the zip archives .pk2, .pk3, .pkz and .zip,
// read as the game reads them: stored or deflated entries, inflated with zlib. Nothing in an
// archive is ever written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The folder of the original game's data, below the Quake II directory.
inline constexpr std::string_view kBaseGameFolder = "baseq2";

// The game keeps a file's path below its folders in 64 bytes, with the end.
inline constexpr std::size_t kGamePathBytes = 64;

// Windows matches file names without case; elsewhere the game finds a file by its name as
// written (and, for a loose file, in lower case).
#ifdef _WIN32
inline constexpr bool kCaseBlindFileNames = true;
#else
inline constexpr bool kCaseBlindFileNames = false;
#endif

// A folder that the game searches, with its archives.
struct GameFolder {
    std::string name;  // "skarrow", "baseq2"
    std::filesystem::path path;
    // The archives the game loads from the folder, in the order it searches them; the loose
    // files of the folder come after them all.
    std::vector<std::filesystem::path> archives;
};

// The folders the game searches for the mod in its folder `modFolder` below `quake2Directory`,
// in the order it searches them: the mod's folder (none when `modFolder` is empty or baseq2),
// then baseq2. In each folder the game loads the archives it names pakN (N from 0 to 99) in
// the order .pak, .pk2, .pk3, .pkz, .zip, the lower number first, then the folder's other
// archives in the same order of their kinds, and each archive it loads goes in front of those
// before: so it searches the other archives first (the last kind first, and of one kind the
// last the folder lists first; the folder lists them in an order of the file system's, which
// Cfgwright takes as the order of their names), then the numbered ones, the higher number first.
std::vector<GameFolder> GameSearchPath(const std::filesystem::path& quake2Directory,
                                       std::string_view modFolder);

// A file in an archive.
struct ArchiveEntry {
    std::string name;  // its path in the archive, as the archive spells it: "maps/q2dm1.bsp"
    std::uint64_t size = 0;
    // Where the archive keeps it: the offset of its data (of its local header, in a zip
    // archive), the bytes it takes there, and how.
    std::uint64_t data = 0;
    std::uint64_t stored = 0;
    bool zipped = false;
    bool deflated = false;
};

// One archive, its directory read at once; each Read opens the file anew, so archives may be
// read on any thread, several at a time. A read never allocates more than the bytes the entry
// truly holds inside the file, nor more than it was asked for.
class CGameArchive {
public:
    explicit CGameArchive(const std::filesystem::path& file);

    // Whether the archive could be read as the game reads it; if not, Problem() says why, and
    // what the server does with it.
    bool IsOpen() const { return m_bOpen; }
    const std::string& Problem() const { return m_strProblem; }

    // Its files, in the order of its directory. An entry the game finds but can't load is one
    // of them (it hides the copies after it): EntryProblem tells it.
    const std::vector<ArchiveEntry>& Entries() const { return m_entries; }
    // The archive file's size when its directory was read.
    std::uint64_t Size() const { return m_size; }

    // Why the game finds `entry` by its name but can't load it: its size is more than the game
    // takes, or its data lies past the archive's end. Nothing for a sound entry.
    std::optional<std::string> EntryProblem(const ArchiveEntry& entry) const;

    // `length` bytes of `entry` from `offset`; nothing when it holds fewer or can't be read.
    // `inflateBudget`, when given, is the most bytes inflating may produce (those skipped up to
    // `offset` too), less what this read inflated; when it runs out the read gives nothing and
    // leaves it at 0.
    std::optional<std::string> Read(const ArchiveEntry& entry, std::uint64_t offset,
                                    std::size_t length,
                                    std::uint64_t* inflateBudget = nullptr) const;

private:
    std::filesystem::path m_file;
    std::uint64_t m_size = 0;
    bool m_bOpen = false;
    std::string m_strProblem;
    std::vector<ArchiveEntry> m_entries;
};
