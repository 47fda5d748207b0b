// SPDX-License-Identifier: GPL-2.0-or-later
#include "map_index.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "file_names.h"
#include "game_archive.h"
#include "text_lines.h"

namespace {

constexpr std::string_view kMapsFolder = "maps";
// "maps", the '/', ".bsp" and the closing NUL take 10 bytes, which kLongestMapName subtracts from
// kGamePathBytes.
constexpr std::string_view kMapSuffix = ".bsp";
constexpr std::int32_t kBspVersion = 38;
// The game keeps "maps/NAME.bsp" in kGamePathBytes.
constexpr std::size_t kLongestMapName =
    kGamePathBytes - 1 - kMapsFolder.size() - 1 - kMapSuffix.size();

// Needs at least 4 bytes. The bytes 26 00 00 00 (hex) give 38, and four times FF gives -1. The
// value is built unsigned, and each byte is cast, so that a byte from 0x80 on doesn't spill its
// sign into the others.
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
    // The cast gives the same answer on platforms where plain char is unsigned.
    return static_cast<signed char>(c) <= ' ';
}

// The next word of entity text as the game reads it, `i` moved past it: blanks and // comments
// skipped; a quoted word runs to the next " without its quotes. Nothing at the end.
std::optional<std::string_view> NextEntityWord(std::string_view text, std::size_t& i) {
    // Goes round again after each comment, as more blanks or another comment may follow it.
    for (;;) {
        while (i < text.size() && IsEntityBlank(text[i])) {
            ++i;
        }
        // Tested only where a word could start: "a//b" is one word.
        if (i + 1 < text.size() && text[i] == '/' && text[i + 1] == '/') {
            // Stops on the line end, which the next round skips as a blank; a comment without one
            // runs to the end of the text.
            i = std::min(text.find('\n', i), text.size());
            continue;
        }
        break;
    }
    if (i >= text.size()) {
        return std::nullopt;
    }
    if (text[i] == '"') {
        // An empty pair of quotes gives an empty word, which differs from the nothing returned at
        // the end. Without a closing quote the word takes the rest of the text.
        const std::size_t start = ++i;
        const std::size_t end = std::min(text.find('"', start), text.size());
        i = std::min(end + 1, text.size());
        return text.substr(start, end - start);
    }
    // An unquoted word ends only at a blank, so a brace written right against the next word is
    // part of one word with it.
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
    // The length comes first, as it keeps the cuts below within the entry; it also demands at
    // least one character for NAME. "maps/q2dm1.bsp" gives "q2dm1", in the case the archive spells
    // it.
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
    // Opened anew for each range. A file that ends before `length` bytes fails the read as a
    // whole, so a caller never gets a part.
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
            // Leaves the switch for the return below, which also serves a value outside the
            // enumeration.
            break;
    }
    return "other";
}

// Goes through the entities one by one, gathering the title and which of three telling classes
// occur. At the first fault in the text it returns with `problem` set, before the kind is worked
// out. Text without entities is no problem and gives kOther.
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
        // Both are views into `entities` and start empty for each entity, so nothing carries over
        // from the one before.
        std::string_view classname;
        std::string_view message;
        for (;;) {
            const std::optional<std::string_view> key = NextEntityWord(entities, i);
            if (key && key->starts_with('}')) {
                break;
            }
            // Words come in pairs of key and value. A '}' in the value's place, or the end of the
            // text in either place, means the entity wasn't closed properly.
            const std::optional<std::string_view> value =
                key ? NextEntityWord(entities, i) : std::nullopt;
            if (!value || value->starts_with('}')) {
                description.problem =
                    "an entity of it ends without its closing brace, so the server can't load "
                    "it";
                return description;
            }
            // Keys are compared with their case, and a key given twice counts with its last value.
            if (*key == "classname") {
                classname = *value;
            } else if (*key == "message") {
                message = *value;
            }
        }
        // The first worldspawn with a message gives the title; a later one can't replace it.
        if (classname == "worldspawn" && description.title.empty()) {
            description.title = message;
        }
        deathmatch = deathmatch || classname == "info_player_deathmatch";
        flag = flag || classname == "item_flag_team1";
        start = start || classname == "info_player_start";
    }
    // The most telling class wins: a map with a team 1 flag, deathmatch starts and a single player
    // start is a capture the flag map.
    description.kind = flag         ? MapKind::kCaptureTheFlag
                       : deathmatch ? MapKind::kDeathmatch
                       : start      ? MapKind::kSinglePlayer
                                    : MapKind::kOther;
    return description;
}

// Checks the header, then reads only the entity text and hands it to DescribeEntities. `read`
// takes an offset from the map's own start and a length, so archive entries and loose files go the
// same way. Each check relies on those before it.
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
    // Negative values are ruled out before the casts, which would turn them into huge ones. The
    // sum is made in 64 bits, as two large 32-bit values could overflow.
    if (offset < 0 || length < 0 ||
        static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(length) > size) {
        description.problem = "its entity text lies outside the file";
        return description;
    }
    // Checked before reading, so a damaged header can't make `read` fetch more than the server
    // would take.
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

// Candidates come in the order the game searches, so the first that matches is the map that loads,
// and later matches are listed as hidden by it. The result carries the name as asked, which may
// differ in case from the copy's.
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

// Records what tells a change: the time and size of a file, or the time and names of a folder. A
// path that isn't there gets a stamp too, so its later appearance counts as a change.
CMapIndex::Stamp CMapIndex::StampOf(const std::filesystem::path& path) {
    Stamp stamp;
    stamp.path = path;
    std::error_code error;
    stamp.time = std::filesystem::last_write_time(path, error);
    stamp.exists = !error;
    if (stamp.exists && std::filesystem::is_regular_file(path, error)) {
        stamp.size = std::filesystem::file_size(path, error);
    } else if (stamp.exists) {
        for (const auto& item : std::filesystem::directory_iterator(path, error)) {
            // Hashes are added up because a folder may list its items in a different order each
            // time, and a sum doesn't depend on the order.
            stamp.names += std::hash<std::filesystem::path>{}(item.path().filename());
        }
    }
    return stamp;
}

// Takes each stamp again and stops at the first that differs. An index without stamps is not
// stale.
bool CMapIndex::IsStale() const {
    return std::any_of(m_stamps.begin(), m_stamps.end(),
                       [](const Stamp& stamp) { return StampOf(stamp.path) != stamp; });
}

// Collects every copy of the maps in search order, then builds the lookup by name, and last the
// list of maps through Find. That order matters: Find needs the lookup complete. When cancelled it
// returns early, without lookup or list, so Find on such an index finds nothing.
CMapIndex BuildMapIndex(const std::filesystem::path& quake2Directory, std::string_view modFolder,
                        const std::atomic<bool>* cancel) {
    CMapIndex index;
    auto cancelled = [cancel] { return cancel != nullptr && cancel->load(); };
    // Stamps are taken before the thing itself is read, here and below, so a change made during
    // the reading still shows as stale.
    index.m_stamps.push_back(CMapIndex::StampOf(quake2Directory));
    auto add = [&index](std::string name, MapSource source, MapDescription description) {
        // A map with a problem is reported and still added as a copy, because it goes on hiding
        // the copies after it.
        if (!description.problem.empty()) {
            index.m_findings.push_back({source.where, description.problem});
        }
        index.m_copies.push_back({std::move(name), std::move(source), std::move(description)});
    };
    for (const GameFolder& folder : GameSearchPath(quake2Directory, modFolder)) {
        index.m_folders.push_back(folder.path);
        index.m_stamps.push_back(CMapIndex::StampOf(folder.path));
        for (const std::filesystem::path& file : folder.archives) {
            if (cancelled()) {
                return index;
            }
            // Stamped even if it then fails to open, so that replacing a broken archive makes the
            // index stale.
            index.m_stamps.push_back(CMapIndex::StampOf(file));
            const std::string where = folder.name + "/" + PathToUtf8(file.filename());
            const CGameArchive archive(file);
            if (!archive.IsOpen()) {
                index.m_findings.push_back({where, archive.Problem()});
                continue;
            }
            for (const ArchiveEntry& entry : archive.Entries()) {
                std::optional<std::string> name = ArchiveMapName(entry.name);
                if (!name) {
                    continue;
                }
                MapSource source{file, entry.name, where + ": " + entry.name};
                // Reported but not added: no name that the server could load leads to it.
                if (name->size() > kLongestMapName) {
                    index.m_findings.push_back({source.where, TooLongName(*name)});
                    continue;
                }
                MapDescription description =
                    DescribeMap(entry.size, [&](std::uint64_t offset, std::size_t length) {
                        return archive.Read(entry, offset, length);
                    });
                add(std::move(*name), std::move(source), std::move(description));
            }
        }
        // The loose maps, which the game finds after every archive of the folder.
        const std::filesystem::path maps = folder.path / PathFromUtf8(kMapsFolder);
        // Stamped whether or not the folder exists, so that creating it later is noticed.
        index.m_stamps.push_back(CMapIndex::StampOf(maps));
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& item : std::filesystem::directory_iterator(maps, error)) {
            if (item.is_regular_file(error)) {
                files.push_back(item.path());
            }
        }
        // Folders list their files in no fixed order. Sorting also puts "Foo.bsp" before
        // "foo.bsp", so Find meets the name as written before the lowered one, as CGameFiles::Find
        // tries them.
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files) {
            const std::string fileName = PathToUtf8(file.filename());
            // The min keeps the cut in range for names shorter than the suffix; such names, and a
            // bare ".bsp", are then passed over below.
            const std::string_view suffix = std::string_view(fileName).substr(
                fileName.size() - std::min(fileName.size(), kMapSuffix.size()));
            if (fileName.size() <= kMapSuffix.size() ||
                !(kCaseBlindFileNames ? EqualsIgnoringCase(suffix, kMapSuffix)
                                      : suffix == kMapSuffix)) {
                continue;
            }
            // Each file needs its own stamp, as rewriting a file in place needn't change the time
            // or the names of its folder.
            index.m_stamps.push_back(CMapIndex::StampOf(file));
            std::string name = fileName.substr(0, fileName.size() - kMapSuffix.size());
            // The empty entry marks a loose file, which Find tests to apply the rules of case.
            MapSource source{
                file, {}, folder.name + "/" + std::string(kMapsFolder) + "/" + fileName};
            if (name.size() > kLongestMapName) {
                index.m_findings.push_back({source.where, TooLongName(name)});
                continue;
            }
            const std::uintmax_t size = std::filesystem::file_size(file, error);
            // A size that can't be had counts as 0, so DescribeMap stops at its first check
            // without reading.
            MapDescription description =
                DescribeMap(error ? 0 : size, [&](std::uint64_t offset, std::size_t length) {
                    return ReadFileRange(file, offset, length);
                });
            add(std::move(name), std::move(source), std::move(description));
        }
    }
    // Numbers are added in rising order, which keeps each name's copies in search order for Find.
    for (std::size_t at = 0; at < index.m_copies.size(); ++at) {
        index.m_copiesByName[LowerCase(index.m_copies[at].name)].push_back(at);
    }
    // Each name as spelt once, with the copy that name loads.
    std::set<std::string> names;
    for (const CMapIndex::Copy& copy : index.m_copies) {
        // The set tells names apart by case, so "Q2DM1" and "q2dm1" each get an entry, both
        // possibly leading to the same copy.
        if (names.insert(copy.name).second) {
            if (std::optional<InstalledMap> map = index.Find(copy.name)) {
                index.m_maps.push_back(std::move(*map));
            }
        }
    }
    std::sort(index.m_maps.begin(), index.m_maps.end(),
              [](const InstalledMap& a, const InstalledMap& b) {
                  const std::string lowerA = LowerCase(a.name);
                  const std::string lowerB = LowerCase(b.name);
                  // Names alike but for case are ordered by their exact spelling, "Q2DM1" before
                  // "q2dm1", so the order doesn't depend on how they were found.
                  return lowerA != lowerB ? lowerA < lowerB : a.name < b.name;
              });
    return index;
}

std::vector<MapListEntry> ReadMapList(std::string_view text) {
    std::vector<MapListEntry> entries;
    std::istringstream in{std::string(text)};
    std::string line;
    // Counts skipped lines too, since the step runs on `continue` as well: a map after two comment
    // lines gets the number 3.
    for (std::size_t number = 1; ReadTextLine(in, line); ++number) {
        std::size_t i = SkipBlanks(line);
        const std::string_view rest = std::string_view(line).substr(i);
        if (rest.empty() || rest.starts_with('#') || rest.starts_with("//") ||
            rest.starts_with(';')) {
            continue;
        }
        const std::string_view name = NextWord(line, i);
        // The name is copied, as `line` is overwritten by the next round.
        entries.push_back({number, std::string(name), line.substr(i)});
    }
    return entries;
}
