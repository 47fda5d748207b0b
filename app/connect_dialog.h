// SPDX-License-Identifier: GPL-2.0-or-later
// Server > Connect to Server...: the address (host[:port], port 27910 by default), picked from
// the recent ones or typed, and the remote console password, filled from the document's
// rcon_password.
#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

#include "app/server_connection.h"

class QComboBox;
class QLabel;
class QLineEdit;

class CConnectDialog : public QDialog {
    Q_OBJECT

public:
    CConnectDialog(const std::vector<std::string>& recentAddresses, const std::string& password,
                   QWidget* parent);

    QComboBox* Address() const { return m_pAddress; }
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
};
