// SPDX-License-Identifier: GPL-2.0-or-later
// Server > Server Status: the server's information and its players, asked again every few
// seconds while the window is open, with the round trip time, or a clear state when the server
// does not answer. Needs no password.
#pragma once

#include <QWidget>

#include "app/server/server_connection.h"

class CBackgroundTask;
class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;

class CServerStatusWindow : public QWidget {
    Q_OBJECT

public:
    CServerStatusWindow(const CServerConnection& connection, QWidget* parent);

    QLabel* State() const { return m_pState; }
    QLabel* Information() const { return m_pInformation; }
    QTreeWidget* Players() const { return m_pPlayers; }
    // Asks the server now, unless a question is on its way.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const CServerConnection& m_connection;
    CBackgroundTask* m_pTask = nullptr;
    QTimer* m_pTimer = nullptr;
    QLabel* m_pState = nullptr;
    QLabel* m_pInformation = nullptr;
    QTreeWidget* m_pPlayers = nullptr;
    QPushButton* m_pCancel = nullptr;
};
