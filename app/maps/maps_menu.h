// SPDX-License-Identifier: GPL-2.0-or-later
// View > Maps and what hears of each new index of the installed maps: the Maps window, made at
// its first use and kept up to date while it is open, the pages that show maps, and the status
// line, which tells why a reading failed.
#pragma once

class CCfgwrightDoc;
class CMainFrame;
class CMapIndexKeeper;
class CMapsWindow;
class QMenu;

class CMapsMenu {
public:
    CMapsMenu(CCfgwrightDoc& doc, CMapIndexKeeper& maps, CMainFrame& frame);
    CMapsMenu(const CMapsMenu&) = delete;
    CMapsMenu& operator=(const CMapsMenu&) = delete;

    // View > Maps, at the end of `view`.
    void AddViewItems(QMenu& view);
    // The index changed: the status line tells its problem, the pages and an open Maps window
    // show it.
    void OnMapIndexChanged();

private:
    void ShowMaps();

    CCfgwrightDoc& m_doc;
    CMapIndexKeeper& m_maps;
    CMainFrame& m_frame;
    CMapsWindow* m_pMapsWindow = nullptr;
};
