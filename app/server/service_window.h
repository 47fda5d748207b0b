// SPDX-License-Identifier: GPL-2.0-or-later
// Server > Service...: the document's config run by a game server that the user's service
// manager keeps running, a systemd user unit on Linux, a Task Scheduler task on Windows. It
// installs the service with a name, a port, a restart after a crash and a daily restart with a
// warning to the players, removes, starts, stops and restarts it, and shows its state with the
// server's own status answer and the next restart, asked again every few seconds while it is
// open. It says when the service runs the config as it was before a change, and where no
// service manager answers it says so; Save Unit File... writes the unit for an install by hand.
// Every request to the manager and the server runs off the window's thread.
#pragma once

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

#include "platform/service_plan.h"

class CBackgroundTask;
class CCfgwrightDoc;
class Platform;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class QTimer;
struct ServiceSnapshot;

class CServiceWindow : public QWidget {
    Q_OBJECT

public:
    // The service manager's programs run through `run`.
    CServiceWindow(const CCfgwrightDoc& doc, Platform& platform, ProcessRunner run,
                   QWidget* parent);
    ~CServiceWindow() override;

    QLineEdit* Name() const { return m_pName; }
    QSpinBox* Port() const { return m_pPort; }
    QCheckBox* CrashRestart() const { return m_pCrashRestart; }
    QCheckBox* DailyRestart() const { return m_pDailyRestart; }
    QTimeEdit* RestartAt() const { return m_pRestartAt; }
    QSpinBox* Warning() const { return m_pWarning; }
    QLabel* State() const { return m_pState; }
    QLabel* Note() const { return m_pNote; }
    // Asks the manager again, unless a request is on its way.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Request { kNone, kInstall, kRemove, kStart, kStop, kRestart };
    // Runs `request` for the service named now, then asks for its state.
    void Ask(Request request);
    // The service the controls describe, for the document's config; nothing, after a message
    // box that says why, when there is none.
    std::optional<ServiceDescription> Described();
    void SaveUnitFile();
    void Show(const ServiceSnapshot& snapshot);

    const CCfgwrightDoc& m_doc;
    Platform& m_platform;
    std::shared_ptr<ServiceManager> m_pManager;  // shared with the task's thread
    std::string m_strProblem;                    // why there is no manager
    bool m_bNamed = false;  // the name was chosen, by the user or by the service of this config
    CBackgroundTask* m_pTask = nullptr;
    QTimer* m_pTimer = nullptr;
    QLineEdit* m_pName = nullptr;
    QSpinBox* m_pPort = nullptr;
    QCheckBox* m_pCrashRestart = nullptr;
    QCheckBox* m_pDailyRestart = nullptr;
    QTimeEdit* m_pRestartAt = nullptr;
    QSpinBox* m_pWarning = nullptr;
    QLabel* m_pState = nullptr;
    QLabel* m_pNote = nullptr;
    QPushButton* m_pInstall = nullptr;
    QPushButton* m_pRemove = nullptr;
    QPushButton* m_pStart = nullptr;
    QPushButton* m_pStop = nullptr;
    QPushButton* m_pRestart = nullptr;
};
