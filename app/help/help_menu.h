// SPDX-License-Identifier: GPL-2.0-or-later
// The Help menu, F1 and Shift+F1, and the help buttons of the toolbar: the help window, made at
// its first use, the About box, and the check for a newer version of the mod.
#pragma once

#include <QCoreApplication>

#include <string_view>

class CCfgwrightDoc;
class CHelpWindow;
class CMainFrame;
class Platform;

class CHelpMenu {
    Q_DECLARE_TR_FUNCTIONS(CHelpMenu)

public:
    CHelpMenu(const CCfgwrightDoc& doc, Platform& platform, CMainFrame& frame);
    CHelpMenu(const CHelpMenu&) = delete;
    CHelpMenu& operator=(const CHelpMenu&) = delete;

    // The Help menu, at the end of the frame's menu bar, and F1 and Shift+F1, which have no
    // menu item of their own.
    void AddMenu();
    // About and Shift+F1's help, then the help of the server settings, at the end of the
    // frame's toolbar.
    void AddToolButtons();

private:
    // Opens the help window at `topic`.
    void ShowHelp(std::string_view topic);
    // Help > About: the About box.
    void OnAppAbout();
    // Help > Check Skarrow Version: fetches the version page and shows it; the status line
    // tells how the check went.
    void OnCheckVersion();

    const CCfgwrightDoc& m_doc;
    Platform& m_platform;
    CMainFrame& m_frame;
    CHelpWindow* m_pHelpWindow = nullptr;
};
