// SPDX-License-Identifier: GPL-2.0-or-later
// The Servers window's Compare...: the document beside several servers in one table. A row for
// each setting that differs on any of them (tab, setting, the document's value), then a column a
// server with its value there, "(not set)" when it lacks the variable, or "No answer". Each
// server is read and pushed by a task of its own, so a slow or silent server holds up nothing but
// its own column. Push Selected sends the checked settings to every compared server where they
// differ, and puts in each cell what the server did. The document is never changed; closing the
// window cancels the work in flight.
#pragma once

#include <QWidget>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/server/server_connection.h"
#include "settings/server_compare.h"
#include "store/settings_table.h"

class CCfgwrightView;
class CBackgroundTask;
class QLabel;
class QPushButton;
class QTreeWidget;

// A server the window compares: its name in the list, its address and password.
struct CComparedServer {
    std::string name;
    CServerConnection connection;
};

class CServersCompareWindow : public QWidget {
    Q_OBJECT

public:
    enum Column { kTab, kSetting, kInDocument, kFirstServer };

    CServersCompareWindow(CCfgwrightView& view, QWidget* parent);

    QLabel* State() const { return m_pState; }
    QTreeWidget* List() const { return m_pList; }
    QPushButton* PushButton() const { return m_pPush; }
    // Reads each server's variables and lists the differences as the answers come.
    void Compare(std::vector<CComparedServer> servers);
    // Sends the checked settings to every compared server.
    void PushSelected();
    // Whether every server's read or push has come back.
    bool Idle() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    enum class Phase { kAsking, kAnswered, kNoAnswer };
    struct Server {
        CComparedServer server;
        CBackgroundTask* task = nullptr;
        Phase state = Phase::kAsking;
        std::string error;
        std::map<std::string, ServerDifference> differences;  // by variable
        std::map<std::string, std::string> pushed;            // by variable: what happened
    };

    void Rebuild();
    void UpdateState();

    CCfgwrightView& m_view;
    QLabel* m_pState = nullptr;
    QTreeWidget* m_pList = nullptr;
    QPushButton* m_pCompare = nullptr;
    QPushButton* m_pPush = nullptr;
    QPushButton* m_pCancel = nullptr;
    std::vector<Server> m_servers;
    SettingsTable m_table;            // the document's as compared
    std::vector<std::string> m_rows;  // the variables the list shows, in its order
    std::set<std::string> m_checked;
    bool m_bPushing = false;
};
