// SPDX-License-Identifier: GPL-2.0-or-later
// Zip archives made to exhaust a reader: central entries that all share one local entry's data,
// and a map that deflates to a few hundred KB but inflates to any size, its entity text at the
// end.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/map_index.h"
#include "support/test_map.h"
#include "support/zip_file.h"

// A zip archive whose central entries `names` all point at one local entry of `data`, which
// inflates (deflated) or is (stored) `size` bytes: entries that share their data.
inline std::string SharedDataZip(const std::vector<std::string>& names, const std::string& data,
                                 std::uint32_t size, bool deflated) {
    using zip_file::Number;
    auto common = [&](const std::string& name) {
        return Number(20, 2) + Number(0, 2) + Number(deflated ? 8 : 0, 2) + Number(0, 4) +
               Number(0, 4) + Number(static_cast<std::uint32_t>(data.size()), 4) + Number(size, 4) +
               Number(static_cast<std::uint32_t>(name.size()), 2);
    };
    const std::string body = "PK\x03\x04" + common("x") + Number(0, 2) + "x" + data;
    std::string directory;
    for (const std::string& name : names) {
        directory += "PK\x01\x02" + Number(20, 2) + common(name) + Number(0, 4) + Number(0, 4) +
                     Number(0, 4) + Number(0, 4) + name;
    }
    const auto count = static_cast<std::uint32_t>(names.size());
    return body + directory + "PK\x05\x06" + Number(0, 4) + Number(count, 2) + Number(count, 2) +
           Number(static_cast<std::uint32_t>(directory.size()), 4) +
           Number(static_cast<std::uint32_t>(body.size()), 4) + Number(0, 2);
}

// A map of `size` bytes whose entity text lies at its end, raw deflated: the rest is zeros, so
// a stream of a few hundred KB inflates to the whole size.
inline std::string FarEntitiesDeflated(std::uint32_t size) {
    const std::string entities = std::string(test_map::kDeathmatchEntities) + '\0';
    std::string header = SmallestMap().substr(0, kBspHeaderBytes);
    header.replace(8, 8,
                   zip_file::Number(size - static_cast<std::uint32_t>(entities.size()), 4) +
                       zip_file::Number(static_cast<std::uint32_t>(entities.size()), 4));
    z_stream stream{};
    deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out;
    std::string chunk(1 << 20, '\0');
    // One buffer each way: a test that starts a program after this holds little memory.
    std::string buffer(64 * 1024, '\0');
    auto feed = [&](const std::string& input, std::size_t length, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream.avail_in = static_cast<uInt>(length);
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.data(), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    feed(header, header.size(), Z_NO_FLUSH);
    for (std::size_t left = size - header.size() - entities.size(); left > 0;) {
        const std::size_t length = std::min(left, chunk.size());
        feed(chunk, length, Z_NO_FLUSH);
        left -= length;
    }
    feed(entities, entities.size(), Z_FINISH);
    deflateEnd(&stream);
    return out;
}
