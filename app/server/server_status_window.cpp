// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/server/server_status_window.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

#include "net/server_console.h"
#include "pages/latin1.h"
#include "platform/background_task.h"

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

}  // namespace

CServerStatusWindow::CServerStatusWindow(const CServerConnection& connection, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_connection(connection),
      m_pTask(new CBackgroundTask(this)),
      m_pTimer(new QTimer(this)),
      m_pState(new QLabel(this)),
      m_pInformation(new QLabel(this)),
      m_pPlayers(new QTreeWidget(this)),
      m_pCancel(new QPushButton(tr("&Cancel"), this)) {
    setObjectName(QStringLiteral("CServerStatusWindow"));
    setWindowTitle(tr("Server Status"));
    m_pState->setObjectName(QStringLiteral("state"));
    m_pState->setWordWrap(true);
    m_pInformation->setObjectName(QStringLiteral("information"));
    m_pInformation->setTextFormat(Qt::PlainText);
    m_pInformation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pPlayers->setObjectName(QStringLiteral("players"));
    m_pPlayers->setAccessibleName(tr("Players"));
    m_pPlayers->setRootIsDecorated(false);
    m_pPlayers->setHeaderLabels({tr("Score"), tr("Ping"), tr("Name")});
    m_pPlayers->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* refresh = new QPushButton(tr("&Refresh"), this);
    m_pCancel->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(refresh);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pState);
    layout->addWidget(m_pInformation);
    layout->addWidget(m_pPlayers);
    layout->addLayout(buttons);
    connect(refresh, &QPushButton::clicked, this, &CServerStatusWindow::Refresh);
    connect(m_pCancel, &QPushButton::clicked, this, [this] { m_pTask->Cancel(); });
    connect(m_pTimer, &QTimer::timeout, this, &CServerStatusWindow::Refresh);
    m_pTimer->setInterval(kRefreshMilliseconds);
    resize(480, 420);
}

void CServerStatusWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
    m_pTimer->start();
}

void CServerStatusWindow::hideEvent(QHideEvent* event) {
    m_pTimer->stop();
    m_pTask->Cancel();
    QWidget::hideEvent(event);
}

void CServerStatusWindow::Refresh() {
    const ServerAddress address = m_connection.address;
    const QString where = QString::fromStdString(FormatServerAddress(address));
    // The answer is read on the task's thread too: a long one never holds up the window.
    using Result = std::pair<ServerAnswer, ServerStatus>;
    const bool started = m_pTask->Run<Result>(
        [address](const std::atomic<bool>& cancel) {
            ServerAnswer answer = AskStatus(address, {}, &cancel);
            ServerStatus status = answer ? ParseServerStatus(answer.text) : ServerStatus{};
            return Result(std::move(answer), std::move(status));
        },
        [this, where](Result result) {
            const auto& [answer, status] = result;
            m_pCancel->setEnabled(false);
            const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"));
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
            m_pPlayers->clear();
            QList<QTreeWidgetItem*> rows;
            rows.reserve(static_cast<qsizetype>(status.players.size()));
            for (const ServerPlayer& player : status.players) {
                auto* item = new QTreeWidgetItem;
                item->setText(0, QString::number(player.score));
                item->setText(1, QString::number(player.ping));
                item->setText(2, FromLatin1(player.name));
                rows.append(item);
            }
            m_pPlayers->addTopLevelItems(rows);
        },
        [this](const std::string& message) {
            m_pCancel->setEnabled(false);
            m_pState->setText(QString::fromStdString(message));
        });
    if (started) {
        m_pCancel->setEnabled(true);
        // A refresh keeps the last answer, or the last silence, in view until the next one.
        if (m_pState->text().isEmpty()) {
            m_pState->setText(tr("Asking %1...").arg(where));
        }
    }
}
