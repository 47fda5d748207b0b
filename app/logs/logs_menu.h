// SPDX-License-Identifier: GPL-2.0-or-later
// View > Logs: the Logs window, made at its first use, with the files of the config listed anew
// each time it is shown.
#pragma once

class CCfgwrightDoc;
class CLogsWindow;
class CMainFrame;
class Platform;
class QMenu;
struct CDirectories;

class CLogsMenu {
public:
    CLogsMenu(const CCfgwrightDoc& doc, const CDirectories& directories, Platform& platform,
              CMainFrame& frame);
    CLogsMenu(const CLogsMenu&) = delete;
    CLogsMenu& operator=(const CLogsMenu&) = delete;

    // View > Logs, at the end of `view`.
    void AddViewItems(QMenu& view);

private:
    void ShowLogs();

    const CCfgwrightDoc& m_doc;
    const CDirectories& m_directories;
    Platform& m_platform;
    CMainFrame& m_frame;
    CLogsWindow* m_pLogsWindow = nullptr;
};
