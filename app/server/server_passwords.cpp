// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/server/server_passwords.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QString>

#include "app/server/server_edit_dialog.h"
#include "platform/platform.h"
#include "platform/secret_store.h"

// Finds and keeps server passwords in two places: a map in memory for the session and the
// desktop's secret store. Both go by the server's address, not its name, so a renamed server keeps
// its password. Lookups try memory, then the store, and PasswordFor asks the user last; what is
// found or typed goes into memory for the next call.
std::optional<std::string> CServerPasswords::Known(const ServerAddress& address) {
    if (const auto kept = m_memory.find(SecretKeyOf(address)); kept != m_memory.end()) {
        return kept->second;
    }
    std::optional<std::string> stored = Stored(address);
    // A lookup that finds nothing isn't noted, so the store is asked again next time.
    if (stored) {
        m_memory[SecretKeyOf(address)] = *stored;
    }
    return stored;
}

std::optional<std::string> CServerPasswords::Stored(const ServerAddress& address) {
    SecretResult stored = ReadServerPassword(address);
    // No store, no entry and a failed read all look alike to the caller: no password.
    if (stored.outcome != SecretOutcome::kOk) {
        return std::nullopt;
    }
    return std::move(stored.password);
}

void CServerPasswords::Keep(const ServerAddress& address, const std::string& password) {
    m_memory[SecretKeyOf(address)] = password;
}

bool CServerPasswords::Remember(const ServerAddress& address, const std::string& password) {
    // Memory comes first, so a store that fails still leaves the password usable for the session,
    // as the message below tells.
    Keep(address, password);
    const SecretResult written = WriteServerPassword(address, password);
    if (written.outcome == SecretOutcome::kOk) {
        return true;
    }
    const std::string why =
        written.outcome == SecretOutcome::kNoStore
            ? "No secret store answered: " + written.error + "."
            : "The secret store did not keep the password: " + written.error + ".";
    m_platform.ShowMessage(why + " Cfgwright keeps the password until it closes.",
                           Mb::Ok | Mb::IconExclamation);
    return false;
}

// The copy in memory stays, so Known still finds the password; ForgetAll drops both.
void CServerPasswords::ForgetStored(const ServerAddress& address) {
    ForgetServerPassword(address);
}

void CServerPasswords::ForgetAll(const ServerAddress& address) {
    m_memory.erase(SecretKeyOf(address));
    ForgetStored(address);
}

std::optional<std::string> CServerPasswords::PasswordFor(const ListedServer& server,
                                                         QWidget* parent) {
    const std::optional<ServerAddress> address = ParseServerAddress(server.address);
    // An address that doesn't parse gives the same empty result as a cancelled dialog, without
    // asking.
    if (!address) {
        return std::nullopt;
    }
    if (std::optional<std::string> known = Known(*address)) {
        return known;
    }
    CPasswordDialog dialog(server, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const std::string password = dialog.Password()->text().toLatin1().toStdString();
    if (dialog.Remember()->isChecked()) {
        // The result can be ignored: Remember has reported a failure itself and kept the password
        // in memory.
        Remember(*address, password);
    } else {
        Keep(*address, password);
    }
    return password;
}
