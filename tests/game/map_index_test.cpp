// SPDX-License-Identifier: GPL-2.0-or-later
// The index of the installed maps: the order the game searches folders and archives, the copy
// a name loads and those it hides, the game's case rules, findings for damaged files, the
// entities' titles and kinds, staleness, and the map list file.
#include "game/map_index.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/file_names.h"
#include "game/game_archive.h"
#include "game/game_files.h"
#include "game/server_command.h"
#include "support/map_installation.h"
#include "support/pak_file.h"
#include "support/shared_data_zip.h"
#include "support/temp_dir.h"
#include "support/test_map.h"
#include "support/zip_file.h"

// Findings as text in a failure's message.
void PrintTo(const MapIndexFinding& finding, std::ostream* out) {
    *out << finding.where << ": " << finding.message;
}

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using namespace std::string_view_literals;

class MapIndexTest : public testing::Test {
protected:
    MapIndexTest() {
        fs::create_directories(m_dir / kModFolder / "maps");
        fs::create_directories(m_dir / kBaseGameFolder / "maps");
    }

    void Add(const std::string& path, const std::string& content) {
        fs::create_directories((m_dir / path).parent_path());
        WriteFile(m_dir / path, content);
    }
    void Install(const MapInstallation& installation) {
        for (const auto& [path, content] : installation.files) {
            Add(path, content);
        }
    }
    CMapIndex Build() const { return BuildMapIndex(m_dir.Path(), kModFolder); }

    TempDir m_dir;
};

std::vector<std::string> Wheres(const std::vector<MapSource>& sources) {
    std::vector<std::string> wheres;
    for (const MapSource& source : sources) {
        wheres.push_back(source.where);
    }
    return wheres;
}

TEST_F(MapIndexTest, ListsEachMapWithTheCopyTheGameLoadsAndThoseItHides) {
    Install(GeneratedMapInstallation());
    const CMapIndex index = Build();
    const struct {
        const char* name;
        MapKind kind;
        const char* title;
        const char* where;
        std::vector<std::string> hidden;
    } expected[] = {
        {"base1",
         MapKind::kDeathmatch,
         "Base One of the Mod",
         "skarrow/maps/base1.bsp",
         {"baseq2/maps/base1.bsp"}},
        {"lower", MapKind::kDeathmatch, "Lower", "skarrow/maps/lower.bsp", {}},
        {"Mixed", MapKind::kSinglePlayer, "Mixed Case", "baseq2/maps/Mixed.bsp", {}},
        {"mod1", MapKind::kDeathmatch, "Mod One", "skarrow/maps/mod1.bsp", {}},
        {"oldver", MapKind::kOther, "", "skarrow/maps/oldver.bsp", {}},
        {"pak0only", MapKind::kDeathmatch, "Pak Zero", "baseq2/pak0.pak: maps/pak0only.bsp", {}},
        {"pak1only", MapKind::kCaptureTheFlag, "Pak One", "baseq2/pak1.pak: maps/pak1only.bsp", {}},
        // Another archive before the numbered ones, the higher number first.
        {"paks",
         MapKind::kDeathmatch,
         "Paks Zipped",
         "baseq2/extra.pk3: maps/paks.bsp",
         {"baseq2/pak1.pak: maps/paks.bsp", "baseq2/pak0.pak: maps/paks.bsp"}},
        // The mod's folder first; in a folder the numbered zip archives before the .pak ones,
        // every archive before the loose files.
        {"shared",
         MapKind::kDeathmatch,
         "Shared Mod Zipped",
         "skarrow/pak0.pk3: maps/shared.bsp",
         {"skarrow/pak0.pak: maps/shared.bsp", "baseq2/pak1.pak: maps/shared.bsp",
          "baseq2/pak0.pak: maps/shared.bsp", "baseq2/maps/shared.bsp"}},
        {"UPPER", MapKind::kDeathmatch, "Upper", "baseq2/pak0.pak: maps/UPPER.bsp", {}},
        {"zipped", MapKind::kDeathmatch, "Zipped\x1b[31m", "baseq2/extra.pk3: maps/zipped.bsp", {}},
    };
    ASSERT_EQ(index.Maps().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const InstalledMap& map = index.Maps()[i];
        EXPECT_EQ(map.name, expected[i].name);
        EXPECT_EQ(map.kind, expected[i].kind) << map.name;
        EXPECT_EQ(map.title, expected[i].title) << map.name;
        EXPECT_EQ(map.source.where, expected[i].where) << map.name;
        EXPECT_EQ(Wheres(map.hidden), expected[i].hidden) << map.name;
        EXPECT_EQ(map.problem.empty(), map.name != std::string("oldver")) << map.name;
    }
    const InstalledMap& zipped = index.Maps().back();
    EXPECT_EQ(zipped.source.file, m_dir / "baseq2" / "extra.pk3");
    EXPECT_EQ(zipped.source.entry, "maps/zipped.bsp");
    EXPECT_EQ(index.Maps()[1].source.file, m_dir / "skarrow" / "maps" / "lower.bsp");
    EXPECT_TRUE(index.Maps()[1].source.entry.empty());

    EXPECT_EQ(index.Findings(),
              (std::vector<MapIndexFinding>{
                  {"skarrow/maps/oldver.bsp",
                   "it is a map of version 37, and the game loads only version 38 (\"has wrong "
                   "version number\")"},
                  {"baseq2/broken.pk3", "it is no zip archive: the server skips it"}}));
    EXPECT_EQ(index.Folders(), (std::vector<fs::path>{m_dir / "skarrow", m_dir / "baseq2"}));
}

TEST_F(MapIndexTest, FindsANameAsTheServerDoes) {
    Install(GeneratedMapInstallation());
    const CMapIndex index = Build();
    const struct {
        const char* name;
        const char* where;  // nullptr: the server finds none
    } cases[] = {
        {"shared", "skarrow/pak0.pk3: maps/shared.bsp"},
        // An archive's entry in any case; a loose file in lower case, as the server tries it.
        {"SHARED", "skarrow/pak0.pk3: maps/shared.bsp"},
        {"upper", "baseq2/pak0.pak: maps/UPPER.bsp"},
        {"LOWER", "skarrow/maps/lower.bsp"},
        {"Base1", "skarrow/maps/base1.bsp"},
        {"Mixed", "baseq2/maps/Mixed.bsp"},
#ifdef _WIN32
        {"mixed", "baseq2/maps/Mixed.bsp"},
#else
        // A loose file with capitals only by its name as written.
        {"mixed", nullptr},
        {"MIXED", nullptr},
#endif
        {"nosuch", nullptr},
        {"", nullptr},
        {"maps", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<InstalledMap> found = index.Find(c.name);
        ASSERT_EQ(found.has_value(), c.where != nullptr) << c.name;
        if (found) {
            EXPECT_EQ(found->name, c.name);
            EXPECT_EQ(found->source.where, c.where) << c.name;
        }
    }
    const std::optional<InstalledMap> upper = index.Find("SHARED");
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->hidden.size(), 4u);
}

TEST_F(MapIndexTest, TheGameSearchesAFoldersArchivesInItsOrder) {
    const fs::path base = m_dir / kBaseGameFolder;
    for (const char* file :
         {"pak0.pak", "pak1.pak", "pak10.pak", "pak100.pak", "pak0.pk3", "pak2.zip", "a.pak",
          "b.pak", "c.pk3", "d.zip", "e.pk2", "f.pkz", "notes.txt", "Pak3.pak", "g.PAK"}) {
        WriteFile(base / file, "");
    }
    fs::create_directories(base / "folder.pak");
    const std::vector<GameFolder> folders = GameSearchPath(m_dir.Path(), kModFolder);
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].name, "skarrow");
    EXPECT_TRUE(folders[0].archives.empty());
    std::vector<std::string> names;
    for (const fs::path& archive : folders[1].archives) {
        names.push_back(PathToUtf8(archive.filename()));
    }
#ifdef _WIN32
    // File names match without case: Pak3.pak is the third numbered archive, g.PAK another.
    const std::vector<std::string> order = {
        "d.zip", "f.pkz",    "c.pk3",    "e.pk2",     "pak100.pak", "g.PAK",    "b.pak",
        "a.pak", "pak2.zip", "pak0.pk3", "pak10.pak", "Pak3.pak",   "pak1.pak", "pak0.pak"};
#else
    // Pak3.pak counts as numbered, which the game then doesn't find by its numbered name, and
    // the game takes no .PAK for a .pak.
    const std::vector<std::string> order = {"d.zip",      "f.pkz",     "c.pk3",    "e.pk2",
                                            "pak100.pak", "b.pak",     "a.pak",    "pak2.zip",
                                            "pak0.pk3",   "pak10.pak", "pak1.pak", "pak0.pak"};
#endif
    EXPECT_EQ(names, order);
    EXPECT_EQ(GameSearchPath(m_dir.Path(), "baseq2").size(), 1u);
    EXPECT_EQ(GameSearchPath(m_dir.Path(), "").size(), 1u);
}

// A damaged archive or map file is a finding for that file, and the rest is still read.
TEST_F(MapIndexTest, DamagedFilesAreFindingsAndNeverStopTheIndex) {
    const std::string good = SmallestMap();
    std::string namedFull = PakArchive({{"maps/good.bsp", good}});
    // The directory's one entry: a name of 56 bytes without its end.
    namedFull.replace(namedFull.size() - 64, 56, std::string(56, 'x'));
    std::string hugeEntities = "{\n\"classname\" \"worldspawn\"\n\"message\" \"";
    hugeEntities += std::string(kMaxEntityBytes, 'x') + "\"\n}\n";
    std::string outside = good;
    outside[11] = '\x7f';  // the entity text's offset, far past the end
    std::string cutZip = ZipArchive({{"maps/good.bsp", good}});
    cutZip[cutZip.size() - 3] = '\x7f';  // the central directory's offset, far past the end
    std::string badDeflate = ZipArchive({{"maps/bad.bsp", good}}, ZipMethod::kDeflated);
    badDeflate[30 + 12] = '\x07';  // the first block of the map's data: of no type there is
    const struct {
        const char* path;
        std::string content;
        std::string finding;
    } cases[] = {
        {"baseq2/pak5.pak", "PACK\xf0\xff\xff\xff\x40\0\0\0"s,
         "its directory is empty or lies outside the file: the server stops at start (\"is too "
         "short\")"},
        {"baseq2/pak6.pak", "PACK\x0c\0\0\0\0\0\0\0"s,
         "its directory is empty or lies outside the file: the server stops at start (\"is too "
         "short\")"},
        {"baseq2/pak7.pak", "PACK\x10\0\0\0\x40\0\0\0"s,
         "its directory lies outside the file: the server reads garbage for it"},
        {"baseq2/pak8.pak", "ZIP!",
         "it is no .pak archive (it doesn't start with \"PACK\"): the server stops at start "
         "(\"is not a pack file\")"},
        {"baseq2/pak9.pak", namedFull,
         "the name of its entry 1 fills all 56 bytes without an end, so the server reads past "
         "it"},
        {"baseq2/packed.pk3", PakArchive({{"maps/good.bsp", good}}),
         "it is a .pak archive under the name of a zip archive: the server skips it"},
        {"baseq2/cut.pk3", cutZip,
         "it is a damaged zip archive (its central directory lies outside the file): the server "
         "skips it"},
        {"baseq2/maps/short.bsp", "IBSP", "it is too short for a map"},
        {"baseq2/maps/notbsp.bsp", "RIFF" + good.substr(4),
         "it is no Quake II map (it doesn't start with \"IBSP\"), so clients can't load it"},
        {"baseq2/maps/huge.bsp", SmallestMap(hugeEntities),
         "its entity text has " + std::to_string(hugeEntities.size() + 1) +
             " bytes, and the server takes at most 262143 (\"Map has too large entity lump\")"},
        {"baseq2/maps/outside.bsp", outside, "its entity text lies outside the file"},
        {"baseq2/maps/braces.bsp", SmallestMap("{\n\"classname\" \"worldspawn\"\n"),
         "an entity of it ends without its closing brace, so the server can't load it"},
        {"baseq2/maps/noopen.bsp", SmallestMap("\"classname\" \"worldspawn\"\n"),
         "its entities hold \"classname\" where the game expects {, so the server can't load "
         "it"},
        {"baseq2/maps/a_name_of_fifty_five_characters_is_one_too_long_for_it_.bsp", good,
         "the server can't load a map whose name has more than 54 characters (this one has 55)"},
    };
    for (const auto& c : cases) {
        Add(c.path, c.content);
    }
    // A map whose compressed data is damaged is one the index can't read, in a sound archive.
    Add("baseq2/bad.pk3", badDeflate);
    Add("baseq2/maps/good.bsp", good);
    // An entry that names a folder is none of its files.
    Add("baseq2/pak0.pak", PakArchive({{"maps/", ""}, {"maps/inpak.bsp", good}}));
    Add("baseq2/maps/a_name_of_fifty_four_characters_is_what_the_game_takes.bsp", good);
    const CMapIndex index = Build();
    for (const auto& c : cases) {
        EXPECT_NE(std::find(index.Findings().begin(), index.Findings().end(),
                            MapIndexFinding{c.path, c.finding}),
                  index.Findings().end())
            << c.path;
    }
    EXPECT_NE(std::find(index.Findings().begin(), index.Findings().end(),
                        MapIndexFinding{"baseq2/bad.pk3: maps/bad.bsp", "it can't be read"}),
              index.Findings().end());
    EXPECT_EQ(index.Findings().size(), std::size(cases) + 1);
    EXPECT_TRUE(index.Find("good"));
    EXPECT_TRUE(index.Find("inpak"));
    EXPECT_TRUE(index.Find("a_name_of_fifty_four_characters_is_what_the_game_takes"));
    // A map the game can't load is still the one its name finds.
    const std::optional<InstalledMap> huge = index.Find("huge");
    ASSERT_TRUE(huge);
    EXPECT_FALSE(huge->problem.empty());
    EXPECT_FALSE(index.Find("a_name_of_fifty_five_characters_is_one_too_long_for_it_"));
}

// Each thread builds its own index, with the same archives open at once.
TEST_F(MapIndexTest, ThreadsBuildIndexesAtOnce) {
    Install(GeneratedMapInstallation());
    const CMapIndex alone = Build();
    std::vector<CMapIndex> indexes(4);
    std::vector<std::thread> threads;
    for (CMapIndex& index : indexes) {
        threads.emplace_back([&] { index = Build(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const CMapIndex& index : indexes) {
        ASSERT_EQ(index.Maps().size(), alone.Maps().size());
        for (std::size_t i = 0; i < alone.Maps().size(); ++i) {
            EXPECT_EQ(index.Maps()[i].source, alone.Maps()[i].source);
            EXPECT_EQ(index.Maps()[i].title, alone.Maps()[i].title);
        }
        EXPECT_EQ(index.Findings(), alone.Findings());
    }
}

// Archives made to exhaust a reader: each finishes well inside its bound (where it took
// minutes or gigabytes) with the finding and the maps the game's rules give.
TEST_F(MapIndexTest, HostileArchivesFinishWithTheRightFinding) {
    const std::string map = SmallestMap();
    // 4,096 spellings of one name in any case, sharing one map's bytes.
    std::vector<std::string> variants;
    for (unsigned bits = 0; bits < 4096; ++bits) {
        std::string name = "aaaaaaaaaaaa";
        for (std::size_t i = 0; i < name.size(); ++i) {
            if ((bits >> i & 1U) != 0) {
                name[i] = 'A';
            }
        }
        variants.push_back("maps/" + name + ".bsp");
    }
    // Entries that claim more than the archive holds: 0xFFFFFFF0 bytes, and past its end.
    std::string lying = PakArchive({{"maps/lying.bsp", map}, {"maps/past.bsp", map}});
    lying.replace(lying.size() - 128 + 60, 4, "\xf0\xff\xff\xff");
    lying.replace(lying.size() - 64 + 60, 4, zip_file::Number(0x100000, 4));
    // 16 entries that each inflate one 256 MiB stream to reach its entity text.
    std::vector<std::string> overlapping;
    for (int i = 0; i < 16; ++i) {
        overlapping.push_back("maps/o" + std::to_string(i + 10) + ".bsp");
    }
    const std::uint32_t farSize = 256U << 20;
    const std::string overlap =
        SharedDataZip(overlapping, FarEntitiesDeflated(farSize), farSize, true);
    const struct {
        const char* what;
        std::string file;
        std::string content;
        std::size_t maps;
        std::vector<MapIndexFinding> findings;
    } cases[] = {
        {"case variants",
         "baseq2/cases.pk3",
         SharedDataZip(variants, map, static_cast<std::uint32_t>(map.size()), false),
         1,
         {}},
        {"lying .pak sizes",
         "baseq2/pak0.pak",
         lying,
         2,
         {{"baseq2/pak0.pak: maps/lying.bsp",
           "its size or place in the archive is more than 2 GiB, which the game takes for less "
           "than nothing, so the server can't load it"},
          {"baseq2/pak0.pak: maps/past.bsp",
           "its data lies past the end of the archive: the server stops when it loads it (\"0 "
           "bytes read\")"}}},
        {"overlapping deflate entries",
         "baseq2/overlap.pk3",
         overlap,
         16,
         {{"baseq2/overlap.pk3",
           "Cfgwright stopped reading its maps after inflating " +
               std::to_string((64U << 20) + 16 * overlap.size()) +
               " bytes, more than an archive of its size holds (its entries may share their "
               "compressed data): the maps from maps/o10.bsp on are listed without their "
               "titles"}}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        fs::create_directories(dir / kBaseGameFolder);
        WriteFile(dir / c.file, c.content);
        const auto start = std::chrono::steady_clock::now();
        const CMapIndex index = BuildMapIndex(dir.Path(), kModFolder);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << c.what;
        EXPECT_EQ(index.Maps().size(), c.maps) << c.what;
        EXPECT_EQ(index.Findings(), c.findings) << c.what;
    }
}

// 10,000 execs into an archive of 65,535 files read each archive's directory once.
TEST_F(MapIndexTest, ManyFindsInALargeArchiveReadItsDirectoryOnce) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 65535; ++i) {
        files.emplace_back("configs/f" + std::to_string(i) + ".cfg", std::to_string(i));
    }
    Add("baseq2/many.pk3", ZipArchive(files));
    // What a name finds first and can't load hides what comes after it, as in the game.
    Add("skarrow/pak0.pak", PakArchive({{"lying.cfg", "set a 1"}}));
    std::string lying = ReadFile(m_dir / "skarrow/pak0.pak");
    lying.replace(lying.size() - 4, 4, "\xf0\xff\xff\xff");
    Add("skarrow/pak0.pak", lying);
    Add("baseq2/lying.cfg", "set a 2");
    const CGameFiles found(m_dir.Path(), kModFolder);
    const CGameFiles copy = found;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10000; ++i) {
        const int at = i * 6 % 65535;
        const std::optional<GameFile> file =
            copy.Find("configs/F" + std::to_string(at) + ".cfg", 1024);
        ASSERT_TRUE(file) << at;
        ASSERT_EQ(file->text, std::to_string(at));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_FALSE(found.Find("lying.cfg", 1 << 20));
}

// A cancelled index ends between the entries of one archive, not after it.
TEST_F(MapIndexTest, CancelEndsTheIndexBetweenEntries) {
    // 200,000 entries whose data lies past the archive's end: a finding each.
    std::string pak = "PACK" + zip_file::Number(12, 4) + zip_file::Number(200000 * 64, 4);
    for (int i = 0; i < 200000; ++i) {
        std::string name = "maps/m" + std::to_string(i) + ".bsp";
        name.resize(56, '\0');
        pak += name + zip_file::Number(12, 4) + zip_file::Number(0x7FFFFFF0, 4);
    }
    Add("baseq2/pak0.pak", pak);
    Add("baseq2/pak1.pak", PakArchive({{"maps/later.bsp", SmallestMap()}}));
    std::atomic<bool> cancel = false;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cancel = true;
    });
    const CMapIndex index = BuildMapIndex(m_dir.Path(), kModFolder, &cancel);
    canceller.join();
    EXPECT_LT(index.Findings().size(), 200000u);
    EXPECT_TRUE(index.Maps().empty());
}

TEST(MapEntitiesTest, TheWorldsMessageIsTheTitleAndTheStartsTellTheKind) {
    const struct {
        std::string_view entities;
        const char* title;
        MapKind kind;
    } cases[] = {
        {"{ \"classname\" \"worldspawn\" \"message\" \"The Edge\" }\n"
         "{ \"classname\" \"info_player_deathmatch\" }",
         "The Edge", MapKind::kDeathmatch},
        {"{ \"classname\" \"worldspawn\" }\n{ \"classname\" \"info_player_start\" }", "",
         MapKind::kSinglePlayer},
        // A start for single player too, and the flags make it a capture-the-flag map.
        {"{ \"message\" \"Flags\" \"classname\" \"worldspawn\" }\n"
         "{ \"classname\" \"info_player_start\" }\n{ \"classname\" \"item_flag_team1\" }\n"
         "{ \"classname\" \"info_player_deathmatch\" }",
         "Flags", MapKind::kCaptureTheFlag},
        {"{ \"classname\" \"info_player_start\" }\n{ \"classname\" \"info_player_deathmatch\" }",
         "", MapKind::kDeathmatch},
        // Only the world's message is the title; comments and bare words as the game reads
        // them, the text up to its first NUL.
        {"// made by hand\n{ classname worldspawn message \"Hand Made\" }\n"
         "{ \"classname\" \"target_speaker\" \"message\" \"not the title\" }",
         "Hand Made", MapKind::kOther},
        {"{ \"classname\" \"worldspawn\" \"message\" \"Cut\" }\0"
         "{ \"classname\" \"info_player_deathmatch\" }"sv,
         "Cut", MapKind::kOther},
        {"", "", MapKind::kOther},
    };
    for (const auto& c : cases) {
        const MapDescription description = DescribeEntities(c.entities);
        EXPECT_EQ(description.title, c.title) << c.entities;
        EXPECT_EQ(description.kind, c.kind) << c.entities;
        EXPECT_EQ(description.problem, "") << c.entities;
    }
    EXPECT_EQ(MapKindName(MapKind::kCaptureTheFlag), "ctf");
    EXPECT_EQ(MapKindName(MapKind::kSinglePlayer), "single player");
}

TEST_F(MapIndexTest, IsStaleWhenAFolderAnArchiveOrAMapChanges) {
    Add("baseq2/maps/one.bsp", SmallestMap());
    Add("baseq2/pak0.pak", PakArchive({{"maps/packed.bsp", SmallestMap()}}));
    const CMapIndex index = Build();
    EXPECT_FALSE(index.IsStale());
    EXPECT_FALSE(CMapIndex().IsStale());
    const auto later = fs::file_time_type::clock::now() + std::chrono::hours(1);
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a map added", [&] { Add("skarrow/maps/two.bsp", SmallestMap()); }},
        {"a map rewritten", [&] { fs::last_write_time(m_dir / "baseq2/maps/one.bsp", later); }},
        {"an archive rewritten", [&] { Add("baseq2/pak0.pak", PakArchive({})); }},
        {"an archive added", [&] { Add("skarrow/pak0.pak", PakArchive({})); }},
        {"a map removed", [&] { fs::remove(m_dir / "baseq2/maps/one.bsp"); }},
        {"the mod's folder removed", [&] { fs::remove_all(m_dir / kModFolder); }},
    };
    for (const auto& c : cases) {
        const CMapIndex before = Build();
        c.change();
        EXPECT_TRUE(before.IsStale()) << c.what;
        EXPECT_FALSE(Build().IsStale()) << c.what;
    }
}

TEST(MapListTest, EachLineNamesAMapByItsFirstWordButCommentsAndBlankLines) {
    EXPECT_EQ(ReadMapList("q2dm1\n"
                          "# deathmatch\n"
                          "  // comment\n"
                          "; another\n"
                          "\n"
                          "   \r\n"
                          "  q2dm2 \"The Tokay's Towers\" 4 16\r\n"
                          "q2ctf1\tctf"),
              (std::vector<MapListEntry>{{1, "q2dm1", ""},
                                         {7, "q2dm2", " \"The Tokay's Towers\" 4 16"},
                                         {8, "q2ctf1", "\tctf"}}));
    EXPECT_TRUE(ReadMapList("").empty());
}

}  // namespace
