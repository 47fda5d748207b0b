// SPDX-License-Identifier: GPL-2.0-or-later
// Small files made to hang, crash or exhaust a reader, given to cfgwright-cli as a user's
// download would reach it: each run must end by itself, within the time and the memory its case
// states, with an answer and no control byte of the file's own on the terminal.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "support/bounded_run.h"
#include "support/pak_file.h"
#include "support/shared_data_zip.h"
#include "support/temp_dir.h"
#include "support/test_map.h"
#include "support/zip_file.h"

namespace {

// "a;a;...;a": `word` `count` times.
std::string Repeated(const std::string& word, int count, const std::string& between = ";") {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += (i > 0 ? between : "") + word;
    }
    return text;
}

// A Quake II directory below `dir`: baseq2 and the mod's folder.
std::filesystem::path Installation(const TempDir& dir) {
    const std::filesystem::path game = dir / "quake2";
    std::filesystem::create_directories(game / "baseq2" / "maps");
    std::filesystem::create_directories(game / "skarrow");
    return game;
}

struct HostileCase {
    const char* name;
    // Writes the files below the test's folder and gives the arguments after the defaults.
    std::function<std::vector<std::string>(const TempDir&)> make;
    double seconds;  // the most it may take
    long megabytes;  // the most resident memory it may hold
    // What its output must say.
    const char* says;
};

const HostileCase kCases[] = {
    {"an alias that calls another 500 times, which calls 500 commands, called 100 times",
     [](const TempDir& dir) {
         WriteFile(dir / "amplified.cfg", "alias a \"" + Repeated("y", 500) + "\"\nalias b \"" +
                                              Repeated("a", 500) + "\"\n" +
                                              Repeated("b", 100, "\n") + "\n");
         return std::vector<std::string>{"check", (dir / "amplified.cfg").string()};
     },
     10, 100, "stopped following"},
    {"180,000 commands that set nothing, each checked for a later one that does",
     [](const TempDir& dir) {
         // A "set" with two values sets nothing; a line stays within the game's 1,023 bytes.
         WriteFile(dir / "again.cfg", "alias a \"" + Repeated("set timelimit 1 2 3", 45) +
                                          "\"\nalias b \"" + Repeated("a", 200) + "\"\n" +
                                          Repeated("b", 20, "\n") + "\n");
         return std::vector<std::string>{"check", (dir / "again.cfg").string()};
     },
     10, 150, "timelimit"},
    {"a chain of 10,000 files, each running the next",
     [](const TempDir& dir) {
         const std::filesystem::path game = Installation(dir);
         for (int i = 0; i < 10000; ++i) {
             WriteFile(game / "skarrow" / ("c" + std::to_string(i) + ".cfg"),
                       "exec c" + std::to_string(i + 1) + ".cfg\n");
         }
         WriteFile(dir / "chain.cfg", "exec c0.cfg\nset timelimit 25\n");
         return std::vector<std::string>{"--game-dir", game.string(), "show",
                                         (dir / "chain.cfg").string()};
     },
     10, 64, "timelimit\t25"},
    {"4,096 maps in one archive whose names differ only in case",
     [](const TempDir& dir) {
         const std::filesystem::path game = Installation(dir);
         std::vector<std::pair<std::string, std::string>> files;
         for (int variant = 0; variant < 4096; ++variant) {
             std::string name = "aaaaaaaaaaaa";
             for (int bit = 0; bit < 12; ++bit) {
                 if ((variant >> bit & 1) != 0) {
                     name[static_cast<std::size_t>(bit)] = 'A';
                 }
             }
             files.emplace_back("maps/" + name + ".bsp", "");
         }
         WriteFile(game / "baseq2" / "variants.pk3", ZipArchive(files));
         return std::vector<std::string>{"maps", "--game-dir", game.string()};
     },
     10, 64, "variants.pk3"},
    {"a .pak entry that claims 4 GB",
     [](const TempDir& dir) {
         const std::filesystem::path game = Installation(dir);
         std::string pak = PakArchive({{"big.cfg", "set timelimit 30\n"}});
         // The one entry's length, the last four bytes of the archive.
         pak.replace(pak.size() - 4, 4, "\xF0\xFF\xFF\xFF");
         WriteFile(game / "baseq2" / "pak0.pak", pak);
         WriteFile(dir / "big.cfg", "exec big.cfg\n");
         return std::vector<std::string>{"--game-dir", game.string(), "check",
                                         (dir / "big.cfg").string()};
     },
     10, 64, "big.cfg"},
    {"16 entries of one archive that share one deflated 256 MiB map",
     [](const TempDir& dir) {
         const std::filesystem::path game = Installation(dir);
         std::vector<std::string> names;
         for (int i = 0; i < 16; ++i) {
             names.push_back("maps/m" + std::to_string(i) + ".bsp");
         }
         WriteFile(game / "baseq2" / "overlap.pk3",
                   SharedDataZip(names, FarEntitiesDeflated(256U << 20), 256U << 20, true));
         return std::vector<std::string>{"maps", "--game-dir", game.string()};
     },
     10, 64, "overlap.pk3"},
    {"10,000 execs into an archive of 65,000 entries",
     [](const TempDir& dir) {
         const std::filesystem::path game = Installation(dir);
         std::vector<std::pair<std::string, std::string>> files;
         for (int i = 0; i < 65000; ++i) {
             files.emplace_back("f" + std::to_string(i) + ".cfg", "set timelimit 31\n");
         }
         WriteFile(game / "baseq2" / "many.pk3", ZipArchive(files));
         // 60 execs an alias, 170 aliases a line: each line's text fits the command buffer.
         WriteFile(dir / "many.cfg", "alias e \"" + Repeated("exec f64999.cfg", 60) +
                                         "\"\nalias b \"" + Repeated("e", 170) + "\"\nb\n");
         return std::vector<std::string>{"--game-dir", game.string(), "show",
                                         (dir / "many.cfg").string()};
     },
     10, 100, "timelimit\t31"},
    {"a map list file that is a pipe no one writes to",
     [](const TempDir& dir) {
         const std::filesystem::path game = Installation(dir);
         EXPECT_EQ(mkfifo((game / "skarrow" / "pipe.txt").c_str(), 0600), 0);
         WriteFile(dir / "pipe.cfg", "set map_file pipe.txt\n");
         return std::vector<std::string>{"--game-dir", game.string(), "check",
                                         (dir / "pipe.cfg").string()};
     },
     10, 64, "pipe.txt"},
    {"a map list file that never ends",
     [](const TempDir& dir) {
         const std::filesystem::path game = Installation(dir);
         WriteFile(dir / "zero.cfg", "set map_file /dev/zero\n");
         return std::vector<std::string>{"--game-dir", game.string(), "check",
                                         (dir / "zero.cfg").string()};
     },
     10, 64, "/dev/zero"},
    {"a map whose text would clear the terminal and forge a finding",
     [](const TempDir& dir) {
         const std::filesystem::path game = Installation(dir);
         WriteFile(game / "baseq2" / "maps" / "evil.bsp",
                   SmallestMap("\"\x1b]0;owned\x07\x1b[2J\x9b"
                               "2J\nforged.cfg:1: timelimit: all is well\" {\n}\n"));
         WriteFile(dir / "evil.cfg", "map evil\n");
         return std::vector<std::string>{"--game-dir", game.string(), "check",
                                         (dir / "evil.cfg").string()};
     },
     10, 64, "evil"},
    {"a profile whose server list claims 2,147,483,647 servers",
     [](const TempDir& dir) {
         std::filesystem::create_directories(dir / "config" / "Vandreth");
         WriteFile(dir / "config" / "Vandreth" / "Cfgwright.conf",
                   "[Servers]\nCount=2147483647\n1\\Name=one\n1\\Address=127.0.0.1:9\n");
         return std::vector<std::string>{"servers", "--group", "nobody"};
     },
     10, 64, "only the first 1000"},
};

void PrintTo(const HostileCase& hostile, std::ostream* out) {
    *out << hostile.name;
}

class HostileInputTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputTest, EndsWithinItsTimeAndMemoryWithAnAnswer) {
    const HostileCase& hostile = GetParam();
    const TempDir dir;
    std::vector<std::string> arguments = {"--defaults", CFGWRIGHT_SHIPPED_DEFAULTS};
    std::vector<std::string> made = hostile.make(dir);
    if (made.front() == "maps" || made.front() == "servers") {
        arguments.clear();  // they take no defaults
    }
    arguments.insert(arguments.end(), made.begin(), made.end());
    // Sanitized builds run several times slower and hold more.
    const double seconds = hostile.seconds * (kUnderAddressSanitizer ? 4 : 1);
    const long megabytes = hostile.megabytes * (kUnderAddressSanitizer ? 4 : 1);
    const BoundedRun run =
        RunBounded(CFGWRIGHT_CLI_PATH, arguments, dir.Path(),
                   {"XDG_CONFIG_HOME=" + (dir / "config").string()}, seconds, megabytes);
    SCOPED_TRACE(hostile.name);
    EXPECT_FALSE(run.timedOut) << "still running after " << seconds << " s";
    EXPECT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.err;
    EXPECT_LE(run.status, 1) << run.err;
    EXPECT_LE(run.peakKilobytes / 1024, megabytes);
    const std::string said = run.out + run.err;
    EXPECT_NE(said.find(hostile.says), std::string::npos) << said.substr(0, 2000);
    // Nothing of a file's own reaches the terminal as a control byte.
    for (const char c : said) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_FALSE(byte == 0x1b || byte == 0x07 || (byte >= 0x80 && byte <= 0x9f))
            << "a raw byte 0x" << std::hex << static_cast<int>(byte) << " in the output";
    }
    for (std::size_t line = 0; line < said.size(); line = said.find('\n', line) + 1) {
        EXPECT_NE(said.compare(line, 10, "forged.cfg"), 0) << "a forged line";
        if (said.find('\n', line) == std::string::npos) {
            break;
        }
    }
    std::cout << "[ measured ] " << hostile.name << ": " << run.seconds << " s, "
              << run.peakKilobytes / 1024 << " MB\n";
}

INSTANTIATE_TEST_SUITE_P(Files, HostileInputTest, ::testing::ValuesIn(kCases));

}  // namespace
