// SPDX-License-Identifier: GPL-2.0-or-later
// The smallest map a Quake II server loads: a BSP file of version 38 (another version makes a
// map the game refuses) with one plane, one node whose sides are a solid leaf and an empty one,
// one texture surface, one leaf brush and one model; no brushes, areas, visibility or render
// data; and entities, by default for the world and one deathmatch start.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace test_map {

// Little-endian fields, as the file stores them.
inline void Put(std::string& out, std::int32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF);
    }
}
inline void Put16(std::string& out, std::int16_t value) {
    out += static_cast<char>(static_cast<std::uint16_t>(value) & 0xFF);
    out += static_cast<char>(static_cast<std::uint16_t>(value) >> 8);
}
inline void PutFloat(std::string& out, float value) {
    std::int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put(out, bits);
}
// A bounding box of shorts, 64 units each way.
inline void PutBox(std::string& out) {
    for (const std::int16_t corner : {-64, -64, -64, 64, 64, 64}) {
        Put16(out, corner);
    }
}

inline constexpr std::string_view kDeathmatchEntities =
    "{\n\"classname\" \"worldspawn\"\n}\n"
    "{\n\"classname\" \"info_player_deathmatch\"\n\"origin\" \"0 0 24\"\n}\n";

}  // namespace test_map

inline std::string SmallestMap(std::string_view entities = test_map::kDeathmatchEntities,
                               std::int32_t version = 38) {
    using namespace test_map;
    enum {
        kEntities = 0,
        kPlanes = 1,
        kNodes = 4,
        kTexinfo = 5,
        kLeafs = 8,
        kLeafBrushes = 10,
        kModels = 13,
        kLumps = 19
    };
    std::array<std::string, kLumps> lumps;
    lumps[kEntities] = entities;
    lumps[kEntities] += '\0';
    // The plane z = 0, of type "axial z".
    for (const float part : {0.0F, 0.0F, 1.0F, 0.0F}) {
        PutFloat(lumps[kPlanes], part);
    }
    Put(lumps[kPlanes], 2);
    // The node on that plane: in front the empty leaf 1, behind the solid leaf 0.
    Put(lumps[kNodes], 0);
    Put(lumps[kNodes], -2);
    Put(lumps[kNodes], -1);
    PutBox(lumps[kNodes]);
    Put16(lumps[kNodes], 0);
    Put16(lumps[kNodes], 0);
    // One surface: texture vectors, flags, value, texture name, next.
    for (int i = 0; i < 8; ++i) {
        PutFloat(lumps[kTexinfo], 0.0F);
    }
    Put(lumps[kTexinfo], 0);
    Put(lumps[kTexinfo], 0);
    std::string texture = "e1u1/floor1_1";
    texture.resize(32, '\0');
    lumps[kTexinfo] += texture;
    Put(lumps[kTexinfo], -1);
    // Leaf 0 solid, leaf 1 empty: contents, cluster, area, box, faces and brushes.
    for (const std::int32_t contents : {1, 0}) {
        Put(lumps[kLeafs], contents);
        Put16(lumps[kLeafs], static_cast<std::int16_t>(contents == 1 ? -1 : 0));
        Put16(lumps[kLeafs], 0);
        PutBox(lumps[kLeafs]);
        for (int i = 0; i < 4; ++i) {
            Put16(lumps[kLeafs], 0);
        }
    }
    Put16(lumps[kLeafBrushes], 0);
    // The world model: box, origin, head node, faces.
    for (const float part : {-64.0F, -64.0F, -64.0F, 64.0F, 64.0F, 64.0F, 0.0F, 0.0F, 0.0F}) {
        PutFloat(lumps[kModels], part);
    }
    for (int i = 0; i < 3; ++i) {
        Put(lumps[kModels], 0);
    }

    std::string file = "IBSP";
    Put(file, version);
    std::int32_t offset = 8 + kLumps * 8;
    std::string body;
    for (std::string& lump : lumps) {
        Put(file, offset);
        Put(file, static_cast<std::int32_t>(lump.size()));
        lump.resize((lump.size() + 3) / 4 * 4, '\0');
        body += lump;
        offset += static_cast<std::int32_t>(lump.size());
    }
    return file + body;
}
