// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/script/script_menu.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <utility>

#include "app/cfgwright_view.h"
#include "app/main_frame.h"
#include "app/script/changed_settings_window.h"
#include "app/script/check_window.h"
#include "app/script/script_window.h"
#include "app/show_fresh.h"
#include "document/cfgwright_doc.h"

// Adds the script commands to the View menu and opens their windows, each made at its first use
// and kept for later. The script and check windows get their text from CurrentScript, both when
// shown and in RefreshWindows, while the changed settings window follows the view by itself.
CScriptMenu::CScriptMenu(const CCfgwrightDoc& doc, CMainFrame& frame)
    : m_doc(doc), m_frame(frame) {}

void CScriptMenu::AddViewItems(QMenu& view) {
    view.addAction(m_frame.AddCommand(ID_VIEW_CHANGED_SETTINGS, [this] { ShowChangedSettings(); }));
    view.addAction(m_frame.AddCommand(ID_VIEW_SCRIPT, [this] { ShowScript(); }));
    view.addAction(m_frame.AddCommand(ID_VIEW_CHECK, [this] { ShowCheck(); }));
}

void CScriptMenu::ShowChangedSettings() {
    if (m_pChangedSettings == nullptr) {
        // The frame is the parent and deletes the window, so the plain pointer here owns nothing.
        m_pChangedSettings = new CChangedSettingsWindow(*m_frame.View(), &m_frame);
    }
    ShowFresh(m_pChangedSettings, [this] { m_pChangedSettings->Refresh(); });
}

void CScriptMenu::ShowScript() {
    if (m_pScriptWindow == nullptr) {
        m_pScriptWindow = new CScriptWindow(m_doc, &m_frame);
    }
    ShowFresh(m_pScriptWindow, [this] { m_pScriptWindow->Refresh(CurrentScript()); });
}

void CScriptMenu::ShowChanges() {
    ShowScript();
    // ShowScript has to run first, because it creates the window whose tabs are used here.
    m_pScriptWindow->Tabs()->setCurrentWidget(m_pScriptWindow->Changes());
}

void CScriptMenu::ShowCheck() {
    if (m_pCheckWindow == nullptr) {
        m_pCheckWindow = new CCheckWindow(m_doc, *m_frame.View(), &m_frame);
    }
    ShowFresh(m_pCheckWindow, [this] { m_pCheckWindow->Refresh(CurrentScript()); });
}

std::string CScriptMenu::CurrentScript() const {
    // Built from the table the view holds now, so edits not yet saved are included.
    return m_doc.ScriptText(m_frame.View()->CurrentTable());
}

void CScriptMenu::RefreshWindows() {
    // Making the script is skipped while neither window is there to show it.
    const bool script = m_pScriptWindow != nullptr && m_pScriptWindow->isVisible();
    const bool check = m_pCheckWindow != nullptr && m_pCheckWindow->isVisible();
    if (!script && !check) {
        return;
    }
    // Both windows show the one script, made once for each change.
    std::string text = CurrentScript();
    if (check) {
        m_pCheckWindow->Refresh(text);
    }
    // The script window comes last because the text is moved into it, while the check window only
    // views it.
    if (script) {
        m_pScriptWindow->Refresh(std::move(text));
    }
}
