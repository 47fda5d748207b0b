// SPDX-License-Identifier: GPL-2.0-or-later
// Speed of the store and of the check on the shipped defaults, how reading and checking grow
// with the file's size, the index of a large installation's maps, and the following of a
// large console log.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/console_log.h"
#include "game/map_index.h"
#include "game/server_command.h"
#include "settings/config_check.h"
#include "store/config_file.h"
#include "store/defaults_file.h"
#include "store/log_follower.h"
#include "support/pak_file.h"
#include "support/test_map.h"
#include "support/zip_file.h"

namespace {

SettingsTable Shipped() {
    SettingsTable table;
    if (LoadDefaults(CFGWRIGHT_SHIPPED_DEFAULTS, table) != LoadResult::kOk) {
        throw std::runtime_error("cannot load the shipped defaults");
    }
    return table;
}

std::filesystem::path ShippedConfig() {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "cfgwright-bench-shipped.cfg";
    std::ofstream(file, std::ios::binary)
        << FormatConfigFile(Shipped(), {}, "Bench", LocalTimeNow());
    return file;
}

void BM_LoadDefaults(benchmark::State& state) {
    SettingsTable table;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadDefaults(CFGWRIGHT_SHIPPED_DEFAULTS, table));
    }
}
BENCHMARK(BM_LoadDefaults);

void BM_ReadConfigFile(benchmark::State& state) {
    const std::filesystem::path file = ShippedConfig();
    SettingsTable table = Shipped();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadConfigFile(file, table));
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReadConfigFile);

void BM_WriteConfig(benchmark::State& state) {
    const SettingsTable table = Shipped();
    const std::tm when = LocalTimeNow();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatConfigFile(table, {}, "Bench", when));
    }
}
BENCHMARK(BM_WriteConfig);

// A config of N "set" lines cycling through the shipped variables: the read stays linear.
void BM_ReadConfigLines(benchmark::State& state) {
    const SettingsTable shipped = Shipped();
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) {
        const SettingEntry& entry = shipped.At(static_cast<std::size_t>(i) % shipped.Count());
        text += "set " + entry.name + " " + std::to_string(i) + "\n";
    }
    SettingsTable table = shipped;
    for (auto _ : state) {
        std::istringstream in(text);
        ReadConfigText(in, table);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadConfigLines)->RangeMultiplier(8)->Range(64, 32768)->Complexity(benchmark::oN);

// A 32 KB config written by hand: comments after values, quoted numbers, commands in any case,
// joined commands, flags, bare variables, engine variables and other commands that are kept.
void BM_ReadHandWrittenConfig(benchmark::State& state) {
    const std::string block =
        "// ---- match settings ----\r\n"
        "set hostname \"Frag Fest Railwarz\"   // name shown in the server browser\r\n"
        "set timelimit \"15\" // game timelimit in minutes\r\n"
        "Set fraglimit 30; SET maxclients 16\r\n"
        "set motd_file \"motd/frag.txt\" s\r\n"
        "set sv_gravity 800\r\n"
        "set allow_download 1 // let players fetch maps\r\n"
        "timelimit 20\r\n"
        "alias next \"set fraglimit 60; set timelimit 25\"\r\n"
        "exec mapcycle.cfg\r\n"
        "set dmflags \"2580\" // weapons stay; set match_mode 1\r\n"
        "\tset\tdeathmatch\t1\r\n";
    std::string text;
    while (text.size() < 32 * 1024) {
        text += block;
    }
    const SettingsTable shipped = Shipped();
    for (auto _ : state) {
        SettingsTable table = shipped;
        ConfigReading reading;
        std::istringstream in(text);
        ReadConfigText(in, table, &reading);
        benchmark::DoNotOptimize(reading);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadHandWrittenConfig)->Unit(benchmark::kMicrosecond);

// One value line of N bytes: long lines are read whole, in linear time.
void BM_ReadConfigLongLine(benchmark::State& state) {
    const std::string text =
        "set hostname " + std::string(static_cast<std::size_t>(state.range(0)), 'x') + "\n";
    SettingsTable table = Shipped();
    for (auto _ : state) {
        std::istringstream in(text);
        ReadConfigText(in, table);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadConfigLongLine)
    ->RangeMultiplier(16)
    ->Range(1 << 10, 1 << 22)
    ->Complexity(benchmark::oN);

// An ordinary tree: a config that runs a file of common settings, which runs two more, and
// calls aliases that set the mode; every file found loose in the mod's folder.
void BM_ReadConfigTree(benchmark::State& state) {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / "cfgwright-bench-tree";
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory / kModFolder / "configs");
    std::filesystem::create_directories(directory / "baseq2");
    const SettingsTable shipped = Shipped();
    std::string common;
    for (std::size_t i = 0; i < shipped.Count() - 2; ++i) {
        const SettingEntry& entry = shipped.At(i);
        if (!entry.IsSection() && !entry.value.empty() && i % 2 == 0) {
            common += "set " + entry.name + " " + entry.value + " // from common\n";
        }
    }
    common += "exec configs/ctf.cfg\nexec configs/maps.cfg\n";
    std::ofstream(directory / kModFolder / "common.cfg", std::ios::binary) << common;
    std::ofstream(directory / kModFolder / "configs" / "ctf.cfg", std::ios::binary)
        << "alias ctf \"set ctf 1; set timelimit 20; set fraglimit 0\"\n"
           "alias ffa \"set ctf 0; set timelimit 15; set fraglimit 30\"\n"
           "set capturelimit 8\n";
    std::ofstream(directory / kModFolder / "configs" / "maps.cfg", std::ios::binary)
        << "set map_file \"maps.txt\"\nset sv_maplist \"q2dm1 q2dm2 q2dm3\"\n";
    const std::string config = FormatConfigFile(shipped, {}, "Bench", LocalTimeNow()) +
                               "exec common.cfg\nffa\nctf\nset hostname \"Tree\"\n";
    const CGameFiles files(directory, kModFolder);
    for (auto _ : state) {
        SettingsTable table = shipped;
        ConfigReading reading;
        std::istringstream in(config);
        ReadConfigText(in, table, &reading, files);
        benchmark::DoNotOptimize(reading);
    }
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_ReadConfigTree)->Unit(benchmark::kMicrosecond);

// The check of the script the shipped defaults write.
void BM_CheckShippedScript(benchmark::State& state) {
    const SettingsTable shipped = Shipped();
    const std::string script = FormatConfigFile(shipped, {}, "Bench", LocalTimeNow());
    for (auto _ : state) {
        benchmark::DoNotOptimize(CheckConfigText(script, shipped));
    }
}
BENCHMARK(BM_CheckShippedScript)->Unit(benchmark::kMicrosecond);

// The check of a hand-made config of N lines: the shipped variables with values of every
// kind, engine variables, exec lines and comments, each variable set many times over.
void BM_CheckConfigLines(benchmark::State& state) {
    const SettingsTable shipped = Shipped();
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) {
        const SettingEntry& entry = shipped.At(static_cast<std::size_t>(i) % shipped.Count());
        switch (i % 4) {
            case 0:
                text += "set " + entry.name + " " + std::to_string(i) + "\n";
                break;
            case 1:
                text += "set " + entry.name + " " + entry.value + "\n";
                break;
            case 2:
                text += "set sv_engine_" + std::to_string(i % 50) + " 1\n";
                break;
            default:
                text += i % 8 == 3 ? "exec maps.cfg\n" : "// rotation " + std::to_string(i) + "\n";
                break;
        }
    }
    std::size_t findings = 0;
    for (auto _ : state) {
        findings = CheckConfigText(text, shipped).size();
    }
    state.counters["findings"] = static_cast<double>(findings);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CheckConfigLines)
    ->Arg(64)
    ->Arg(512)
    ->Arg(5000)
    ->Arg(32768)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The index of an installation of 5,000 maps in 20 archives of baseq2, ten .pak and ten .pk3
// ones, each map with a title: every archive opened, every map's header and entities read.
void BM_IndexMaps(benchmark::State& state) {
    constexpr int kArchives = 20;
    constexpr int kMapsEach = 250;
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / "cfgwright-bench-maps";
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory / kModFolder);
    std::filesystem::create_directories(directory / "baseq2");
    for (int archive = 0; archive < kArchives; ++archive) {
        std::vector<std::pair<std::string, std::string>> files;
        for (int i = 0; i < kMapsEach; ++i) {
            const std::string name = "a" + std::to_string(archive) + "m" + std::to_string(i);
            files.emplace_back(
                "maps/" + name + ".bsp",
                SmallestMap("{\n\"classname\" \"worldspawn\"\n\"message\" \"Map " + name +
                            "\"\n}\n{\n\"classname\" \"info_player_deathmatch\"\n}\n"));
        }
        const bool zip = archive % 2 == 1;
        std::ofstream(
            directory / "baseq2" / ("pak" + std::to_string(archive) + (zip ? ".pk3" : ".pak")),
            std::ios::binary)
            << (zip ? ZipArchive(files) : PakArchive(files));
    }
    std::size_t maps = 0;
    for (auto _ : state) {
        const CMapIndex index = BuildMapIndex(directory, kModFolder);
        maps = index.Maps().size();
        benchmark::DoNotOptimize(index.Maps().data());
    }
    std::filesystem::remove_all(directory);
    if (maps != kArchives * kMapsEach) {
        state.SkipWithError("the index misses maps");
    }
    state.counters["maps"] = static_cast<double>(maps);
}
BENCHMARK(BM_IndexMaps)->Unit(benchmark::kMillisecond);

}  // namespace

// A 10 MB console log followed from its start, each line shown as the Logs window shows it:
// the time per line, and the longest poll, which is what the window's reading thread spends
// at most before the window gets the next lines.
void BM_FollowLog(benchmark::State& state) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "cfgwright-bench-qconsole.log";
    const std::string block =
        "Rcon from [127.0.0.1]:42561:\n"
        "rcon \"open sesame\" status\n"
        "\n"
        "Anna connected\n"
        "Anna entered the game\n"
        "Anna: gg, see you on q2dm1 \x10"
        "again\x11\n"
        "couldn't exec missing.cfg\n"
        "Anna disconnected\n";
    std::string log;
    while (log.size() < 10 * 1024 * 1024) {
        log += block;
    }
    std::ofstream(file, std::ios::binary) << log;
    std::size_t lines = 0;
    double longestPoll = 0;
    for (auto _ : state) {
        CLogFollower follower(file);
        CConsoleLogReader reader;
        lines = 0;
        for (bool more = true; more;) {
            const auto start = std::chrono::steady_clock::now();
            const LogPoll poll = follower.Poll();
            for (const std::string& line : poll.lines) {
                benchmark::DoNotOptimize(reader.Read(line));
            }
            longestPoll = std::max(longestPoll, std::chrono::duration<double, std::milli>(
                                                    std::chrono::steady_clock::now() - start)
                                                    .count());
            lines += poll.lines.size();
            more = poll.more;
        }
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * log.size()));
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["longest_poll_ms"] = longestPoll;
    state.counters["per_line"] = benchmark::Counter(
        static_cast<double>(lines),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FollowLog)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
