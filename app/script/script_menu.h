// SPDX-License-Identifier: GPL-2.0-or-later
// View > Changed Settings, Script and Check Configuration: the windows that show the settings
// as they stand, each made at its first use and kept up to date while it is open. The Script and
// Check windows show the one script a save would write now, made once for each change.
#pragma once

#include <QObject>

#include <string>

class CCfgwrightDoc;
class CChangedSettingsWindow;
class CCheckWindow;
class CMainFrame;
class CScriptWindow;
class QMenu;

class CScriptMenu : public QObject {
    Q_OBJECT

public:
    CScriptMenu(const CCfgwrightDoc& doc, CMainFrame& frame);

    // View > Changed Settings, Script and Check Configuration, at the end of `view`.
    void AddViewItems(QMenu& view);
    // The Script window, at what a save would change in the file on disk.
    void ShowChanges();
    // Brings the open Script and Check windows up to date.
    void RefreshWindows();

private:
    void ShowChangedSettings();
    void ShowScript();
    void ShowCheck();
    // The script a save would write now, edits not yet stored included.
    std::string CurrentScript() const;

    const CCfgwrightDoc& m_doc;
    CMainFrame& m_frame;
    CChangedSettingsWindow* m_pChangedSettings = nullptr;
    CScriptWindow* m_pScriptWindow = nullptr;
    CCheckWindow* m_pCheckWindow = nullptr;
};
