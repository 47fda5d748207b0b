// SPDX-License-Identifier: GPL-2.0-or-later
// The application object: start-up, the directories that file names are built from, and the
// program settings.
#pragma once

#include <QStringList>

#include <memory>

#include "document/cfgwright_doc.h"
#include "document/directories.h"

class CMainFrame;
class CMapIndexKeeper;
class QtPlatform;

class CCfgwrightApp {
public:
    explicit CCfgwrightApp(QtPlatform& platform);
    ~CCfgwrightApp();
    CCfgwrightApp(const CCfgwrightApp&) = delete;
    CCfgwrightApp& operator=(const CCfgwrightApp&) = delete;

    // Starts the program: `arguments` are the command-line arguments after the program's name,
    // at most a config file to open. False when the program must end, with ExitCode().
    bool InitInstance(const QStringList& arguments);
    int ExitCode() const { return m_nExitCode; }

    // Configuration > Settings: the Settings dialog; OK saves the profile and takes the new
    // directories.
    void OnProgramSettings();

    CDirectories& Directories() { return m_directories; }
    CCfgwrightDoc* Document() { return m_pDoc.get(); }
    CMainFrame* MainFrame() { return m_pMainFrame.get(); }
    // The installed maps of the Quake II directory; exists once the document does.
    CMapIndexKeeper& Maps() { return *m_pMaps; }
    QtPlatform& GetPlatform() { return m_platform; }

    // 1 when the view is to read the last edited config once, at its first initial update.
    int m_bAutoload = 0;

private:
    QtPlatform& m_platform;
    CDirectories m_directories;
    std::unique_ptr<CCfgwrightDoc> m_pDoc;
    std::unique_ptr<CMapIndexKeeper> m_pMaps;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    int m_nExitCode = 0;
};
