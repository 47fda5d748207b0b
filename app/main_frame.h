// SPDX-License-Identifier: GPL-2.0-or-later
// The main window: menu, toolbar, status bar and the view with its page sheet. It routes the
// commands to the document and the application, and remembers its size in the profile.
#pragma once

#include <QMainWindow>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/commands.h"
#include "app/server_connection.h"
#include "document/cfgwright_doc.h"

class CCfgwrightApp;
class CCfgwrightView;
class CChangedSettingsWindow;
class CCheckWindow;
class CDiskChangeBar;
class CScriptWindow;
class CServerCompareWindow;
class CServerConsoleWindow;
class CServerStatusWindow;
class CServersCompareWindow;
class CServersWindow;
class CServerPasswords;
class QDockWidget;
struct ListedServer;
class CFindBox;
class CHelpWindow;
class CMapsWindow;
class CListingPrinter;
class QAction;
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
    QToolBar* ToolBar() const { return m_pToolBar; }
    // The help window, once a help command has opened it.
    CHelpWindow* HelpWindow() const { return m_pHelpWindow; }
    // Opens the help window at `topic`.
    void ShowHelp(std::string_view topic);
    CFindBox* FindBox() const { return m_pFindBox; }
    // The bar that tells of a change of the open file by another program.
    CDiskChangeBar* DiskChangeBar() const { return m_pDiskChangeBar; }
    // View > Changed Settings; null until first opened.
    CChangedSettingsWindow* ChangedSettingsWindow() const { return m_pChangedSettings; }
    void ShowChangedSettings();
    // View > Script and View > Check Configuration; null until first opened.
    CScriptWindow* ScriptWindow() const { return m_pScriptWindow; }
    void ShowScript();
    CCheckWindow* CheckWindow() const { return m_pCheckWindow; }
    void ShowCheck();
    CMapsWindow* MapsWindow() const { return m_pMapsWindow; }
    void ShowMaps();
    // The Server menu: the server it talks to, once Connect to Server chose one, and its
    // windows, null until first opened. Each window asks for a server first when none is chosen.
    bool ConnectToServer();
    const CServerConnection* ServerConnection() const { return m_bConnected ? &m_server : nullptr; }
    CServerStatusWindow* ServerStatusWindow() const { return m_pServerStatus; }
    CServerConsoleWindow* ServerConsoleWindow() const { return m_pServerConsole; }
    CServerCompareWindow* ServerCompareWindow() const { return m_pServerCompare; }
    void ShowServerStatus();
    void ShowServerConsole();
    void ShowServerCompare();
    // Server > Servers: the server list in a dock, made when first shown; null until then.
    void ShowServers();
    CServersWindow* ServersWindow() const { return m_pServers; }
    QDockWidget* ServersDock() const { return m_pServersDock; }
    // The Servers window's Compare...: asks for the passwords it lacks, then compares.
    void CompareWithServers(const std::vector<ListedServer>& servers);
    CServersCompareWindow* ServersCompareWindow() const { return m_pServersCompare; }
    // The passwords of the session and the secret store.
    CServerPasswords& Passwords() const { return *m_pPasswords; }
    // The script a save would write now, edits not yet stored included.
    std::string CurrentScript() const;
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
    void RefreshScriptWindows();
    void SaveSize();
    void UpdateRecentFiles();
    void UpdateLockPanes();
    // The edit box of the window that has the focus, or had it before a menu opened; or null.
    QLineEdit* FocusedEdit() const;
    // Names the step Undo and Redo would take, and enables the Edit commands that apply.
    void UpdateEditActions();
    template <typename Window, typename... Arguments>
    Window* ServerWindow(Window*& window, Arguments&... arguments);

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
    CHelpWindow* m_pHelpWindow = nullptr;
    CFindBox* m_pFindBox = nullptr;
    CChangedSettingsWindow* m_pChangedSettings = nullptr;
    CScriptWindow* m_pScriptWindow = nullptr;
    CCheckWindow* m_pCheckWindow = nullptr;
    CMapsWindow* m_pMapsWindow = nullptr;
    CDiskChangeBar* m_pDiskChangeBar = nullptr;
    CServerConnection m_server;  // the password stays in memory only
    bool m_bConnected = false;
    CServerStatusWindow* m_pServerStatus = nullptr;
    CServerConsoleWindow* m_pServerConsole = nullptr;
    CServerCompareWindow* m_pServerCompare = nullptr;
    std::unique_ptr<CServerPasswords> m_pPasswords;
    QDockWidget* m_pServersDock = nullptr;
    CServersWindow* m_pServers = nullptr;
    CServersCompareWindow* m_pServersCompare = nullptr;
};
