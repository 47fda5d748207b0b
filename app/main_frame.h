// SPDX-License-Identifier: GPL-2.0-or-later
// The main window: menu, toolbar, status bar and the view with its page sheet. It routes the
// commands of its own menus to the document and the application, has the classes of the script
// windows, the maps, the Server menu and help add theirs with the windows they open, and
// remembers its size in the profile.
#pragma once

#include <QAction>
#include <QMainWindow>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "document/cfgwright_doc.h"

class CCfgwrightApp;
class CCfgwrightView;
class CDiskChangeBar;
class CFindBox;
class CHelpMenu;
class CLogsMenu;
class CListingPrinter;
class CMapsMenu;
class CScriptMenu;
class CServerMenu;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow, public CDocumentObserver {
    Q_OBJECT

public:
    explicit CMainFrame(CCfgwrightApp& app);
    ~CMainFrame() override;

    CCfgwrightView* View() const { return m_pView; }
    QAction* Action(CommandId id) const;
    // Makes the action of command `id`, with its text, object name, status tip and tooltip;
    // `handler` runs when it is triggered.
    template <typename Handler>
    QAction* AddCommand(CommandId id, Handler handler) {
        QAction* action = MakeAction(id);
        connect(action, &QAction::triggered, this, std::move(handler));
        return action;
    }
    // Puts command `id` at the end of the toolbar, with the icon :/icons/<icon>.png.
    void AddToolButton(CommandId id, const char* icon);
    QToolBar* ToolBar() const { return m_pToolBar; }
    CFindBox* FindBox() const { return m_pFindBox; }
    // The bar that tells of a change of the open file by another program.
    CDiskChangeBar* DiskChangeBar() const { return m_pDiskChangeBar; }
    CServerMenu& ServerMenu() const { return *m_pServerMenu; }
    // The printer that Print, Print Preview and Print Setup share.
    CListingPrinter& Printing() const { return *m_pPrinter; }

    bool OnUpdate(UpdateHint hint) override;
    void OnDocumentStateChanged() override;
    void OnHistoryChanged() override;
    // Edit > Undo and Redo: the typing of the edit box that has the focus first, then the
    // document's history.
    void OnEditUndo();
    void OnEditRedo();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // Ctrl+Z in an edit box with no typing of its own to undo reaches the document's history.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A .cfg dropped on the window opens, after the usual question about unsaved changes.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QAction* MakeAction(CommandId id);
    void CreateMenus();
    void CreateToolBar();
    void CreateFindBox();
    void CreateStatusBar();
    void RestoreSize();
    void SaveSize();
    void UpdateRecentFiles();
    void UpdateLockPanes();
    // The edit box of the window that has the focus, or had it before a menu opened; or null.
    QLineEdit* FocusedEdit() const;
    // Names the step Undo and Redo would take, and enables the Edit commands that apply.
    void UpdateEditActions();

    CCfgwrightApp& m_app;
    CCfgwrightDoc& m_doc;
    std::unique_ptr<CListingPrinter> m_pPrinter;
    CCfgwrightView* m_pView = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QMenu* m_pFileMenu = nullptr;
    QAction* m_pRecentSeparator = nullptr;
    std::vector<QAction*> m_recentActions;
    std::map<CommandId, QAction*> m_actions;
    QLabel* m_pCapPane = nullptr;
    QLabel* m_pNumPane = nullptr;
    QLabel* m_pScrlPane = nullptr;
    QSize m_savedOuterSize;
    CFindBox* m_pFindBox = nullptr;
    CDiskChangeBar* m_pDiskChangeBar = nullptr;
    // The commands and windows of each concern, in the order of their menu items.
    std::unique_ptr<CScriptMenu> m_pScriptMenu;
    std::unique_ptr<CMapsMenu> m_pMapsMenu;
    std::unique_ptr<CLogsMenu> m_pLogsMenu;
    std::unique_ptr<CServerMenu> m_pServerMenu;
    std::unique_ptr<CHelpMenu> m_pHelpMenu;
};
