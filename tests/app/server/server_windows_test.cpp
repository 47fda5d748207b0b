// SPDX-License-Identifier: GPL-2.0-or-later
// The Server menu against a real dedicated server: connect, status, console, and a compare whose
// push changes the server and never the document.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

#include "app/cfgwright_app.h"
#include "app/main_frame.h"
#include "app/server/connect_dialog.h"
#include "app/server/server_compare_window.h"
#include "app/server/server_console_window.h"
#include "app/server/server_menu.h"
#include "app/server/server_status_window.h"
#include "engine/game_server.h"
#include "net/server_console.h"
#include "platform/profile_keys.h"
#include "support/modal_script.h"
#include "support/scripted_qt_platform.h"
#include "support/test_profile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPassword = "open sesame";

class ServerWindowsTest : public ::testing::Test {
protected:
    ServerWindowsTest() : m_startup(m_root / "start") {
        ClearProfile();
        fs::create_directories(m_startup);
        fs::create_directories(m_root / "quake2" / "skarrow");
        fs::copy_file(CFGWRIGHT_SHIPPED_DEFAULTS, m_startup / "skarrow.ini");
        m_previousDirectory = fs::current_path();
        fs::current_path(m_startup);
        m_platform.WriteProfileString(kSettingsSection, "Quake2Dir", (m_root / "quake2").string());
    }
    ~ServerWindowsTest() override {
        m_app.reset();
        fs::current_path(m_previousDirectory);
        ClearProfile();
    }

    // The program with a config whose rcon_password is the server's, connected through the
    // Connect dialog as a user does it.
    CMainFrame* StartConnected() {
        WriteFile(m_startup / "server.cfg",
                  std::string("set rcon_password \"") + kPassword + "\"\nset timelimit 45\n");
        m_app = std::make_unique<CCfgwrightApp>(m_platform);
        if (!m_app->InitInstance({QString::fromStdString((m_startup / "server.cfg").string())})) {
            return nullptr;
        }
        CMainFrame* frame = m_app->MainFrame();
        ModalScript answer({[](QWidget* window) {
            auto* dialog = qobject_cast<CConnectDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->Password()->text(), kPassword) << "filled from the document";
            dialog->Address()->setEditText(QStringLiteral("127.0.0.1"));
            dialog->accept();
        }});
        EXPECT_TRUE(frame->ServerMenu().ConnectToServer());
        return frame;
    }

    TempDir m_root;
    fs::path m_startup;
    fs::path m_previousDirectory;
    ScriptedQtPlatform m_platform;
    std::unique_ptr<CCfgwrightApp> m_app;
    GameServer m_server;
};

TEST_F(ServerWindowsTest, StatusConsoleAndCompareTalkToTheRunningServer) {
    ASSERT_TRUE(m_server.Start(kDefaultServerPort, kPassword, "set timelimit 30\n"));
    CMainFrame* frame = StartConnected();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->ServerMenu().ServerConnection()->address, (ServerAddress{"127.0.0.1", 27910}));
    EXPECT_NE(ReadProfileText(m_platform, kProfileRecentServers).find("127.0.0.1"),
              std::string::npos);
    EXPECT_EQ(ReadProfileText(m_platform, kProfileRecentServers).find(kPassword), std::string::npos)
        << "the password stays in memory";

    frame->Action(ID_SERVER_STATUS)->trigger();
    CServerStatusWindow* status = frame->findChild<CServerStatusWindow*>();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->State()->text().contains("answered"); }, 5000))
        << status->State()->text().toStdString();
    EXPECT_TRUE(status->Information()->text().contains("Map: cfgwright"));

    frame->Action(ID_SERVER_CONSOLE)->trigger();
    CServerConsoleWindow* console = frame->findChild<CServerConsoleWindow*>();
    QTest::keyClicks(console->Command(), "echo one two");
    QTest::keyClick(console->Command(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return console->Output()->toPlainText().contains("> echo one two\none two"); }, 5000))
        << console->Output()->toPlainText().toStdString();
    QTest::keyClick(console->Command(), Qt::Key_Up);
    EXPECT_EQ(console->Command()->text(), "echo one two") << "Up brings the last command back";

    frame->Action(ID_SERVER_COMPARE)->trigger();
    CServerCompareWindow* compare = frame->findChild<CServerCompareWindow*>();
    QTreeWidget* list = compare->List();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->topLevelItemCount() > 0; }, 5000))
        << compare->State()->text().toStdString();
    QTreeWidgetItem* timelimit = nullptr;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (list->topLevelItem(row)->toolTip(1) == "timelimit") {
            timelimit = list->topLevelItem(row);
        }
    }
    ASSERT_NE(timelimit, nullptr);
    EXPECT_EQ(timelimit->text(2), "30");
    EXPECT_EQ(timelimit->text(3), "45");
    timelimit->setCheckState(0, Qt::Checked);
    compare->PushButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return timelimit->text(4) == "set"; }, 5000))
        << timelimit->text(4).toStdString() << compare->State()->text().toStdString();
    std::map<std::string, std::string> values;
    ASSERT_TRUE(AskVariables({"127.0.0.1", 27910}, kPassword, values));
    EXPECT_EQ(values["timelimit"], "45");
    EXPECT_FALSE(frame->isWindowModified()) << "a compare never changes the document";
}

TEST_F(ServerWindowsTest, ASilentServerIsToldAndTheWindowStaysResponsive) {
    CMainFrame* frame = StartConnected();
    ASSERT_NE(frame, nullptr);
    frame->Action(ID_SERVER_STATUS)->trigger();
    CServerStatusWindow* status = frame->findChild<CServerStatusWindow*>();
    // The window's thread goes on while the question waits.
    EXPECT_TRUE(status->State()->text().startsWith("Asking"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return status->State()->text().contains("No answer"); }, 15000))
        << status->State()->text().toStdString();
}

}  // namespace
