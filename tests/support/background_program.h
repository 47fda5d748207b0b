// SPDX-License-Identifier: GPL-2.0-or-later
// A program left running in the background, as a shell runs one with &: no input, what it
// prints kept in files, and stopped with the signal that Ctrl+C sends. POSIX only.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

class BackgroundProgram {
public:
    BackgroundProgram(const std::filesystem::path& program, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), program.string());
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        const std::string out = (m_dir / "out").string();
        const std::string err = (m_dir / "err").string();
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT, 0600);
        if (posix_spawn(&m_pid, argv[0], &files, nullptr, argv.data(), environ) != 0) {
            m_pid = 0;
            ADD_FAILURE() << program << " could not be started";
        }
        posix_spawn_file_actions_destroy(&files);
    }
    ~BackgroundProgram() { Interrupt(); }
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    // What it printed so far.
    std::string Out() const { return ReadFile(m_dir / "out"); }
    std::string Err() const { return ReadFile(m_dir / "err"); }

    // Whether what it prints holds `text` within `bound`.
    bool WaitForOutput(std::string_view text, std::chrono::milliseconds bound) const {
        const auto end = std::chrono::steady_clock::now() + bound;
        while (Out().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // Stops it as Ctrl+C does, and waits for its end; the signal that ended it, 0 when it
    // exited by itself.
    int Interrupt() {
        if (m_pid <= 0) {
            return 0;
        }
        kill(m_pid, SIGINT);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = 0;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

private:
    TempDir m_dir;
    pid_t m_pid = 0;
};
