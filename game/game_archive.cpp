// SPDX-License-Identifier: GPL-2.0-or-later
#include "game_archive.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

#include "file_names.h"
#include "text_lines.h"

namespace {

// The kinds of archive the game loads from a folder, in the order it loads them.
constexpr std::array<std::string_view, 5> kArchiveKinds = {"pak", "pk2", "pk3", "pkz", "zip"};
// The numbered archives the game looks for: pak0 to pak99.
constexpr int kNumberedArchives = 100;

constexpr std::size_t kPakHeaderBytes = 12;
constexpr std::size_t kPakEntryBytes = 64;
constexpr std::size_t kPakNameBytes = 56;
// The game reads a .pak entry's offset and size as signed 32-bit numbers.
constexpr std::uint64_t kLargestPakNumber = 0x7FFFFFFF;

bool SameFileName(std::string_view a, std::string_view b) {
    return kCaseBlindFileNames ? EqualsIgnoringCase(a, b) : a == b;
}

// N of "pakN.KIND" in any case, as the game matches a name to leave the numbered archives out
// of the others; -1 for any other name.
int ArchiveNumber(std::string_view file, std::string_view kind) {
    for (int number = 0; number < kNumberedArchives; ++number) {
        if (EqualsIgnoringCase(file, "pak" + std::to_string(number) + "." + std::string(kind))) {
            return number;
        }
    }
    return -1;
}

// The archives of one folder, in the order the game searches them.
std::vector<std::filesystem::path> FolderArchives(const std::filesystem::path& folder) {
    std::array<std::vector<std::string>, kArchiveKinds.size()> others;
    std::array<std::vector<std::string>, kArchiveKinds.size()> numbered;
    numbered.fill(std::vector<std::string>(kNumberedArchives));
    std::error_code error;
    // Incremented with an error code: the loop of a range would throw on a failed step.
    for (std::filesystem::directory_iterator item(folder, error), end; !error && item != end;
         item.increment(error)) {
        std::error_code kindError;
        if (!item->is_regular_file(kindError)) {
            continue;
        }
        // A name that can't be converted to the program's text (Windows only) is skipped.
        const std::optional<std::string> converted = TryPathToUtf8(item->path().filename());
        if (!converted) {
            continue;
        }
        const std::string& file = *converted;
        for (std::size_t kind = 0; kind < kArchiveKinds.size(); ++kind) {
            const std::string suffix = "." + std::string(kArchiveKinds[kind]);
            if (file.size() <= suffix.size() ||
                !SameFileName(std::string_view(file).substr(file.size() - suffix.size()), suffix)) {
                continue;
            }
            const int number = ArchiveNumber(file, kArchiveKinds[kind]);
            if (number < 0) {
                others[kind].push_back(file);
            } else if (SameFileName(file, "pak" + std::to_string(number) + suffix)) {
                numbered[kind][static_cast<std::size_t>(number)] = file;
            }
            // Else a numbered name in another case: the game leaves it out of the others, and
            // doesn't find it by its numbered name.
        }
    }
    std::vector<std::filesystem::path> archives;
    for (std::size_t kind = kArchiveKinds.size(); kind-- > 0;) {
        std::sort(others[kind].rbegin(), others[kind].rend());
        for (const std::string& file : others[kind]) {
            archives.push_back(folder / PathFromUtf8(file));
        }
    }
    for (std::size_t kind = kArchiveKinds.size(); kind-- > 0;) {
        for (auto file = numbered[kind].rbegin(); file != numbered[kind].rend(); ++file) {
            if (!file->empty()) {
                archives.push_back(folder / PathFromUtf8(*file));
            }
        }
    }
    return archives;
}

std::uint32_t LittleEndian(const unsigned char* bytes, int count = 4) {
    std::uint32_t value = 0;
    for (int i = count; i-- > 0;) {
        value = value << 8 | bytes[i];
    }
    return value;
}

// The directory of a .pak archive, as the game reads it: "PACK", the directory's offset and
// length (signed), then 64-byte entries of a 56-byte name, the data's offset and its length.
// A problem is what the game does with the archive; a sound archive gives none.
std::optional<std::string> ReadPak(std::istream& in, std::uint64_t fileSize,
                                   std::vector<ArchiveEntry>& entries) {
    std::array<unsigned char, kPakHeaderBytes> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size()) ||
        std::memcmp(header.data(), "PACK", 4) != 0) {
        return "it is no .pak archive (it doesn't start with \"PACK\"): the server stops at "
               "start (\"is not a pack file\")";
    }
    const auto offset = static_cast<std::int32_t>(LittleEndian(&header[4]));
    const auto length = static_cast<std::int32_t>(LittleEndian(&header[8]));
    if (offset < 0 || length < static_cast<std::int32_t>(kPakEntryBytes)) {
        return "its directory is empty or lies outside the file: the server stops at start "
               "(\"is too short\")";
    }
    if (static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(length) > fileSize) {
        return "its directory lies outside the file: the server reads garbage for it";
    }
    if (static_cast<std::size_t>(length) % kPakEntryBytes != 0) {
        return "its directory is no whole number of 64-byte entries, so Cfgwright can't read it";
    }
    if (!in.seekg(offset)) {
        return "its directory can't be read";
    }
    std::array<unsigned char, kPakEntryBytes> entry{};
    for (std::size_t i = 0; i < static_cast<std::size_t>(length) / kPakEntryBytes; ++i) {
        if (!in.read(reinterpret_cast<char*>(entry.data()), entry.size())) {
            return "its directory can't be read";
        }
        const auto nameEnd = std::find(entry.begin(), entry.begin() + kPakNameBytes, '\0');
        if (nameEnd == entry.begin() + kPakNameBytes) {
            return "the name of its entry " + std::to_string(i + 1) +
                   " fills all 56 bytes without an end, so the server reads past it";
        }
        ArchiveEntry file;
        file.name.assign(entry.begin(), nameEnd);
        file.data = LittleEndian(&entry[kPakNameBytes]);
        file.size = LittleEndian(&entry[kPakNameBytes + 4]);
        file.stored = file.size;
        // A name that ends with '/' names a folder.
        if (!file.name.empty() && file.name.back() != '/') {
            entries.push_back(std::move(file));
        }
    }
    return std::nullopt;
}

// The zip archive's end record: its signature, disk numbers, entry counts, the central
// directory's size and offset, and the length of the comment that follows it.
constexpr std::size_t kZipEndBytes = 22;
constexpr std::size_t kZipLongestComment = 0xFFFF;
constexpr std::size_t kZipDirectoryEntryBytes = 46;
constexpr std::size_t kZipLocalHeaderBytes = 30;
constexpr std::uint32_t kZipEndSignature = 0x06054B50;
constexpr std::uint32_t kZipDirectorySignature = 0x02014B50;
constexpr std::uint32_t kZipLocalSignature = 0x04034B50;
constexpr std::uint32_t kZipNoNumber = 0xFFFFFFFF;  // the number is in a zip64 record
constexpr unsigned kZipStored = 0;
constexpr unsigned kZipDeflated = 8;
constexpr unsigned kZipEncrypted = 1;  // the first of the entry's flags

// The central directory of a zip archive. A problem is a reason that the archive isn't one the
// game reads; none for a sound archive.
std::optional<std::string> ReadZip(std::istream& in, std::uint64_t fileSize,
                                   std::vector<ArchiveEntry>& entries) {
    if (fileSize < kZipEndBytes) {
        return "no zip archive";
    }
    // The end record is the last thing in the file but for a comment of at most 65,535 bytes.
    const std::uint64_t tailSize =
        std::min<std::uint64_t>(fileSize, kZipEndBytes + kZipLongestComment);
    std::string tail(static_cast<std::size_t>(tailSize), '\0');
    if (!in.seekg(static_cast<std::streamoff>(fileSize - tailSize)) ||
        !in.read(tail.data(), tail.size())) {
        return "can't be read";
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(tail.data());
    std::optional<std::size_t> end;
    for (std::size_t at = tail.size() - kZipEndBytes + 1; at-- > 0;) {
        if (LittleEndian(bytes + at) == kZipEndSignature &&
            at + kZipEndBytes + LittleEndian(bytes + at + 20, 2) <= tail.size()) {
            end = at;
            break;
        }
    }
    if (!end) {
        return "no zip archive";
    }
    const unsigned char* record = bytes + *end;
    const std::uint32_t count = LittleEndian(record + 10, 2);
    const std::uint32_t directorySize = LittleEndian(record + 12);
    const std::uint32_t directoryOffset = LittleEndian(record + 16);
    const std::uint64_t endOffset = fileSize - tailSize + *end;
    if (LittleEndian(record + 4, 2) != 0 || LittleEndian(record + 6, 2) != 0 ||
        LittleEndian(record + 8, 2) != count) {
        return "it spans several disks";
    }
    if (directoryOffset == kZipNoNumber || directorySize == kZipNoNumber) {
        return "it is a zip64 archive";
    }
    if (static_cast<std::uint64_t>(directoryOffset) + directorySize > endOffset) {
        return "its central directory lies outside the file";
    }
    std::string directory(directorySize, '\0');
    if (!in.seekg(directoryOffset) || !in.read(directory.data(), directory.size())) {
        return "its central directory can't be read";
    }
    const auto* at = reinterpret_cast<const unsigned char*>(directory.data());
    const unsigned char* const directoryEnd = at + directory.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (static_cast<std::size_t>(directoryEnd - at) < kZipDirectoryEntryBytes ||
            LittleEndian(at) != kZipDirectorySignature) {
            return "its central directory ends before its entry " + std::to_string(i + 1);
        }
        const std::uint32_t flags = LittleEndian(at + 8, 2);
        const std::uint32_t method = LittleEndian(at + 10, 2);
        const std::uint32_t stored = LittleEndian(at + 20);
        const std::uint32_t size = LittleEndian(at + 24);
        const std::size_t nameLength = LittleEndian(at + 28, 2);
        const std::size_t skipped =
            nameLength + LittleEndian(at + 30, 2) + LittleEndian(at + 32, 2);
        const std::uint32_t local = LittleEndian(at + 42);
        if (static_cast<std::size_t>(directoryEnd - at) - kZipDirectoryEntryBytes < skipped) {
            return "its central directory ends inside its entry " + std::to_string(i + 1);
        }
        ArchiveEntry file;
        file.name.assign(reinterpret_cast<const char*>(at + kZipDirectoryEntryBytes), nameLength);
        at += kZipDirectoryEntryBytes + skipped;
        if (stored == kZipNoNumber || size == kZipNoNumber || local == kZipNoNumber) {
            return "it is a zip64 archive";
        }
        // Folders, encrypted entries and other ways of compressing than the game's two: the
        // game reads none of them.
        if (file.name.empty() || file.name.back() == '/' || (flags & kZipEncrypted) != 0 ||
            (method != kZipStored && method != kZipDeflated)) {
            continue;
        }
        file.data = local;
        file.size = size;
        file.stored = stored;
        file.zipped = true;
        file.deflated = method == kZipDeflated;
        entries.push_back(std::move(file));
    }
    return std::nullopt;
}

// The first `length` bytes from `offset` of what `in` holds from where it stands, `stored`
// bytes of raw deflate data; nothing when the data is damaged or too short.
std::optional<std::string> Inflate(std::istream& in, std::uint64_t stored, std::uint64_t offset,
                                   std::size_t length, std::uint64_t* budget) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return std::nullopt;
    }
    std::string out;
    std::array<char, 64 * 1024> input{};
    std::array<char, 64 * 1024> output{};
    std::uint64_t skipped = 0;  // the inflated bytes before `offset`
    int status = Z_OK;
    while (out.size() < length && status != Z_STREAM_END) {
        if (stream.avail_in == 0) {
            const auto chunk =
                static_cast<std::streamsize>(std::min<std::uint64_t>(stored, input.size()));
            if (chunk == 0 || !in.read(input.data(), chunk)) {
                break;
            }
            stored -= static_cast<std::uint64_t>(chunk);
            stream.next_in = reinterpret_cast<Bytef*>(input.data());
            stream.avail_in = static_cast<uInt>(chunk);
        }
        stream.next_out = reinterpret_cast<Bytef*>(output.data());
        stream.avail_out = static_cast<uInt>(output.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            break;
        }
        std::size_t produced = output.size() - stream.avail_out;
        if (budget != nullptr) {
            if (produced > *budget) {
                *budget = 0;
                break;
            }
            *budget -= produced;
        }
        std::size_t from = 0;
        if (skipped < offset) {
            from = static_cast<std::size_t>(std::min<std::uint64_t>(offset - skipped, produced));
            skipped += from;
        }
        out.append(output.data() + from, std::min(produced - from, length - out.size()));
    }
    inflateEnd(&stream);
    if (out.size() < length) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::vector<GameFolder> GameSearchPath(const std::filesystem::path& quake2Directory,
                                       std::string_view modFolder) {
    std::vector<std::string> names;
    if (!modFolder.empty() && modFolder != kBaseGameFolder) {
        names.emplace_back(modFolder);
    }
    names.emplace_back(kBaseGameFolder);
    std::vector<GameFolder> folders;
    for (std::string& name : names) {
        // A mod's name that is no file name of the system's (Windows only) names no folder.
        if (const std::optional<std::filesystem::path> folder = TryPathFromUtf8(name)) {
            const std::filesystem::path path = quake2Directory / *folder;
            folders.push_back({std::move(name), path, FolderArchives(path)});
        }
    }
    return folders;
}

CGameArchive::CGameArchive(const std::filesystem::path& file) : m_file(file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in) {
        m_strProblem = "it can't be read";
        return;
    }
    m_size = size;
    if (EqualsIgnoringCase(PathToUtf8(file.extension()), ".pak")) {
        if (std::optional<std::string> problem = ReadPak(in, size, m_entries)) {
            m_strProblem = std::move(*problem);
            m_entries.clear();
            return;
        }
    } else {
        std::array<char, 4> start{};
        if (in.read(start.data(), start.size()) && std::memcmp(start.data(), "PACK", 4) == 0) {
            m_strProblem =
                "it is a .pak archive under the name of a zip archive: the server skips it";
            return;
        }
        in.clear();
        if (std::optional<std::string> problem = ReadZip(in, size, m_entries)) {
            m_strProblem =
                *problem == "no zip archive"
                    ? "it is no zip archive: the server skips it"
                    : "it is a damaged zip archive (" + *problem + "): the server skips it";
            m_entries.clear();
            return;
        }
    }
    m_bOpen = true;
}

std::optional<std::string> CGameArchive::EntryProblem(const ArchiveEntry& entry) const {
    // The game keeps a .pak entry's size and offset as signed numbers: from 2 GiB on they are
    // less than nothing, and it loads no such file ("couldn't exec").
    if (!entry.zipped && (entry.size > kLargestPakNumber || entry.data > kLargestPakNumber)) {
        return "its size or place in the archive is more than 2 GiB, which the game takes for "
               "less than nothing, so the server can't load it";
    }
    if (!entry.deflated && entry.stored < entry.size) {
        return "it holds fewer bytes than its size says, so the server can't load it";
    }
    // A zip entry's data follows its local header of at least 30 bytes.
    const std::uint64_t header = entry.zipped ? kZipLocalHeaderBytes : 0;
    if (entry.data + header + entry.stored > m_size) {
        return entry.zipped ? "its data lies past the end of the archive, so the server can't "
                              "load it"
                            : "its data lies past the end of the archive: the server stops when "
                              "it loads it (\"0 bytes read\")";
    }
    return std::nullopt;
}

std::optional<std::string> CGameArchive::Read(const ArchiveEntry& entry, std::uint64_t offset,
                                              std::size_t length,
                                              std::uint64_t* inflateBudget) const {
    if (!m_bOpen || offset > entry.size || length > entry.size - offset || EntryProblem(entry)) {
        return std::nullopt;
    }
    std::ifstream in(m_file, std::ios::binary);
    std::uint64_t data = entry.data;
    if (entry.zipped) {
        // The local header repeats the name and has an extra field of its own.
        std::array<unsigned char, kZipLocalHeaderBytes> header{};
        if (!in.seekg(static_cast<std::streamoff>(entry.data)) ||
            !in.read(reinterpret_cast<char*>(header.data()), header.size()) ||
            LittleEndian(header.data()) != kZipLocalSignature) {
            return std::nullopt;
        }
        data += kZipLocalHeaderBytes + LittleEndian(&header[26], 2) + LittleEndian(&header[28], 2);
    }
    // The stored bytes lie inside the file before anything is allocated for them.
    if (data + entry.stored > m_size) {
        return std::nullopt;
    }
    if (entry.deflated) {
        if (!in.seekg(static_cast<std::streamoff>(data))) {
            return std::nullopt;
        }
        return Inflate(in, entry.stored, offset, length, inflateBudget);
    }
    std::string bytes(length, '\0');
    if (entry.stored < entry.size || !in.seekg(static_cast<std::streamoff>(data + offset)) ||
        !in.read(bytes.data(), static_cast<std::streamsize>(length))) {
        return std::nullopt;
    }
    return bytes;
}
