// SPDX-License-Identifier: GPL-2.0-or-later
// Server > Connect to Server...: the address (host[:port], port 27910 by default), picked from
// the recent ones or typed, and the remote console password, filled from the document's
// rcon_password.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/server/server_connection.h"
#include "net/server_list.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

// Why `password` can't reach a server's remote console as typed: a character outside Latin-1,
// which the game reads, a NUL or a line break; empty when it can.
QString RconPasswordProblem(const QString& password);

class CConnectDialog : public QDialog {
    Q_OBJECT

public:
    CConnectDialog(const std::vector<std::string>& recentAddresses, const std::string& password,
                   QWidget* parent);

    // Offers the servers of the list: picking one fills its address and, from `passwordOf`, its
    // password.
    using PasswordOf = std::function<std::optional<std::string>(const ServerAddress&)>;
    void SetListedServers(const std::vector<ListedServer>& servers, PasswordOf passwordOf);

    QComboBox* Address() const { return m_pAddress; }
    // The list's servers; null until SetListedServers.
    QComboBox* Listed() const { return m_pListed; }
    QLineEdit* Password() const { return m_pPassword; }
    // The connection as entered; nothing while the address is none.
    std::optional<CServerConnection> Connection() const;
    // Why the password can't reach the server as typed: a character outside Latin-1, which the
    // game reads, a NUL or a line break; empty when it can. OK keeps the dialog open and shows
    // it.
    QString PasswordProblem() const;

    void accept() override;

private:
    QComboBox* m_pAddress = nullptr;
    QLineEdit* m_pPassword = nullptr;
    QLabel* m_pProblem = nullptr;
    QFormLayout* m_pForm = nullptr;
    QComboBox* m_pListed = nullptr;
};
