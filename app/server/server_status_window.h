// SPDX-License-Identifier: GPL-2.0-or-later
// Server > Server Status: the server's information and its players, asked again every few
// seconds while the window is open, with the round trip time, or a clear state when the server
// does not answer. Needs no password, but for Kick... and Ban... on the selected player: each
// finds the player's number and address in the console's "status", asks the user to confirm,
// then bans the address (into the Bans window's list and onto the server with "sv addip") and
// kicks the player with "kick NUM".
#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "app/server/server_connection.h"
#include "net/ip_filters.h"
#include "store/ban_list.h"

class CBackgroundTask;
class Platform;
class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;

// What Kick... and Ban... take from the Server menu.
struct CPlayerActions {
    // The connection's console password, asked of the user when it has none; nothing when the
    // user cancelled.
    std::function<std::optional<std::string>(QWidget* asking)> password;
    // Adds the entry to the Bans window's list; says what happened there, for people.
    std::function<std::string(BanEntry entry)> addBan;
};

class CServerStatusWindow : public QWidget {
    Q_OBJECT

public:
    enum Column { kScore, kPing, kName };

    CServerStatusWindow(const CServerConnection& connection, Platform& platform,
                        CPlayerActions actions, QWidget* parent);

    QLabel* State() const { return m_pState; }
    QLabel* Information() const { return m_pInformation; }
    QTreeWidget* Players() const { return m_pPlayers; }
    QPushButton* KickButton() const { return m_pKick; }
    QPushButton* BanButton() const { return m_pBan; }
    // What the last Kick or Ban did.
    QLabel* ActionState() const { return m_pActionState; }
    // Asks the server now, unless a question is on its way.
    void Refresh();
    // Kick... and Ban... on the selected player.
    void KickPlayer() { ActOnPlayer(false); }
    void BanPlayer() { ActOnPlayer(true); }
    // Whether a Kick or Ban is on its way.
    bool Acting() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ActOnPlayer(bool ban);
    // Once the console's status found the player: the question, then the ban and the kick.
    void Confirm(bool ban, const CServerConnection& connection, const ConsolePlayer& player);
    void UpdateButtons();

    const CServerConnection& m_connection;
    Platform& m_platform;
    CPlayerActions m_actions;
    std::string m_version;  // the serverinfo "version" of the last answer
    CBackgroundTask* m_pTask = nullptr;
    CBackgroundTask* m_pAction = nullptr;
    QTimer* m_pTimer = nullptr;
    QLabel* m_pState = nullptr;
    QLabel* m_pInformation = nullptr;
    QTreeWidget* m_pPlayers = nullptr;
    QPushButton* m_pKick = nullptr;
    QPushButton* m_pBan = nullptr;
    QPushButton* m_pCancel = nullptr;
    QLabel* m_pActionState = nullptr;
};
