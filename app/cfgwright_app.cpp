// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/cfgwright_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <filesystem>
#include <system_error>

#include "app/main_frame.h"
#include "app/maps/map_index_keeper.h"
#include "app/settings_dialog.h"
#include "game/file_names.h"
#include "platform/profile_keys.h"
#include "platform/qt_platform.h"

// The icons and help texts live in the application library; whoever starts the application
// gets them. (The resource macro can't stand inside a namespace.)
static void InitResources() {
    Q_INIT_RESOURCE(cfgwright);
}

CCfgwrightApp::CCfgwrightApp(QtPlatform& platform) : m_platform(platform) {
    InitResources();
}

CCfgwrightApp::~CCfgwrightApp() = default;

bool CCfgwrightApp::InitInstance(const QStringList& arguments) {
    if (!m_platform.ProfileReadable()) {
        m_platform.ShowMessage(
            "The program settings in " + m_platform.ProfileLocation().toStdString() +
                " are damaged. Settings that cannot be read take their defaults.",
            Mb::Ok | Mb::IconExclamation);
    }

    std::error_code error;
    const std::filesystem::path startup = std::filesystem::current_path(error);
    if (error) {
        m_platform.ShowMessage("shit!", Mb::Ok);
        m_nExitCode = 1;
        return false;
    }
    m_directories.StartupDirectory = PathToUtf8(startup);
#ifdef Q_OS_WIN
    m_directories.HomeDirectory =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
#else
    m_directories.HomeDirectory = QDir::homePath().toStdString();
#endif

    m_directories.GameExecutable = ReadGameExecutable(m_platform);
    const std::string gameDirectory = ReadProfileText(m_platform, kProfileQuake2Dir);
    if (!gameDirectory.empty()) {
        m_directories.SetGameDirectory(gameDirectory);
        m_bAutoload = ReadProfileNumber(m_platform, kProfileAutoload);
    } else {
        m_platform.ShowMessage("Program settings not set! Please set them....",
                               Mb::Ok | Mb::IconExclamation, "Cfgwright");
        OnProgramSettings();
    }
    m_platform.ChangeDirectory(m_directories.StartupDirectory);

    const std::filesystem::path defaultsFile = FindDefaultsFile(
        startup, PathFromUtf8(QCoreApplication::applicationDirPath().toStdString()));
    m_pDoc = std::make_unique<CCfgwrightDoc>(m_platform, m_directories, defaultsFile);
    const LoadResult loaded = m_pDoc->LoadDefaults();
    if (loaded != LoadResult::kOk) {
        m_platform.ShowMessage(DefaultsErrorText(loaded, defaultsFile), Mb::Ok | Mb::IconStop);
        m_nExitCode = 1;
        return false;
    }

    // A file named on the command line takes the place of the last edited one.
    const QString file = arguments.isEmpty() ? QString() : arguments.first();
    if (!file.isEmpty()) {
        m_bAutoload = 0;
    }
    m_pMaps = std::make_unique<CMapIndexKeeper>(*m_pDoc, m_directories, nullptr);
    m_pMainFrame = std::make_unique<CMainFrame>(*this);
    if (!file.isEmpty()) {
        // A file name in the platform's own form, as the file dialogs give it.
        m_pDoc->OpenDocumentFile(
            QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()).toStdString());
    }
    m_pMainFrame->show();
    // The maps are read once the window is up, and again whenever the program comes back to
    // the front and the installation changed meanwhile.
    QTimer::singleShot(0, m_pMaps.get(), [this] { m_pMaps->Refresh(); });
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, m_pMaps.get(),
                     [this](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive) {
                             m_pMaps->Refresh();
                         }
                     });
    return true;
}

void CCfgwrightApp::OnProgramSettings() {
    CSettingsDialog dialog(m_platform);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    if (dialog.SaveToProfile() == 0) {
        m_platform.ShowMessage("Couldn't save the program settings to " +
                                   m_platform.ProfileLocation().toStdString() + ".",
                               Mb::Ok | Mb::IconStop);
    }
    const bool moved = m_directories.GameDirectory != dialog.m_strQuake2Dir;
    m_directories.SetGameDirectory(dialog.m_strQuake2Dir);
    // At the first start the settings come before the document.
    if (moved && m_pDoc != nullptr) {
        m_pDoc->OnGameDirectoryChanged();
    }
    m_directories.GameExecutable = dialog.m_strQuake2Exe;
    m_bAutoload = dialog.m_nAutoload;
    if (m_pMaps != nullptr) {
        m_pMaps->Refresh();
    }
}
