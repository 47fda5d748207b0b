// SPDX-License-Identifier: GPL-2.0-or-later
// The server the Server menu talks to: its address and the password of its remote console,
// which stays in memory only (never in the profile, a log or a file).
#pragma once

#include <string>

#include "net/server_protocol.h"

struct CServerConnection {
    ServerAddress address;
    std::string password;
};
