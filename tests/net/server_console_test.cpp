// SPDX-License-Identifier: GPL-2.0-or-later
#include "net/server_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>

namespace {

// Many tasks run on at most kMostThreadsAtOnce threads, each once; what a task throws stays on
// its thread and becomes that task's failure, and the other tasks still run.
TEST(RunEachAtOnceTest, RunsEveryTaskOnBoundedThreadsAndKeepsWhatTheyThrow) {
    using namespace std::chrono_literals;
    // More tasks than threads, so threads must be reused, and the 5 extra leave the count no
    // multiple of the limit.
    constexpr std::size_t kTasks = 3 * kMostThreadsAtOnce + 5;
    std::vector<std::atomic<int>> runs(kTasks);
    std::atomic<std::size_t> running = 0;
    std::atomic<std::size_t> mostRunning = 0;
    const std::vector<std::string> failures = RunEachAtOnce(kTasks, [&](std::size_t i) {
        ++runs[i];
        const std::size_t now = ++running;
        std::size_t most = mostRunning;
        // A failed exchange reloads most with the stored value, so the loop ends once this count
        // is recorded or a count at least as high is already there.
        while (now > most && !mostRunning.compare_exchange_weak(most, now)) {
        }
        // Keeps tasks alive long enough to overlap; without it one thread could finish its task
        // before the next starts, and mostRunning might stay at 1.
        std::this_thread::sleep_for(5ms);
        // Must come before the throws below, or a throwing task would stay counted as running and
        // push mostRunning past the limit.
        --running;
        switch (i % 10) {
            case 1:
                throw std::bad_alloc();
            case 2:
                throw std::runtime_error("broken");
            case 3:
                throw 3;
            default:
                break;
        }
    });
    ASSERT_EQ(failures.size(), kTasks);
    for (std::size_t i = 0; i < kTasks; ++i) {
        EXPECT_EQ(runs[i], 1) << i;
        // Failures are indexed by task, not by order of finishing; a task that threw nothing has
        // an empty string.
        const char* expected = i % 10 == 1   ? "Cfgwright could not ask the server: out of memory."
                               : i % 10 == 2 ? "Cfgwright could not ask the server: broken"
                               : i % 10 == 3
                                   ? "Cfgwright could not ask the server: an unforeseen error."
                                   : "";
        EXPECT_EQ(failures[i], expected) << i;
    }
    EXPECT_LE(mostRunning, kMostThreadsAtOnce);
    EXPECT_GT(mostRunning, 1u);
    EXPECT_TRUE(RunEachAtOnce(0, [](std::size_t) {}).empty());
}

}  // namespace
