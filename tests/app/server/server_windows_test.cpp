// SPDX-License-Identifier: GPL-2.0-or-later
// The Server menu against a real dedicated server: connect, status, console, a compare whose
// push changes the server and never the document, the Bans window beside the server's filter
// list, and Kick and Ban on a player who connected from an address of the loopback network.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/cfgwright_app.h"
#include "app/main_frame.h"
#include "app/server/bans_window.h"
#include "app/server/connect_dialog.h"
#include "app/server/server_compare_window.h"
#include "app/server/server_console_window.h"
#include "app/server/server_edit_dialog.h"
#include "app/server/server_menu.h"
#include "app/server/server_status_window.h"
#include "engine/game_server.h"
#include "net/ip_filters.h"
#include "net/server_console.h"
#include "platform/profile_keys.h"
#include "platform/server_list_profile.h"
#include "support/game_client.h"
#include "support/modal_script.h"
#include "support/scripted_qt_platform.h"
#include "support/test_profile.h"

namespace fs = std::filesystem;

namespace {

// Shared by the server's start, the config that StartConnected writes and the direct questions of
// ConsolePlayers and HeldFilters, so that all of them agree. It holds a space, so a config line
// has to quote it.
constexpr const char* kPassword = "open sesame";

// The profile and the current directory belong to the whole process, so the constructor sets both
// up and the destructor puts them back. The server is not started here: a test starts m_server
// itself, before StartConnected, or leaves it out to get a silent address.
class ServerWindowsTest : public ::testing::Test {
protected:
    // The initializer uses m_root, which works because m_root is declared before m_startup.
    ServerWindowsTest() : m_startup(m_root / "start") {
        ClearProfile();
        fs::create_directories(m_startup);
        fs::create_directories(m_root / "quake2" / "skarrow");
        fs::copy_file(CFGWRIGHT_SHIPPED_DEFAULTS, m_startup / "skarrow.ini");
        // Kept before the switch below, for the destructor to return to. The fixture's directories
        // are made by full paths, so they don't depend on the current directory.
        m_previousDirectory = fs::current_path();
        fs::current_path(m_startup);
        // Points the program at the temporary game tree. The bans tests rely on it: the list they
        // expect is quake2/skarrow/listip.cfg under m_root.
        m_platform.WriteProfileString(kSettingsSection, "Quake2Dir", (m_root / "quake2").string());
    }
    // The program is destroyed by hand because members go only after this body has run. Left to
    // that, it would still be alive while the directory changes under it and the profile is
    // cleared.
    ~ServerWindowsTest() override {
        m_app.reset();
        fs::current_path(m_previousDirectory);
        ClearProfile();
    }

    // The program with a config whose rcon_password is the server's, connected through the
    // Connect dialog as a user does it.
    CMainFrame* StartConnected() {
        // The time limit of 45 differs from the 30 that the compare test gives its server, which
        // makes the row that test looks for.
        WriteFile(m_startup / "server.cfg",
                  std::string("set rcon_password \"") + kPassword + "\"\nset timelimit 45\n");
        m_app = std::make_unique<CCfgwrightApp>(m_platform);
        if (!m_app->InitInstance({QString::fromStdString((m_startup / "server.cfg").string())})) {
            return nullptr;
        }
        CMainFrame* frame = m_app->MainFrame();
        // Has to exist before ConnectToServer(), which returns only after the dialog has closed;
        // the step fills in and accepts the dialog from inside that call. A failed ASSERT in the
        // step leaves the step alone, not the test.
        ModalScript answer({[](QWidget* window) {
            auto* dialog = qobject_cast<CConnectDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->Password()->text(), kPassword) << "filled from the document";
            dialog->Address()->setEditText(QStringLiteral("127.0.0.1"));
            dialog->accept();
        }});
        // True says that the dialog was accepted, not that a server answered: the silent server
        // test connects in the same way with nothing listening.
        EXPECT_TRUE(frame->ServerMenu().ConnectToServer());
        return frame;
    }

    // The order of the members matters. m_startup is built from m_root, and m_app is given
    // m_platform, so the platform has to be made before the program and destroyed after it.
    TempDir m_root;
    fs::path m_startup;
    fs::path m_previousDirectory;
    ScriptedQtPlatform m_platform;
    std::unique_ptr<CCfgwrightApp> m_app;
    GameServer m_server;
};

TEST_F(ServerWindowsTest, StatusConsoleAndCompareTalkToTheRunningServer) {
    // The server starts with 30 where the document says 45, so the compare further down has a
    // difference to show and to push.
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
    // The answer comes in later through the event loop, which qWaitFor keeps running until the
    // condition holds or 5000 ms are over. A plain check here would see the text from before the
    // answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->State()->text().contains("answered"); }, 5000))
        << status->State()->text().toStdString();
    EXPECT_TRUE(status->Information()->text().contains("Map: cfgwright"));

    frame->Action(ID_SERVER_CONSOLE)->trigger();
    CServerConsoleWindow* console = frame->findChild<CServerConsoleWindow*>();
    // Real key events, so the field's own handling of Return and Up is tested too. The output
    // shows the command after "> " and the server's reply on the next line.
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
    // The list stays empty until the server has answered. This is an ASSERT because the rows are
    // walked next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->topLevelItemCount() > 0; }, 5000))
        << compare->State()->text().toStdString();
    QTreeWidgetItem* timelimit = nullptr;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        // The row is found by the tooltip of column 1, which is exactly the variable's name, so
        // the text shown in that column can be worded otherwise.
        if (list->topLevelItem(row)->toolTip(1) == "timelimit") {
            timelimit = list->topLevelItem(row);
        }
    }
    ASSERT_NE(timelimit, nullptr);
    // Column 2 is the server's value and column 3 the document's; column 4 tells below what became
    // of the push.
    EXPECT_EQ(timelimit->text(2), "30");
    EXPECT_EQ(timelimit->text(3), "45");
    timelimit->setCheckState(0, Qt::Checked);
    compare->PushButton()->click();
    // The row pointer from before the push is still used here, so the push has to update the row
    // in place. If it rebuilt the list, this pointer would dangle and the row would have to be
    // looked up again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return timelimit->text(4) == "set"; }, 5000))
        << timelimit->text(4).toStdString() << compare->State()->text().toStdString();
    std::map<std::string, std::string> values;
    // Asks the server directly instead of believing the window: "set" in the row is the program's
    // own report, 45 here is what the server holds.
    ASSERT_TRUE(AskVariables({"127.0.0.1", 27910}, kPassword, values));
    EXPECT_EQ(values["timelimit"], "45");
    EXPECT_FALSE(frame->isWindowModified()) << "a compare never changes the document";
}

// m_server is never started, so nothing answers at the address. "Asking" is read straight after
// the trigger, without running the event loop, which shows that the action returned before the
// outcome was known. The 15 seconds have to be longer than the program's own wait for an answer.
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

// The players that the console's status lists.
std::vector<ConsolePlayer> ConsolePlayers() {
    // Each call asks the server anew, so a caller can poll it. It needs a running server that
    // takes kPassword.
    return ParseConsoleStatus(
        AskConsole({"127.0.0.1", kDefaultServerPort}, kPassword, "status").text);
}

// The filters that the running server holds, as text and in the server's order. The tests compare
// this with what the windows claim. If the question fails, the EXPECT records it and the caller
// goes on with whatever was read.
std::vector<std::string> HeldFilters() {
    std::vector<IpFilter> filters;
    EXPECT_TRUE(AskFilters({"127.0.0.1", kDefaultServerPort}, kPassword, filters));
    std::vector<std::string> texts;
    for (const IpFilter& filter : filters) {
        texts.push_back(filter.Text());
    }
    return texts;
}

TEST_F(ServerWindowsTest, TheBansWindowMakesTheServersHoldTheListAndTellsWhereBansFail) {
    ASSERT_TRUE(m_server.Start(kDefaultServerPort, kPassword));
    ASSERT_TRUE(ChangeFilter({"127.0.0.1", kDefaultServerPort}, kPassword,
                             *GameReadsFilter("1.1.1.1"), true)
                    .done);
    // Written before the Bans window opens, as the window shows this file's list. The two addip
    // lines give the two rows expected below; the filterban line gives none.
    WriteFile(m_root / "quake2" / "skarrow" / "listip.cfg",
              "set filterban 1\nsv addip 10.0.0.5\nsv addip 192.168\n");
    // A group of the running server and one where nothing answers.
    WriteServerList(m_platform,
                    {{"alpha", "127.0.0.1:27910", {"ctf"}}, {"bravo", "127.0.0.1:27911", {"ctf"}}});
    CMainFrame* frame = StartConnected();
    ASSERT_NE(frame, nullptr);
    frame->Action(ID_SERVER_BANS)->trigger();
    CBansWindow* bans = frame->findChild<CBansWindow*>();
    ASSERT_NE(bans, nullptr);
    ASSERT_EQ(bans->List()->topLevelItemCount(), 2);
    // Entry 0 is the connected server and entry 2 the group; the test picks its targets by these
    // positions.
    ASSERT_EQ(bans->Targets()->count(), 3);
    EXPECT_EQ(bans->Targets()->itemText(2), "The group ctf");

    // The connected server.
    bans->Targets()->setCurrentIndex(0);
    bans->CompareButton()->click();
    QTreeWidget* servers = bans->Servers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bans->Idle(); }, 10000));
    ASSERT_EQ(servers->topLevelItemCount(), 1);
    QTreeWidgetItem* row = servers->topLevelItem(0);
    EXPECT_EQ(row->text(CBansWindow::kServer), "127.0.0.1:27910");
    // The mask 192.168 is shown with its open parts as zeros, 192.168.0.0. The texts below compare
    // filters in that full form.
    EXPECT_EQ(row->text(CBansWindow::kState), "Differs");
    EXPECT_EQ(row->text(CBansWindow::kDifferences),
              "to add: 10.0.0.5, 192.168.0.0; only on the server: 1.1.1.1");
    // The real server is Yamagi's: its row says that the bans keep nobody out there.
    ASSERT_EQ(row->childCount(), 1);
    // The row breaks the text over lines, so the breaks are turned into spaces before it is
    // compared with the constant.
    EXPECT_EQ(row->child(0)->text(0).replace('\n', ' ').toStdString(), kAddressBansFailText);
    EXPECT_TRUE(bans->LiveState()->text().contains("Yamagi"))
        << bans->LiveState()->text().toStdString();

    bans->PushButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bans->Idle(); }, 10000));
    // The row is fetched again, since a push may have filled the list with new rows.
    row = servers->topLevelItem(0);
    EXPECT_EQ(row->text(CBansWindow::kState), "Holds the list");
    EXPECT_EQ(row->text(CBansWindow::kSent), "added 10.0.0.5, added 192.168.0.0, removed 1.1.1.1");
    EXPECT_EQ(HeldFilters(), (std::vector<std::string>{"10.0.0.5", "192.168.0.0"}));

    // A group: the silent server's row says so beside the one that holds the list; the rows
    // follow the edits of the list.
    bans->Targets()->setCurrentIndex(2);
    {
        // Set up before the click, because the password dialog opens within it. There is one step,
        // so one question is expected: the password for port 27910 is known from connecting. What
        // is typed for bravo makes no difference, as nothing listens on 27911.
        ModalScript answer({[](QWidget* window) {
            auto* dialog = qobject_cast<CPasswordDialog*>(window);
            ASSERT_NE(dialog, nullptr) << "bravo's password";
            dialog->Password()->setText(QStringLiteral("unknown"));
            dialog->accept();
        }});
        bans->CompareButton()->click();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return bans->Idle(); }, 10000));
    ASSERT_EQ(servers->topLevelItemCount(), 2);
    EXPECT_EQ(servers->topLevelItem(0)->text(CBansWindow::kState), "Holds the list");
    EXPECT_TRUE(servers->topLevelItem(1)->text(CBansWindow::kState).startsWith("No answer"))
        << servers->topLevelItem(1)->text(CBansWindow::kState).toStdString();
    // The row is checked right after the click with no wait, so the difference has to be worked
    // out again from the filters already read, not from a new question to the server.
    bans->Mask()->setText(QStringLiteral("10.0.0.6"));
    bans->AddButton()->click();
    EXPECT_EQ(servers->topLevelItem(0)->text(CBansWindow::kDifferences), "to add: 10.0.0.6");
}

TEST_F(ServerWindowsTest, KickAndBanOnAPlayerRowDropThePlayerAndBanTheAddress) {
    ASSERT_TRUE(m_server.Start(kDefaultServerPort, kPassword));
    ASSERT_EQ(ConnectFrom("127.0.0.5", kDefaultServerPort, "alice"), "client_connect");
    ASSERT_EQ(ConnectFrom("127.0.0.6", kDefaultServerPort, "mallory"), "client_connect");
    // Keeps the number and the address that the server gave each player, since the questions
    // expected below must match to the letter.
    std::map<std::string, ConsolePlayer> joined;
    for (const ConsolePlayer& player : ConsolePlayers()) {
        joined[player.name] = player;
    }
    ASSERT_EQ(joined.size(), 2u);
    CMainFrame* frame = StartConnected();
    ASSERT_NE(frame, nullptr);
    frame->Action(ID_SERVER_STATUS)->trigger();
    CServerStatusWindow* status = frame->findChild<CServerStatusWindow*>();
    QTreeWidget* players = status->Players();
    ASSERT_TRUE(QTest::qWaitFor([&] { return players->topLevelItemCount() == 2; }, 5000));
    EXPECT_FALSE(status->KickButton()->isEnabled()) << "nobody is selected";
    // Selects the one row with exactly this name. The button must be enabled by that alone, as it
    // was disabled with nothing selected.
    auto select = [&](const QString& name) {
        const QList<QTreeWidgetItem*> rows =
            players->findItems(name, Qt::MatchExactly, CServerStatusWindow::kName);
        ASSERT_EQ(rows.size(), 1);
        players->setCurrentItem(rows.front());
        ASSERT_TRUE(status->KickButton()->isEnabled());
    };
    // Asks the server itself, again and again for up to 10 seconds, as it may go on listing a
    // dropped player for a moment.
    auto gone = [&](const std::string& name) {
        return QTest::qWaitFor(
            [&] {
                const std::vector<ConsolePlayer> listed = ConsolePlayers();
                return std::none_of(listed.begin(), listed.end(),
                                    [&](const ConsolePlayer& p) { return p.name == name; });
            },
            10000);
    };
    const std::string server = "127.0.0.1:27910";

    const ConsolePlayer& alice = joined["alice"];
    select(QStringLiteral("alice"));
    // The answer has to be scripted before the click that brings up the question.
    m_platform.script.ExpectMessage("Kick alice (player " + std::to_string(alice.number) + ", " +
                                        alice.address + ") from " + server + "?",
                                    Mb::YesNo | Mb::IconQuestion, Id::Yes);
    status->KickButton()->click();
    // Both conditions are needed: the question can be answered while the kick is still under way,
    // and Acting() alone could be false before anything has begun.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_platform.script.AllAnswered() && !status->Acting(); }, 10000));
    EXPECT_EQ(status->ActionState()->text(), "alice was kicked.");
    EXPECT_TRUE(gone("alice"));
    EXPECT_TRUE(HeldFilters().empty()) << "a kick bans nobody";

    const ConsolePlayer& mallory = joined["mallory"];
    select(QStringLiteral("mallory"));
    m_platform.script.ExpectMessage(
        "Ban mallory (player " + std::to_string(mallory.number) + ", " + mallory.address +
            ") from " + server +
            "?\n\nThe filter 127.0.0.6 matches every address 127.*.*.6. It goes into the Bans "
            "window's list and onto the server's (sv addip), then mallory is kicked.\n\n" +
            std::string(kAddressBansFailText),
        Mb::YesNo | Mb::IconQuestion, Id::Yes);
    status->BanButton()->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_platform.script.AllAnswered() && !status->Acting(); }, 10000));
    // Three results in one line: the server took the filter, the window's list has it but the file
    // does not yet, and the player is out.
    EXPECT_EQ(status->ActionState()->text(),
              "The server took the ban of 127.0.0.6; added to listip.cfg, not saved yet. mallory "
              "was kicked.");
    EXPECT_EQ(HeldFilters(), std::vector<std::string>{"127.0.0.6"});
    EXPECT_TRUE(gone("mallory"));
    // The Bans window opened on the mod's listip.cfg, which holds the ban until it is saved.
    CBansWindow* bans = frame->findChild<CBansWindow*>();
    ASSERT_NE(bans, nullptr);
    EXPECT_TRUE(bans->isVisible());
    EXPECT_EQ(bans->Path(), (m_root / "quake2" / "skarrow" / "listip.cfg").string());
    ASSERT_EQ(bans->BanList().Count(), 1u);
    EXPECT_EQ(bans->BanList().Entry(0).mask, "127.0.0.6");
    // Only the start is compared, as the rest of the comment is not fixed by this test.
    EXPECT_TRUE(bans->BanList().Entry(0).comment.starts_with("mallory, banned "));
    EXPECT_TRUE(bans->IsModified());
}

}  // namespace
