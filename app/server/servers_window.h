// SPDX-License-Identifier: GPL-2.0-or-later
// Server > Servers: the server list (in the profile) with every server's live state side by
// side: name, address, groups, host name, map, players/maximum and ping, or "No answer". Each
// server is asked by a task of its own, so one slow or silent server never holds up the others'
// rows; the shown servers are asked again every few seconds while the window is shown, never
// while it is hidden. Add..., Edit... and Remove change the list, the group filter shows one
// group, Compare... compares the selected servers (or all shown) with the document.
#pragma once

#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "net/server_list.h"

class CServerPasswords;
class CBackgroundTask;
class Platform;
class QComboBox;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class CServersWindow : public QWidget {
    Q_OBJECT

public:
    enum Column { kName, kAddress, kGroups, kHostName, kMap, kPlayers, kPing };
    // How often the shown window asks again.
    static constexpr int kRefreshMilliseconds = 5000;

    using CompareRequest = std::function<void(const std::vector<ListedServer>&)>;
    CServersWindow(Platform& platform, CServerPasswords& passwords, CompareRequest compare,
                   QWidget* parent);

    QTreeWidget* List() const { return m_pList; }
    QComboBox* GroupFilter() const { return m_pGroup; }
    const std::vector<ListedServer>& Servers() const { return m_servers; }
    // The row of the server named `name`; null when the list has none.
    QTreeWidgetItem* Row(const std::string& name) const;

    // Reads the list from the profile again.
    void Reload();
    // Asks each shown server whose last question has come back.
    void Refresh();
    void AddServer();
    void EditServer();
    void RemoveServer();
    // The selected servers, or all shown when none is selected.
    std::vector<ListedServer> ChosenServers() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What a server said last; shown again when the list is rebuilt.
    struct Live {
        bool asked = false;
        QStringList cells;  // host name, map, players, ping
        QString tip;
    };

    void Rebuild();
    void ShowLive(QTreeWidgetItem* row, const Live& live) const;
    void Store();
    void ListGroups();
    bool Shown(const ListedServer& server) const;
    static std::string KeyOf(const ListedServer& server) {
        return server.name + '\n' + server.address;
    }

    Platform& m_platform;
    CServerPasswords& m_passwords;
    CompareRequest m_compare;
    std::vector<ListedServer> m_servers;
    std::map<std::string, CBackgroundTask*> m_tasks;  // by KeyOf
    std::map<std::string, Live> m_live;               // by KeyOf
    QComboBox* m_pGroup = nullptr;
    QTreeWidget* m_pList = nullptr;
    QPushButton* m_pEdit = nullptr;
    QPushButton* m_pRemove = nullptr;
    QTimer* m_pTimer = nullptr;
    bool m_bLoaded = false;
};
