// SPDX-License-Identifier: GPL-2.0-or-later
// Remote console passwords that the user asked Cfgwright to remember, in the desktop's secret
// store: the Secret Service on Linux (through QtKeychain), the Credential Manager on Windows.
// Each is kept under the service "Cfgwright" by the server's address, never in the profile or a
// file of Cfgwright's. Each call waits for the store while Qt's events go on, so a call from a
// window's thread keeps it painted, and gives up after 25 seconds as if no store answered (on
// Linux; the Credential Manager answers at once); a QCoreApplication must exist.
#pragma once

#include <string>

#include "net/server_protocol.h"

enum class SecretOutcome {
    kOk,
    kNotFound,  // the store answered and holds no password for the server
    kNoStore,   // no secret store answered
    kFailed,    // the store answered with an error, or the user refused it
};

struct SecretResult {
    SecretOutcome outcome = SecretOutcome::kFailed;
    std::string password;  // ReadServerPassword, when kOk
    std::string error;     // what the store said, when not kOk
};

// The name a server's password is kept under: its address, the host in lower case.
std::string SecretKeyOf(const ServerAddress& address);

SecretResult ReadServerPassword(const ServerAddress& address);
SecretResult WriteServerPassword(const ServerAddress& address, const std::string& password);
// kOk also when there was nothing to forget.
SecretResult ForgetServerPassword(const ServerAddress& address);
