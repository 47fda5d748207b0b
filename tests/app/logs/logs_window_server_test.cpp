// SPDX-License-Identifier: GPL-2.0-or-later
// View > Logs on the real dedicated server's console log, in the test program's own network: a
// remote command and a connect within a bound, a restart that starts the view again, and the
// password, which the server writes in the clear, never shown.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include "app/logs/logs_window.h"
#include "document/cfgwright_doc.h"
#include "document/directories.h"
#include "engine/game_server.h"
#include "net/server_console.h"
#include "support/game_client.h"
#include "support/scripted_platform.h"

namespace {

const ServerAddress kServer{"127.0.0.1", kDefaultServerPort};
constexpr const char* kPassword = "open sesame";
constexpr int kBoundMs = 5000;

TEST(LogsWindowServerTest, ShowsARemoteCommandAndAConnectAndStartsAgainWithTheServer) {
    GameServer server;
    ASSERT_TRUE(server.Start(kServer.port, kPassword, "set logfile 2\n"));
    ScriptedPlatform platform;
    CDirectories directories;
    directories.SetGameDirectory(server.DataDir().string());
    directories.HomeDirectory = (server.DataDir() / "home").string();
    CCfgwrightDoc doc(platform, directories, CFGWRIGHT_SHIPPED_DEFAULTS);
    ASSERT_EQ(doc.LoadDefaults(), LoadResult::kOk);
    CLogsWindow window(doc, directories, platform, nullptr);
    window.show();
    const auto shows = [&](const QString& text) {
        return QTest::qWaitFor([&] { return window.Text()->toPlainText().contains(text); },
                               kBoundMs);
    };

    ASSERT_TRUE(AskConsole(kServer, kPassword, "echo hello window"));
    EXPECT_TRUE(shows("rcon \"********\" echo hello window"))
        << window.Text()->toPlainText().toStdString();
    ASSERT_EQ(ConnectFrom("127.0.0.5", kServer.port), "client_connect");
    EXPECT_TRUE(shows("probe connected")) << window.Text()->toPlainText().toStdString();

    server.Stop();
    ASSERT_TRUE(server.Start(kServer.port, kPassword, "set logfile 2\n"));
    ASSERT_TRUE(AskConsole(kServer, kPassword, "echo second run"));
    EXPECT_TRUE(shows("echo second run")) << window.Text()->toPlainText().toStdString();
    EXPECT_FALSE(window.Text()->toPlainText().contains("hello window"));
    EXPECT_FALSE(window.Text()->toPlainText().contains("sesame"));
}

}  // namespace
