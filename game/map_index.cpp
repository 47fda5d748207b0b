// SPDX-License-Identifier: GPL-2.0-or-later
#include "map_index.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "file_names.h"
#include "game_archive.h"
#include "text_lines.h"

namespace {

constexpr std::string_view kMapsFolder = "maps";
constexpr std::string_view kMapSuffix = ".bsp";
constexpr std::int32_t kBspVersion = 38;
// The game keeps "maps/NAME.bsp" in kGamePathBytes.
constexpr std::size_t kLongestMapName =
    kGamePathBytes - 1 - kMapsFolder.size() - 1 - kMapSuffix.size();

// The most bytes the index inflates from one archive: 64 MiB, and 16 bytes more for each byte
// of the archive. A map compresses to a third of its size or so, so the maps of a real archive
// fit many times over; entries that share one stream of compressed data (each reading the whole
// stream as its own) or maps whose entity text lies far into a stream that compresses a
// thousandfold don't. The game reads such entries all the same: the index stops describing
// them, and says so.
constexpr std::uint64_t kInflateBudgetBytes = 64 * 1024 * 1024;
constexpr std::uint64_t kInflateBudgetPerArchiveByte = 16;

std::int32_t LittleEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return static_cast<std::int32_t>(value);
}

// A blank as the game reads entity text: every byte up to the space, and with the game's
// signed characters, every byte from 0x80 on.
bool IsEntityBlank(char c) {
    return static_cast<signed char>(c) <= ' ';
}

// The next word of entity text as the game reads it, `i` moved past it: blanks and // comments
// skipped; a quoted word runs to the next " without its quotes. Nothing at the end.
std::optional<std::string_view> NextEntityWord(std::string_view text, std::size_t& i) {
    for (;;) {
        while (i < text.size() && IsEntityBlank(text[i])) {
            ++i;
        }
        if (i + 1 < text.size() && text[i] == '/' && text[i + 1] == '/') {
            i = std::min(text.find('\n', i), text.size());
            continue;
        }
        break;
    }
    if (i >= text.size()) {
        return std::nullopt;
    }
    if (text[i] == '"') {
        const std::size_t start = ++i;
        const std::size_t end = std::min(text.find('"', start), text.size());
        i = std::min(end + 1, text.size());
        return text.substr(start, end - start);
    }
    const std::size_t start = i;
    while (i < text.size() && !IsEntityBlank(text[i])) {
        ++i;
    }
    return text.substr(start, i - start);
}

// NAME of an archive entry "maps/NAME.bsp" as the game matches it: without case, NAME holding
// no '/'.
std::optional<std::string> ArchiveMapName(std::string_view entry) {
    const std::size_t prefix = kMapsFolder.size() + 1;
    if (entry.size() <= prefix + kMapSuffix.size() ||
        !EqualsIgnoringCase(entry.substr(0, kMapsFolder.size()), kMapsFolder) ||
        entry[kMapsFolder.size()] != '/' ||
        !EqualsIgnoringCase(entry.substr(entry.size() - kMapSuffix.size()), kMapSuffix)) {
        return std::nullopt;
    }
    const std::string_view name = entry.substr(prefix, entry.size() - prefix - kMapSuffix.size());
    if (name.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(name);
}

// `length` bytes of a loose file from `offset`.
std::optional<std::string> ReadFileRange(const std::filesystem::path& file, std::uint64_t offset,
                                         std::size_t length) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(length, '\0');
    if (!in || !in.seekg(static_cast<std::streamoff>(offset)) ||
        !in.read(bytes.data(), static_cast<std::streamsize>(length))) {
        return std::nullopt;
    }
    return bytes;
}

std::string TooLongName(std::string_view name) {
    return "the server can't load a map whose name has more than " +
           std::to_string(kLongestMapName) + " characters (this one has " +
           std::to_string(name.size()) + ")";
}

}  // namespace

std::string_view MapKindName(MapKind kind) {
    switch (kind) {
        case MapKind::kDeathmatch:
            return "deathmatch";
        case MapKind::kCaptureTheFlag:
            return "ctf";
        case MapKind::kSinglePlayer:
            return "single player";
        case MapKind::kOther:
            break;
    }
    return "other";
}

MapDescription DescribeEntities(std::string_view entities) {
    MapDescription description;
    // The game reads the text up to its first NUL.
    entities = entities.substr(0, entities.find('\0'));
    bool deathmatch = false;
    bool flag = false;
    bool start = false;
    std::size_t i = 0;
    while (const std::optional<std::string_view> open = NextEntityWord(entities, i)) {
        // The game looks at the first character of a word only.
        if (!open->starts_with('{')) {
            description.problem = "its entities hold \"" + std::string(*open) +
                                  "\" where the game expects {, so the server can't load it";
            return description;
        }
        std::string_view classname;
        std::string_view message;
        for (;;) {
            const std::optional<std::string_view> key = NextEntityWord(entities, i);
            if (key && key->starts_with('}')) {
                break;
            }
            const std::optional<std::string_view> value =
                key ? NextEntityWord(entities, i) : std::nullopt;
            if (!value || value->starts_with('}')) {
                description.problem =
                    "an entity of it ends without its closing brace, so the server can't load "
                    "it";
                return description;
            }
            if (*key == "classname") {
                classname = *value;
            } else if (*key == "message") {
                message = *value;
            }
        }
        if (classname == "worldspawn" && description.title.empty()) {
            description.title = message;
        }
        deathmatch = deathmatch || classname == "info_player_deathmatch";
        flag = flag || classname == "item_flag_team1";
        start = start || classname == "info_player_start";
    }
    description.kind = flag         ? MapKind::kCaptureTheFlag
                       : deathmatch ? MapKind::kDeathmatch
                       : start      ? MapKind::kSinglePlayer
                                    : MapKind::kOther;
    return description;
}

MapDescription DescribeMap(
    std::uint64_t size,
    const std::function<std::optional<std::string>(std::uint64_t, std::size_t)>& read) {
    MapDescription description;
    if (size < kBspHeaderBytes) {
        description.problem = "it is too short for a map";
        return description;
    }
    const std::optional<std::string> header = read(0, kBspHeaderBytes);
    if (!header) {
        description.problem = "it can't be read";
        return description;
    }
    if (header->compare(0, 4, "IBSP") != 0) {
        description.problem =
            "it is no Quake II map (it doesn't start with \"IBSP\"), so clients can't load it";
        return description;
    }
    const std::int32_t version = LittleEndian(std::string_view(*header).substr(4));
    if (version != kBspVersion) {
        description.problem = "it is a map of version " + std::to_string(version) +
                              ", and the game loads only version 38 (\"has wrong version "
                              "number\")";
        return description;
    }
    // Lump 0, the entity text.
    const std::int32_t offset = LittleEndian(std::string_view(*header).substr(8));
    const std::int32_t length = LittleEndian(std::string_view(*header).substr(12));
    if (offset < 0 || length < 0 ||
        static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(length) > size) {
        description.problem = "its entity text lies outside the file";
        return description;
    }
    if (static_cast<std::size_t>(length) > kMaxEntityBytes) {
        description.problem = "its entity text has " + std::to_string(length) +
                              " bytes, and the server takes at most " +
                              std::to_string(kMaxEntityBytes) +
                              " (\"Map has too large entity lump\")";
        return description;
    }
    const std::optional<std::string> entities =
        read(static_cast<std::uint64_t>(offset), static_cast<std::size_t>(length));
    if (!entities) {
        description.problem = "it can't be read";
        return description;
    }
    return DescribeEntities(*entities);
}

std::optional<InstalledMap> CMapIndex::Find(std::string_view name) const {
    const std::string lowered = LowerCase(name);
    const auto candidates = m_copiesByName.find(lowered);
    if (candidates == m_copiesByName.end()) {
        return std::nullopt;
    }
    std::optional<InstalledMap> found;
    for (const std::size_t at : candidates->second) {
        const Copy& copy = m_copies[at];
        // An archive's entry matches in any case; a loose file by its name as written or
        // lowered.
        if (copy.source.entry.empty() && !kCaseBlindFileNames && copy.name != name &&
            copy.name != lowered) {
            continue;
        }
        if (found) {
            found->hidden.push_back(copy.source);
        } else {
            found = InstalledMap{std::string(name),     copy.description.title,
                                 copy.description.kind, copy.description.problem,
                                 copy.source,           {}};
        }
    }
    return found;
}

CMapIndex::Stamp CMapIndex::StampOf(const std::filesystem::path& path) {
    Stamp stamp;
    stamp.path = path;
    std::error_code error;
    stamp.time = std::filesystem::last_write_time(path, error);
    stamp.exists = !error;
    if (stamp.exists && std::filesystem::is_regular_file(path, error)) {
        stamp.size = std::filesystem::file_size(path, error);
    } else if (stamp.exists) {
        // Incremented with an error code: the loop of a range would throw on a failed step.
        for (std::filesystem::directory_iterator item(path, error), end; !error && item != end;
             item.increment(error)) {
            stamp.names += std::hash<std::filesystem::path>{}(item->path().filename());
        }
    }
    return stamp;
}

bool CMapIndex::IsStale() const {
    return std::any_of(m_stamps.begin(), m_stamps.end(),
                       [](const Stamp& stamp) { return StampOf(stamp.path) != stamp; });
}

namespace {

// A map's name in the order of Maps(): by name without case, then by name.
struct MapOrder {
    std::string lowered;
    std::size_t at = 0;
};

}  // namespace

void CMapIndex::AddArchive(const std::filesystem::path& file, const std::string& where,
                           const std::atomic<bool>* cancel) {
    const CGameArchive archive(file);
    if (!archive.IsOpen()) {
        m_findings.push_back({where, archive.Problem()});
        return;
    }
    std::uint64_t budget = kInflateBudgetBytes + kInflateBudgetPerArchiveByte * archive.Size();
    bool spent = false;
    for (const ArchiveEntry& entry : archive.Entries()) {
        if (cancel != nullptr && cancel->load()) {
            return;
        }
        std::optional<std::string> name = ArchiveMapName(entry.name);
        if (!name) {
            continue;
        }
        MapSource source{file, entry.name, where + ": " + entry.name};
        if (name->size() > kLongestMapName) {
            m_findings.push_back({source.where, TooLongName(*name)});
            continue;
        }
        MapDescription description;
        if (std::optional<std::string> problem = archive.EntryProblem(entry)) {
            description.problem = std::move(*problem);
        } else if (!spent) {
            description = DescribeMap(entry.size, [&](std::uint64_t offset, std::size_t length) {
                return archive.Read(entry, offset, length, &budget);
            });
            if (budget == 0) {
                // The map is there for the game all the same: listed, without its title.
                spent = true;
                description = {};
                m_findings.push_back(
                    {where, "Cfgwright stopped reading its maps after inflating " +
                                std::to_string(kInflateBudgetBytes +
                                               kInflateBudgetPerArchiveByte * archive.Size()) +
                                " bytes, more than an archive of its size holds (its entries may "
                                "share their compressed data): the maps from " +
                                entry.name + " on are listed without their titles"});
            }
        }
        AddCopy(std::move(*name), std::move(source), std::move(description));
    }
}

void CMapIndex::AddLooseMaps(const std::filesystem::path& folder, const std::string& folderName,
                             const std::atomic<bool>* cancel) {
    const std::filesystem::path maps = folder / PathFromUtf8(kMapsFolder);
    m_stamps.push_back(StampOf(maps));
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    std::error_code error;
    // Incremented with an error code: the loop of a range would throw on a failed step.
    for (std::filesystem::directory_iterator item(maps, error), end; !error && item != end;
         item.increment(error)) {
        std::error_code kindError;
        if (!item->is_regular_file(kindError)) {
            continue;
        }
        std::optional<std::string> fileName = TryPathToUtf8(item->path().filename());
        if (!fileName) {
            m_findings.push_back({folderName + "/" + std::string(kMapsFolder),
                                  "it holds a file whose name is no valid Unicode, which "
                                  "Cfgwright skips"});
            continue;
        }
        files.emplace_back(item->path(), std::move(*fileName));
    }
    std::sort(files.begin(), files.end());
    for (const auto& item : files) {
        const std::filesystem::path& file = item.first;
        const std::string& fileName = item.second;
        if (cancel != nullptr && cancel->load()) {
            return;
        }
        const std::string_view suffix = std::string_view(fileName).substr(
            fileName.size() - std::min(fileName.size(), kMapSuffix.size()));
        if (fileName.size() <= kMapSuffix.size() ||
            !(kCaseBlindFileNames ? EqualsIgnoringCase(suffix, kMapSuffix)
                                  : suffix == kMapSuffix)) {
            continue;
        }
        m_stamps.push_back(StampOf(file));
        std::string name = fileName.substr(0, fileName.size() - kMapSuffix.size());
        MapSource source{file, {}, folderName + "/" + std::string(kMapsFolder) + "/" + fileName};
        if (name.size() > kLongestMapName) {
            m_findings.push_back({source.where, TooLongName(name)});
            continue;
        }
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        MapDescription description =
            DescribeMap(error ? 0 : size, [&](std::uint64_t offset, std::size_t length) {
                return ReadFileRange(file, offset, length);
            });
        AddCopy(std::move(name), std::move(source), std::move(description));
    }
}

void CMapIndex::AddCopy(std::string name, MapSource source, MapDescription description) {
    if (!description.problem.empty()) {
        m_findings.push_back({source.where, description.problem});
    }
    m_copies.push_back({std::move(name), std::move(source), std::move(description)});
}

void CMapIndex::ListMaps() {
    for (std::size_t at = 0; at < m_copies.size(); ++at) {
        m_copiesByName[LowerCase(m_copies[at].name)].push_back(at);
    }
    std::vector<MapOrder> order;
    for (const auto& [lowered, copies] : m_copiesByName) {
        // A loose file spelt with capitals is found only by that spelling (elsewhere than on
        // Windows): each such spelling is a map of its own. Every other spelling of the name
        // finds the same copies, the archives' and the loose file in lower case: one map,
        // under the first of those spellings that no loose file takes for itself.
        std::vector<std::string> own;
        for (const std::size_t at : copies) {
            const Copy& copy = m_copies[at];
            if (!kCaseBlindFileNames && copy.source.entry.empty() && copy.name != lowered &&
                std::find(own.begin(), own.end(), copy.name) == own.end()) {
                own.push_back(copy.name);
            }
        }
        std::optional<std::string> shared;
        for (const std::size_t at : copies) {
            const Copy& copy = m_copies[at];
            if ((!copy.source.entry.empty() || copy.name == lowered || kCaseBlindFileNames) &&
                std::find(own.begin(), own.end(), copy.name) == own.end()) {
                shared = copy.name;
                break;
            }
        }
        if (!shared && std::any_of(copies.begin(), copies.end(), [&](std::size_t at) {
                return !m_copies[at].source.entry.empty();
            })) {
            shared = lowered;
        }
        if (shared) {
            own.push_back(std::move(*shared));
        }
        for (std::string& name : own) {
            if (std::optional<InstalledMap> map = Find(name)) {
                order.push_back({lowered, m_maps.size()});
                m_maps.push_back(std::move(*map));
            }
        }
    }
    std::sort(order.begin(), order.end(), [this](const MapOrder& a, const MapOrder& b) {
        return a.lowered != b.lowered ? a.lowered < b.lowered
                                      : m_maps[a.at].name < m_maps[b.at].name;
    });
    std::vector<InstalledMap> sorted;
    sorted.reserve(m_maps.size());
    for (const MapOrder& map : order) {
        sorted.push_back(std::move(m_maps[map.at]));
    }
    m_maps = std::move(sorted);
}

CMapIndex BuildMapIndex(const std::filesystem::path& quake2Directory, std::string_view modFolder,
                        const std::atomic<bool>* cancel) {
    CMapIndex index;
    try {
        index.m_stamps.push_back(CMapIndex::StampOf(quake2Directory));
        for (const GameFolder& folder : GameSearchPath(quake2Directory, modFolder)) {
            index.m_folders.push_back(folder.path);
            index.m_stamps.push_back(CMapIndex::StampOf(folder.path));
            for (const std::filesystem::path& file : folder.archives) {
                if (cancel != nullptr && cancel->load()) {
                    return index;
                }
                index.m_stamps.push_back(CMapIndex::StampOf(file));
                index.AddArchive(file, folder.name + "/" + PathToUtf8(file.filename()), cancel);
            }
            // The loose maps, which the game finds after every archive of the folder.
            index.AddLooseMaps(folder.path, folder.name, cancel);
        }
        if (cancel != nullptr && cancel->load()) {
            return index;
        }
        index.ListMaps();
    } catch (const std::exception& error) {
        // Out of memory, or a name the system can't take: what was read stays, and says so.
        index.m_maps.clear();
        index.m_findings.push_back(
            {"", std::string("Cfgwright couldn't finish reading the maps (") + error.what() + ")"});
    }
    return index;
}

std::vector<MapListEntry> ReadMapList(std::string_view text) {
    std::vector<MapListEntry> entries;
    std::istringstream in{std::string(text)};
    std::string line;
    for (std::size_t number = 1; ReadTextLine(in, line); ++number) {
        std::size_t i = SkipBlanks(line);
        const std::string_view rest = std::string_view(line).substr(i);
        if (rest.empty() || rest.starts_with('#') || rest.starts_with("//") ||
            rest.starts_with(';')) {
            continue;
        }
        const std::string_view name = NextWord(line, i);
        entries.push_back({number, std::string(name), line.substr(i)});
    }
    return entries;
}
