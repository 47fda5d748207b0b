// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/maps/maps_menu.h"

#include <QMenu>
#include <QStatusBar>

#include "app/cfgwright_view.h"
#include "app/main_frame.h"
#include "app/maps/map_index_keeper.h"
#include "app/maps/maps_window.h"
#include "app/show_fresh.h"

// Opens the Maps window on demand and passes each new index, or the reason there is none, to the
// status bar, the view and that window.
CMapsMenu::CMapsMenu(CCfgwrightDoc& doc, CMapIndexKeeper& maps, CMainFrame& frame)
    : m_doc(doc), m_maps(maps), m_frame(frame) {}

void CMapsMenu::AddViewItems(QMenu& view) {
    view.addAction(m_frame.AddCommand(ID_VIEW_MAPS, [this] { ShowMaps(); }));
}

void CMapsMenu::OnMapIndexChanged() {
    if (!m_maps.Problem().empty()) {
        m_frame.statusBar()->showMessage(QString::fromStdString(m_maps.Problem()));
    }
    m_frame.View()->OnMapIndexChanged();
    // A hidden window is left as it is, since ShowMaps refills it.
    if (m_pMapsWindow != nullptr && m_pMapsWindow->isVisible()) {
        m_pMapsWindow->Refresh(m_maps.Problem());
    }
}

void CMapsMenu::ShowMaps() {
    if (m_pMapsWindow == nullptr) {
        m_pMapsWindow = new CMapsWindow(m_doc, *m_frame.View(), &m_frame);
    }
    // Passing true reads a directory again even after a failure. The window shows what is known
    // meanwhile.
    m_maps.Refresh(true);
    ShowFresh(m_pMapsWindow, [this] { m_pMapsWindow->Refresh(m_maps.Problem()); });
}
