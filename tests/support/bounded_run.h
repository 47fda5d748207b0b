// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a program as a process within a budget of time and memory, as an administrator's shell
// with ulimit would: its address space is capped at 1 GiB, so that a runaway allocation fails at
// once instead of taking the machine (under AddressSanitizer, which reserves a vast address space
// of its own, its resident memory at `megabytes` instead), it is killed once its time is up, and
// the run tells how long it took, the most memory it held and how it ended. Linux only.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

struct BoundedRun {
    bool exited = false;    // it ended by itself, with `status`
    int status = -1;        // its exit status
    int signal = 0;         // the signal that ended it, when it didn't exit
    bool timedOut = false;  // killed when its time was up
    double seconds = 0;     // from its start to its end
    // The most resident memory it held; Linux counts in what this process held when it forked,
    // so the figure is an upper bound.
    long peakKilobytes = 0;
    std::string out;
    std::string err;
};

// Runs `program` with `arguments` in `folder`, with `environment` ("NAME=value" each) added to
// this process's and no input, for at most `seconds`.
inline BoundedRun RunBounded(const std::filesystem::path& program,
                             const std::vector<std::string>& arguments,
                             const std::filesystem::path& folder,
                             const std::vector<std::string>& environment, double seconds,
                             long megabytes) {
    const TempDir output;
    const std::string outPath = (output / "out").string();
    const std::string errPath = (output / "err").string();
    std::vector<std::string> variables = environment;
    if (kUnderAddressSanitizer) {
        const char* options = std::getenv("ASAN_OPTIONS");
        variables.push_back(std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") +
                            ":hard_rss_limit_mb=" + std::to_string(megabytes));
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!kUnderAddressSanitizer) {
            const rlim_t bytes = rlim_t{1} << 30;
            const rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_AS, &limit);
        }
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0 || chdir(folder.c_str()) != 0) {
            _exit(127);
        }
        for (const std::string& variable : variables) {
            putenv(const_cast<char*>(variable.c_str()));
        }
        std::vector<char*> argv;
        const std::string name = program.string();
        argv.push_back(const_cast<char*>(name.c_str()));
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(name.c_str(), argv.data());
        _exit(127);
    }
    BoundedRun run;
    if (child < 0) {
        return run;
    }
    const auto deadline = start + std::chrono::duration<double>(seconds);
    int wstatus = 0;
    rusage usage{};
    for (;;) {
        const pid_t ended = wait4(child, &wstatus, WNOHANG, &usage);
        if (ended == child) {
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            wait4(child, &wstatus, 0, &usage);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exited = WIFEXITED(wstatus);
    run.status = run.exited ? WEXITSTATUS(wstatus) : -1;
    run.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
    run.peakKilobytes = usage.ru_maxrss;
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}
