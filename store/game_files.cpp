// SPDX-License-Identifier: GPL-2.0-or-later
#include "game_files.h"

#include <algorithm>
#include <system_error>

#include "file_names.h"
#include "text_lines.h"

namespace {

// The name as the game looks it up: without "./" at its start or "/./" and "//" inside, and
// without a leading '/'.
std::string CleanName(std::string_view raw) {
    std::string name;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
        if (raw[i] == '.' && next == '/' && (name.empty() || name.back() == '/')) {
            // At the start only the '.' is skipped here, as the '/' after it goes by the rule for
            // a leading '/'; inside a name both go at once. "./configs//ctf.cfg" becomes
            // "configs/ctf.cfg", while ".." stays.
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

}  // namespace

// Reads the entry lists of the archives once, for Find to search. An archive that doesn't open is
// left out, but its folder stays, since its loose files are looked up on disk at each Find.
CGameFiles::CGameFiles(const std::filesystem::path& quake2Directory, std::string modFolder) {
    for (GameFolder& searched : GameSearchPath(quake2Directory, modFolder)) {
        Folder folder{std::move(searched.path), std::move(searched.name), {}};
        for (const std::filesystem::path& file : searched.archives) {
            const CGameArchive archive(file);
            if (archive.IsOpen()) {
                folder.archives.push_back(
                    {file, folder.name + "/" + PathToUtf8(file.filename()), archive.Entries()});
            }
        }
        m_folders.push_back(std::move(folder));
    }
}

std::optional<GameFile> CGameFiles::Find(std::string_view rawName, std::size_t maxBytes) const {
    const std::string name = CleanName(rawName);
    // Measured after cleaning, so a "./" in front doesn't count against the limit.
    if (name.empty() || name.size() >= kGamePathBytes) {
        return std::nullopt;
    }
    for (const Folder& folder : m_folders) {
        for (const Archive& archive : folder.archives) {
            // Of several entries with the same name, the first that can be read wins.
            for (const ArchiveEntry& entry : archive.entries) {
                if (EqualsIgnoringCase(entry.name, name)) {
                    std::optional<std::string> text =
                        CGameArchive(archive.file)
                            .Read(entry, 0,
                                  static_cast<std::size_t>(
                                      std::min<std::uint64_t>(entry.size, maxBytes)));
                    // An entry that can't be read doesn't end the search: later entries, archives
                    // and loose files still get their turn.
                    if (text) {
                        return GameFile{std::move(*text), archive.where + ": " + entry.name,
                                        entry.size};
                    }
                }
            }
        }
        // A loose file by its name as written, else in lower case.
        for (const std::string& tried : {name, LowerCase(name)}) {
            const std::filesystem::path path = folder.path / PathFromUtf8(tried);
            std::error_code error;
            // With `error` given, a missing file is just no match instead of an exception.
            if (std::filesystem::is_regular_file(path, error)) {
                if (std::optional<std::string> text = ReadWholeFile(path)) {
                    // Taken before the text is cut, because `size` tells all the bytes of the
                    // file.
                    const std::uint64_t size = text->size();
                    text->resize(std::min<std::size_t>(text->size(), maxBytes));
                    return GameFile{std::move(*text), folder.name + "/" + tried, size};
                }
            }
        }
    }
    return std::nullopt;
}
