// SPDX-License-Identifier: GPL-2.0-or-later
// A network of the test program's own: a new network namespace whose only interface is the
// loopback one, brought up. The game servers the tests start run in it, so that nothing they
// send ("setmaster", a public server's heartbeat) can leave this machine, while the tests reach
// them on 127.0.0.1. Entered at the start of main, before any thread exists: every later
// thread and child process belongs to it.
#pragma once

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

// Makes the namespace (with a user namespace of its own when not run as root) and brings its
// loopback interface up. False when the system allows neither.
inline bool EnterPrivateNetwork() {
    const int flags = geteuid() == 0 ? CLONE_NEWNET : CLONE_NEWUSER | CLONE_NEWNET;
    if (unshare(flags) != 0) {
        return false;
    }
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    if (probe < 0) {
        return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(probe, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    up = up && ioctl(probe, SIOCSIFFLAGS, &request) == 0;
    close(probe);
    return up;
}

// Whether this process's only network interface is the loopback one.
inline bool InPrivateNetwork() {
    std::ifstream devices("/proc/self/net/dev");
    std::string line;
    int interfaces = 0;
    bool onlyLoopback = true;
    while (std::getline(devices, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;  // the two heading lines
        }
        ++interfaces;
        const std::size_t start = line.find_first_not_of(' ');
        onlyLoopback = onlyLoopback && line.substr(start, colon - start) == "lo";
    }
    return interfaces == 1 && onlyLoopback;
}
