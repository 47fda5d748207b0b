// SPDX-License-Identifier: GPL-2.0-or-later
// Server > Servers against three real dedicated servers in the test's own network: the list's
// live state (one server stopped half-way), the list in the profile, the group filter, Connect to
// Server adding to the list, and one compare and push to a group with a latched variable and a
// silent server. The ServerPasswordsTest cases run on a D-Bus session of their own, with a
// keyring or with no secret store at all (see tests/CMakeLists.txt); elsewhere they skip.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <array>
#include <filesystem>

#include "app/cfgwright_app.h"
#include "app/main_frame.h"
#include "app/server/connect_dialog.h"
#include "app/server/server_edit_dialog.h"
#include "app/server/server_menu.h"
#include "app/server/server_passwords.h"
#include "app/server/servers_compare_window.h"
#include "app/server/servers_window.h"
#include "engine/game_server.h"
#include "net/server_console.h"
#include "platform/secret_store.h"
#include "platform/server_list_profile.h"
#include "support/modal_script.h"
#include "support/scripted_qt_platform.h"
#include "support/test_profile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPassword = "open sesame";
// Server i listens on kFirstPort + i. The list that Start() writes has the ports 27910 to 27912
// spelled out, so the two must be changed together.
constexpr int kFirstPort = 27910;

ServerAddress Local(int port) {
    return {"127.0.0.1", port};
}

// Sets up and puts back the process-wide profile and current directory around each test. A test
// calls StartServers() first if it needs servers, then Start() for the program; the password tests
// run on the same fixture without any server.
class ServersWindowTest : public ::testing::Test {
protected:
    ServersWindowTest() : m_startup(m_root / "start") {
        ClearProfile();
        fs::create_directories(m_startup);
        fs::create_directories(m_root / "quake2" / "skarrow");
        fs::copy_file(CFGWRIGHT_SHIPPED_DEFAULTS, m_startup / "skarrow.ini");
        m_previousDirectory = fs::current_path();
        fs::current_path(m_startup);
        // Keeps the program inside the temporary tree instead of a game directory on the test
        // machine.
        m_platform.WriteProfileString(kSettingsSection, "Quake2Dir", (m_root / "quake2").string());
    }
    // The program goes first, while its directory and profile are still there; as a member it
    // would otherwise be destroyed only after this body.
    ~ServersWindowTest() override {
        m_app.reset();
        fs::current_path(m_previousDirectory);
        ClearProfile();
    }

    // Three servers, named by their host names "server1".."server3", on three ports.
    bool StartServers(const std::string& config = "") {
        // For i = 0 this is "server1" on port 27910, for i = 2 "server3" on 27912. The first
        // server that fails to start ends the loop, and the caller's ASSERT then ends the test.
        for (int i = 0; i < 3; ++i) {
            if (!m_servers[static_cast<std::size_t>(i)].Start(
                    kFirstPort + i, kPassword,
                    "set hostname server" + std::to_string(i + 1) + "\n" + config)) {
                return false;
            }
        }
        return true;
    }

    // The program on a config that holds other values than the servers, with the list
    // alpha (ctf), bravo (ctf eu), charlie (duel or ctf).
    CMainFrame* Start(const std::string& charlieGroup = "duel") {
        // The list is in the profile before the program starts, as if left by an earlier run.
        // Charlie's group is the caller's choice: "duel" keeps it out of the ctf filter, "ctf"
        // makes it the third server there.
        WriteServerList(m_platform, {{"alpha", "127.0.0.1:27910", {"ctf"}},
                                     {"bravo", "127.0.0.1:27911", {"ctf", "eu"}},
                                     {"charlie", "127.0.0.1:27912", {charlieGroup}}});
        // Both values differ from the servers' 30 and 8, so the compare test has a row for each
        // variable.
        WriteFile(m_startup / "server.cfg", std::string("set rcon_password \"") + kPassword +
                                                "\"\nset timelimit 45\nset maxclients 16\n");
        m_app = std::make_unique<CCfgwrightApp>(m_platform);
        if (!m_app->InitInstance({QString::fromStdString((m_startup / "server.cfg").string())})) {
            return nullptr;
        }
        return m_app->MainFrame();
    }

    // Fills the Add or Edit dialog.
    static ModalScript::Step Fill(QString name, QString address, QString groups,
                                  QString password = {}, bool remember = false) {
        // Captures by value: the step runs when the dialog opens, long after Fill's parameters are
        // gone.
        return [=](QWidget* window) {
            auto* dialog = qobject_cast<CServerEditDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            dialog->Name()->setText(name);
            dialog->Address()->setText(address);
            dialog->Groups()->setText(groups);
            // Every field is set, also to empty, so a step used for Edit replaces what the dialog
            // was filled with instead of keeping it.
            dialog->Password()->setText(password);
            dialog->Remember()->setChecked(remember);
            dialog->accept();
        };
    }

    // The old selection is cleared first, or Edit and Remove could act on a row chosen earlier.
    // When the row is absent, the ASSERT leaves this helper only and the test runs on.
    static void Select(CServersWindow* window, const std::string& name) {
        window->List()->clearSelection();
        QTreeWidgetItem* row = window->Row(name);
        ASSERT_NE(row, nullptr) << name;
        row->setSelected(true);
    }

    // m_platform is declared before m_app, which is built on it, and so outlives it.
    TempDir m_root;
    fs::path m_startup;
    fs::path m_previousDirectory;
    ScriptedQtPlatform m_platform;
    std::unique_ptr<CCfgwrightApp> m_app;
    std::array<GameServer, 3> m_servers;
};

// Looks the row up by name at each call, so it still works inside a wait when the window has
// replaced its rows. An absent row reads as empty text, which makes the waiting condition false
// instead of following a null pointer.
QString Cell(CServersWindow* window, const std::string& name, int column) {
    const QTreeWidgetItem* row = window->Row(name);
    return row == nullptr ? QString() : row->text(column);
}

// One long run on one window: live state, filter, Add, Edit, Remove and Connect. Each part builds
// on the list the part before left, so the counts and the positions below depend on this order.
TEST_F(ServersWindowTest, TheListShowsEachServersLiveStateAndKeepsItsEditsInTheProfile) {
    ASSERT_TRUE(StartServers());
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->findChild<CServersWindow*>(), nullptr)
        << "nothing of the list is made at start-up";
    frame->Action(ID_SERVER_LIST)->trigger();
    CServersWindow* window = frame->findChild<CServersWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(frame->findChild<QDockWidget*>(QStringLiteral("serversDock"))->isVisible());
    ASSERT_EQ(window->List()->topLevelItemCount(), 3);
    EXPECT_EQ(Cell(window, "bravo", CServersWindow::kGroups), "ctf eu");
    // Waits for each server on its own, so a failure names the server that did not show up. All
    // host names begin with "server", while the list names do not.
    for (const char* name : {"alpha", "bravo", "charlie"}) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Cell(window, name, CServersWindow::kHostName).startsWith("server"); },
            10000))
            << name << ": " << Cell(window, name, CServersWindow::kHostName).toStdString();
    }
    EXPECT_EQ(Cell(window, "charlie", CServersWindow::kHostName), "server3");
    EXPECT_EQ(Cell(window, "alpha", CServersWindow::kMap), "cfgwright");
    EXPECT_EQ(Cell(window, "alpha", CServersWindow::kPlayers), "0/8");
    EXPECT_TRUE(Cell(window, "alpha", CServersWindow::kPing).endsWith(" ms"));

    // One server stops: its row says so, the others go on being asked.
    m_servers[2].Stop();
    // The new name is given through the console, past the window. So "renamed" can only reach
    // alpha's row through a question asked after charlie was stopped, which proves that the silent
    // server does not hold up the others.
    ASSERT_TRUE(AskConsole(Local(kFirstPort), kPassword, "set hostname renamed"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Cell(window, "charlie", CServersWindow::kHostName) == "No answer"; }, 15000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Cell(window, "alpha", CServersWindow::kHostName) == "renamed"; }, 15000));
    EXPECT_EQ(Cell(window, "bravo", CServersWindow::kHostName), "server2");

    // The group filter: "All servers", then the groups in the order they first appear.
    QComboBox* group = window->GroupFilter();
    // Four entries: "All servers", then ctf from alpha, eu from bravo and duel from charlie. The
    // shared ctf counts once.
    ASSERT_EQ(group->count(), 4);
    EXPECT_EQ(group->itemText(0), "All servers");
    EXPECT_EQ(group->itemText(1), "ctf");
    group->setCurrentIndex(1);
    // Alpha and bravo are in ctf. Charlie is in duel, so it has no row at all while the filter is
    // on.
    EXPECT_EQ(window->List()->topLevelItemCount(), 2);
    EXPECT_EQ(window->Row("charlie"), nullptr);
    EXPECT_EQ(window->ChosenServers().size(), 2U) << "no selection: all shown";
    // Back to all servers, as the parts below look for rows in other groups: echo, in duel alone,
    // would have no row under ctf.
    group->setCurrentIndex(0);

    // Add: a name taken keeps the dialog open and says why.
    {
        // Two steps for the two AddServer() calls, one dialog each and in this order. The first
        // tries a name already taken, then a port above 65535, and gives up with reject(), so it
        // must add nothing; the second adds delta.
        ModalScript script({[](QWidget* window) {
                                auto* dialog = qobject_cast<CServerEditDialog*>(window);
                                ASSERT_NE(dialog, nullptr);
                                EXPECT_EQ(dialog->windowTitle(), "Add Server");
                                dialog->Name()->setText(QStringLiteral("alpha"));
                                dialog->Address()->setText(QStringLiteral("127.0.0.1:27913"));
                                dialog->accept();
                                EXPECT_TRUE(dialog->isVisible());
                                EXPECT_TRUE(dialog->Problem()->text().contains("Another server"));
                                dialog->Address()->setText(QStringLiteral("nowhere:70000"));
                                dialog->Name()->setText(QStringLiteral("delta"));
                                dialog->accept();
                                EXPECT_TRUE(dialog->isVisible()) << "no address";
                                EXPECT_FALSE(dialog->Problem()->text().isEmpty());
                                dialog->reject();
                            },
                            Fill("delta", "127.0.0.1:27913", "duel eu")});
        window->AddServer();
        window->AddServer();
    }
    // The keys count from 1, so delta after three servers is number 4.
    std::string profile = ProfileText();
    EXPECT_NE(profile.find("Name4=delta"), std::string::npos) << profile;
    EXPECT_NE(profile.find("Groups4=duel eu"), std::string::npos) << profile;
    EXPECT_EQ(window->List()->topLevelItemCount(), 4);

    // Edit: a new name and groups.
    Select(window, "delta");
    {
        ModalScript script({Fill("echo", "127.0.0.1:27913", "duel")});
        window->EditServer();
    }
    // The edited entry keeps its place at the end of the list, and the new name replaces the old
    // one instead of adding a server.
    EXPECT_EQ(ReadServerList(m_platform).back(),
              (ListedServer{"echo", "127.0.0.1:27913", {"duel"}}));
    EXPECT_NE(window->Row("echo"), nullptr);

    // Remove, after a question.
    Select(window, "echo");
    // Scripted before RemoveServer(), which asks this and removes the entry only on Yes.
    m_platform.script.ExpectMessage("Remove the server \"echo\" from the list?",
                                    Mb::YesNo | Mb::IconQuestion, Id::Yes);
    window->RemoveServer();
    EXPECT_EQ(ReadServerList(m_platform).size(), 3U);
    // The numbered keys of the removed entry must go as well, not just the row; a leftover Name4
    // would still describe a server.
    EXPECT_EQ(ProfileText().find("Name4"), std::string::npos);
    EXPECT_EQ(window->Row("echo"), nullptr);

    // Connect to Server adds an address the list lacks, named as typed, and only then.
    for (const char* typed : {"127.0.0.1:27911", "127.0.0.1:27917"}) {
        // The first address is bravo's and adds nothing. The second round checks that: its dialog
        // still counts 4, "(none)" and three servers. Only then does 27917, which no entry has,
        // make a fourth.
        ModalScript answer({[typed](QWidget* window) {
            auto* dialog = qobject_cast<CConnectDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            ASSERT_NE(dialog->Listed(), nullptr);
            EXPECT_EQ(dialog->Listed()->count(), 4) << "(none) and the three servers";
            dialog->Address()->setEditText(QString::fromLatin1(typed));
            dialog->accept();
        }});
        EXPECT_TRUE(frame->ServerMenu().ConnectToServer());
    }
    const std::vector<ListedServer> listed = ReadServerList(m_platform);
    ASSERT_EQ(listed.size(), 4U);
    // With no name or group to go by, the entry is named after its address and has no groups.
    EXPECT_EQ(listed.back(), (ListedServer{"127.0.0.1:27917", "127.0.0.1:27917", {}}));
    EXPECT_NE(window->Row("127.0.0.1:27917"), nullptr) << "the open window shows it";
    EXPECT_EQ(ProfileText().find(kPassword), std::string::npos) << "no password in the profile";

    // Hidden, the window asks nothing more.
    frame->findChild<QDockWidget*>(QStringLiteral("serversDock"))->close();
    EXPECT_FALSE(window->isVisible());
}

// Charlie joins the ctf group and is then stopped, so one target of the compare and the push never
// answers. Its column has to say so while alpha and bravo are still read and changed.
TEST_F(ServersWindowTest, CompareAndPushToAGroupWithALatchedVariableAndASilentServer) {
    ASSERT_TRUE(StartServers("set timelimit 30\n"));
    CMainFrame* frame = Start("ctf");
    ASSERT_NE(frame, nullptr);
    for (int i = 0; i < 2; ++i) {
        // Gives the passwords of alpha and bravo only, so exactly one password dialog comes up
        // below, for charlie.
        frame->ServerMenu().Passwords().Keep(Local(kFirstPort + i), kPassword);
    }
    // Stopped before the window opens, so the silence does not depend on timing.
    m_servers[2].Stop();
    frame->ServerMenu().ShowServers();
    CServersWindow* window = frame->findChild<CServersWindow*>();
    window->GroupFilter()->setCurrentIndex(window->GroupFilter()->findText("ctf"));
    ASSERT_EQ(window->ChosenServers().size(), 3U);
    // The silent server's password is asked for: none is known for it.
    {
        // The script has a single step, and it must stand before the click, which opens the
        // dialog.
        ModalScript ask({[](QWidget* window) {
            auto* dialog = qobject_cast<CPasswordDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            dialog->Password()->setText(QString::fromLatin1(kPassword));
            dialog->accept();
        }});
        window->findChild<QPushButton*>(QStringLiteral("compare"))->click();
    }
    CServersCompareWindow* compare = frame->findChild<CServersCompareWindow*>();
    ASSERT_NE(compare, nullptr);
    QTreeWidget* list = compare->List();
    // Three fixed columns and one for each chosen server: 3 is alpha, 4 bravo and 5 charlie.
    ASSERT_EQ(list->columnCount(), 6);
    EXPECT_EQ(list->headerItem()->text(5), "charlie");
    // Waits until no question is open any more, the one that charlie leaves unanswered included,
    // so the limit has to cover the program's full wait for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return compare->Idle(); }, 20000));
    // Finds a variable's row by its exact name in the tooltip. It is called again after the push,
    // because row pointers from before may no longer be valid.
    const auto row = [&](const char* name) -> QTreeWidgetItem* {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->toolTip(CServersCompareWindow::kSetting) == name) {
                return list->topLevelItem(i);
            }
        }
        return nullptr;
    };
    QTreeWidgetItem* timelimit = row("timelimit");
    QTreeWidgetItem* maxclients = row("maxclients");
    ASSERT_NE(timelimit, nullptr) << compare->State()->text().toStdString();
    ASSERT_NE(maxclients, nullptr);
    EXPECT_EQ(timelimit->text(CServersCompareWindow::kInDocument), "45");
    // The document's 45 stands against 30 on both live servers; charlie's cell has the reason in
    // place of a value.
    EXPECT_EQ(timelimit->text(3), "30");
    EXPECT_EQ(timelimit->text(4), "30");
    EXPECT_EQ(timelimit->text(5), "No answer");
    EXPECT_EQ(maxclients->text(3), "8");
    EXPECT_TRUE(compare->State()->text().contains("1 of the servers did not answer"));

    timelimit->setCheckState(0, Qt::Checked);
    maxclients->setCheckState(0, Qt::Checked);
    compare->PushButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return compare->Idle(); }, 30000));
    timelimit = row("timelimit");
    maxclients = row("maxclients");
    // One push with two outcomes: timelimit changes at once, while maxclients is latched, so the
    // server holds the new value back until the next game.
    for (int column : {3, 4}) {
        EXPECT_EQ(timelimit->text(column), "set");
        EXPECT_TRUE(maxclients->text(column).contains("next game"))
            << maxclients->text(column).toStdString();
    }
    // After a push the cell starts with a small "no answer", where the compare wrote "No answer".
    // Both checks heed the case, so a change of wording has to be made here too.
    EXPECT_TRUE(timelimit->text(5).startsWith("no answer")) << timelimit->text(5).toStdString();
    EXPECT_TRUE(maxclients->text(5).startsWith("no answer"));
    for (int i = 0; i < 2; ++i) {
        std::map<std::string, std::string> values;
        // Read back from the servers themselves. Only timelimit is checked, since a latched
        // maxclients goes on reading as the old value until the next game.
        ASSERT_TRUE(AskVariables(Local(kFirstPort + i), kPassword, values));
        EXPECT_EQ(values["timelimit"], "45");
    }
    EXPECT_FALSE(frame->isWindowModified()) << "the document is never changed";
    compare->close();
}

// Which secret store the test program's D-Bus session offers: "keyring", "none", or empty when
// the program runs without with_secret_store.sh.
std::string SecretStoreKind() {
    // An unset variable gives an empty string, which matches neither "keyring" nor "none", so both
    // password tests skip in a plain run.
    return qEnvironmentVariable("CFGWRIGHT_SECRET_STORE").toStdString();
}

using ServerPasswordsTest = ServersWindowTest;

// Follows one stored password through Add, Edit and Remove. ReadServerPassword asks the secret
// store directly, so these checks do not pass merely because the program remembers the password in
// memory.
TEST_F(ServerPasswordsTest, ARememberedPasswordIsKeptInTheSecretStore) {
    if (SecretStoreKind() != "keyring") {
        GTEST_SKIP() << "runs under with_secret_store.sh keyring";
    }
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    frame->ServerMenu().ShowServers();
    CServersWindow* window = frame->findChild<CServersWindow*>();
    {
        // Typed with a capital E but read back below as "example.org": the host's case must make
        // no difference to where the password is kept.
        ModalScript script({Fill("delta", "Example.org:27999", "", "s3cret word", true)});
        window->AddServer();
    }
    const SecretResult stored = ReadServerPassword({"example.org", 27999});
    EXPECT_EQ(stored.outcome, SecretOutcome::kOk) << stored.error;
    EXPECT_EQ(stored.password, "s3cret word");
    EXPECT_EQ(ProfileText().find("s3cret"), std::string::npos);

    // Edit shows it remembered; clearing the box forgets the stored one, not the session's.
    Select(window, "delta");
    {
        ModalScript script({[](QWidget* window) {
            auto* dialog = qobject_cast<CServerEditDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->Remember()->isChecked());
            EXPECT_EQ(dialog->Password()->text(), "s3cret word");
            dialog->Remember()->setChecked(false);
            dialog->accept();
        }});
        window->EditServer();
    }
    // Two places, two results: the store has lost the password, but Known() still has it for as
    // long as the program runs.
    EXPECT_EQ(ReadServerPassword({"example.org", 27999}).outcome, SecretOutcome::kNotFound);
    EXPECT_EQ(frame->ServerMenu().Passwords().Known({"example.org", 27999}), "s3cret word");
    EXPECT_EQ(ProfileText().find("s3cret"), std::string::npos);

    // The password is kept by address: while another listed server uses the address, moving
    // one of them elsewhere forgets nothing.
    {
        // Echo takes the address that delta already has, so from here on two entries share one
        // stored password.
        ModalScript script({Fill("echo", "example.org:27999", "", "s3cret word", true)});
        window->AddServer();
    }
    // An ASSERT, because without a stored password the checks below would say nothing about
    // keeping it.
    ASSERT_EQ(ReadServerPassword({"example.org", 27999}).outcome, SecretOutcome::kOk);
    Select(window, "delta");
    {
        // Delta moves to example.net with another password and the box cleared. Neither the move
        // nor the cleared box may touch what is stored for example.org, because echo still has
        // that address.
        ModalScript script({Fill("delta", "example.net:27999", "", "other", false)});
        window->EditServer();
    }
    EXPECT_EQ(ReadServerPassword({"example.org", 27999}).password, "s3cret word")
        << "echo still uses it";
    // The last server of the address takes it along.
    Select(window, "echo");
    m_platform.script.ExpectMessage("Remove the server \"echo\" from the list?",
                                    Mb::YesNo | Mb::IconQuestion, Id::Yes);
    window->RemoveServer();
    // With echo gone no entry has the address, so its password must not stay behind in the store.
    EXPECT_EQ(ReadServerPassword({"example.org", 27999}).outcome, SecretOutcome::kNotFound);
}

TEST_F(ServerPasswordsTest, WithoutASecretStoreThePasswordStaysInMemory) {
    if (SecretStoreKind() != "none") {
        GTEST_SKIP() << "runs under with_secret_store.sh none";
    }
    // Writes straight to the store, to make sure that there is none and to get the error text,
    // which the message below has to repeat word for word.
    const SecretResult probe = WriteServerPassword({"example.org", 27999}, "probe");
    ASSERT_EQ(probe.outcome, SecretOutcome::kNoStore) << probe.error;
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    frame->ServerMenu().ShowServers();
    // Scripted before the dialog, as the warning comes up while AddServer() runs.
    m_platform.script.ExpectMessage("No secret store answered: " + probe.error +
                                        ". Cfgwright keeps the password until it closes.",
                                    Mb::Ok | Mb::IconExclamation, Id::Ok);
    {
        ModalScript script({Fill("delta", "example.org:27999", "", "s3cret word", true)});
        frame->findChild<CServersWindow*>()->AddServer();
    }
    // Proves that the warning was really shown; without this check a silent failure to store the
    // password would pass.
    EXPECT_TRUE(m_platform.script.AllAnswered());
    EXPECT_EQ(frame->ServerMenu().Passwords().Known({"example.org", 27999}), "s3cret word");
    const std::string profile = ProfileText();
    // Finding delta shows that the profile was written, so the check for the password below does
    // not pass merely on an empty profile.
    EXPECT_NE(profile.find("delta"), std::string::npos);
    EXPECT_EQ(profile.find("s3cret"), std::string::npos);
}

}  // namespace
