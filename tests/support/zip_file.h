// SPDX-License-Identifier: GPL-2.0-or-later
// A zip archive (the game's .pk3), made of files given by name: a local header and the bytes
// of each file, then the central directory and its end record, every number little-endian.
// The files are stored as they are, or deflated: a deflate stream of stored blocks, which any
// inflater reads as it reads compressed ones.
#pragma once

#include <algorithm>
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

// `bytes` as a raw deflate stream of stored blocks of at most 65,535 bytes each.
inline std::string StoredBlocks(const std::string& bytes) {
    std::string out;
    std::size_t at = 0;
    do {
        const std::size_t length = std::min<std::size_t>(bytes.size() - at, 0xFFFF);
        const bool last = at + length == bytes.size();
        out += static_cast<char>(last ? 1 : 0);
        out += Number(static_cast<std::uint32_t>(length), 2);
        out += Number(static_cast<std::uint32_t>(~length & 0xFFFF), 2);
        out.append(bytes, at, length);
        at += length;
    } while (at < bytes.size());
    return out;
}

}  // namespace zip_file

enum class ZipMethod { kStored, kDeflated };

inline std::string ZipArchive(const std::vector<std::pair<std::string, std::string>>& files,
                              ZipMethod method = ZipMethod::kStored) {
    using zip_file::Number;
    std::string body;
    std::string directory;
    for (const auto& [name, bytes] : files) {
        const bool deflated = method == ZipMethod::kDeflated;
        const std::string data = deflated ? zip_file::StoredBlocks(bytes) : bytes;
        const auto size = static_cast<std::uint32_t>(bytes.size());
        const std::uint32_t crc = zip_file::Crc32(bytes);
        // Version needed, flags, method, time, date, CRC, sizes, name length.
        const std::string common =
            Number(deflated ? 20 : 10, 2) + Number(0, 2) + Number(deflated ? 8 : 0, 2) +
            Number(0, 2) + Number(0x21, 2) + Number(crc, 4) +
            Number(static_cast<std::uint32_t>(data.size()), 4) + Number(size, 4) +
            Number(static_cast<std::uint32_t>(name.size()), 2);
        const auto offset = static_cast<std::uint32_t>(body.size());
        body += "PK\x03\x04" + common + Number(0, 2) + name + data;
        // Made by, the common part, extra, comment, disk, attributes, offset.
        directory += "PK\x01\x02" + Number(20, 2) + common + Number(0, 2) + Number(0, 2) +
                     Number(0, 2) + Number(0, 2) + Number(0, 4) + Number(offset, 4) + name;
    }
    const auto count = static_cast<std::uint32_t>(files.size());
    return body + directory + "PK\x05\x06" + Number(0, 2) + Number(0, 2) + Number(count, 2) +
           Number(count, 2) + Number(static_cast<std::uint32_t>(directory.size()), 4) +
           Number(static_cast<std::uint32_t>(body.size()), 4) + Number(0, 2);
}
