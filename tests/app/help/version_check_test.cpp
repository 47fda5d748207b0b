// SPDX-License-Identifier: GPL-2.0-or-later
// The version check against a real HTTP server on 127.0.0.1: what the dialog shows, which
// boxes come before it, what the status line says afterwards, and a check the user cancels.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cfgwright_app.h"
#include "app/help/version_check_dialog.h"
#include "app/help/version_fetcher.h"
#include "app/main_frame.h"
#include "support/http_test_server.h"
#include "support/modal_script.h"
#include "support/scripted_qt_platform.h"
#include "support/temp_dir.h"
#include "support/test_profile.h"

namespace fs = std::filesystem;
using FetchResult = CVersionCheckDialog::FetchResult;

namespace {

// These texts are compared letter for letter, so their spelling has to stay the same as the
// program's, odd as it is.
const std::string kNoUpdateText =
    "No update possible.\nEither not connected to internet, or\nsite was down. Or something else "
    "like that\nTry later!";
const std::string kCheckFailedText = "Could not connect to server... Check-up failed!";
const std::string kOverflowText = "File overrran buffer -- not cached!";

// Finds the control by its object name, which the dialog must keep for these tests to work.
QPlainTextEdit* TextControl(const QWidget& dialog) {
    auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("updateInfo"));
    EXPECT_NE(text, nullptr);
    return text;
}

// A port on 127.0.0.1 where nobody listens.
int ClosedPort() {
    QTcpServer server;
    // With no port given, the system picks a free one. It is read while the server still listens;
    // the server closes on return, and the port is then free of listeners.
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// Runs the dialog's fetch without the main window: the platform is scripted and its profile is a
// plain map, while the HTTP server is real. Each test gets new objects, but the cases within one
// test share them, so a case has to set or clear what it depends on.
class VersionPageTest : public ::testing::Test {
protected:
    FetchResult Fetch(const QString& address,
                      std::chrono::milliseconds timeout = CVersionFetcher::kDefaultTimeout) {
        // The address takes the same way as in the program: the dialog looks it up in the profile,
        // and the test never hands it to the fetcher.
        platform.profile["Settings/UpdateURL"] = address.toStdString();
        QString error;
        const std::unique_ptr<CVersionFetcher> fetcher = CVersionFetcher::Create(timeout, error);
        EXPECT_NE(fetcher, nullptr) << error.toStdString();
        return dialog.FetchVersionPage(platform, *fetcher);
    }
    std::string Shown() {
        // The dialog fills its text control from m_strUpdateInfo when it is shown, so reading the
        // control before show() would give an older text.
        dialog.show();
        const std::string text = TextControl(dialog)->toPlainText().toStdString();
        dialog.hide();
        return text;
    }

    HttpTestServer server;
    ScriptedPlatform platform;
    CVersionCheckDialog dialog;
};

TEST_F(VersionPageTest, ThePageIsShownAsPlainTextUpToItsLimit) {
    // 511 bytes is the most that the dialog shows. This page fits exactly, and one byte more makes
    // it overrun.
    const std::string page511(511, 'v');
    // In the cut character's case, 510 letters and the two bytes of an é make 512 bytes. The limit
    // falls between those two, and the half that is left is dropped, so 510 letters are shown. In
    // the Latin-1 case a lone \xe9 is not valid UTF-8, so it is read as é, which is \xc3\xa9 in
    // the expected UTF-8 text. The redirect's own body, "moved", must not appear.
    const struct {
        const char* name;
        QByteArray status;
        QByteArray headers;
        QByteArray body;
        std::string shown;
        bool overflow;
    } cases[] = {
        {"511 bytes fit", "200 OK", {}, QByteArray::fromStdString(page511), page511, false},
        {"512 bytes overrun",
         "200 OK",
         {},
         QByteArray::fromStdString(page511 + "w"),
         page511,
         true},
        {"markup is shown, not rendered",
         "200 OK",
         {},
         "<html><body><h1>Cfgwright 2.6</h1><a href=\"http://x/\">get &amp; it</a></body></html>",
         "<html><body><h1>Cfgwright 2.6</h1><a href=\"http://x/\">get &amp; it</a></body></html>",
         false},
        {"a character cut at the limit is left out",
         "200 OK",
         {},
         QByteArray(510, 'a') + "\xc3\xa9",
         std::string(510, 'a'),
         true},
        {"a page that is not UTF-8 shows every byte as Latin-1",
         "200 OK",
         {},
         "Version 2.6 \xe9t\xe9",
         "Version 2.6 \xc3\xa9t\xc3\xa9",
         false},
        {"a redirect is followed", "301 Moved Permanently", "Location: /new.txt\r\n", "moved",
         "Version 2.6 is out", false},
    };
    // The target of the redirect. It is set once, as the loop replaces only the answer for
    // /version.txt.
    server.Answer("/new.txt", "200 OK", "Version 2.6 is out");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        server.Answer("/version.txt", test.status, test.body, test.headers);
        // The box comes up during the fetch, so its answer has to be scripted beforehand.
        // AllAnswered() below then proves that it really came.
        if (test.overflow) {
            platform.ExpectMessage(kOverflowText, Mb::Ok, Id::Ok);
        }
        EXPECT_EQ(Fetch(server.Url().toString()), FetchResult::kFetched);
        EXPECT_TRUE(platform.AllAnswered());
        // Compares the whole text, so markup that was rendered or a character too many at the
        // limit would show.
        EXPECT_EQ(Shown(), test.shown);
    }
}

// A fetch that brings no version page says so: the dialog shows that no update is possible.
TEST_F(VersionPageTest, AFailedFetchShowsThatNoUpdateIsPossible) {
    // At 2000 bytes the error page is well over the 511-byte limit, yet it must count as a failed
    // fetch and not as an overrun.
    server.Answer("/long-error.txt", "500 Internal Server Error", QByteArray(2000, 'e'));
    // Each case fails at another stage: the HTTP status, the open connection, the connecting
    // itself, or the wait for an answer. Only the last needs a short time-out, so that the test
    // doesn't wait for the default one.
    const struct {
        const char* name;
        HttpTestServer::Mode mode;
        QString address;
        std::chrono::milliseconds timeout;
    } cases[] = {
        {"an error page", HttpTestServer::Mode::kAnswer, server.Url("/missing.txt").toString(),
         CVersionFetcher::kDefaultTimeout},
        {"a long error page", HttpTestServer::Mode::kAnswer,
         server.Url("/long-error.txt").toString(), CVersionFetcher::kDefaultTimeout},
        {"a closed connection", HttpTestServer::Mode::kClose, server.Url().toString(),
         CVersionFetcher::kDefaultTimeout},
        {"nobody listening", HttpTestServer::Mode::kAnswer,
         QStringLiteral("http://127.0.0.1:%1/version.txt").arg(ClosedPort()),
         CVersionFetcher::kDefaultTimeout},
        {"no answer in time", HttpTestServer::Mode::kSilent, server.Url().toString(),
         std::chrono::milliseconds(200)},
    };
    // The usual address has a good page, so the closed and the silent connection can fail through
    // the server's mode alone.
    server.Answer("/version.txt", "200 OK", "Version 2.6");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        server.SetMode(test.mode);
        // The dialog is shared by all cases. Without this, the text of the case before could pass
        // for this one's.
        dialog.m_strUpdateInfo.clear();
        EXPECT_EQ(Fetch(test.address, test.timeout), FetchResult::kFailed);
        EXPECT_EQ(Shown(), kNoUpdateText);
    }
    // Checked once for all cases: none of them brings up a message box, not even the long error
    // page.
    EXPECT_TRUE(platform.messages.empty());
}

// Without an http or https address nothing is requested, no built-in address either, and no
// message box comes up: the status line alone tells.
TEST_F(VersionPageTest, AnAddressThatIsNotHttpIsRefusedBeforeAnyRequest) {
    // An ftp address, one without a scheme, one without a host, and an empty one. The first two
    // carry the port of the running server, so a request made in spite of the refusal could reach
    // it and be counted.
    for (const std::string& address : {
             server.Url(QStringLiteral("/version.txt"), QStringLiteral("ftp"))
                 .toString()
                 .toStdString(),
             "127.0.0.1:" + std::to_string(server.Url().port()) + "/version.txt",
             std::string("http://"),
             std::string(),
         }) {
        SCOPED_TRACE(address);
        EXPECT_EQ(Fetch(QString::fromStdString(address)), FetchResult::kRefused);
    }
    // A missing entry is a case apart from an empty one. Fetch() would write the entry again, so
    // the fetcher is made and called by hand here.
    platform.profile.erase("Settings/UpdateURL");
    QString error;
    const std::unique_ptr<CVersionFetcher> fetcher =
        CVersionFetcher::Create(CVersionFetcher::kDefaultTimeout, error);
    ASSERT_NE(fetcher, nullptr) << error.toStdString();
    EXPECT_EQ(dialog.FetchVersionPage(platform, *fetcher), FetchResult::kRefused);
    EXPECT_TRUE(platform.messages.empty());
    // The count covers every address above, as the server is the same for the whole test.
    EXPECT_EQ(server.Connections(), 0);
}

TEST(VersionCheckDialogTest, FormFollowsTheTemplate) {
    CVersionCheckDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Version Check-Up");
    auto* group = dialog.findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Update Information:");
    QPlainTextEdit* text = TextControl(dialog);
    EXPECT_EQ(text->parentWidget(), group);
    // The text before any fetch has put something in m_strUpdateInfo.
    EXPECT_EQ(text->toPlainText(), "Not Updated.");
    EXPECT_TRUE(text->isReadOnly());
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("okButton"));
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("cancelButton"));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(cancel->text(), "Cancel");
    std::vector<QWidget*> order;  // Tab goes through the controls in the template's order
    QWidget* widget = ok;
    // The focus chain is a ring, so the walk that starts at OK comes back to it and ends. Qt's
    // chain can also hold helper widgets, such as the inner parts of a text control; only widgets
    // with a controlId property count.
    do {
        if (widget->property("controlId").isValid()) {
            order.push_back(widget);
        }
        widget = widget->nextInFocusChain();
    } while (widget != ok);
    EXPECT_EQ(order, (std::vector<QWidget*>{ok, cancel, text}));

    // OK has the focus when the dialog opens. The text control can be read with the
    // keyboard, and Enter there still closes the dialog.
    dialog.m_strUpdateInfo = QStringLiteral("Version 2.6");
    // Showing the dialog moves m_strUpdateInfo into the control, so the member is set first.
    dialog.show();
    // A widget has the application's focus only in an active window, and activation may come some
    // time after show().
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), ok);
    EXPECT_EQ(text->toPlainText(), "Version 2.6");
    text->setFocus();
    // The read-only text control must let Enter through to the default button, which closes the
    // dialog as accepted.
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Help > Check Skarrow Version in the running program.
class VersionCheckWindowTest : public ::testing::Test {
protected:
    // The application object exists already as a member, but InitInstance runs only once the
    // defaults file, the current directory and the profile are in place. The profile is cleared
    // here and again in the destructor, so that no test sees the settings of another.
    VersionCheckWindowTest() {
        ClearProfile();
        fs::copy_file(CFGWRIGHT_SHIPPED_DEFAULTS, m_root / "skarrow.ini");
        m_previousDirectory = fs::current_path();
        fs::current_path(m_root.Path());
        m_platform.WriteProfileString(kSettingsSection, "Quake2Dir", m_root.Path().string());
        m_platform.WriteProfileInt(kSettingsSection, "Autoload", 0);
        m_platform.WriteProfileString(kSettingsSection, "UpdateURL",
                                      m_server.Url().toString().toStdString());
        m_app.InitInstance({});
        m_frame = m_app.MainFrame();
    }
    ~VersionCheckWindowTest() override {
        // Members are destroyed after this body, so the process has left the temporary folder by
        // the time m_root goes.
        fs::current_path(m_previousDirectory);
        ClearProfile();
    }

    std::string StatusLine() const { return m_frame->statusBar()->currentMessage().toStdString(); }
    // Back to where it was before the check.
    void ExpectIdle() const {
        // A check disables the action, sets a busy cursor and makes a progress dialog. All three
        // must be undone however it ended, and the progress dialog must be gone, not just hidden.
        EXPECT_TRUE(m_frame->Action(ID_CHECK_VERSION)->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(m_frame->findChild<QProgressDialog*>(), nullptr);
    }

    TempDir m_root;
    fs::path m_previousDirectory;
    HttpTestServer m_server;
    ScriptedQtPlatform m_platform;
    // Declared after m_platform, which it is built with: members are made in this order and
    // destroyed in reverse, so the platform outlives the application.
    CCfgwrightApp m_app{m_platform};
    CMainFrame* m_frame = nullptr;
};

TEST_F(VersionCheckWindowTest, TheStatusLineTellsHowTheCheckWent) {
    m_server.Answer("/version.txt", "200 OK", "Cfgwright 2.6 is out.\n");
    // Either button closes the dialog.
    auto closeWith = [](const char* button, std::string* shown) {
        return [button, shown](QWidget* dialog) {
            EXPECT_STREQ(dialog->metaObject()->className(), "CVersionCheckDialog");
            *shown = TextControl(*dialog)->toPlainText().toStdString();
            dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        };
    };

    std::string shown;
    {
        // The script has to be in place before the trigger, because trigger() returns only after
        // the dialog is closed. The block ends the script before the next check sets up its own.
        const ModalScript script({closeWith("okButton", &shown)});
        m_frame->Action(ID_CHECK_VERSION)->trigger();
    }
    // The line end of the page is kept, too.
    EXPECT_EQ(shown, "Cfgwright 2.6 is out.\n");
    EXPECT_EQ(StatusLine(), "Check-up sucessfull");
    ExpectIdle();

    // A failed fetch still opens the dialog, with the text that no update is possible, and the
    // status line reports the failure. `shown` is written anew by this script.
    m_server.Answer("/version.txt", "404 Not Found", "<h1>Not Found</h1>");
    {
        const ModalScript script({closeWith("cancelButton", &shown)});
        m_frame->Action(ID_CHECK_VERSION)->trigger();
    }
    EXPECT_EQ(shown, kNoUpdateText);
    EXPECT_EQ(StatusLine(), kCheckFailedText);
    ExpectIdle();

    const std::string ftp = "ftp://127.0.0.1/version.txt";
    m_platform.WriteProfileString(kSettingsSection, "UpdateURL", ftp);
    {
        // An empty script: a refused address must open no dialog at all, so the status line is the
        // only sign of it.
        const ModalScript noDialog({});
        m_frame->Action(ID_CHECK_VERSION)->trigger();
    }
    EXPECT_EQ(StatusLine(), kCheckFailedText);
    ExpectIdle();

    // No address: no built-in one is fetched.
    m_platform.RemoveProfileValue(kSettingsSection, "UpdateURL");
    // The check before left the same text in the status line. Once it is cleared, the text
    // expected below can only come from this check.
    m_frame->statusBar()->clearMessage();
    {
        const ModalScript noDialog({});
        m_frame->Action(ID_CHECK_VERSION)->trigger();
    }
    EXPECT_EQ(StatusLine(), kCheckFailedText);
    ExpectIdle();
}

// While the server keeps the program waiting, the program says that it is busy and offers a
// Cancel; Escape there ends the check, and nothing more is shown.
TEST_F(VersionCheckWindowTest, TheUserCancelsACheckThatTakesLong) {
    // The server never answers, so the check stays busy long enough for the progress dialog to
    // show up.
    m_server.SetMode(HttpTestServer::Mode::kSilent);
    QAction* check = m_frame->Action(ID_CHECK_VERSION);
    bool cancelled = false;
    QTimer poll;
    // trigger() below doesn't return while the check runs, so the test acts from a timer, which
    // the event loop serves in the meantime.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* progress = m_frame->findChild<QProgressDialog*>();
        // Most ticks may come too early, before the progress dialog is visible. After the one that
        // acts, `cancelled` keeps later ticks from doing it again.
        if (cancelled || progress == nullptr || !progress->isVisible()) {
            return;
        }
        // Set before the key press, so that a tick arriving while Escape is handled finds the work
        // done.
        cancelled = true;
        EXPECT_EQ(StatusLine(), "Checking for a newer version...");
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        EXPECT_FALSE(check->isEnabled());
        // Not modal, so it is no dialog for ModalScript either, and the empty script below still
        // holds.
        EXPECT_FALSE(progress->isModal());
        QTest::keyClick(progress, Qt::Key_Escape);
    });
    poll.start(10);
    {
        const ModalScript noDialog({});
        check->trigger();
    }
    // The expectations in the timer's function count only if it got that far; without this line
    // the test could pass without having checked them.
    EXPECT_TRUE(cancelled);
    // A cancelled check is not a failed one: the status line ends empty instead of showing
    // kCheckFailedText.
    EXPECT_EQ(StatusLine(), "");
    ExpectIdle();
}

}  // namespace
