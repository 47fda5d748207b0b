// SPDX-License-Identifier: GPL-2.0-or-later
// A .pak archive of the game, made of files given by name: "PACK", the directory's offset and
// length, the files' bytes, then the directory of 64-byte entries (a 56-byte name, the offset and
// the length), every number a little-endian 32-bit one.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline std::string PakArchive(const std::vector<std::pair<std::string, std::string>>& files) {
    constexpr std::size_t kHeaderBytes = 12;
    constexpr std::size_t kNameBytes = 56;
    auto number = [](std::size_t value) {
        std::string bytes;
        for (int shift = 0; shift < 32; shift += 8) {
            bytes += static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF);
        }
        return bytes;
    };
    std::string contents;
    std::string directory;
    for (const auto& [name, text] : files) {
        std::string entry = name;
        entry.resize(kNameBytes, '\0');
        directory += entry + number(kHeaderBytes + contents.size()) + number(text.size());
        contents += text;
    }
    return "PACK" + number(kHeaderBytes + contents.size()) + number(directory.size()) + contents +
           directory;
}
