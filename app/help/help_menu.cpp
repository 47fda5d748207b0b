// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/help/help_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QProgressDialog>
#include <QToolBar>
#include <QWhatsThis>

#include <chrono>
#include <memory>

#include "app/cfgwright_view.h"
#include "app/help/about_dialog.h"
#include "app/help/help_window.h"
#include "app/help/version_check_dialog.h"
#include "app/help/version_fetcher.h"
#include "app/main_frame.h"
#include "document/cfgwright_doc.h"
#include "pages/property_sheet.h"
#include "platform/platform.h"
#include "settings/setting_help.h"

namespace {

// Registers the help commands with the main frame and carries them out. Topic commands and F1 all
// end in ShowHelp, which keeps one help window and points it at a topic. The version check runs a
// fetcher that reports its start and finish through two callbacks; a scoped progress object hooks
// into them to change the cursor, the command and the status line, and undoes this at the end. The
// outcome is written to the status line only after the fetch has returned.
constexpr const char* kCheckFailedText = "Could not connect to server... Check-up failed!";

// What the user sees while the version page is fetched: a busy cursor, a text in the status
// line, the command greyed so that it cannot run twice, and, once the server takes a moment,
// a small window whose Cancel button (or Escape) stops the fetch. The main window stays usable.
class CVersionCheckProgress {
public:
    // The callbacks hold this object's address, so it must not be copied, and the fetcher must
    // outlive it because the Cancel connections call back into it.
    CVersionCheckProgress(Platform& platform, CMainFrame& frame, CVersionFetcher& fetcher)
        : m_platform(platform), m_frame(frame), m_fetcher(fetcher) {
        fetcher.onStarted = [this] { Begin(); };
        fetcher.onFinished = [this] { End(); };
    }
    // Covers a scope left without onFinished having been called; after a normal finish End() has
    // nothing left to do.
    ~CVersionCheckProgress() { End(); }
    CVersionCheckProgress(const CVersionCheckProgress&) = delete;
    CVersionCheckProgress& operator=(const CVersionCheckProgress&) = delete;

private:
    // A fast answer comes and goes without a window flashing up.
    static constexpr std::chrono::milliseconds kWindowDelay{500};

    void Begin() {
        // Override cursors form a stack in Qt, so this call needs exactly one
        // restoreOverrideCursor(), which End() makes.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_frame.Action(ID_CHECK_VERSION)->setEnabled(false);
        m_platform.SetStatusLine("Checking for a newer version...");
        // Minimum and maximum are both 0, which makes the bar a busy indicator without a
        // percentage.
        m_pProgress = std::make_unique<QProgressDialog>(QObject::tr("Fetching the version page..."),
                                                        QObject::tr("Cancel"), 0, 0, &m_frame);
        m_pProgress->setWindowTitle(QObject::tr("Version Check-Up"));
        m_pProgress->setWindowModality(Qt::NonModal);
        m_pProgress->setMinimumDuration(static_cast<int>(kWindowDelay.count()));
        m_pProgress->setValue(0);  // starts the delay
        QObject::connect(m_pProgress.get(), &QProgressDialog::canceled, m_pProgress.get(),
                         [this] { m_fetcher.Cancel(); });
        // QDialog::reject() emits rejected, a separate signal from the canceled of the Cancel
        // button, so both are led to the same call.
        QObject::connect(m_pProgress.get(), &QDialog::rejected, m_pProgress.get(),
                         [this] { m_fetcher.Cancel(); });
    }

    // m_pProgress doubles as the mark that Begin() has run. A second call returns at the null
    // check, so the cursor is not restored twice, and the result that OnCheckVersion() has put in
    // the status line is not wiped when the progress object goes out of scope.
    void End() {
        if (m_pProgress == nullptr) {
            return;
        }
        m_pProgress.reset();
        QApplication::restoreOverrideCursor();
        m_frame.Action(ID_CHECK_VERSION)->setEnabled(true);
        m_platform.SetStatusLine("");
    }

    Platform& m_platform;
    CMainFrame& m_frame;
    CVersionFetcher& m_fetcher;
    std::unique_ptr<QProgressDialog> m_pProgress;
};

}  // namespace

CHelpMenu::CHelpMenu(const CCfgwrightDoc& doc, Platform& platform, CMainFrame& frame)
    : m_doc(doc), m_platform(platform), m_frame(frame) {}

void CHelpMenu::AddMenu() {
    QMenu* help = m_frame.menuBar()->addMenu(tr("&Help"));
    help->addAction(m_frame.AddCommand(ID_HELP_FINDER, [this] { ShowHelp(kContentsTopic); }));
    help->addAction(
        m_frame.AddCommand(ID_HELP_SERVER_SETTINGS, [this] { ShowHelp(kServerSettingsTopic); }));
    help->addSeparator();
    help->addAction(m_frame.AddCommand(ID_CHECK_VERSION, [this] { OnCheckVersion(); }));
    help->addAction(m_frame.AddCommand(ID_APP_ABOUT, [this] { OnAppAbout(); }));

    // F1 and Shift+F1 have no menu item of their own. F1 opens the topic of the tab in front;
    // Shift+F1 turns the pointer into a question mark, and a click on a control tells what
    // it sets.
    m_frame.addAction(m_frame.AddCommand(ID_HELP, [this] {
        // The tab is read when F1 is pressed, not when the menu is built, so the topic follows the
        // tab in front.
        const int tab = m_frame.View()->Sheet()->currentIndex();
        const auto pages = SettingsPages();
        // The sheet's index is used directly as an index into SettingsPages(), so both must keep
        // the same order. An index of -1 (no current tab) or one past the last page opens the
        // contents instead.
        ShowHelp(tab >= 0 && tab < static_cast<int>(pages.size())
                     ? PageTopic(*pages[static_cast<std::size_t>(tab)])
                     : std::string(kContentsTopic));
    }));
    m_frame.addAction(
        m_frame.AddCommand(ID_CONTEXT_HELP, [] { QWhatsThis::enterWhatsThisMode(); }));
    // Action() looks the commands up by id, so the shortcuts are set after AddCommand() has been
    // called for both.
    m_frame.Action(ID_HELP)->setShortcut(QKeySequence(Qt::Key_F1));
    m_frame.Action(ID_CONTEXT_HELP)->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
}

void CHelpMenu::AddToolButtons() {
    m_frame.AddToolButton(ID_APP_ABOUT, "about");
    m_frame.AddToolButton(ID_CONTEXT_HELP, "context_help");
    m_frame.ToolBar()->addSeparator();
    m_frame.AddToolButton(ID_HELP_SERVER_SETTINGS, "server_help");
}

void CHelpMenu::ShowHelp(std::string_view topic) {
    if (m_pHelpWindow == nullptr) {
        // The frame is the parent and deletes the window, hence the plain pointer. Closing the
        // window merely hides it, so later calls reuse it together with its back and forward
        // history.
        m_pHelpWindow = new CHelpWindow(m_doc.DefaultsFile(), &m_frame);
    }
    m_pHelpWindow->ShowTopic(topic);
}

void CHelpMenu::OnAppAbout() {
    CAboutDialog dialog(&m_frame);
    dialog.exec();
}

void CHelpMenu::OnCheckVersion() {
    CVersionCheckDialog dialog(&m_frame);
    QString error;
    const std::unique_ptr<CVersionFetcher> fetcher =
        CVersionFetcher::Create(CVersionFetcher::kDefaultTimeout, error);
    if (fetcher == nullptr) {
        m_platform.ShowMessage("The version check is not available:\n" + error.toStdString(),
                               Mb::Ok | Mb::IconStop);
        m_platform.SetStatusLine(kCheckFailedText);
        return;
    }
    // Declared after the fetcher so that it is destroyed first, while its reference to the fetcher
    // is still valid.
    const CVersionCheckProgress progress(m_platform, m_frame, *fetcher);
    switch (dialog.FetchVersionPage(m_platform, *fetcher)) {
        // No result is written after a cancel; the status line keeps what the progress object left
        // there.
        case CVersionCheckDialog::FetchResult::kCancelled:
            return;
        case CVersionCheckDialog::FetchResult::kRefused:
            m_platform.SetStatusLine(kCheckFailedText);
            return;
        case CVersionCheckDialog::FetchResult::kFailed:
            // exec() blocks until the user closes the dialog, so the status text appears only
            // after that.
            dialog.exec();
            m_platform.SetStatusLine(kCheckFailedText);
            return;
        case CVersionCheckDialog::FetchResult::kFetched:
            dialog.exec();
            m_platform.SetStatusLine("Check-up sucessfull");
            return;
    }
}
