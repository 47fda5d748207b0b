// SPDX-License-Identifier: GPL-2.0-or-later
// Server > Compare with Server: every setting the server holds otherwise than the document (tab,
// label, value on the server, value in the document), from one "cvarlist" over the remote
// console; double-click opens the setting. Push Selected to Server sends "set NAME VALUE" for the
// checked ones and tells, each, what the server did. A compare never changes the document.
// Closing the window cancels the read or the push in flight.
#pragma once

#include <QWidget>

#include <string>

#include <vector>

#include "app/server/server_connection.h"
#include "settings/server_compare.h"

class CCfgwrightView;
class CBackgroundTask;
class QLabel;
class QPushButton;
class QTreeWidget;

class CServerCompareWindow : public QWidget {
    Q_OBJECT

public:
    CServerCompareWindow(const CServerConnection& connection, CCfgwrightView& view,
                         QWidget* parent);

    QLabel* State() const { return m_pState; }
    QTreeWidget* List() const { return m_pList; }
    QPushButton* PushButton() const { return m_pPush; }
    // Reads the server's variables and lists the differences.
    void Compare();
    // Sends the checked settings' values to the server.
    void PushSelected();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void Busy(bool busy);
    // Work that failed: what went wrong, and the buttons free again.
    void Failed(const std::string& message);

    const CServerConnection& m_connection;
    CCfgwrightView& m_view;
    CBackgroundTask* m_pTask = nullptr;
    QLabel* m_pState = nullptr;
    QTreeWidget* m_pList = nullptr;
    QPushButton* m_pCompare = nullptr;
    QPushButton* m_pPush = nullptr;
    QPushButton* m_pCancel = nullptr;
    std::vector<ServerDifference> m_differences;  // as the list shows them
};
