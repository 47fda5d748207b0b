// SPDX-License-Identifier: GPL-2.0-or-later
// A systemd user manager of the test program's own, on a machine where systemd need not be
// process 1. The program runs its tests as the unprivileged user 65534 (the game server refuses
// root) in mount and network namespaces of its own, beside `systemd --user` of that user:
// /run/systemd there is a tmpfs holding /run/systemd/system (by which systemctl knows systemd
// runs), XDG_RUNTIME_DIR, XDG_CONFIG_HOME and HOME are folders of the run's own, and the manager
// and all it starts live in a cgroup handed to that user, removed at the end. The network has
// loopback only, so no server that the manager starts can send a packet off this machine. The
// manager ends with `systemctl --user exit`. Making all that takes root.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "support/private_network.h"

extern char** environ;

namespace user_manager {

inline constexpr uid_t kUser = 65534;

// Why the tests have no manager; empty while one runs.
inline std::string& Missing() {
    static std::string missing = "the tests run without a user manager of their own";
    return missing;
}

// Runs `argv`, with no input and its output dropped, and waits for its end; its exit status, or
// -1.
inline int Run(std::vector<std::string> argv) {
    std::vector<char*> words;
    for (std::string& word : argv) {
        words.push_back(word.data());
    }
    words.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (const int fd : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, words[0], &files, nullptr, words.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The folder of a new cgroup below this process's own in the cgroup2 hierarchy (the unified
// one of a hybrid layout), or empty.
inline std::filesystem::path NewCgroup() {
    namespace fs = std::filesystem;
    const fs::path root = fs::exists("/sys/fs/cgroup/unified/cgroup.procs")
                              ? fs::path("/sys/fs/cgroup/unified")
                              : fs::path("/sys/fs/cgroup");
    std::ifstream groups("/proc/self/cgroup");
    std::string own;
    for (std::string line; std::getline(groups, line);) {
        if (line.starts_with("0::")) {
            own = line.substr(3);
        }
    }
    std::error_code error;
    const fs::path folder =
        root / fs::path(own).relative_path() / ("cfgwright-test-" + std::to_string(getpid()));
    if (own.empty() || !fs::create_directory(folder, error)) {
        return {};
    }
    // Handed to the user: the folder and the files that move processes and make sub-groups.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        chown(entry.path().c_str(), kUser, kUser);
    }
    chown(folder.c_str(), kUser, kUser);
    return folder;
}

// Ends what is left in the cgroup `folder` and removes it with its sub-groups.
inline void RemoveCgroup(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> groups = {folder};
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_directory(error)) {
            groups.push_back(it->path());
        }
    }
    for (int attempt = 0; attempt < 50; ++attempt) {
        bool left = false;
        for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
            std::ifstream procs(*group / "cgroup.procs");
            for (pid_t pid = 0; procs >> pid;) {
                kill(pid, SIGKILL);
                left = true;
            }
            rmdir(group->c_str());
        }
        if (!left && !fs::exists(folder, error)) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// In the child: the namespaces, the folders, the user, then the manager; its process, or 0.
inline pid_t StartManager(const std::filesystem::path& cgroup, const std::filesystem::path& base) {
    namespace fs = std::filesystem;
    std::ofstream(cgroup / "cgroup.procs") << getpid() << std::flush;
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        !EnterPrivateNetwork()) {
        Missing() = "no mount and network namespace of the program's own could be made";
        return 0;
    }
    fs::create_directories("/run/systemd");
    if (mount("tmpfs", "/run/systemd", "tmpfs", 0, "mode=0755") != 0 ||
        mkdir("/run/systemd/system", 0755) != 0) {
        Missing() = "no tmpfs could be mounted on /run/systemd";
        return 0;
    }
    for (const char* folder : {"runtime", "config", "home"}) {
        fs::create_directories(base / folder);
        chown((base / folder).c_str(), kUser, kUser);
        chmod((base / folder).c_str(), 0700);
    }
    chown(base.c_str(), kUser, kUser);
    setenv("XDG_RUNTIME_DIR", (base / "runtime").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
    setenv("HOME", (base / "home").c_str(), 1);
    setenv("USER", "nobody", 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (setgroups(0, nullptr) != 0 || setresgid(kUser, kUser, kUser) != 0 ||
        setresuid(kUser, kUser, kUser) != 0) {
        Missing() = "the tests could not become the user 65534";
        return 0;
    }
    // A change of user makes the process one that no other may trace, LeakSanitizer's helper
    // among them.
    prctl(PR_SET_DUMPABLE, 1);
    const std::string log = (base / "manager.log").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    char* argv[] = {const_cast<char*>("systemd"), const_cast<char*>("--user"), nullptr};
    pid_t manager = 0;
    const int spawned = posix_spawnp(&manager, argv[0], &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        Missing() = "systemd --user could not be started (is systemd installed?)";
        return 0;
    }
    // Up once it answers on its private socket and has started its default units.
    for (int attempt = 0; attempt < 150; ++attempt) {
        if (fs::exists(base / "runtime" / "systemd" / "private") &&
            Run({"systemctl", "--user", "is-system-running", "--wait"}) >= 0 &&
            Run({"systemctl", "--user", "show-environment"}) == 0) {
            Missing().clear();
            return manager;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::ifstream said(log);
    Missing() =
        "systemd --user did not answer: " + std::string(std::istreambuf_iterator<char>(said), {});
    return manager;
}

}  // namespace user_manager

// Whether the tests run beside a user manager of their own; when not, why.
inline bool UserManagerRuns(std::string* why = nullptr) {
    if (why != nullptr) {
        *why = user_manager::Missing();
    }
    return user_manager::Missing().empty();
}

// Runs `tests` as described above and gives back their exit status. Where the namespaces, the
// cgroup or the manager can't be made, the tests run without, and each that needs the manager
// fails, saying why.
inline int RunBesideUserManager(const std::function<int()>& tests) {
    namespace fs = std::filesystem;
    if (geteuid() != 0) {
        user_manager::Missing() =
            "a user manager of the tests' own needs root (for its namespaces, its cgroup and "
            "the user 65534)";
        return tests();
    }
    const fs::path cgroup = user_manager::NewCgroup();
    if (cgroup.empty()) {
        user_manager::Missing() = "no cgroup could be made for the user manager";
        return tests();
    }
    const fs::path base =
        fs::temp_directory_path() / ("cfgwright-manager-" + std::to_string(getpid()));
    std::cout.flush();
    const pid_t child = fork();
    if (child == 0) {
        const pid_t manager = user_manager::StartManager(cgroup, base);
        if (!UserManagerRuns()) {
            std::cerr << "No user manager: " << user_manager::Missing() << "\n";
        }
        const int status = tests();
        if (manager > 0) {
            user_manager::Run({"systemctl", "--user", "exit"});
            for (int attempt = 0; attempt < 200 && waitpid(manager, nullptr, WNOHANG) == 0;
                 ++attempt) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            kill(manager, SIGKILL);
            waitpid(manager, nullptr, 0);
        }
        std::error_code error;
        fs::remove_all(base, error);
        std::exit(status);
    }
    int status = 0;
    if (child > 0) {
        waitpid(child, &status, 0);
    }
    user_manager::RemoveCgroup(cgroup);
    std::error_code error;
    fs::remove_all(base, error);
    if (child > 0 && WIFSIGNALED(status)) {
        std::cerr << "The tests ended by signal " << WTERMSIG(status) << "\n";
    }
    return child > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
