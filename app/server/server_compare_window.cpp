// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/server/server_compare_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>
#include <utility>

#include "app/cfgwright_view.h"
#include "net/server_console.h"
#include "pages/latin1.h"
#include "platform/background_task.h"

namespace {

// Reads a server's variables, lists the settings whose values differ from the document's, and
// sends back the ones the user checks. Reading and sending share one background task: each copies
// its input first, works on those copies, and hands its result to a callback that updates the
// widgets. A row's number in the list is also its index in m_differences, so the two must be
// filled together and the list never sorted or thinned by itself. Pushing depends on an earlier
// successful comparison and doesn't refresh it; only comparing again does.
enum Column { kTab, kSetting, kOnServer, kInDocument, kResult };

}  // namespace

CServerCompareWindow::CServerCompareWindow(const CServerConnection& connection,
                                           CCfgwrightView& view, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_connection(connection),
      m_view(view),
      m_pTask(new CBackgroundTask(this)),
      m_pState(new QLabel(this)),
      m_pList(new QTreeWidget(this)),
      m_pCompare(new QPushButton(tr("Compare &Again"), this)),
      m_pPush(new QPushButton(tr("&Push Selected to Server"), this)),
      m_pCancel(new QPushButton(tr("&Cancel"), this)) {
    setObjectName(QStringLiteral("CServerCompareWindow"));
    setWindowTitle(tr("Compare with Server"));
    m_pState->setObjectName(QStringLiteral("state"));
    m_pState->setWordWrap(true);
    m_pList->setObjectName(QStringLiteral("differences"));
    m_pList->setAccessibleName(tr("Differences with the server"));
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setHeaderLabels(
        {tr("Tab"), tr("Setting"), tr("On the Server"), tr("In the Document"), tr("Pushed")});
    m_pList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Long labels would push the values out of sight.
    m_pList->header()->setSectionResizeMode(kSetting, QHeaderView::Interactive);
    m_pList->setColumnWidth(kSetting, 240);
    // Nothing can be pushed until a comparison has filled m_differences; from then on Busy()
    // decides.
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
    connect(m_pCompare, &QPushButton::clicked, this, &CServerCompareWindow::Compare);
    connect(m_pPush, &QPushButton::clicked, this, &CServerCompareWindow::PushSelected);
    connect(m_pCancel, &QPushButton::clicked, this, [this] { m_pTask->Cancel(); });
    connect(m_pList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // An index of -1, for an item that isn't top-level, becomes a huge unsigned number, so the
        // range check below turns it away too.
        const std::size_t row = static_cast<std::size_t>(m_pList->indexOfTopLevelItem(item));
        if (row < m_differences.size() && m_view.GoToSetting(m_differences[row].setting->name)) {
            m_view.window()->activateWindow();
        }
    });
    resize(900, 480);
}

// Push depends on m_differences as well, so this has to be called after that vector changes, not
// before.
void CServerCompareWindow::Busy(bool busy) {
    m_pCompare->setEnabled(!busy);
    m_pPush->setEnabled(!busy && !m_differences.empty());
    m_pCancel->setEnabled(busy);
}

// Puts the buttons back in use and leaves the rows and m_differences alone, so an earlier
// comparison can still be pushed after a failure.
void CServerCompareWindow::Failed(const std::string& message) {
    Busy(false);
    m_pState->setText(QString::fromStdString(message));
}

// Only asks the running work to stop: the work notices when it next looks at its cancel flag.
void CServerCompareWindow::hideEvent(QHideEvent* event) {
    m_pTask->Cancel();
    QWidget::hideEvent(event);
}

void CServerCompareWindow::Compare() {
    // The connection and the table are copied before the work starts, so it touches no member of
    // the window and compares the document as it was at this moment.
    const CServerConnection connection = m_connection;
    const SettingsTable table = m_view.CurrentTable();
    using Result = std::pair<ServerAnswer, std::vector<ServerDifference>>;
    const bool started = m_pTask->Run<Result>(
        [connection, table](const std::atomic<bool>& cancel) {
            std::map<std::string, std::string> values;
            ServerAnswer answer =
                AskVariables(connection.address, connection.password, values, {}, &cancel);
            std::vector<ServerDifference> differences;
            // Without an answer the values may be incomplete, so no differences are worked out
            // from them.
            if (answer) {
                differences = CompareWithServer(table, values);
            }
            return Result(std::move(answer), std::move(differences));
        },
        [this](Result result) {
            Busy(false);
            // A cancelled or failed read returns before anything is replaced: the last good list
            // stays, still matching m_differences.
            if (!result.first) {
                m_pState->setText(result.first.cancelled ? tr("Cancelled.")
                                                         : FromLatin1(result.first.error));
                return;
            }
            // From here to the end of the loop the vector and the rows are rebuilt in the same
            // order, which PushSelected() and the activation handler rely on.
            m_differences = std::move(result.second);
            m_pList->clear();
            for (const ServerDifference& difference : m_differences) {
                auto* item = new QTreeWidgetItem(m_pList);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // Giving the item a state is what makes its checkbox appear. Rows start unchecked,
                // so nothing is sent that the user didn't pick.
                item->setCheckState(kTab, Qt::Unchecked);
                item->setText(kTab, FromLatin1(difference.page->caption));
                item->setText(kSetting, FromLatin1(difference.setting->label));
                item->setToolTip(kSetting, FromLatin1(difference.setting->name));
                // A variable the server lacks is told apart from one that is set to an empty
                // value.
                item->setText(kOnServer, difference.missing ? tr("(not set)")
                                                            : FromLatin1(difference.onServer));
                item->setText(kInDocument, FromLatin1(difference.inDocument));
            }
            m_pState->setText(
                m_differences.empty() ? tr("The server holds every setting as the document does.")
                : m_differences.size() == 1
                    ? tr("1 setting differs from the server. Check it to send it, then Push "
                         "Selected to Server.")
                    : tr("%1 settings differ from the server. Check those to send, then Push "
                         "Selected to Server.")
                          .arg(m_differences.size()));
            // The call at the top of this callback still saw the old m_differences. If 3
            // differences became none, that call enabled Push and this one disables it again.
            Busy(false);
        },
        [this](const std::string& message) { Failed(message); });
    // The buttons are locked only when the work really started; otherwise no callback of this call
    // would come to unlock them.
    if (started) {
        Busy(true);
        m_pState->setText(tr("Reading the server's variables..."));
    }
}

void CServerCompareWindow::PushSelected() {
    std::vector<std::pair<int, ServerDifference>> chosen;
    for (int row = 0; row < m_pList->topLevelItemCount(); ++row) {
        if (m_pList->topLevelItem(row)->checkState(kTab) == Qt::Checked) {
            // The difference is copied along with its row number, so the result can be written
            // beside the right setting later. Compare and Push are disabled meanwhile, which keeps
            // the row numbers valid.
            chosen.emplace_back(row, m_differences[static_cast<std::size_t>(row)]);
        }
    }
    if (chosen.empty()) {
        m_pState->setText(tr("Check the settings to send first."));
        return;
    }
    const CServerConnection connection = m_connection;
    using Results = std::vector<std::pair<int, PushResult>>;
    const bool started = m_pTask->Run<Results>(
        [connection, chosen](const std::atomic<bool>& cancel) {
            Results results;
            for (const auto& [row, difference] : chosen) {
                // Looked at between settings: those already sent stay sent, and the results
                // gathered so far are still returned and shown.
                if (cancel) {
                    break;
                }
                results.emplace_back(row, PushValue(connection.address, connection.password,
                                                    std::string(difference.setting->name),
                                                    difference.inDocument, {}, &cancel));
            }
            return results;
        },
        [this](Results results) {
            int set = 0;
            for (const auto& [row, result] : results) {
                m_pList->topLevelItem(row)->setText(kResult, FromLatin1(result.Describe()));
                set += result.outcome == PushOutcome::kSet ? 1 : 0;
            }
            // The total counts results, not checked rows. With 3 rows checked, a cancel seen
            // before the third and one of the other two set, it reads "1 of 2".
            m_pState->setText(tr("%1 of %2 sent settings set; the column Pushed tells the rest.")
                                  .arg(set)
                                  .arg(results.size()));
            Busy(false);
        },
        [this](const std::string& message) { Failed(message); });
    if (started) {
        Busy(true);
        m_pState->setText(tr("Sending to the server..."));
    }
}
