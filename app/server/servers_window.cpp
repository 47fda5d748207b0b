// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/server/servers_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/server/server_edit_dialog.h"
#include "app/server/server_passwords.h"
#include "net/server_console.h"
#include "pages/latin1.h"
#include "platform/background_task.h"
#include "platform/secret_store.h"
#include "platform/server_list_profile.h"

namespace {

// How long a status question waits: the list is asked again every few seconds.
const UdpExchangeOptions kStatusOptions{std::chrono::milliseconds(2000),
                                        std::chrono::milliseconds(300),
                                        std::chrono::milliseconds(4000)};

}  // namespace

// Only builds and connects the widgets: no list is read and no server asked until the window is
// first shown. From then on Reload fills m_servers, Rebuild turns it into rows, and Refresh starts
// the questions whose answers go into m_live and from there into the rows.
CServersWindow::CServersWindow(Platform& platform, CServerPasswords& passwords,
                               CompareRequest compare, QWidget* parent)
    : QWidget(parent),
      m_platform(platform),
      m_passwords(passwords),
      m_compare(std::move(compare)),
      m_pGroup(new QComboBox(this)),
      m_pList(new QTreeWidget(this)),
      m_pEdit(new QPushButton(tr("&Edit..."), this)),
      m_pRemove(new QPushButton(tr("&Remove"), this)),
      m_pTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("CServersWindow"));
    setWindowTitle(tr("Servers"));
    m_pGroup->setObjectName(QStringLiteral("group"));
    auto* groupLabel = new QLabel(tr("&Group:"), this);
    groupLabel->setBuddy(m_pGroup);
    m_pList->setObjectName(QStringLiteral("servers"));
    m_pList->setAccessibleName(tr("Servers"));
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setHeaderLabels({tr("Name"), tr("Address"), tr("Groups"), tr("Host Name"), tr("Map"),
                              tr("Players"), tr("Ping")});
    m_pList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* add = new QPushButton(tr("&Add..."), this);
    add->setObjectName(QStringLiteral("add"));
    m_pEdit->setObjectName(QStringLiteral("edit"));
    m_pRemove->setObjectName(QStringLiteral("remove"));
    auto* compareButton = new QPushButton(tr("Com&pare..."), this);
    compareButton->setObjectName(QStringLiteral("compare"));
    compareButton->setToolTip(
        tr("Compare the selected servers, or all shown, with the document, and push settings"));
    auto* top = new QHBoxLayout;
    top->addWidget(groupLabel);
    top->addWidget(m_pGroup, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(m_pEdit);
    buttons->addWidget(m_pRemove);
    buttons->addStretch();
    buttons->addWidget(compareButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pList, 1);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &CServersWindow::AddServer);
    connect(m_pEdit, &QPushButton::clicked, this, &CServersWindow::EditServer);
    connect(m_pRemove, &QPushButton::clicked, this, &CServersWindow::RemoveServer);
    // Hands the callback copies of the servers, so it may keep them whatever happens to the list
    // later. An empty std::function throws when called, hence the test of m_compare.
    connect(compareButton, &QPushButton::clicked, this, [this] {
        const std::vector<ListedServer> chosen = ChosenServers();
        if (!chosen.empty() && m_compare) {
            m_compare(chosen);
        }
    });
    connect(m_pList, &QTreeWidget::itemActivated, this, [this] { EditServer(); });
    // Edit and Remove work on exactly one server, so they go off for none and for several. Compare
    // stays on, as ChosenServers takes any selection, even an empty one.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] {
        const bool one = m_pList->selectedItems().size() == 1;
        m_pEdit->setEnabled(one);
        m_pRemove->setEnabled(one);
    });
    // The new rows are asked about at once, as the timer could leave them at "Asking..." for up to
    // five seconds. ListGroups blocks this signal while it refills the box, so whoever calls it
    // must rebuild the rows itself.
    connect(m_pGroup, &QComboBox::currentIndexChanged, this, [this] {
        Rebuild();
        Refresh();
    });
    connect(m_pTimer, &QTimer::timeout, this, &CServersWindow::Refresh);
    m_pTimer->setInterval(kRefreshMilliseconds);
    m_pEdit->setEnabled(false);
    m_pRemove->setEnabled(false);
}

// Compares the text of the name cells, so a server that the group filter hides has no row and
// gives null too, though it is still in m_servers.
QTreeWidgetItem* CServersWindow::Row(const std::string& name) const {
    for (int row = 0; row < m_pList->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_pList->topLevelItem(row);
        if (item->text(kName).toStdString() == name) {
            return item;
        }
    }
    return nullptr;
}

void CServersWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show reads the profile, and not even that one if Reload was called before.
    // Later shows keep the list held in memory.
    if (!m_bLoaded) {
        Reload();
    }
    // Asked here because the timer fires for the first time only after a whole interval.
    Refresh();
    m_pTimer->start();
}

void CServersWindow::hideEvent(QHideEvent* event) {
    // The timer stops first, so that no new question starts behind the cancelled ones. The task
    // objects stay in m_tasks and are used again at the next show.
    m_pTimer->stop();
    for (auto& [key, task] : m_tasks) {
        task->Cancel();
    }
    QWidget::hideEvent(event);
}

// The groups are listed before the rows are built, because Shown reads the filter from the group
// box. No server is asked here: that is left to the caller or to the next tick of the timer.
void CServersWindow::Reload() {
    m_bLoaded = true;
    m_servers = ReadServerList(m_platform);
    ListGroups();
    Rebuild();
}

void CServersWindow::ListGroups() {
    // Index 0 is the entry for all servers and -1 an empty box. Both are held as an empty text,
    // which leads back to index 0 below.
    const QString current = m_pGroup->currentIndex() > 0 ? m_pGroup->currentText() : QString();
    // Without the blocker, clear() and the calls after it would emit currentIndexChanged, and the
    // window would rebuild and ask servers with the box half filled.
    const QSignalBlocker quiet(m_pGroup);
    m_pGroup->clear();
    m_pGroup->addItem(tr("All servers"));
    for (const std::string& group : AllGroups(m_servers)) {
        m_pGroup->addItem(QString::fromStdString(group));
    }
    // A group that lost its last server is not found: findText gives -1, max(-1, 0) gives 0, and
    // the filter falls back to all servers.
    const int again = current.isEmpty() ? -1 : m_pGroup->findText(current, Qt::MatchExactly);
    m_pGroup->setCurrentIndex(std::max(again, 0));
}

bool CServersWindow::Shown(const ListedServer& server) const {
    return m_pGroup->currentIndex() <= 0 || InGroup(server, m_pGroup->currentText().toStdString());
}

void CServersWindow::Rebuild() {
    // Tasks of servers that left the list or changed their address go, their answers with them.
    for (auto task = m_tasks.begin(); task != m_tasks.end();) {
        // The key holds the name and the address, so a rename also ends the task and drops the
        // last answer. A change of groups alone leaves the key, and with it both of them, as they
        // were.
        const bool listed = std::any_of(m_servers.begin(), m_servers.end(),
                                        [&](const auto& s) { return KeyOf(s) == task->first; });
        if (listed) {
            ++task;
        } else {
            // The key is read from the map's entry for the erase in m_live, so that must come
            // before the entry itself is erased. erase() then returns the next entry, which keeps
            // the loop's iterator valid.
            delete task->second;
            m_live.erase(task->first);
            task = m_tasks.erase(task);
        }
    }
    // clear() deletes the items, so the selection is carried over as names. A server that was just
    // renamed is not found among them and comes back unselected.
    std::vector<std::string> selected;
    for (const QTreeWidgetItem* item : m_pList->selectedItems()) {
        selected.push_back(item->text(kName).toStdString());
    }
    m_pList->clear();
    for (const ListedServer& server : m_servers) {
        if (!Shown(server)) {
            continue;
        }
        auto* row = new QTreeWidgetItem(m_pList);
        row->setText(kName, QString::fromStdString(server.name));
        row->setText(kAddress, QString::fromStdString(server.address));
        row->setText(kGroups, QString::fromStdString(FormatGroups(server.groups)));
        // The key travels with the row, so that an answer coming in later can find the row again
        // by name and address, whatever its position is by then.
        row->setData(kName, Qt::UserRole, QString::fromStdString(KeyOf(server)));
        // For a server not asked yet, operator[] adds a blank entry with `asked` false, which
        // ShowLive shows as "Asking...". For the others it brings back the last answer, so a
        // rebuild doesn't blank the live columns.
        ShowLive(row, m_live[KeyOf(server)]);
        row->setSelected(std::find(selected.begin(), selected.end(), server.name) !=
                         selected.end());
    }
}

// The columns from kHostName to kPing are 3 to 6 and take the cells 0 to 3: kPlayers, column 5,
// takes cell 2. The cells must keep the order of the columns. value() gives an empty text for a
// cell that isn't there.
void CServersWindow::ShowLive(QTreeWidgetItem* row, const Live& live) const {
    const QStringList cells = live.asked ? live.cells : QStringList{tr("Asking..."), {}, {}, {}};
    for (int column = kHostName; column <= kPing; ++column) {
        row->setText(column, cells.value(column - kHostName));
        row->setToolTip(column, live.tip);
    }
}

// Starts one question for each shown server whose address parses. Servers hidden by the filter are
// not asked and keep their last answer in m_live.
void CServersWindow::Refresh() {
    for (const ListedServer& server : m_servers) {
        if (!Shown(server)) {
            continue;
        }
        const std::optional<ServerAddress> address = ParseServerAddress(server.address);
        if (!address) {
            continue;
        }
        const std::string key = KeyOf(server);
        // A reference into the map: a new key starts as null, and the task made below is stored
        // through it. The window is the task's parent, and Rebuild deletes it earlier when its key
        // leaves the list.
        CBackgroundTask*& task = m_tasks[key];
        if (task == nullptr) {
            task = new CBackgroundTask(this);
        }
        using Result = std::pair<ServerAnswer, ServerStatus>;
        // Holds the key by value and no row or server, because the rows and the list may be
        // replaced while the question is under way. The same lambda takes answers and failures, so
        // both reach the row by one path.
        auto show = [this, key](Result result) {
            const auto& [answer, status] = result;
            // A cancelled question tells nothing about the server, so the cells keep what they
            // showed before, and a hidden window comes back with its last answers.
            if (answer.cancelled) {
                return;
            }
            Live& live = m_live[key];
            const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"));
            live.asked = true;
            if (answer) {
                // Three players on a server whose maxclients is 16 show as "3/16"; when the server
                // doesn't tell its maxclients, as "3/?".
                const std::string most = status.Info("maxclients");
                live.cells = {FromLatin1(status.Info("hostname")),
                              FromLatin1(status.Info("mapname")),
                              QStringLiteral("%1/%2")
                                  .arg(status.players.size())
                                  .arg(most.empty() ? QStringLiteral("?") : FromLatin1(most)),
                              tr("%1 ms").arg(answer.roundTrip.count())};
                live.tip = tr("Answered at %1").arg(time);
            } else {
                // The other cells are emptied, so that a map or a ping from an earlier answer
                // doesn't stand beside "No answer".
                live.cells = {tr("No answer"), {}, {}, {}};
                live.tip = tr("No answer at %1: %2").arg(time, FromLatin1(answer.error));
            }
            // The answer is already in m_live, so finding no row is fine: Rebuild shows it once
            // the filter lets the server in again.
            for (int row = 0; row < m_pList->topLevelItemCount(); ++row) {
                QTreeWidgetItem* item = m_pList->topLevelItem(row);
                if (item->data(kName, Qt::UserRole).toString().toStdString() == key) {
                    ShowLive(item, live);
                }
            }
        };
        // Work that failed shows as a question without an answer, with why.
        task->Run<Result>(
            [address = *address](const std::atomic<bool>& cancel) {
                // Runs in the task and uses its own copy of the address, not the window's members.
                // The text is parsed only when there was an answer; otherwise the status stays
                // empty and `show` goes by the answer alone.
                ServerAnswer answer = AskStatus(address, kStatusOptions, &cancel);
                ServerStatus status = answer ? ParseServerStatus(answer.text) : ServerStatus{};
                return Result(std::move(answer), std::move(status));
            },
            show,
            [show](const std::string& message) {
                ServerAnswer answer;
                answer.error = message;
                show(Result(std::move(answer), ServerStatus{}));
            });
    }
}

// The common end of adding, editing and removing. When the profile can't be written the user is
// told, but the changed list stays in memory and in the window. The groups come before the rows
// that they filter, and the questions last, when Rebuild has dropped the tasks of old keys.
void CServersWindow::Store() {
    if (!WriteServerList(m_platform, m_servers)) {
        m_platform.ShowMessage("Couldn't write the server list to the profile.",
                               Mb::Ok | Mb::IconExclamation);
    }
    ListGroups();
    Rebuild();
    Refresh();
}

void CServersWindow::AddServer() {
    CServerEditDialog dialog(m_servers, ListedServer{}, {}, false, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const ListedServer server = dialog.Server();
    // The dereference needs an address that parses, so the dialog must accept no other.
    const ServerAddress address = *ParseServerAddress(server.address);
    const std::string password = dialog.PasswordBytes();
    // With the box ticked the password is remembered even when it is empty. Unticked, only a
    // password that was typed is handed to Keep.
    if (dialog.Remember()->isChecked()) {
        m_passwords.Remember(address, password);
    } else if (!password.empty()) {
        m_passwords.Keep(address, password);
    }
    m_servers.push_back(server);
    Store();
}

// The secret store's waits and the dialogs run events: the list may change meanwhile (a Remove,
// a reload), so no iterator or index into it is held across them; the server is found again by
// its name after each.
void CServersWindow::EditServer() {
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    if (selected.size() != 1) {
        return;
    }
    const std::string name = selected.front()->text(kName).toStdString();
    const ListedServer* found = FindServer(m_servers, name);
    if (found == nullptr) {
        return;
    }
    const ServerAddress before = *ParseServerAddress(found->address);
    // `stored` stays optional to the end: whether the store held a password decides below what is
    // forgotten and what is written. A stored password goes before one that is merely known.
    const std::optional<std::string> stored = m_passwords.Stored(before);
    const std::string password = stored ? *stored : m_passwords.Known(before).value_or("");
    found = FindServer(m_servers, name);
    if (found == nullptr) {
        return;  // removed while the store answered
    }
    const ListedServer original = *found;
    // The dialog gets the list without the server being edited, so the server's own name doesn't
    // stand in it as somebody else's.
    std::vector<ListedServer> others = m_servers;
    std::erase_if(others, [&](const ListedServer& s) { return s.name == name; });
    CServerEditDialog dialog(others, original, password, stored.has_value(), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const ListedServer server = dialog.Server();
    const ServerAddress address = *ParseServerAddress(server.address);
    const std::string typed = dialog.PasswordBytes();
    const bool remember = dialog.Remember()->isChecked();
    // Looks for the old name, as the dialog may have changed it. From here to the assignment no
    // events run, so the iterator stays valid.
    const auto edited = std::find_if(m_servers.begin(), m_servers.end(),
                                     [&](const ListedServer& s) { return s.name == name; });
    if (edited == m_servers.end()) {
        return;  // removed while the dialog showed
    }
    // The password is kept by address (its host in any case): another listed server of the old
    // address still uses it.
    const bool beforeShared = std::any_of(m_servers.begin(), m_servers.end(), [&](const auto& s) {
        // Must be worked out before the entry is overwritten: after a rename its new name would
        // differ from `name`, and the server would count as another one that shares its address.
        const std::optional<ServerAddress> other = ParseServerAddress(s.address);
        return s.name != name && other && SecretKeyOf(*other) == SecretKeyOf(before);
    });
    *edited = server;
    // Forgetting comes before remembering: if the old and the new address have the same key, the
    // other order would drop the password just stored.
    if (stored && (!remember || !(address == before)) && !beforeShared) {
        m_passwords.ForgetStored(before);
    }
    if (remember) {
        // The store is written only when it held nothing, or when the password or the address
        // changed. An edit of just the name or the groups leaves it alone.
        if (!stored || *stored != typed || !(address == before)) {
            m_passwords.Remember(address, typed);
        }
    } else if (!typed.empty() || !password.empty()) {
        // An empty password is passed on too when there was one before, so that emptying the field
        // takes effect.
        m_passwords.Keep(address, typed);
    }
    Store();
}

void CServersWindow::RemoveServer() {
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    if (selected.size() != 1) {
        return;
    }
    const std::string name = selected.front()->text(kName).toStdString();
    if (m_platform.ShowMessage("Remove the server \"" + name + "\" from the list?",
                               Mb::YesNo | Mb::IconQuestion) != Id::Yes) {
        return;
    }
    const ListedServer* removed = FindServer(m_servers, name);
    if (removed == nullptr) {
        return;
    }
    // Copied, because `removed` points into m_servers and the erase on the next line makes it
    // invalid.
    const std::string address = removed->address;
    // Erased before the search for a shared address, or the server would find itself there and its
    // password would never be forgotten.
    std::erase_if(m_servers, [&](const ListedServer& s) { return s.name == name; });
    // Its password goes too, unless another server of the list shares the address.
    const auto shared = std::any_of(m_servers.begin(), m_servers.end(), [&](const auto& s) {
        const std::optional<ServerAddress> other = ParseServerAddress(s.address);
        return other && SecretKeyOf(*other) == SecretKeyOf(*ParseServerAddress(address));
    });
    if (!shared) {
        m_passwords.ForgetAll(*ParseServerAddress(address));
    }
    Store();
}

// Goes through the rows and not m_servers, so that servers hidden by the filter are left out even
// when nothing is selected. The servers come in the order of the rows.
std::vector<ListedServer> CServersWindow::ChosenServers() const {
    std::vector<ListedServer> chosen;
    const bool any = !m_pList->selectedItems().isEmpty();
    for (int row = 0; row < m_pList->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = m_pList->topLevelItem(row);
        if (any && !item->isSelected()) {
            continue;
        }
        if (const ListedServer* server = FindServer(m_servers, item->text(kName).toStdString())) {
            chosen.push_back(*server);
        }
    }
    return chosen;
}
