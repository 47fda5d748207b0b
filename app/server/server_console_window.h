// SPDX-License-Identifier: GPL-2.0-or-later
// Server > Remote Console: a command line with its history (Up and Down) and a fixed-pitch pane
// that collects every packet of each answer, up to its last lines; a wrong password and silence
// are told as such. Closing the window cancels the command in flight.
#pragma once

#include <QWidget>

#include <vector>

#include "app/server/server_connection.h"

class CBackgroundTask;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The most lines the pane keeps.
inline constexpr int kMostConsoleLines = 10000;

class CServerConsoleWindow : public QWidget {
    Q_OBJECT

public:
    CServerConsoleWindow(const CServerConnection& connection, QWidget* parent);

    QLineEdit* Command() const { return m_pCommand; }
    QPlainTextEdit* Output() const { return m_pOutput; }
    // Sends the command line's text.
    void Send();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Append(const QString& text);

    const CServerConnection& m_connection;
    CBackgroundTask* m_pTask = nullptr;
    QPlainTextEdit* m_pOutput = nullptr;
    QLineEdit* m_pCommand = nullptr;
    QPushButton* m_pSend = nullptr;
    QPushButton* m_pCancel = nullptr;
    std::vector<QString> m_history;
    std::size_t m_historyAt = 0;  // the entry Up and Down show; the size for the new line
};
