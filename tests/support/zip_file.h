// SPDX-License-Identifier: GPL-2.0-or-later
// A zip archive (the game's .pk3), made of files given by name, stored without compression:
// a local header and the bytes of each file, then the central directory and its end record,
// every number little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zip_file {

inline std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = crc & 1U ? (crc >> 1) ^ 0xEDB88320U : crc >> 1;
        }
    }
    return ~crc;
}

inline std::string Number(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

}  // namespace zip_file

inline std::string ZipArchive(const std::vector<std::pair<std::string, std::string>>& files) {
    using zip_file::Number;
    std::string body;
    std::string directory;
    for (const auto& [name, bytes] : files) {
        const auto size = static_cast<std::uint32_t>(bytes.size());
        const std::uint32_t crc = zip_file::Crc32(bytes);
        // Version needed, flags, method (stored), time, date, CRC, sizes, name length.
        const std::string common = Number(10, 2) + Number(0, 2) + Number(0, 2) + Number(0, 2) +
                                   Number(0x21, 2) + Number(crc, 4) + Number(size, 4) +
                                   Number(size, 4) +
                                   Number(static_cast<std::uint32_t>(name.size()), 2);
        const auto offset = static_cast<std::uint32_t>(body.size());
        body += "PK\x03\x04" + common + Number(0, 2) + name + bytes;
        // Made by, the common part, extra, comment, disk, attributes, offset.
        directory += "PK\x01\x02" + Number(20, 2) + common + Number(0, 2) + Number(0, 2) +
                     Number(0, 2) + Number(0, 2) + Number(0, 4) + Number(offset, 4) + name;
    }
    const auto count = static_cast<std::uint32_t>(files.size());
    return body + directory + "PK\x05\x06" + Number(0, 2) + Number(0, 2) + Number(count, 2) +
           Number(count, 2) + Number(static_cast<std::uint32_t>(directory.size()), 4) +
           Number(static_cast<std::uint32_t>(body.size()), 4) + Number(0, 2);
}
