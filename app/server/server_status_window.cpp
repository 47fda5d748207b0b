// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/server/server_status_window.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

#include "game/text_lines.h"
#include "net/server_console.h"
#include "pages/latin1.h"
#include "platform/background_task.h"
#include "platform/platform.h"

namespace {

// How often the open window asks again.
constexpr int kRefreshMilliseconds = 3000;

// The information keys shown, with their captions, in this order.
constexpr std::pair<const char*, const char*> kShown[] = {
    {"hostname", "Host name"},   {"mapname", "Map"},
    {"gamename", "Game"},        {"maxclients", "Players at most"},
    {"timelimit", "Time limit"}, {"fraglimit", "Frag limit"},
    {"dmflags", "DmFlags"},      {"version", "Version"},
};

// A player's name as the comment of a ban in listip.cfg: a comment line holds no control
// character, and no ";", after which the game would run the rest as a command.
std::string BanComment(std::string name) {
    // The cast to unsigned char matters where char is signed: a Latin-1 letter such as 0xE9 would
    // otherwise be negative, count as below 0x20 and be blanked. A name like "Joe;quit" becomes
    // "Joe quit".
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ';'; }, ' ');
    // The date is added after the cleaning; its ISO form is digits and hyphens, so it brings back
    // none of the characters just removed.
    return name + ", banned " + QDate::currentDate().toString(Qt::ISODate).toStdString();
}

// The console's "status" as the players it lists.
ServerAnswer AskPlayers(const CServerConnection& connection, std::vector<ConsolePlayer>& players,
                        const std::atomic<bool>& cancel) {
    // The address and password come from the caller's copy of the connection, since this runs on a
    // task's thread. `cancel` is passed by pointer so that the wait can be given up midway.
    ServerAnswer answer =
        AskConsole(connection.address, connection.password, "status", {}, &cancel);
    // Without an answer `players` is left as it was, so a caller that reuses a vector must clear
    // it first or it would read the earlier list again.
    if (answer) {
        players = ParseConsoleStatus(answer.text);
    }
    return answer;
}

}  // namespace

// Builds the widgets and wires them up; nothing is asked until showEvent. The connection is held
// by reference and must outlive the window. Refresh and Kick or Ban have a task each, so the
// regular refresh goes on while the console is being asked. The widgets, the tasks and the timer
// are children of the window, which deletes them.
CServerStatusWindow::CServerStatusWindow(const CServerConnection& connection, Platform& platform,
                                         CPlayerActions actions, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_connection(connection),
      m_platform(platform),
      m_actions(std::move(actions)),
      m_pTask(new CBackgroundTask(this)),
      m_pAction(new CBackgroundTask(this)),
      m_pTimer(new QTimer(this)),
      m_pState(new QLabel(this)),
      m_pInformation(new QLabel(this)),
      m_pPlayers(new QTreeWidget(this)),
      m_pKick(new QPushButton(tr("&Kick..."), this)),
      m_pBan(new QPushButton(tr("&Ban..."), this)),
      m_pCancel(new QPushButton(tr("&Cancel"), this)),
      m_pActionState(new QLabel(this)) {
    setObjectName(QStringLiteral("CServerStatusWindow"));
    setWindowTitle(tr("Server Status"));
    m_pState->setObjectName(QStringLiteral("state"));
    m_pState->setWordWrap(true);
    m_pInformation->setObjectName(QStringLiteral("information"));
    // Plain text, because the label shows values the server chose: a host name with tags in it
    // must appear as written and not be laid out as rich text.
    m_pInformation->setTextFormat(Qt::PlainText);
    m_pInformation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pPlayers->setObjectName(QStringLiteral("players"));
    m_pPlayers->setAccessibleName(tr("Players"));
    m_pPlayers->setRootIsDecorated(false);
    m_pPlayers->setHeaderLabels({tr("Score"), tr("Ping"), tr("Name")});
    m_pPlayers->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* refresh = new QPushButton(tr("&Refresh"), this);
    m_pKick->setObjectName(QStringLiteral("kick"));
    m_pKick->setToolTip(tr("Drop the selected player from the server (kick)"));
    m_pBan->setObjectName(QStringLiteral("ban"));
    m_pBan->setToolTip(
        tr("Ban the selected player's address on the server and in the ban list, "
           "then kick the player"));
    m_pActionState->setObjectName(QStringLiteral("actionState"));
    m_pActionState->setTextFormat(Qt::PlainText);
    m_pActionState->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pKick);
    buttons->addWidget(m_pBan);
    buttons->addStretch();
    buttons->addWidget(refresh);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pState);
    layout->addWidget(m_pInformation);
    layout->addWidget(m_pPlayers);
    layout->addWidget(m_pActionState);
    layout->addLayout(buttons);
    // Push buttons start out enabled, so this turns Kick, Ban and Cancel off while no row is
    // selected and no task runs.
    UpdateButtons();
    connect(refresh, &QPushButton::clicked, this, &CServerStatusWindow::Refresh);
    connect(m_pKick, &QPushButton::clicked, this, &CServerStatusWindow::KickPlayer);
    connect(m_pBan, &QPushButton::clicked, this, &CServerStatusWindow::BanPlayer);
    connect(m_pPlayers, &QTreeWidget::itemSelectionChanged, this,
            &CServerStatusWindow::UpdateButtons);
    // One button stops both tasks, whichever is running. The answer then comes back marked as
    // cancelled, which the handlers report apart from silence.
    connect(m_pCancel, &QPushButton::clicked, this, [this] {
        m_pTask->Cancel();
        m_pAction->Cancel();
    });
    // A tick that comes while the last question is still out starts nothing, so a slow server does
    // not pile up questions.
    connect(m_pTimer, &QTimer::timeout, this, &CServerStatusWindow::Refresh);
    m_pTimer->setInterval(kRefreshMilliseconds);
    resize(480, 420);
}

// Asks at once, as the timer's first tick comes only after a whole interval of 3000 ms.
void CServerStatusWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
    m_pTimer->start();
}

// A hidden window asks nothing. Cancelling does not take back a ban or kick that the server has
// already carried out.
void CServerStatusWindow::hideEvent(QHideEvent* event) {
    m_pTimer->stop();
    m_pTask->Cancel();
    m_pAction->Cancel();
    QWidget::hideEvent(event);
}

// Looks at the action task alone; a running refresh does not count as acting.
bool CServerStatusWindow::Acting() const {
    return m_pAction->Busy();
}

// Derives the three buttons from the selection and the two tasks, and keeps no state of its own.
// It therefore has to be called after each start and end of a task and each change of the
// selection. Kick and Ban stay off during an action, so that two never overlap; a refresh does not
// block them.
void CServerStatusWindow::UpdateButtons() {
    const bool chosen = !m_pPlayers->selectedItems().isEmpty() && !m_pAction->Busy();
    m_pKick->setEnabled(chosen);
    m_pBan->setEnabled(chosen);
    m_pCancel->setEnabled(m_pTask->Busy() || m_pAction->Busy());
}

// Runs the question and the parsing on the task's thread and fills the widgets in the callback.
void CServerStatusWindow::Refresh() {
    // Copied, so that the work on the other thread never touches the window or its connection.
    const ServerAddress address = m_connection.address;
    const QString where = QString::fromStdString(FormatServerAddress(address));
    // The answer is read on the task's thread too: a long one never holds up the window.
    using Result = std::pair<ServerAnswer, ServerStatus>;
    const bool started = m_pTask->Run<Result>(
        [address](const std::atomic<bool>& cancel) {
            ServerAnswer answer = AskStatus(address, {}, &cancel);
            // After a failed question the status is left empty; the callback returns before it
            // would read it.
            ServerStatus status = answer ? ParseServerStatus(answer.text) : ServerStatus{};
            return Result(std::move(answer), std::move(status));
        },
        [this, where](Result result) {
            const auto& [answer, status] = result;
            // Comes before the early return below, so that Cancel is set right after silence as
            // well.
            UpdateButtons();
            const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"));
            // Silence changes only the state line: the information and the players of the last
            // answer stay in view.
            if (!answer) {
                m_pState->setText(answer.cancelled
                                      ? tr("Cancelled.")
                                      : tr("No answer from %1 (%2): %3")
                                            .arg(where, time, FromLatin1(answer.error)));
                return;
            }
            m_pState->setText(tr("%1 answered in %2 ms (%3).")
                                  .arg(where)
                                  .arg(answer.roundTrip.count())
                                  .arg(time));
            QString information;
            for (const auto& [key, caption] : kShown) {
                information += tr(caption) + QStringLiteral(": ") + FromLatin1(status.Info(key)) +
                               QLatin1Char('\n');
            }
            m_pInformation->setText(information.trimmed());
            // Kept for Confirm, which warns before a ban when this version is one where address
            // bans fail.
            m_version = status.Info("version");
            // The selected player stays selected through the refresh.
            const QList<QTreeWidgetItem*> selected = m_pPlayers->selectedItems();
            // The name is read now because clear() below deletes the items that `selected` points
            // to.
            const QVariant chosen =
                selected.isEmpty() ? QVariant() : selected.front()->data(kName, Qt::UserRole);
            // Holds back itemSelectionChanged while the list is emptied and filled, so the buttons
            // do not flicker off and on. For that reason UpdateButtons is called by hand at the
            // end.
            const QSignalBlocker quiet(m_pPlayers);
            m_pPlayers->clear();
            QList<QTreeWidgetItem*> rows;
            rows.reserve(static_cast<qsizetype>(status.players.size()));
            QTreeWidgetItem* again = nullptr;
            for (const ServerPlayer& player : status.players) {
                auto* item = new QTreeWidgetItem;
                item->setText(kScore, QString::number(player.score));
                item->setText(kPing, QString::number(player.ping));
                item->setText(kName, FromLatin1(player.name));
                // The bytes as the server sent them, beside the decoded text for display. The
                // selection and ActOnPlayer compare these with other names from the server.
                item->setData(kName, Qt::UserRole, QByteArray::fromStdString(player.name));
                // The first row with the same name takes the selection. Of two players with one
                // name this may be the other one, but ActOnPlayer goes by name too and acts only
                // when the console lists it once. If the player has left, nothing is selected and
                // Kick and Ban go off.
                if (again == nullptr && chosen.isValid() &&
                    item->data(kName, Qt::UserRole) == chosen) {
                    again = item;
                }
                rows.append(item);
            }
            m_pPlayers->addTopLevelItems(rows);
            if (again != nullptr) {
                m_pPlayers->setCurrentItem(again);
            }
            UpdateButtons();
        },
        [this](const std::string& message) {
            UpdateButtons();
            m_pState->setText(QString::fromStdString(message));
        });
    // When a question was already out, nothing was started and the labels stay as they are.
    if (started) {
        UpdateButtons();
        // A refresh keeps the last answer, or the last silence, in view until the next one.
        if (m_pState->text().isEmpty()) {
            m_pState->setText(tr("Asking %1...").arg(where));
        }
    }
}

// First step of a kick or ban. The rows hold only score, ping and name, so the console's status is
// asked for the player's number and address, and Confirm takes over with the one match.
void CServerStatusWindow::ActOnPlayer(bool ban) {
    const QList<QTreeWidgetItem*> selected = m_pPlayers->selectedItems();
    // Checked here as well as in UpdateButtons, since KickPlayer and BanPlayer are public and can
    // be called without the buttons.
    if (selected.isEmpty() || m_pAction->Busy()) {
        return;
    }
    // Copied out before the password is asked for: while the user is being asked, a refresh may
    // replace the rows and leave `selected` pointing at deleted items.
    const std::string name =
        selected.front()->data(kName, Qt::UserRole).toByteArray().toStdString();
    const std::optional<std::string> password = m_actions.password(this);
    if (!password) {
        return;
    }
    // The address with the password just given, in a copy that the task and Confirm can keep.
    const CServerConnection connection{m_connection.address, *password};
    using Found = std::pair<ServerAnswer, std::vector<ConsolePlayer>>;
    const bool started = m_pAction->Run<Found>(
        [connection](const std::atomic<bool>& cancel) {
            std::vector<ConsolePlayer> players;
            ServerAnswer answer = AskPlayers(connection, players, cancel);
            return Found(std::move(answer), std::move(players));
        },
        [this, ban, connection, name](Found found) {
            UpdateButtons();
            auto& [answer, players] = found;
            // The console lists a name without the blanks around it.
            const std::string listed(TrimBlanks(name));
            // Leaves only the players with exactly this name; the count then decides between gone,
            // ambiguous and found.
            std::erase_if(players, [&](const ConsolePlayer& p) { return p.name != listed; });
            // Tested before the empty list, because a console that did not answer leaves the list
            // empty too and must not be reported as a player who left.
            if (!answer) {
                m_pActionState->setText(answer.cancelled
                                            ? tr("Cancelled.")
                                            : tr("The console's status did not answer: %1")
                                                  .arg(FromLatin1(answer.error)));
            } else if (players.empty()) {
                m_pActionState->setText(tr("%1 is no longer on the server.").arg(FromLatin1(name)));
            } else if (players.size() > 1) {
                // Score and ping change all the time and cannot tell two players of one name
                // apart, so neither is touched and the user is sent to the number.
                m_pActionState->setText(
                    tr("%1 players are named %2: kick the one meant by number in the Remote "
                       "Console (status, then kick NUM).")
                        .arg(players.size())
                        .arg(FromLatin1(name)));
            } else {
                // The player is a reference into `found`, which lives until Confirm returns;
                // Confirm copies it for its own task.
                Confirm(ban, connection, players.front());
            }
        },
        [this](const std::string& message) {
            UpdateButtons();
            m_pActionState->setText(QString::fromStdString(message));
        });
    if (started) {
        m_pActionState->setText(
            tr("Looking for %1 in the console's status...").arg(FromLatin1(name)));
        UpdateButtons();
    }
}

// Second step: asks the user, then starts one task that bans if wanted, checks that the player is
// still there, kicks and checks again. The ban needs an IPv4 address, a kick does not.
void CServerStatusWindow::Confirm(bool ban, const CServerConnection& connection,
                                  const ConsolePlayer& player) {
    // The box takes UTF-8; the server's text is Latin-1.
    const std::string name = FromLatin1(player.name).toStdString();
    const std::string where = FormatServerAddress(connection.address);
    const std::string which =
        "player " + std::to_string(player.number) + ", " + FromLatin1(player.address).toStdString();
    const std::optional<IpFilter> ip = player.Ip();
    std::string question;
    if (!ban) {
        question = "Kick " + name + " (" + which + ") from " + where + "?";
    } else if (!ip) {
        m_pActionState->setText(tr("%1 has no IPv4 address to ban (%2).")
                                    .arg(FromLatin1(player.name), FromLatin1(player.address)));
        return;
    } else {
        question = "Ban " + name + " (" + which + ") from " + where + "?\n\nThe filter " +
                   ip->Text() + " matches " + ip->Matches() +
                   ". It goes into the Bans window's list and onto the server's (sv addip), then " +
                   name + " is kicked.";
        // Only a warning; the user may still say Yes, and the ban is then sent as usual.
        if (AddressBansFail(m_version)) {
            question += "\n\n" + std::string(kAddressBansFailText);
        }
    }
    // Any reply other than Yes stops here, before the list or the server is changed. Players may
    // come and go while the box is open, hence the second look at the status in the task below.
    if (m_platform.ShowMessage(question, Mb::YesNo | Mb::IconQuestion) != Id::Yes) {
        m_pActionState->setText(ban ? tr("Not banned.") : tr("Not kicked."));
        return;
    }
    // The entry goes into the list before the server is asked, so it stays there even if the
    // server refuses the filter. `ip` is set whenever `ban` is, as a ban without one returned
    // above.
    const std::string inList = ban ? m_actions.addBan({ip->Text(), BanComment(player.name)}) : "";
    // Filled from top to bottom. A step that was not reached keeps its default, so the report must
    // test the fields in this same order.
    struct Outcome {
        std::optional<FilterChange> ban;
        ServerAnswer status;
        bool present = false;  // the console's status still lists the player in that slot
        ServerAnswer kick;
        bool dropped = false;  // and no longer does after the kick
    };
    const bool started = m_pAction->Run<Outcome>(
        [connection, player, ip, ban](const std::atomic<bool>& cancel) {
            Outcome outcome;
            // The ban comes before the kick, so that the filter is already in place when the
            // dropped player tries to come back. The kick is tried whether or not the server took
            // the ban.
            if (ban) {
                outcome.ban =
                    ChangeFilter(connection.address, connection.password, *ip, true, {}, &cancel);
            }
            // A slot that another player took since is never kicked.
            auto listed = [&](const std::vector<ConsolePlayer>& players) {
                // All three must match. If number 3 was Ann when the user was asked and is Bob
                // now, the number alone would match and Bob would be kicked.
                return std::any_of(players.begin(), players.end(), [&](const ConsolePlayer& p) {
                    return p.number == player.number && p.name == player.name &&
                           p.address == player.address;
                });
            };
            std::vector<ConsolePlayer> players;
            outcome.status = AskPlayers(connection, players, cancel);
            // A status without an answer leaves `players` empty and so `present` false; the report
            // tells this from a player who left by testing `status` first.
            outcome.present = listed(players);
            if (outcome.present) {
                // By number, since a name need not be unique: player 3 gives "kick 3".
                outcome.kick = AskConsole(connection.address, connection.password,
                                          "kick " + std::to_string(player.number), {}, &cancel);
                // A kicked player's slot keeps no name while the server lets it go.
                players.clear();
                // True only when the kick was answered, the second status was answered as well,
                // and its list no longer holds the same number, name and address. The second
                // status is not asked when the kick met silence.
                outcome.dropped =
                    outcome.kick && AskPlayers(connection, players, cancel) && !listed(players);
            }
            return outcome;
        },
        [this, player, inList](Outcome outcome) {
            UpdateButtons();
            const QString name = FromLatin1(player.name);
            QString text;
            // For a ban the text opens with what the server and the list did, and the fate of the
            // kick follows: "The server took the ban of ...; ... . Ann was kicked." A plain kick
            // has the last sentence alone.
            if (outcome.ban) {
                const QString filter = QString::fromStdString(outcome.ban->filter.Text());
                text = (outcome.ban->done ? tr("The server took the ban of %1").arg(filter)
                                          : tr("The server did not take the ban of %1 (%2)")
                                                .arg(filter, FromLatin1(outcome.ban->answer))) +
                       QStringLiteral("; ") + QString::fromStdString(inList) + QStringLiteral(". ");
            }
            // The tests follow the order of the task's steps, so the first step that failed is the
            // one reported.
            if (!outcome.status) {
                text += tr("The console's status did not answer, so %1 was not kicked: %2")
                            .arg(name, FromLatin1(outcome.status.error));
            } else if (!outcome.present) {
                text += tr("%1 had left the server.").arg(name);
            } else if (!outcome.kick) {
                text += tr("The kick got no answer: %1").arg(FromLatin1(outcome.kick.error));
            } else if (!outcome.dropped) {
                text += tr("The server still lists %1 after the kick: \"%2\"")
                            .arg(name, FromLatin1(outcome.kick.text).trimmed());
            } else {
                text += tr("%1 was kicked.").arg(name);
            }
            m_pActionState->setText(text);
            // Shows the change in the player list now rather than at the next tick.
            Refresh();
        },
        [this](const std::string& message) {
            UpdateButtons();
            m_pActionState->setText(QString::fromStdString(message));
        });
    // Set only if the task started, so the text never announces an action that is not running.
    if (started) {
        m_pActionState->setText(ban ? tr("Banning %1...").arg(FromLatin1(player.name))
                                    : tr("Kicking %1...").arg(FromLatin1(player.name)));
        UpdateButtons();
    }
}
