// SPDX-License-Identifier: GPL-2.0-or-later
// The remote console passwords of the servers the program talks to: those given this session in
// memory, those the user asked to remember in the desktop's secret store (never in the profile or
// a file). When the secret store does not answer, the user is told so through the platform and
// the password stays in memory until the program closes.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "net/server_list.h"
#include "net/server_protocol.h"

class Platform;
class QWidget;

class CServerPasswords {
public:
    explicit CServerPasswords(Platform& platform) : m_platform(platform) {}

    // The password given this session, else the one the secret store keeps; nothing when
    // neither holds one.
    std::optional<std::string> Known(const ServerAddress& address);
    // The password the secret store keeps; nothing when it keeps none or does not answer.
    std::optional<std::string> Stored(const ServerAddress& address);
    // Keeps `password` in memory for the session.
    void Keep(const ServerAddress& address, const std::string& password);
    // Keeps it in memory and in the secret store; tells the user when the store does not take
    // it. False then.
    bool Remember(const ServerAddress& address, const std::string& password);
    // Forgets the stored password (the one in memory stays for the session).
    void ForgetStored(const ServerAddress& address);
    // Forgets it in memory too.
    void ForgetAll(const ServerAddress& address);
    // The password of a listed server: memory, the secret store, else asked of the user with
    // CPasswordDialog; nothing when the user cancels or the address is none.
    std::optional<std::string> PasswordFor(const ListedServer& server, QWidget* parent);

private:
    Platform& m_platform;
    std::map<std::string, std::string> m_memory;  // by SecretKeyOf(address)
};
