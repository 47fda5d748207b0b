// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/logs/logs_menu.h"

#include <QMenu>

#include "app/logs/logs_window.h"
#include "app/main_frame.h"
#include "app/show_fresh.h"

// Joins the menu command to one window: AddViewItems registers ShowLogs with the frame, and
// ShowLogs makes the window once, then hands it to ShowFresh with a Refresh call.
CLogsMenu::CLogsMenu(const CCfgwrightDoc& doc, const CDirectories& directories, Platform& platform,
                     CMainFrame& frame)
    : m_doc(doc), m_directories(directories), m_platform(platform), m_frame(frame) {}

void CLogsMenu::AddViewItems(QMenu& view) {
    view.addAction(m_frame.AddCommand(ID_VIEW_LOGS, [this] { ShowLogs(); }));
}

void CLogsMenu::ShowLogs() {
    if (m_pLogsWindow == nullptr) {
        // The frame owns the window as its parent, so nothing here deletes it.
        m_pLogsWindow = new CLogsWindow(m_doc, m_directories, m_platform, &m_frame);
    }
    ShowFresh(m_pLogsWindow, [this] { m_pLogsWindow->Refresh(); });
}
