// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/server/server_menu.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <initializer_list>
#include <sstream>

#include "app/main_frame.h"
#include "app/server/bans_window.h"
#include "app/server/connect_dialog.h"
#include "app/server/server_compare_window.h"
#include "app/server/server_console_window.h"
#include "app/server/server_passwords.h"
#include "app/server/server_status_window.h"
#include "app/server/servers_compare_window.h"
#include "app/server/servers_window.h"
#include "app/server/service_window.h"
#include "app/show_fresh.h"
#include "document/cfgwright_doc.h"
#include "platform/profile_keys.h"
#include "platform/qt_process_runner.h"
#include "platform/server_list_profile.h"

// Holds the one chosen server and opens the windows that work with it. Menu commands reach a Show
// method, which gets its window from a maker that creates it at first use and keeps the pointer;
// where a server is needed, ConnectToServer runs first if none is chosen. Windows made by
// ServerWindow take m_server by reference, so a new choice is written into that same object.
// Passwords come from the connection itself or from the shared password keeper, which asks the
// user when it knows none. The frame is the parent of the windows and has to outlive this object.
CServerMenu::CServerMenu(const CCfgwrightDoc& doc, Platform& platform, CMainFrame& frame)
    : m_doc(doc),
      m_platform(platform),
      m_frame(frame),
      m_pPasswords(std::make_unique<CServerPasswords>(platform)) {}

// Defined here, where CServerPasswords is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CServerMenu::~CServerMenu() = default;

// The handlers capture this object, so it must live as long as the commands can be triggered.
void CServerMenu::AddMenu() {
    QMenu* server = m_frame.menuBar()->addMenu(tr("&Server"));
    server->addAction(m_frame.AddCommand(ID_SERVER_CONNECT, [this] { ConnectToServer(); }));
    server->addAction(m_frame.AddCommand(ID_SERVER_LIST, [this] { ShowServers(); }));
    server->addSeparator();
    server->addAction(m_frame.AddCommand(ID_SERVER_STATUS, [this] { ShowServerStatus(); }));
    server->addAction(m_frame.AddCommand(ID_SERVER_CONSOLE, [this] { ShowServerConsole(); }));
    server->addAction(m_frame.AddCommand(ID_SERVER_COMPARE, [this] { ShowServerCompare(); }));
    server->addAction(m_frame.AddCommand(ID_SERVER_BANS, [this] { ShowBans(); }));
    server->addSeparator();
    server->addAction(m_frame.AddCommand(ID_SERVER_SERVICE, [this] { ShowService(); }));
}

void CServerMenu::AddToolButtons() {
    // The action is looked up by its ID and used at once, so AddMenu, which creates it, must have
    // run before.
    QAction* status = m_frame.Action(ID_SERVER_STATUS);
    status->setIcon(m_frame.style()->standardIcon(QStyle::SP_DriveNetIcon));
    m_frame.ToolBar()->addAction(status);
}

// Cancelling returns before any member or stored text is changed, so the earlier server stays
// chosen. Accepting updates the connection, the password memory, the server list and the recent
// addresses, in that order.
bool CServerMenu::ConnectToServer() {
    // Recent addresses, newest first, and the local server that Run Quake2 starts.
    std::vector<std::string> recent;
    // Addresses are stored separated by blanks; an empty text gives no entries.
    std::istringstream stored(ReadProfileText(m_platform, kProfileRecentServers));
    for (std::string address; stored >> address;) {
        recent.push_back(address);
    }
    const std::string local = FormatServerAddress({"localhost", kDefaultServerPort});
    if (std::find(recent.begin(), recent.end(), local) == recent.end()) {
        recent.push_back(local);
    }
    // The current server moves to the front, and is erased first so that it isn't listed twice.
    if (m_bConnected) {
        std::erase(recent, FormatServerAddress(m_server.address));
        recent.insert(recent.begin(), FormatServerAddress(m_server.address));
    }
    // The password offered is that of the current connection or, before the first one, the
    // document's rcon_password, where the value "none" counts as no password.
    std::string password = m_bConnected ? m_server.password : std::string();
    if (!m_bConnected) {
        m_doc.GetSettingString("rcon_password", password, StringForm::Quoted);
        if (password == "none") {
            password.clear();
        }
    }
    std::vector<ListedServer> listed = ReadServerList(m_platform);
    CConnectDialog dialog(recent, password, &m_frame);
    dialog.SetListedServers(
        listed, [this](const ServerAddress& address) { return m_pPasswords->Known(address); });
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Assigned in place, never replaced by another object: open windows hold a reference to
    // m_server.
    m_server = *dialog.Connection();
    m_bConnected = true;
    // An empty password must not be kept. The keeper would count it as known, and PasswordFor
    // would then return it instead of asking the user.
    if (!m_server.password.empty()) {
        m_pPasswords->Keep(m_server.address, m_server.password);
    }
    // A server not yet in the list joins it, named by its address as typed.
    const bool known = std::any_of(listed.begin(), listed.end(), [this](const ListedServer& s) {
        // Parsed addresses are compared, not their text, so two spellings that parse alike are one
        // server. An entry that doesn't parse matches nothing.
        return ParseServerAddress(s.address) == m_server.address;
    });
    const ListedServer added{dialog.Address()->currentText().trimmed().toStdString(),
                             dialog.Address()->currentText().trimmed().toStdString(),
                             {}};
    // The typed address serves as the name too, so it must also pass as a valid entry and not be
    // the name of another server.
    if (!known && ListedServerProblem(added).empty() && FindServer(listed, added.name) == nullptr) {
        listed.push_back(added);
        WriteServerList(m_platform, listed);
        if (m_pServers != nullptr) {
            m_pServers->Reload();
        }
    }
    const std::string chosen = FormatServerAddress(m_server.address);
    // Both are erased before the chosen one goes in front. From A, local, B with B chosen, B, A is
    // stored; local is offered again by the next dialog without taking a stored place. If local
    // itself is chosen, it goes back in at the front, which erasing it after the insert would
    // undo.
    std::erase(recent, chosen);
    std::erase(recent, local);
    recent.insert(recent.begin(), chosen);
    // The minimum keeps resize from padding a short list with empty addresses; beyond eight the
    // oldest fall off.
    recent.resize(std::min<std::size_t>(recent.size(), 8));
    std::string joined;
    for (const std::string& address : recent) {
        joined += (joined.empty() ? "" : " ") + address;
    }
    WriteProfileText(m_platform, kProfileRecentServers, joined);
    // Open windows go on with the new server.
    for (QWidget* window : std::initializer_list<QWidget*>{m_pServerStatus, m_pServerCompare}) {
        if (window != nullptr && window->isVisible()) {
            window->hide();
            window->show();
        }
    }
    return true;
}

// A window of the Server menu, made at its first use; null while no server is chosen.
template <typename Window, typename... Arguments>
Window* CServerMenu::ServerWindow(Window*& window, Arguments&... arguments) {
    // The question comes before the window is made, so cancelling leaves no window behind.
    if (!m_bConnected && !ConnectToServer()) {
        return nullptr;
    }
    if (window == nullptr) {
        // The parameter is a reference to the member pointer, so the assignment is what later
        // calls find. The extra arguments matter at this first use alone.
        window = new Window(m_server, arguments..., &m_frame);
    }
    return window;
}

void CServerMenu::ShowServerStatus() {
    // Kick and Ban use the connection's password; a ban goes into the Bans window's list.
    auto password = [this](QWidget* asking) -> std::optional<std::string> {
        std::optional<CComparedServer> server = ConnectedServer(asking);
        return server ? std::optional(server->connection.password) : std::nullopt;
    };
    auto addBan = [this](BanEntry entry) {
        // Bans makes the window if need be, which is why m_pBans can be used on the next line.
        std::string done = Bans()->AddBan(std::move(entry));
        m_pBans->show();
        return done;
    };
    CPlayerActions actions{password, addBan};
    if (ServerWindow(m_pServerStatus, m_platform, actions) != nullptr) {
        ShowFresh(m_pServerStatus, [] {});
    }
}

void CServerMenu::ShowServerConsole() {
    if (ServerWindow(m_pServerConsole) != nullptr) {
        ShowFresh(m_pServerConsole, [] {});
    }
}

void CServerMenu::ShowServerCompare() {
    // The view is dereferenced at each call, even when the window exists already, so the frame
    // must have one by then.
    if (ServerWindow(m_pServerCompare, *m_frame.View()) != nullptr) {
        ShowFresh(m_pServerCompare, [this] { m_pServerCompare->Compare(); });
    }
}

// The local service needs no server chosen.
void CServerMenu::ShowService() {
    if (m_pService == nullptr) {
        m_pService = new CServiceWindow(m_doc, m_platform, RunProcessToEnd, &m_frame);
    }
    ShowFresh(m_pService, [] {});
}

void CServerMenu::ShowServers() {
    if (m_pServersDock == nullptr) {
        m_pServersDock = new QDockWidget(tr("Servers"), &m_frame);
        // QMainWindow saves and restores a dock's place by its object name; a changed name loses
        // the saved place.
        m_pServersDock->setObjectName(QStringLiteral("serversDock"));
        m_pServers = new CServersWindow(
            m_platform, *m_pPasswords,
            [this](const std::vector<ListedServer>& servers) { CompareWithServers(servers); },
            m_pServersDock);
        m_pServersDock->setWidget(m_pServers);
        m_frame.addDockWidget(Qt::BottomDockWidgetArea, m_pServersDock);
    }
    m_pServersDock->show();
    // A dock that shares its place with others as a tab can be shown and still be hidden behind
    // them; raise brings it to the front.
    m_pServersDock->raise();
}

// The Bans window gets its servers through two callbacks, so it can be opened with none chosen,
// and the question comes when it needs one.
CBansWindow* CServerMenu::Bans() {
    if (m_pBans == nullptr) {
        m_pBans =
            new CBansWindow(m_platform, m_doc.Directories(),
                            {[this](QWidget* asking) { return ConnectedServer(asking); },
                             [this](const std::vector<ListedServer>& servers, QWidget* asking) {
                                 return WithPasswords(servers, asking);
                             }},
                            &m_frame);
    }
    return m_pBans;
}

void CServerMenu::ShowBans() {
    ShowFresh(Bans(), [] {});
}

std::optional<CComparedServer> CServerMenu::ConnectedServer(QWidget* asking) {
    if (!m_bConnected && !ConnectToServer()) {
        return std::nullopt;
    }
    const std::string name = FormatServerAddress(m_server.address);
    if (!m_server.password.empty()) {
        return CComparedServer{name, m_server};
    }
    // The address stands in for the name in the password question. The answer isn't copied into
    // m_server: the next call comes here again and gets it from the keeper's memory without
    // asking.
    const std::optional<std::string> password = m_pPasswords->PasswordFor({name, name, {}}, asking);
    if (!password) {
        return std::nullopt;
    }
    return CComparedServer{name, {m_server.address, *password}};
}

// Entries whose address doesn't parse are passed over, but one cancelled question drops the whole
// result. Of three servers with one unreadable address, two are returned, in list order.
std::optional<std::vector<CComparedServer>> CServerMenu::WithPasswords(
    const std::vector<ListedServer>& servers, QWidget* asking) {
    std::vector<CComparedServer> compared;
    for (const ListedServer& server : servers) {
        const std::optional<ServerAddress> address = ParseServerAddress(server.address);
        if (!address) {
            continue;
        }
        const std::optional<std::string> password = m_pPasswords->PasswordFor(server, asking);
        if (!password) {
            return std::nullopt;
        }
        compared.push_back({server.name, {*address, *password}});
    }
    return compared;
}

void CServerMenu::CompareWithServers(const std::vector<ListedServer>& servers) {
    std::optional<std::vector<CComparedServer>> compared = WithPasswords(servers, &m_frame);
    if (!compared || compared->empty()) {
        return;  // the user cancelled, or no server has an address
    }
    if (m_pServersCompare == nullptr) {
        m_pServersCompare = new CServersCompareWindow(*m_frame.View(), &m_frame);
    }
    // The list is a local captured by reference and moved from, so the callback must run before
    // this method returns, and once at most.
    ShowFresh(m_pServersCompare,
              [this, &compared] { m_pServersCompare->Compare(std::move(*compared)); });
}
