// SPDX-License-Identifier: GPL-2.0-or-later
// The Server menu and its toolbar button: the server it talks to, once Connect to Server chose
// one, and the windows that talk to it, each made at its first use; each window asks for a
// server first when none is chosen. It owns the Servers dock, with the list of servers, and the
// passwords of the session and the secret store, and the Bans window, which Server Status's Ban
// adds to.
#pragma once

#include <QCoreApplication>

#include <memory>
#include <optional>
#include <vector>

#include "app/server/server_connection.h"

class CBansWindow;
class CCfgwrightDoc;
class CMainFrame;
class CServerCompareWindow;
class CServerConsoleWindow;
class CServerPasswords;
class CServerStatusWindow;
class CServersCompareWindow;
class CServersWindow;
class CServiceWindow;
class Platform;
class QDockWidget;
struct CComparedServer;
struct ListedServer;

class CServerMenu {
    Q_DECLARE_TR_FUNCTIONS(CServerMenu)

public:
    CServerMenu(const CCfgwrightDoc& doc, Platform& platform, CMainFrame& frame);
    ~CServerMenu();
    CServerMenu(const CServerMenu&) = delete;
    CServerMenu& operator=(const CServerMenu&) = delete;

    // The Server menu, at the end of the frame's menu bar.
    void AddMenu();
    // Server Status, at the end of the frame's toolbar.
    void AddToolButtons();

    // Connect to Server...: false when the user cancelled.
    bool ConnectToServer();
    // The server chosen; null until then.
    const CServerConnection* ServerConnection() const { return m_bConnected ? &m_server : nullptr; }
    // Server > Servers: the server list in a dock, made when first shown.
    void ShowServers();
    CServerPasswords& Passwords() const { return *m_pPasswords; }

private:
    void ShowServerStatus();
    void ShowServerConsole();
    void ShowServerCompare();
    // Server > Bans, made at its first use.
    void ShowBans();
    CBansWindow* Bans();
    // The chosen server with its password, asked of the user when it has none; nothing when
    // the user cancelled either question.
    std::optional<CComparedServer> ConnectedServer(QWidget* asking);
    // The servers of the list with their passwords, asked for where unknown; nothing when the
    // user cancelled.
    std::optional<std::vector<CComparedServer>> WithPasswords(
        const std::vector<ListedServer>& servers, QWidget* asking);
    void ShowService();
    // The Servers window's Compare...: asks for the passwords it lacks, then compares.
    void CompareWithServers(const std::vector<ListedServer>& servers);
    template <typename Window, typename... Arguments>
    Window* ServerWindow(Window*& window, Arguments&... arguments);

    const CCfgwrightDoc& m_doc;
    Platform& m_platform;
    CMainFrame& m_frame;
    CServerConnection m_server;  // the password stays in memory only
    bool m_bConnected = false;
    CServerStatusWindow* m_pServerStatus = nullptr;
    CServerConsoleWindow* m_pServerConsole = nullptr;
    CServerCompareWindow* m_pServerCompare = nullptr;
    std::unique_ptr<CServerPasswords> m_pPasswords;
    QDockWidget* m_pServersDock = nullptr;
    CServersWindow* m_pServers = nullptr;
    CServersCompareWindow* m_pServersCompare = nullptr;
    CBansWindow* m_pBans = nullptr;
    CServiceWindow* m_pService = nullptr;
};
