// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/server/server_console_window.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "net/server_console.h"
#include "pages/latin1.h"
#include "platform/background_task.h"

// Sends typed commands to the chosen server's remote console and collects the answers in a
// read-only pane. Send starts a background task with its own copy of the connection and the
// command; the task's callbacks put the answer, the error or a cancel note through Append and free
// the buttons. One command runs at a time, since Send turns back while the task is busy. The event
// filter walks the history that Send fills, and hiding the window cancels the task.
CServerConsoleWindow::CServerConsoleWindow(const CServerConnection& connection, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_connection(connection),
      m_pTask(new CBackgroundTask(this)),
      m_pOutput(new QPlainTextEdit(this)),
      m_pCommand(new QLineEdit(this)),
      m_pSend(new QPushButton(tr("&Send"), this)),
      m_pCancel(new QPushButton(tr("&Cancel"), this)) {
    setObjectName(QStringLiteral("CServerConsoleWindow"));
    setWindowTitle(tr("Remote Console"));
    m_pOutput->setObjectName(QStringLiteral("output"));
    m_pOutput->setAccessibleName(tr("Console output"));
    m_pOutput->setReadOnly(true);
    m_pOutput->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_pOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The oldest lines go first: a long session, or a server that talks a lot, never grows the
    // pane without end.
    m_pOutput->setMaximumBlockCount(kMostConsoleLines);
    m_pCommand->setObjectName(QStringLiteral("command"));
    m_pCommand->installEventFilter(this);
    auto* label = new QLabel(tr("Co&mmand:"), this);
    label->setBuddy(m_pCommand);
    m_pCancel->setEnabled(false);
    auto* line = new QHBoxLayout;
    line->addWidget(label);
    line->addWidget(m_pCommand, 1);
    line->addWidget(m_pSend);
    line->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pOutput);
    layout->addLayout(line);
    connect(m_pCommand, &QLineEdit::returnPressed, this, &CServerConsoleWindow::Send);
    connect(m_pSend, &QPushButton::clicked, this, &CServerConsoleWindow::Send);
    connect(m_pCancel, &QPushButton::clicked, this, [this] { m_pTask->Cancel(); });
    resize(640, 420);
}

void CServerConsoleWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_pCommand->setFocus();
}

void CServerConsoleWindow::hideEvent(QHideEvent* event) {
    m_pTask->Cancel();
    QWidget::hideEvent(event);
}

// The pane is scrolled to its end explicitly, because appendPlainText alone follows new text only
// when the view was already at the bottom.
void CServerConsoleWindow::Append(const QString& text) {
    m_pOutput->appendPlainText(text);
    m_pOutput->verticalScrollBar()->setValue(m_pOutput->verticalScrollBar()->maximum());
}

void CServerConsoleWindow::Send() {
    const QString command = m_pCommand->text().trimmed();
    // Return in the command line gets here even while the Send button is disabled, so the busy
    // test can't be left to the button.
    if (command.isEmpty() || m_pTask->Busy()) {
        return;
    }
    // m_connection refers to an object that a later Connect to Server overwrites; the copy keeps
    // the address and password as they were at sending.
    const CServerConnection connection = m_connection;
    const std::string text = command.toLatin1().toStdString();
    const bool started = m_pTask->Run<ServerAnswer>(
        [connection, text](const std::atomic<bool>& cancel) {
            return AskConsole(connection.address, connection.password, text, {}, &cancel);
        },
        [this](ServerAnswer answer) {
            m_pSend->setEnabled(true);
            m_pCancel->setEnabled(false);
            if (!answer) {
                Append(answer.cancelled ? tr("(cancelled)") : FromLatin1(answer.error));
            } else {
                QString shown = FromLatin1(answer.text);
                // appendPlainText starts a paragraph of its own, so trailing newlines would show
                // as blank lines: "a\n\n" is shown as "a".
                while (shown.endsWith(QLatin1Char('\n'))) {
                    shown.chop(1);
                }
                Append(shown);
            }
        },
        [this](const std::string& message) {
            m_pSend->setEnabled(true);
            m_pCancel->setEnabled(false);
            Append(QString::fromStdString(message));
        });
    // Echo and history wait until the task has taken the command; a refused one stays in the line,
    // ready to be sent again.
    if (!started) {
        return;
    }
    Append(QStringLiteral("> ") + command);
    // A command repeated at once is stored once: status, status gives one entry, while status,
    // map, status gives three.
    if (m_history.empty() || m_history.back() != command) {
        m_history.push_back(command);
    }
    m_historyAt = m_history.size();
    m_pCommand->clear();
    m_pSend->setEnabled(false);
    m_pCancel->setEnabled(true);
}

bool CServerConsoleWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pCommand && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With two entries m_historyAt starts at 2: Up shows entry 1, then 0, and a further Up
        // goes on to the line edit. Down climbs back, and at 2 it empties the line.
        if (key == Qt::Key_Up && m_historyAt > 0) {
            m_pCommand->setText(m_history[--m_historyAt]);
            return true;
        }
        if (key == Qt::Key_Down && m_historyAt < m_history.size()) {
            ++m_historyAt;
            m_pCommand->setText(m_historyAt < m_history.size() ? m_history[m_historyAt]
                                                               : QString());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
