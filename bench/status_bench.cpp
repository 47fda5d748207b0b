// SPDX-License-Identifier: GPL-2.0-or-later
// The status of many servers, asked at once as the server list asks it: 32 fake servers on
// 127.0.0.1 that each take 20 ms over an answer should take about one round trip, as one
// server does, not 32 of them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "net/server_console.h"
#include "support/fake_udp_server.h"

namespace {

using namespace std::chrono_literals;

// Each server answers this many questions and then stops by itself.
constexpr int kRounds = 25;

void AskServers(benchmark::State& state, std::size_t count) {
    std::vector<std::unique_ptr<fake_server::CFakeServer>> servers;
    std::vector<ServerAddress> addresses;
    for (std::size_t i = 0; i < count; ++i) {
        servers.push_back(std::make_unique<fake_server::CFakeServer>(
            fake_server::Behaviour::kReply,
            "\xff\xff\xff\xffprint\n\\hostname\\Bench\\mapname\\q2dm1\\maxclients\\8\n",
            fake_server::Answering{kRounds, 20ms}));
        addresses.push_back({"127.0.0.1", servers.back()->Port()});
    }
    for (auto _ : state) {
        const std::vector<ServerAnswer> answers = AskStatusOfEach(addresses);
        for (const ServerAnswer& answer : answers) {
            if (!answer) {
                state.SkipWithError(answer.error.c_str());
                return;
            }
        }
        benchmark::DoNotOptimize(answers);
    }
    state.counters["servers"] = static_cast<double>(count);
}

void BM_StatusOfOneServer(benchmark::State& state) {
    AskServers(state, 1);
}

void BM_StatusOfManyServers(benchmark::State& state) {
    AskServers(state, static_cast<std::size_t>(state.range(0)));
}

}  // namespace

BENCHMARK(BM_StatusOfOneServer)->Iterations(kRounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusOfManyServers)->Arg(32)->Iterations(kRounds)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
