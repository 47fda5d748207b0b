// SPDX-License-Identifier: GPL-2.0-or-later
#include "game_files.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "file_names.h"
#include "text_lines.h"

namespace {

// The name as the game looks it up: without "./" at its start or "/./" and "//" inside, and
// without a leading '/'. ".." stays: the game follows it.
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

// The first `maxBytes` bytes of a loose file and its size; nothing when it is no regular file
// or can't be read. No more than the file holds or than asked is allocated.
std::optional<std::pair<std::string, std::uint64_t>> ReadStart(const std::filesystem::path& file,
                                                               std::size_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(std::min<std::uintmax_t>(size, maxBytes)), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    return std::pair{std::move(text), static_cast<std::uint64_t>(size)};
}

// Whether `path` lies in `folder` by their names, ".." resolved.
bool LiesIn(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path inside = path.lexically_normal();
    std::filesystem::path outer = folder.lexically_normal();
    if (!outer.has_filename()) {
        outer = outer.parent_path();  // "baseq2/" as "baseq2"
    }
    auto [rest, _] = std::mismatch(outer.begin(), outer.end(), inside.begin(), inside.end());
    return rest == outer.end();
}

}  // namespace

CGameFiles::CGameFiles(const std::filesystem::path& quake2Directory, std::string modFolder) {
    auto installation = std::make_shared<Installation>();
    try {
        ReadInstallation(*installation, quake2Directory, modFolder);
    } catch (const std::exception&) {
        // Out of memory: the folders and archives read so far are searched, and no more.
    }
    m_installation = std::move(installation);
}

void CGameFiles::ReadInstallation(Installation& into, const std::filesystem::path& quake2Directory,
                                  const std::string& modFolder) {
    for (GameFolder& searched : GameSearchPath(quake2Directory, modFolder)) {
        Folder folder{
            searched.path, TryPathToUtf8(searched.path).value_or(""), std::move(searched.name), {}};
        for (const std::filesystem::path& file : searched.archives) {
            CGameArchive archive(file);
            if (!archive.IsOpen()) {
                continue;
            }
            const std::size_t at = folder.archives.size();
            for (std::size_t entry = 0; entry < archive.Entries().size(); ++entry) {
                into.entriesByName.try_emplace(LowerCase(archive.Entries()[entry].name),
                                               Entry{into.folders.size(), at, entry});
            }
            folder.archives.push_back(
                {folder.name + "/" + TryPathToUtf8(file.filename()).value_or("?"),
                 std::move(archive)});
        }
        into.folders.push_back(std::move(folder));
    }
}

std::optional<GameFile> CGameFiles::Find(std::string_view rawName, std::size_t maxBytes) const {
    if (!m_installation) {
        return std::nullopt;
    }
    const std::string name = CleanName(rawName);
    if (name.empty() || name.size() >= kGamePathBytes) {
        return std::nullopt;
    }
    try {
        return FindIn(*m_installation, name, maxBytes);
    } catch (const std::exception&) {
        // Memory or a file name the system can't take: not found, as far as Cfgwright can tell.
        return std::nullopt;
    }
}

std::optional<GameFile> CGameFiles::FindIn(const Installation& installation,
                                           const std::string& name, std::size_t maxBytes) const {
    // The first entry of that name in any case is the one the game opens; when it can't load
    // it, it looks no further.
    const auto entry = installation.entriesByName.find(LowerCase(name));
    const Entry* first = entry != installation.entriesByName.end() ? &entry->second : nullptr;
    for (std::size_t at = 0; at < installation.folders.size(); ++at) {
        const Folder& folder = installation.folders[at];
        if (first != nullptr && first->folder == at) {
            const Archive& archive = folder.archives[first->archive];
            const ArchiveEntry& found = archive.archive.Entries()[first->entry];
            std::optional<std::string> text = archive.archive.Read(
                found, 0, static_cast<std::size_t>(std::min<std::uint64_t>(found.size, maxBytes)));
            if (!text) {
                return std::nullopt;
            }
            return GameFile{std::move(*text), archive.where + ": " + found.name, found.size};
        }
        // A loose file by its name as written, else in lower case. The game joins the name to
        // the folder as text: a rooted name never takes the folder's place.
        if (folder.text.empty()) {
            continue;
        }
        for (const std::string& tried : {name, LowerCase(name)}) {
            const std::optional<std::filesystem::path> path =
                TryPathFromUtf8(folder.text + "/" + tried);
            if (!path) {
                continue;
            }
            if (auto read = ReadStart(*path, maxBytes)) {
                const bool outside = std::none_of(
                    installation.folders.begin(), installation.folders.end(),
                    [&](const Folder& searched) { return LiesIn(*path, searched.path); });
                return GameFile{std::move(read->first), folder.name + "/" + tried, read->second,
                                outside};
            }
        }
    }
    return std::nullopt;
}
