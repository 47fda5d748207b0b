// SPDX-License-Identifier: GPL-2.0-or-later
// A compare of every setting with a running dedicated server on this machine: one "cvarlist"
// over the remote console, its packets collected, and the list of differences. The server runs
// in the benchmark's own network, as in the tests.
#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <memory>

#include "engine/game_server.h"
#include "net/server_console.h"
#include "settings/server_compare.h"
#include "store/config_file.h"
#include "store/defaults_file.h"

namespace {

constexpr const char* kPassword = "bench";
const ServerAddress kServer{"127.0.0.1", kDefaultServerPort};

SettingsTable Shipped() {
    SettingsTable table;
    LoadDefaults(CFGWRIGHT_SHIPPED_DEFAULTS, table);
    return table;
}

void BM_CompareWithServer(benchmark::State& state) {
    const SettingsTable table = Shipped();
    std::size_t differences = 0;
    for (auto _ : state) {
        std::map<std::string, std::string> values;
        if (!AskVariables(kServer, kPassword, values)) {
            state.SkipWithError("the server does not answer");
            break;
        }
        differences = CompareWithServer(table, values).size();
        benchmark::DoNotOptimize(differences);
    }
    state.counters["differences"] = static_cast<double>(differences);
}

}  // namespace

int main(int argc, char** argv) {
    if (!EnterPrivateNetwork()) {
        std::cerr << "server_bench: no network namespace of its own could be made\n";
        return 1;
    }
    // The server runs the shipped defaults, with one setting changed, so that the compare reads
    // every variable the pages edit.
    SettingsTable table = Shipped();
    table.SetSettingRaw("timelimit", "35");
    GameServer server;
    if (!server.Start(kServer.port, kPassword,
                      FormatConfigFile(table, {}, "Bench", LocalTimeNow(), "\n"))) {
        return 1;
    }
    benchmark::RegisterBenchmark("BM_CompareWithServer", BM_CompareWithServer)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
