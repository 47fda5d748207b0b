// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/server/servers_compare_window.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/cfgwright_view.h"
#include "net/server_console.h"
#include "pages/latin1.h"
#include "platform/background_task.h"

// Shows the settings on which the document and one or more servers disagree, a column per server,
// and sends checked document values to the servers. Compare gives each server a background task;
// its callback fills that server's entry in m_servers, then Rebuild redraws the list and
// UpdateState the text and buttons. PushSelected reuses those tasks and the table Compare copied,
// so Compare has to run first. m_rows gives the setting behind each row, and m_checked keeps the
// check marks by name while rows are rebuilt. Callbacks reach into m_servers, which may change
// size only in Compare.
CServersCompareWindow::CServersCompareWindow(CCfgwrightView& view, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_view(view),
      m_pState(new QLabel(this)),
      m_pList(new QTreeWidget(this)),
      m_pCompare(new QPushButton(tr("Compare &Again"), this)),
      m_pPush(new QPushButton(tr("&Push Selected"), this)),
      m_pCancel(new QPushButton(tr("&Cancel"), this)) {
    setObjectName(QStringLiteral("CServersCompareWindow"));
    setWindowTitle(tr("Compare with Servers"));
    m_pState->setObjectName(QStringLiteral("state"));
    m_pState->setWordWrap(true);
    m_pList->setObjectName(QStringLiteral("differences"));
    m_pList->setAccessibleName(tr("Differences with the servers"));
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pPush->setObjectName(QStringLiteral("push"));
    // Both stay off until Compare has run and UpdateState has found rows to push or a task to
    // cancel.
    m_pPush->setEnabled(false);
    m_pCancel->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pCompare);
    buttons->addWidget(m_pPush);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pState);
    layout->addWidget(m_pList);
    layout->addLayout(buttons);
    // Collects copies first, because Compare empties m_servers, where these entries live.
    connect(m_pCompare, &QPushButton::clicked, this, [this] {
        std::vector<CComparedServer> servers;
        for (const Server& server : m_servers) {
            servers.push_back(server.server);
        }
        Compare(std::move(servers));
    });
    connect(m_pPush, &QPushButton::clicked, this, &CServersCompareWindow::PushSelected);
    // The task is the same one for comparing and pushing, so this stops either.
    connect(m_pCancel, &QPushButton::clicked, this, [this] {
        for (Server& server : m_servers) {
            server.task->Cancel();
        }
    });
    connect(m_pList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // An item not in the list gives -1, which as std::size_t is larger than any row count and
        // so fails the test against m_rows.
        const std::size_t row = static_cast<std::size_t>(m_pList->indexOfTopLevelItem(item));
        // itemChanged fires for each column; only the first one carries the check box.
        if (column == kTab && row < m_rows.size()) {
            if (item->checkState(kTab) == Qt::Checked) {
                m_checked.insert(m_rows[row]);
            } else {
                m_checked.erase(m_rows[row]);
            }
        }
    });
    connect(m_pList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const std::size_t row = static_cast<std::size_t>(m_pList->indexOfTopLevelItem(item));
        // The main window comes forward only if the view found the setting.
        if (row < m_rows.size() && m_view.GoToSetting(m_rows[row])) {
            m_view.window()->activateWindow();
        }
    });
    resize(960, 480);
}

// True with no servers at all, as before the first Compare.
bool CServersCompareWindow::Idle() const {
    return std::none_of(m_servers.begin(), m_servers.end(),
                        [](const Server& server) { return server.task->Busy(); });
}

// Stops the tasks but keeps entries and rows, so what was already read is still there when the
// window is shown again.
void CServersCompareWindow::hideEvent(QHideEvent* event) {
    for (Server& server : m_servers) {
        server.task->Cancel();
    }
    QWidget::hideEvent(event);
}

// Starts afresh: drops the old tasks, marks and results, builds one entry and column per server,
// then asks all servers side by side.
void CServersCompareWindow::Compare(std::vector<CComparedServer> servers) {
    // The tasks of an earlier compare go; what they still bring back is dropped.
    for (Server& server : m_servers) {
        // The entries hold plain pointers, so clearing m_servers alone would leave the old tasks
        // alive as children of the window, with callbacks that index into the new list.
        delete server.task;
    }
    m_servers.clear();
    m_checked.clear();
    m_bPushing = false;
    // A copy of the document's settings at this moment. Rows and pushes use it, so later edits in
    // the document show up only after another compare.
    m_table = m_view.CurrentTable();
    QStringList headers = {tr("Tab"), tr("Setting"), tr("In the Document")};
    for (CComparedServer& compared : servers) {
        headers.append(QString::fromStdString(compared.name));
        Server server;
        // The name was read for the header just above, before the move empties `compared`.
        server.server = std::move(compared);
        server.task = new CBackgroundTask(this);
        m_servers.push_back(std::move(server));
    }
    m_pList->clear();
    m_pList->setColumnCount(static_cast<int>(headers.size()));
    m_pList->setHeaderLabels(headers);
    // Labels can be long, so this column gets a fixed start width that the user can drag. It has
    // to follow setColumnCount, as the section must exist first.
    m_pList->header()->setSectionResizeMode(kSetting, QHeaderView::Interactive);
    m_pList->setColumnWidth(kSetting, 240);
    // A second loop, so that m_servers has its final size before the first task starts and `index`
    // stays good for the callbacks.
    for (std::size_t index = 0; index < m_servers.size(); ++index) {
        Server& server = m_servers[index];
        // The connection and table are copied for the task's thread, which must not read the
        // window's members.
        const CServerConnection connection = server.server.connection;
        const SettingsTable table = m_table;
        using Result = std::pair<ServerAnswer, std::vector<ServerDifference>>;
        auto take = [this, index](Result result) {
            Server& done = m_servers[index];
            if (result.first) {
                done.state = Phase::kAnswered;
                for (ServerDifference& difference : result.second) {
                    // Filed by setting name, which is how Rebuild and PushSelected look them up.
                    done.differences[std::string(difference.setting->name)] = std::move(difference);
                }
            } else {
                done.state = Phase::kNoAnswer;
                // Shown as the tooltip of the server's cells.
                done.error = result.first.cancelled ? "cancelled" : result.first.error;
            }
            Rebuild();
            UpdateState();
        };
        // Work that failed counts as a server without an answer, with why.
        server.task->Run<Result>(
            [connection, table](const std::atomic<bool>& cancel) {
                std::map<std::string, std::string> values;
                ServerAnswer answer =
                    AskVariables(connection.address, connection.password, values, {}, &cancel);
                std::vector<ServerDifference> differences;
                // Without an answer the values would be missing and not different, so nothing is
                // compared.
                if (answer) {
                    differences = CompareWithServer(table, values);
                }
                return Result(std::move(answer), std::move(differences));
            },
            take,
            [take](const std::string& message) {
                ServerAnswer failed;
                failed.error = message;
                // Takes the same path as silence, so both callbacks leave the entry and the window
                // in step.
                take(Result(std::move(failed), {}));
            });
    }
    Rebuild();
    UpdateState();
}

// Draws the whole list anew from m_servers, m_table and m_checked, in the order of the settings
// pages. A setting gets a row as soon as one server differs, so rows appear while other servers
// are still being read.
void CServersCompareWindow::Rebuild() {
    // Setting the check state of a new item would otherwise run the itemChanged handler and alter
    // m_checked during the drawing.
    const QSignalBlocker quiet(m_pList);
    m_pList->clear();
    m_rows.clear();
    for (const PageDescription* page : SettingsPages()) {
        for (const SettingDescription& setting : page->settings) {
            const std::string name(setting.name);
            // Pushing does not remove a difference, so the row stays and can show what the server
            // did with the value.
            const bool differs =
                std::any_of(m_servers.begin(), m_servers.end(),
                            [&](const Server& s) { return s.differences.contains(name); });
            if (!differs) {
                continue;
            }
            // Added together with its item, so that row n of the list is always m_rows[n]; the two
            // handlers in the constructor depend on this.
            m_rows.push_back(name);
            std::string value;
            m_table.GetSettingString(setting.name, value, StringForm::Raw);
            auto* item = new QTreeWidgetItem(m_pList);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(kTab, m_checked.contains(name) ? Qt::Checked : Qt::Unchecked);
            item->setText(kTab, FromLatin1(page->caption));
            item->setText(kSetting, FromLatin1(setting.label));
            item->setToolTip(kSetting, FromLatin1(setting.name));
            item->setText(kInDocument, FromLatin1(GameWordOf(value)));
            for (std::size_t index = 0; index < m_servers.size(); ++index) {
                const Server& server = m_servers[index];
                const int column = kFirstServer + static_cast<int>(index);
                const auto difference = server.differences.find(name);
                const auto pushed = server.pushed.find(name);
                QString cell;
                // The first case that fits wins. A push result comes before the phase, so a server
                // that was silent in the compare can still show what it did with a value sent
                // later.
                if (pushed != server.pushed.end()) {
                    cell = FromLatin1(pushed->second);
                } else if (server.state == Phase::kAsking) {
                    cell = tr("Asking...");
                } else if (server.state == Phase::kNoAnswer) {
                    cell = tr("No answer");
                    item->setToolTip(column, FromLatin1(server.error));
                } else if (difference == server.differences.end()) {
                    // This server agrees, so the document's value is also its own.
                    cell = FromLatin1(GameWordOf(value));
                } else {
                    cell = difference->second.missing ? tr("(not set)")
                                                      : FromLatin1(difference->second.onServer);
                    QFont bold = item->font(column);
                    bold.setBold(true);
                    item->setFont(column, bold);
                }
                item->setText(column, cell);
            }
        }
    }
}

// Sets the buttons and the text from the tasks and phases. It relies on a task no longer being
// busy when its callback runs, as the last answer is what turns Compare and Push on again.
void CServersCompareWindow::UpdateState() {
    const bool busy = !Idle();
    int asking = 0;
    int silent = 0;
    for (const Server& server : m_servers) {
        // Counted by phase: with three servers of which one has not answered, the text reads
        // "Reading the variables of 1 of 3 servers...".
        asking += server.state == Phase::kAsking ? 1 : 0;
        silent += server.state == Phase::kNoAnswer ? 1 : 0;
    }
    m_pCompare->setEnabled(!busy);
    // Off while a task runs, since a push needs the same tasks.
    m_pPush->setEnabled(!busy && !m_rows.empty());
    m_pCancel->setEnabled(busy);
    // From the first push until the next Compare the text is about sending, not about differences.
    if (m_bPushing) {
        m_pState->setText(busy ? tr("Sending to the servers...")
                               : tr("Sent. Each server's cell tells what it did with the value."));
        return;
    }
    QString text;
    if (asking > 0) {
        text = tr("Reading the variables of %1 of %2 servers...").arg(asking).arg(m_servers.size());
    } else if (silent == static_cast<int>(m_servers.size())) {
        m_pState->setText(tr("No server answered."));
        return;
    } else if (m_rows.empty()) {
        text = tr("Every server that answered holds every setting as the document does.");
    } else {
        text = tr("%1 settings differ on at least one server. Check those to send, then Push "
                  "Selected.")
                   .arg(m_rows.size());
    }
    // Added to either text above, so differences from some servers are not taken for the word of
    // all.
    if (silent > 0) {
        text += QLatin1Char(' ') + tr("%1 of the servers did not answer.").arg(silent);
    }
    m_pState->setText(text);
}

// Gives each server its own list of values and its own task, so a slow server does not hold up the
// others.
void CServersCompareWindow::PushSelected() {
    if (m_checked.empty()) {
        m_pState->setText(tr("Check the settings to send first."));
        return;
    }
    m_bPushing = true;
    for (Server& server : m_servers) {
        // What to send: each checked setting the server holds otherwise, or all checked ones to a
        // server that did not answer the compare.
        std::vector<std::pair<std::string, std::string>> chosen;
        for (const std::string& name : m_rows) {
            if (!m_checked.contains(name)) {
                continue;
            }
            // Example: a checked setting differs on server A, agrees on B, and C never answered.
            // It goes to A and C, and B is left alone.
            if (server.state != Phase::kAnswered || server.differences.contains(name)) {
                std::string value;
                m_table.GetSettingString(name, value, StringForm::Raw);
                chosen.emplace_back(name, GameWordOf(value));
            }
        }
        if (chosen.empty()) {
            continue;
        }
        const CServerConnection connection = server.server.connection;
        // Stays valid while the task lives: m_servers is resized only by Compare, which deletes
        // the tasks first.
        Server* const target = &server;
        using Results = std::vector<PushResult>;
        server.task->Run<Results>(
            [connection, chosen](const std::atomic<bool>& cancel) {
                Results results;
                bool silent = false;
                for (const auto& [name, word] : chosen) {
                    // Values not yet sent get no result, so their cells keep what they showed
                    // before.
                    if (cancel) {
                        break;
                    }
                    // After one value met silence, the others wait no time-out of their own.
                    if (silent) {
                        // If the second of five values meets silence, the other three are marked
                        // at once as not sent.
                        results.push_back({name, PushOutcome::kNoAnswer, "not sent"});
                        continue;
                    }
                    results.push_back(PushValue(connection.address, connection.password, name, word,
                                                {}, &cancel));
                    silent = results.back().outcome == PushOutcome::kNoAnswer;
                }
                return results;
            },
            [this, target](Results results) {
                for (const PushResult& result : results) {
                    // Kept by name until the next Compare; a later push of the same setting
                    // replaces it.
                    target->pushed[result.name] = result.Describe();
                }
                Rebuild();
                UpdateState();
            },
            [this, target, chosen](const std::string& message) {
                // The results are lost when the work fails, so each value of this batch shows the
                // message.
                for (const auto& [name, word] : chosen) {
                    target->pushed[name] = message;
                }
                Rebuild();
                UpdateState();
            });
    }
    UpdateState();
}
