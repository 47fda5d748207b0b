// SPDX-License-Identifier: GPL-2.0-or-later
#include "game_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "file_names.h"
#include "text_lines.h"

namespace {

constexpr std::size_t kPakHeaderBytes = 12;
constexpr std::size_t kPakEntryBytes = 64;
constexpr std::size_t kPakNameBytes = 56;
// The game keeps a file name in 64 bytes.
constexpr std::size_t kGamePathBytes = 64;
// The numbered archives the game looks for in each folder: pak0.pak to pak99.pak.
constexpr int kNumberedPaks = 100;

std::uint32_t LittleEndian(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lowered;
}

// The name as the game looks it up: without "./" at its start or "/./" and "//" inside, and
// without a leading '/'.
std::string CleanName(std::string_view raw) {
    std::string name;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
        if (raw[i] == '.' && next == '/' && (name.empty() || name.back() == '/')) {
            if (!name.empty()) {
                ++i;
            }
            continue;
        }
        if (raw[i] == '/' && (next == '/' || name.empty())) {
            continue;
        }
        name += raw[i];
    }
    return name;
}

// N of "pakN.pak" for N from 0 to 99, as the game writes the name; -1 for any other name.
int PakNumber(std::string_view file) {
    for (int number = 0; number < kNumberedPaks; ++number) {
        if (file == "pak" + std::to_string(number) + ".pak") {
            return number;
        }
    }
    return -1;
}

std::optional<std::string> ReadRange(const std::filesystem::path& file, std::size_t offset,
                                     std::size_t length) {
    std::ifstream in(file, std::ios::binary);
    if (!in || !in.seekg(static_cast<std::streamoff>(offset))) {
        return std::nullopt;
    }
    std::string text(length, '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(length))) {
        return std::nullopt;
    }
    return text;
}

// The directory of a .pak archive, as the game reads it: "PACK", then the directory's offset and
// length as little-endian 32-bit numbers, then 64-byte entries of a 56-byte name, an offset and
// a length. Nothing when the header or the directory doesn't fit the file of `fileSize` bytes.
std::optional<std::vector<PakDirectoryEntry>> ReadPakDirectory(std::istream& in,
                                                               std::size_t fileSize) {
    std::array<unsigned char, kPakHeaderBytes> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size()) ||
        std::string_view(reinterpret_cast<const char*>(header.data()), 4) != "PACK") {
        return std::nullopt;
    }
    const std::size_t offset = LittleEndian(&header[4]);
    const std::size_t length = LittleEndian(&header[8]);
    if (length < kPakEntryBytes || offset > fileSize || length > fileSize - offset) {
        return std::nullopt;
    }
    if (!in.seekg(static_cast<std::streamoff>(offset))) {
        return std::nullopt;
    }
    std::vector<PakDirectoryEntry> entries;
    std::array<unsigned char, kPakEntryBytes> raw{};
    for (std::size_t i = 0; i < length / kPakEntryBytes; ++i) {
        if (!in.read(reinterpret_cast<char*>(raw.data()), raw.size())) {
            return std::nullopt;
        }
        const char* name = reinterpret_cast<const char*>(raw.data());
        PakDirectoryEntry entry;
        entry.name.assign(name, std::find(name, name + kPakNameBytes, '\0'));
        entry.offset = LittleEndian(&raw[kPakNameBytes]);
        entry.length = LittleEndian(&raw[kPakNameBytes + 4]);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

CGameFiles::CGameFiles(const std::filesystem::path& quake2Directory, std::string modFolder) {
    std::vector<std::string> names;
    if (!modFolder.empty() && modFolder != kBaseGameFolder) {
        names.push_back(std::move(modFolder));
    }
    names.emplace_back(kBaseGameFolder);
    for (const std::string& name : names) {
        Folder folder{quake2Directory / PathFromUtf8(name), name, {}};
        // The game adds a folder's numbered archives first, then its other archives, each in
        // front of those before: the others in the order the folder lists them, which depends
        // on the file system (here: by name), then the numbered ones, the higher number first.
        std::vector<std::string> others;
        std::vector<std::string> numbered(kNumberedPaks);
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path, error)) {
            const std::string file = PathToUtf8(entry.path().filename());
            if (file.size() <= 4 || !file.ends_with(".pak")) {
                continue;
            }
            const int number = PakNumber(file);
            if (number >= 0) {
                numbered[static_cast<std::size_t>(number)] = file;
            } else {
                others.push_back(file);
            }
        }
        std::sort(others.rbegin(), others.rend());
        std::vector<std::string> files = std::move(others);
        for (auto file = numbered.rbegin(); file != numbered.rend(); ++file) {
            if (!file->empty()) {
                files.push_back(std::move(*file));
            }
        }
        for (const std::string& file : files) {
            const std::filesystem::path path = folder.path / PathFromUtf8(file);
            const std::uintmax_t size = std::filesystem::file_size(path, error);
            if (error) {
                continue;
            }
            std::ifstream in(path, std::ios::binary);
            std::optional<std::vector<PakDirectoryEntry>> entries =
                ReadPakDirectory(in, static_cast<std::size_t>(size));
            if (entries) {
                folder.paks.push_back({path, name + "/" + file, std::move(*entries)});
            }
        }
        m_folders.push_back(std::move(folder));
    }
}

std::optional<GameFile> CGameFiles::Find(std::string_view rawName) const {
    const std::string name = CleanName(rawName);
    if (name.empty() || name.size() >= kGamePathBytes) {
        return std::nullopt;
    }
    for (const Folder& folder : m_folders) {
        for (const Pak& pak : folder.paks) {
            for (const PakDirectoryEntry& entry : pak.entries) {
                if (EqualsIgnoringCase(entry.name, name)) {
                    std::optional<std::string> text =
                        ReadRange(pak.file, entry.offset, entry.length);
                    if (text) {
                        return GameFile{std::move(*text), pak.where + ": " + entry.name};
                    }
                }
            }
        }
        // A loose file by its name as written, else in lower case.
        for (const std::string& tried : {name, Lowered(name)}) {
            const std::filesystem::path path = folder.path / PathFromUtf8(tried);
            std::error_code error;
            if (std::filesystem::is_regular_file(path, error)) {
                if (std::optional<std::string> text = ReadWholeFile(path)) {
                    return GameFile{std::move(*text), folder.name + "/" + tried};
                }
            }
        }
    }
    return std::nullopt;
}
