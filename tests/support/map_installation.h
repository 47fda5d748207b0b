// SPDX-License-Identifier: GPL-2.0-or-later
// A Quake II installation of small generated maps: loose maps in baseq2 and in the mod's folder,
// numbered .pak and .pk3 archives and another .pk3 archive that hold maps of their own and copies
// of others, a zip archive that is none, a map of another version, and names that differ only in
// case. Each copy sets a gravity of its own, as the game sets sv_gravity from the world's
// "gravity" when it loads a map, so that the server tells which copy it loaded.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/pak_file.h"
#include "support/test_map.h"
#include "support/zip_file.h"

// The entities of a map: the world with its title and gravity, and one start of the class
// `start` (a second class after a blank: "info_player_deathmatch item_flag_team1").
inline std::string MapEntities(std::string_view title, std::string_view starts, int gravity) {
    std::string text = "{\n\"classname\" \"worldspawn\"\n\"message\" \"" + std::string(title) +
                       "\"\n\"gravity\" \"" + std::to_string(gravity) + "\"\n}\n";
    std::size_t i = 0;
    while (i < starts.size()) {
        const std::size_t end = std::min(starts.find(' ', i), starts.size());
        text += "{\n\"classname\" \"" + std::string(starts.substr(i, end - i)) +
                "\"\n\"origin\" \"0 0 24\"\n}\n";
        i = end + 1;
    }
    return text;
}

struct MapInstallation {
    // Each file below the Quake II directory, by its path there.
    std::vector<std::pair<std::string, std::string>> files;
    // The gravity each map file sets, by where the index says it lies.
    std::map<std::string, std::string> gravity;
};

inline MapInstallation GeneratedMapInstallation() {
    MapInstallation installation;
    auto map = [&](std::string_view title, std::string_view starts, int gravity) {
        return SmallestMap(MapEntities(title, starts, gravity));
    };
    auto loose = [&](const std::string& path, std::string_view title, std::string_view starts,
                     int gravity) {
        installation.files.emplace_back(path, map(title, starts, gravity));
        installation.gravity[path] = std::to_string(gravity);
    };
    // The maps of an archive: its path, then each entry with its title, starts and gravity.
    struct Packed {
        std::string entry;
        std::string title;
        std::string starts;
        int gravity;
    };
    // A .pak archive without a zip method.
    auto archive = [&](const std::string& path, const std::vector<Packed>& maps,
                       std::optional<ZipMethod> zip) {
        std::vector<std::pair<std::string, std::string>> files;
        for (const Packed& packed : maps) {
            files.emplace_back(packed.entry, map(packed.title, packed.starts, packed.gravity));
            installation.gravity[path + ": " + packed.entry] = std::to_string(packed.gravity);
        }
        files.emplace_back("docs/readme.txt", "no map");
        installation.files.emplace_back(path, zip ? ZipArchive(files, *zip) : PakArchive(files));
    };
    const char* dm = "info_player_deathmatch";
    loose("baseq2/maps/base1.bsp", "Base One", dm, 101);
    loose("baseq2/maps/Mixed.bsp", "Mixed Case", "info_player_start", 102);
    loose("baseq2/maps/shared.bsp", "Shared Loose", dm, 103);
    archive("baseq2/pak0.pak",
            {{"maps/pak0only.bsp", "Pak Zero", dm, 110},
             {"maps/shared.bsp", "Shared Pak Zero", dm, 111},
             {"maps/paks.bsp", "Paks Zero", dm, 112},
             {"maps/UPPER.bsp", "Upper", dm, 113}},
            std::nullopt);
    archive("baseq2/pak1.pak",
            {{"maps/pak1only.bsp", "Pak One", "info_player_deathmatch item_flag_team1", 120},
             {"maps/shared.bsp", "Shared Pak One", dm, 121},
             {"maps/paks.bsp", "Paks One", dm, 122}},
            std::nullopt);
    // Another archive than the numbered ones comes first.
    archive(
        "baseq2/extra.pk3",
        {{"maps/zipped.bsp", "Zipped\x1b[31m", dm, 130}, {"maps/paks.bsp", "Paks Zipped", dm, 131}},
        ZipMethod::kDeflated);
    installation.files.emplace_back("baseq2/broken.pk3", "no zip archive");
    loose("skarrow/maps/mod1.bsp", "Mod One", dm, 140);
    loose("skarrow/maps/base1.bsp", "Base One of the Mod", dm, 141);
    loose("skarrow/maps/lower.bsp", "Lower", dm, 142);
    installation.files.emplace_back("skarrow/maps/oldver.bsp",
                                    SmallestMap(MapEntities("Old", dm, 143), 37));
    archive("skarrow/pak0.pak", {{"maps/shared.bsp", "Shared Mod", dm, 150}}, std::nullopt);
    // The numbered zip archives come before the numbered .pak ones.
    archive("skarrow/pak0.pk3", {{"maps/shared.bsp", "Shared Mod Zipped", dm, 151}},
            ZipMethod::kStored);
    return installation;
}
