// SPDX-License-Identifier: GPL-2.0-or-later
#include "game_archive.h"

#include <physfs.h>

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
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        if (!item.is_regular_file(error)) {
            continue;
        }
        const std::string file = PathToUtf8(item.path().filename());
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

std::uint32_t LittleEndian(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// What the game does with a .pak archive whose header or directory is damaged, where PhysFS
// would read it otherwise or not safely (PhysFS 3.0 reads an entry's name up to its end, so a
// name that fills its field would be read past); nothing for a sound archive.
std::optional<std::string> PakProblem(std::istream& in, std::uint64_t fileSize) {
    std::array<unsigned char, kPakHeaderBytes> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size()) ||
        std::memcmp(header.data(), "PACK", 4) != 0) {
        return "it is no .pak archive (it doesn't start with \"PACK\"): the server stops at "
               "start (\"is not a pack file\")";
    }
    // The game reads both numbers as signed ones.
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
    std::array<char, kPakEntryBytes> entry{};
    for (std::size_t i = 0; i < static_cast<std::size_t>(length) / kPakEntryBytes; ++i) {
        if (!in.read(entry.data(), entry.size())) {
            return "its directory can't be read";
        }
        if (std::find(entry.begin(), entry.begin() + kPakNameBytes, '\0') ==
            entry.begin() + kPakNameBytes) {
            return "the name of its entry " + std::to_string(i + 1) +
                   " fills all 56 bytes without an end, so the server reads past it";
        }
    }
    return std::nullopt;
}

// The one lock of all PhysFS use in the program.
std::mutex& PhysfsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string PhysfsError(PHYSFS_ErrorCode code) {
    const char* text = PHYSFS_getErrorByCode(code);
    return text != nullptr ? text : "unknown error";
}

// Starts PhysFS once, with only the readers of the archives the game reads: another of its
// readers would take a file that the game refuses. Runs under the lock; PhysFS stays started
// until the program ends.
bool StartPhysfs() {
    if (PHYSFS_isInit() != 0) {
        return true;
    }
    if (PHYSFS_init(nullptr) == 0) {
        return false;
    }
    std::vector<std::string> others;
    for (const PHYSFS_ArchiveInfo** info = PHYSFS_supportedArchiveTypes(); *info != nullptr;
         ++info) {
        const std::string_view extension = (*info)->extension;
        if (extension != "ZIP" && extension != "PAK") {
            others.emplace_back(extension);
        }
    }
    for (const std::string& extension : others) {
        PHYSFS_deregisterArchiver(extension.c_str());
    }
    return true;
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
        const std::filesystem::path path = quake2Directory / PathFromUtf8(name);
        folders.push_back({std::move(name), path, FolderArchives(path)});
    }
    return folders;
}

CGameArchive::CGameArchive(const std::filesystem::path& file) : m_lock(PhysfsMutex()) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in) {
        m_strProblem = "it can't be read";
        return;
    }
    const bool pak = EqualsIgnoringCase(PathToUtf8(file.extension()), ".pak");
    if (pak) {
        if (std::optional<std::string> problem = PakProblem(in, size)) {
            m_strProblem = std::move(*problem);
            return;
        }
    } else {
        std::array<char, 4> start{};
        if (in.read(start.data(), start.size()) && std::memcmp(start.data(), "PACK", 4) == 0) {
            m_strProblem =
                "it is a .pak archive under the name of a zip archive: the server skips it";
            return;
        }
    }
    if (!StartPhysfs()) {
        m_strProblem = "PhysFS can't start (" + PhysfsError(PHYSFS_getLastErrorCode()) + ")";
        return;
    }
    m_strMount = PathToUtf8(file);
    if (PHYSFS_mount(m_strMount.c_str(), nullptr, 0) == 0) {
        // The code is read once: reading it clears it.
        const PHYSFS_ErrorCode code = PHYSFS_getLastErrorCode();
        m_strProblem =
            pak ? "PhysFS can't read it (" + PhysfsError(code) + ")"
            : code == PHYSFS_ERR_UNSUPPORTED
                ? "it is no zip archive: the server skips it"
                : "it is a damaged zip archive (" + PhysfsError(code) + "): the server skips it";
        return;
    }
    m_bMounted = true;
    // Every file of every folder of the archive.
    std::vector<std::string> folders = {""};
    while (!folders.empty()) {
        const std::string folder = std::move(folders.back());
        folders.pop_back();
        char** names = PHYSFS_enumerateFiles(folder.c_str());
        if (names == nullptr) {
            continue;
        }
        for (char** name = names; *name != nullptr; ++name) {
            // PhysFS makes an empty name of an entry that ends with '/': it names the folder
            // itself.
            const std::string_view part = *name;
            if (part.empty() || part == "." || part == ".." ||
                part.find('/') != std::string_view::npos) {
                continue;
            }
            std::string path = folder.empty() ? std::string(part) : folder + "/" + *name;
            PHYSFS_Stat stat{};
            if (PHYSFS_stat(path.c_str(), &stat) == 0) {
                continue;
            }
            if (stat.filetype == PHYSFS_FILETYPE_DIRECTORY) {
                folders.push_back(std::move(path));
            } else if (stat.filetype == PHYSFS_FILETYPE_REGULAR) {
                m_entries.push_back(
                    {std::move(path),
                     static_cast<std::uint64_t>(std::max<PHYSFS_sint64>(stat.filesize, 0))});
            }
        }
        PHYSFS_freeList(names);
    }
}

CGameArchive::~CGameArchive() {
    if (m_bMounted) {
        PHYSFS_unmount(m_strMount.c_str());
    }
}

std::optional<std::string> CGameArchive::Read(const ArchiveEntry& entry, std::uint64_t offset,
                                              std::size_t length) const {
    if (!m_bMounted || offset > entry.size || length > entry.size - offset) {
        return std::nullopt;
    }
    PHYSFS_File* file = PHYSFS_openRead(entry.name.c_str());
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string bytes(length, '\0');
    const bool read =
        PHYSFS_seek(file, offset) != 0 &&
        PHYSFS_readBytes(file, bytes.data(), length) == static_cast<PHYSFS_sint64>(length);
    PHYSFS_close(file);
    if (!read) {
        return std::nullopt;
    }
    return bytes;
}
