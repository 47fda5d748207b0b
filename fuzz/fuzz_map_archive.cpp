// SPDX-License-Identifier: GPL-2.0-or-later
// Any bytes as a map file, as its entity text, and as a .pak and a .pk3 archive of baseq2 that
// the index of the installed maps and exec read: no crash, no hang, no read out of bounds, no
// exception; a file the index can't read is a finding for that file; every map it lists is
// found by its name in the archive; the maps grow with the archive's entries, never with their
// square (case variants of one name are one map), and exec never reads more than it asks for.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "game/game_files.h"
#include "game/map_index.h"

namespace {

// The Quake II directory of this fuzzer, removed when it ends.
class Installation {
public:
    Installation()
        : m_path(std::filesystem::temp_directory_path() /
                 ("cfgwright-fuzz-maps-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(m_path / "baseq2");
    }
    ~Installation() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Installation installation;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    (void)DescribeEntities(bytes);
    (void)DescribeMap(bytes.size(),
                      [&](std::uint64_t offset, std::size_t length) -> std::optional<std::string> {
                          if (offset > bytes.size() || length > bytes.size() - offset) {
                              return std::nullopt;
                          }
                          return bytes.substr(offset, length);
                      });

    for (const char* name : {"pak0.pak", "pak0.pk3"}) {
        const std::filesystem::path archive = installation.Path() / "baseq2" / name;
        std::ofstream(archive, std::ios::binary) << bytes;
        const CMapIndex index = BuildMapIndex(installation.Path(), "");
        for (const MapIndexFinding& finding : index.Findings()) {
            if (!finding.where.starts_with(std::string("baseq2/") + name)) {
                __builtin_trap();
            }
        }
        // The smallest entry that names a map takes 46 bytes of a zip's directory.
        const std::size_t mostEntries = bytes.size() / 46 + 1;
        if (index.Maps().size() > mostEntries) {
            __builtin_trap();
        }
        const CGameFiles files(installation.Path(), "");
        for (const InstalledMap& map : index.Maps()) {
            const std::optional<InstalledMap> found = index.Find(map.name);
            if (!found || found->source != map.source || map.source.file != archive ||
                map.hidden.size() > mostEntries) {
                __builtin_trap();
            }
            constexpr std::size_t kAsked = 4096;
            const std::optional<GameFile> file = files.Find(map.source.entry, kAsked);
            if (file &&
                (file->text.size() > kAsked || file->text.size() > file->size || file->outside)) {
                __builtin_trap();
            }
        }
        std::filesystem::remove(archive);
    }
    return 0;
}
