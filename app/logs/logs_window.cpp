// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/logs/logs_window.h"

#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <system_error>
#include <utility>

#include "document/cfgwright_doc.h"
#include "document/directories.h"
#include "game/file_names.h"
#include "platform/background_task.h"
#include "platform/platform.h"
#include "store/log_follower.h"

namespace fs = std::filesystem;

namespace {

// The window's thread shows the lines of one poll at once: few enough that it is never held up
// for long, however large the file.
LogFollowerLimits WindowLimits() {
    LogFollowerLimits limits;
    // What is left over comes with later polls: Take polls again at once while a batch says there
    // is more. A backlog of 5000 lines takes at least three polls.
    limits.maxLinesPerPoll = 2000;
    return limits;
}

}  // namespace

// What the reading thread owns: one poll at a time reads the file and its lines.
struct CLogsWindow::Reading {
    explicit Reading(fs::path file) : follower(std::move(file), WindowLimits()) {}
    // The window's thread asks this for File() even while a poll may be running. The two readers
    // below are touched only inside the poll.
    CLogFollower follower;
    CConsoleLogReader reader;
    CStdLogReader stdLog;
};

// What one poll brings back to the window.
struct CLogsWindow::Batch {
    // In file order, already sorted into kinds by the reader; Take moves them into m_lines.
    std::vector<ShownLogLine> lines;
    // The lines belong to a file begun anew, so what the window holds goes before they are added.
    bool restarted = false;
    bool more = false;
    bool missing = false;
    std::string note;
    // Goes before `missing` and `note` when Take chooses the state text.
    std::string error;
    // A standard log: its current map and the players' frags on it.
    bool stdLog = false;
    std::string map;
    std::vector<StdLogPlayer> players;
    std::string problem;
};

namespace {

// The kinds of line that the window shows, as the list offers them.
constexpr std::pair<const char*, unsigned> kKinds[] = {
    {"All lines", 0},
    {"Chat", kChatLine},
    {"Connections", kConnectLine},
    {"Remote commands", kRconLine},
    {"Errors and warnings", kErrorLine},
};

// For display only. The lists keep the path itself as UTF-8 in the item data, since the native
// separators here would not match in findData.
QString Shown(const fs::path& file) {
    return QDir::toNativeSeparators(QString::fromStdString(PathToUtf8(file)));
}

}  // namespace

// Builds the controls and their connections but reads no file: the list of files stays empty until
// Refresh, and polling starts with showEvent. The document, directories and platform are held by
// reference and must outlive the window.
CLogsWindow::CLogsWindow(const CCfgwrightDoc& doc, const CDirectories& directories,
                         Platform& platform, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_doc(doc),
      m_directories(directories),
      m_platform(platform),
      m_pTask(new CBackgroundTask(this)),
      m_pTimer(new QTimer(this)),
      m_pFiles(new QComboBox(this)),
      m_pKinds(new QComboBox(this)),
      m_pSearch(new QLineEdit(this)),
      m_pPause(new QPushButton(tr("&Pause"), this)),
      m_pClear(new QPushButton(tr("&Clear"), this)),
      m_pState(new QLabel(this)),
      m_pText(new QPlainTextEdit(this)),
      m_pFragsTitle(new QLabel(this)),
      m_pFrags(new QTableWidget(this)) {
    setObjectName(QStringLiteral("CLogsWindow"));
    setWindowTitle(tr("Logs"));
    m_pFiles->setObjectName(QStringLiteral("files"));
    auto* filesLabel = new QLabel(tr("&File:"), this);
    filesLabel->setObjectName(QStringLiteral("filesLabel"));
    // A buddy lets the label's mnemonic move the focus to the list.
    filesLabel->setBuddy(m_pFiles);
    auto* choose = new QPushButton(tr("Choose &Other File..."), this);
    choose->setObjectName(QStringLiteral("chooseFile"));
    m_pKinds->setObjectName(QStringLiteral("kinds"));
    for (const auto& [text, kinds] : kKinds) {
        // The mask of kinds travels as the item's data, where Shows reads it back. The list is
        // filled before its signal is connected, so the first item does not set off Render.
        m_pKinds->addItem(tr(text), kinds);
    }
    auto* kindsLabel = new QLabel(tr("S&how:"), this);
    kindsLabel->setObjectName(QStringLiteral("kindsLabel"));
    kindsLabel->setBuddy(m_pKinds);
    m_pSearch->setObjectName(QStringLiteral("search"));
    m_pSearch->setClearButtonEnabled(true);
    auto* searchLabel = new QLabel(tr("&Search:"), this);
    searchLabel->setObjectName(QStringLiteral("searchLabel"));
    searchLabel->setBuddy(m_pSearch);
    m_pPause->setObjectName(QStringLiteral("pause"));
    m_pPause->setCheckable(true);
    m_pClear->setObjectName(QStringLiteral("clear"));
    m_pState->setObjectName(QStringLiteral("state"));
    m_pState->setWordWrap(true);
    // File names and error texts end up here; as plain text, a "<" in them is not taken for
    // markup.
    m_pState->setTextFormat(Qt::PlainText);
    m_pText->setObjectName(QStringLiteral("log"));
    m_pText->setAccessibleName(tr("Log"));
    m_pText->setReadOnly(true);
    m_pText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The same bound as m_lines has, so a long session cannot make the text grow without end.
    m_pText->setMaximumBlockCount(static_cast<int>(kLogLinesKept));
    m_pText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_pFragsTitle->setObjectName(QStringLiteral("fragsTitle"));
    m_pFragsTitle->setTextFormat(Qt::PlainText);
    m_pFrags->setObjectName(QStringLiteral("frags"));
    m_pFrags->setAccessibleName(tr("Frags"));
    m_pFrags->setColumnCount(4);
    m_pFrags->setHorizontalHeaderLabels({tr("Player"), tr("Frags"), tr("Deaths"), tr("Left")});
    m_pFrags->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pFrags->verticalHeader()->hide();
    m_pFrags->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pFrags->setSortingEnabled(true);
    m_pFragsTitle->hide();
    m_pFrags->hide();

    auto* files = new QHBoxLayout;
    files->addWidget(filesLabel);
    files->addWidget(m_pFiles, 1);
    files->addWidget(choose);
    auto* filters = new QHBoxLayout;
    filters->addWidget(kindsLabel);
    filters->addWidget(m_pKinds);
    filters->addWidget(searchLabel);
    filters->addWidget(m_pSearch, 1);
    filters->addWidget(m_pPause);
    filters->addWidget(m_pClear);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addLayout(filters);
    layout->addWidget(m_pState);
    // With the frags shown, the log and the table share the spare height 3 to 1; a hidden table
    // takes none.
    layout->addWidget(m_pText, 3);
    layout->addWidget(m_pFragsTitle);
    layout->addWidget(m_pFrags, 1);

    // activated comes only from the user's choice, not from setCurrentIndex. With
    // currentIndexChanged, Refresh and Follow would start a new reading each time they fill the
    // list or select in it.
    connect(m_pFiles, &QComboBox::activated, this, [this](int index) {
        Follow(PathFromUtf8(m_pFiles->itemData(index).toString().toStdString()));
    });
    connect(choose, &QPushButton::clicked, this, &CLogsWindow::ChooseFile);
    connect(m_pKinds, &QComboBox::currentIndexChanged, this, &CLogsWindow::Render);
    connect(m_pSearch, &QLineEdit::textChanged, this, &CLogsWindow::Render);
    // Pausing stops only the appending: Take goes on storing lines. Resuming draws the text from
    // m_lines, which brings in those that came meanwhile.
    connect(m_pPause, &QPushButton::toggled, this, [this](bool paused) {
        if (!paused) {
            Render();
        }
    });
    connect(m_pClear, &QPushButton::clicked, this, [this] {
        // The kept lines go too, or the next Render would bring them back. The reading is left
        // alone, so following goes on from where it stands.
        m_lines.clear();
        m_pText->clear();
    });
    connect(m_pTimer, &QTimer::timeout, this, &CLogsWindow::Poll);
    m_pTimer->setInterval(static_cast<int>(kLogPollInterval.count()));
    resize(780, 560);
}

CLogsWindow::~CLogsWindow() = default;

// True only while the window is shown: the timer starts in showEvent and stops in hideEvent,
// though m_pReading outlives both.
bool CLogsWindow::Following() const {
    return m_pReading != nullptr && m_pTimer->isActive();
}

// Lists the files anew from the directories, the config and the files chosen earlier. When a file
// is being followed, it is only selected again and its reading goes on undisturbed; otherwise a
// file is picked and followed.
void CLogsWindow::Refresh() {
    const QString followed =
        m_pReading ? QString::fromStdString(PathToUtf8(m_pReading->follower.File())) : QString();
    m_pFiles->clear();
    auto add = [this](const QString& what, const fs::path& file) {
        m_pFiles->addItem(what + QStringLiteral(": ") + Shown(file),
                          QString::fromStdString(PathToUtf8(file)));
    };
    const fs::path game = PathFromUtf8(m_directories.GameDirectory);
    for (const ConsoleLogPlace& place :
         ConsoleLogPlaces({game, kModFolder, PathFromUtf8(m_directories.HomeDirectory)})) {
        add(tr("Console log, %1").arg(QString::fromStdString(place.engines)), place.file);
    }
    for (const auto& [variable, what] :
         {std::pair{"nglog_logname", "ngLog log"}, std::pair{"sl_filename", "Standard log"}}) {
        std::string name;
        m_doc.GetSettingString(variable, name, StringForm::Quoted);
        // An unset name gives no entry, and without a game directory there is no folder to look
        // for the log in.
        if (!name.empty() && !game.empty()) {
            add(tr("%1 (%2)").arg(tr(what), QString::fromLatin1(variable)), ModLogFile(game, name));
        }
    }
    for (const fs::path& file : m_chosen) {
        add(tr("Chosen file"), file);
    }
    if (m_pReading) {
        // The file followed stays listed, though the config names it no longer.
        if (m_pFiles->findData(followed) < 0) {
            // Remembered as chosen, so that the next Refresh lists it as well. This comes after
            // the loop over m_chosen, which must not grow while it is walked.
            m_chosen.push_back(m_pReading->follower.File());
            add(tr("Chosen file"), m_chosen.back());
        }
        m_pFiles->setCurrentIndex(m_pFiles->findData(followed));
        return;
    }
    // The first log that exists, else the first place.
    int first = 0;
    // Walks from the end, so the lowest index that exists is the last one stored: with files at 1
    // and 3, `first` becomes 3 and then 1. With none it stays 0. The error argument keeps exists
    // from throwing on a path it can't examine.
    for (int i = m_pFiles->count() - 1; i >= 0; --i) {
        std::error_code error;
        if (fs::exists(PathFromUtf8(m_pFiles->itemData(i).toString().toStdString()), error)) {
            first = i;
        }
    }
    if (m_pFiles->count() == 0) {
        m_pState->setText(
            tr("No Quake II directory is set (Configuration > Settings): choose "
               "a log with Choose Other File."));
        return;
    }
    Follow(PathFromUtf8(m_pFiles->itemData(first).toString().toStdString()));
}

// Starts over with a fresh Reading. A poll still running holds the old one through its own
// shared_ptr, so replacing it here does not pull it from under the reading thread; Take then drops
// that poll's batch.
void CLogsWindow::Follow(const fs::path& file) {
    m_pReading = std::make_shared<Reading>(file);
    m_lines.clear();
    m_pText->clear();
    m_pFragsTitle->hide();
    m_pFrags->hide();
    m_pState->setText(tr("Following %1").arg(Shown(file)));
    const QString data = QString::fromStdString(PathToUtf8(file));
    // A path already listed is selected, not added a second time; only a new one joins m_chosen.
    if (m_pFiles->findData(data) < 0) {
        m_chosen.push_back(file);
        m_pFiles->addItem(tr("Chosen file") + QStringLiteral(": ") + Shown(file), data);
    }
    m_pFiles->setCurrentIndex(m_pFiles->findData(data));
    // A hidden window leaves the first poll to showEvent. If a poll of the previous file is still
    // running, this call returns at once and the timer brings the first lines.
    if (isVisible()) {
        Poll();
    }
}

void CLogsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_pReading) {
        Refresh();
    }
    m_pTimer->start();
    // Polls at once, so that the user need not wait out the first interval.
    Poll();
}

void CLogsWindow::hideEvent(QHideEvent* event) {
    // Nothing is polled while hidden. m_pReading stays, so the next show goes on with the same
    // file.
    m_pTimer->stop();
    m_pTask->Cancel();
    QWidget::hideEvent(event);
}

void CLogsWindow::ChooseFile() {
    FileDialogRequest request;
    request.flags = Ofn::NewFile;  // a log the server has yet to write may be named
    request.filters = {{"Log Files (*.log)", "*.log"}, {"All Files (*.*)", "*.*"}};
    request.initialDirectory = m_directories.ModDirectory;
    if (const std::optional<FileDialogResult> chosen = m_platform.FileDialog(request)) {
        Follow(PathFromUtf8(chosen->fullPath));
    }
}

void CLogsWindow::Poll() {
    // One poll at a time: the follower and the readers keep state from line to line and have no
    // lock here. A timer tick that finds the task busy is simply skipped.
    if (!m_pReading || m_pTask->Busy()) {
        return;
    }
    // The job holds the Reading by its own pointer and does not touch `this` or a control; the
    // window is updated in Take.
    const std::shared_ptr<Reading> reading = m_pReading;
    m_pTask->Run<Batch>(
        [reading](const std::atomic<bool>&) {
            Batch batch;
            LogPoll poll = reading->follower.Poll();
            // The readers must forget the old content before the first line of the new is read, or
            // its state would carry over into the new lines and the frags.
            if (poll.restarted) {
                reading->reader.Reset();
                reading->stdLog = CStdLogReader();
            }
            batch.lines.reserve(poll.lines.size());
            for (const std::string& line : poll.lines) {
                batch.lines.push_back(reading->reader.Read(line));
                // Each line goes to both readers, since whether the file is a standard log is
                // asked only after the lines are read.
                reading->stdLog.Read(line);
            }
            batch.restarted = poll.restarted;
            batch.more = poll.more;
            batch.missing = poll.missing;
            batch.note = std::move(poll.note);
            batch.error = std::move(poll.error);
            if (reading->stdLog.IsStdLog()) {
                batch.stdLog = true;
                batch.map = reading->stdLog.Map();
                batch.players = reading->stdLog.Players();
                batch.problem = reading->stdLog.Problem();
            }
            return batch;
        },
        [this, reading](Batch batch) { Take(reading, std::move(batch)); },
        [this](const std::string& why) { m_pState->setText(QString::fromStdString(why)); });
}

void CLogsWindow::Take(const std::shared_ptr<Reading>& reading, Batch batch) {
    // Compares the readings, not their paths: choosing the same file again also makes a new
    // Reading, and an older poll's lines would otherwise be shown twice.
    if (reading != m_pReading) {
        return;  // of a file followed before
    }
    const QString file = Shown(reading->follower.File());
    if (!batch.error.empty()) {
        m_pState->setText(
            tr("Couldn't read %1: %2").arg(file, QString::fromStdString(batch.error)));
    } else if (batch.missing) {
        m_pState->setText(tr("%1 doesn't exist: it is shown once the server writes it.%2")
                              .arg(file, batch.note.empty()
                                             ? QString()
                                             : QStringLiteral(" (") +
                                                   QString::fromStdString(batch.note) +
                                                   QStringLiteral(")")));
    } else if (!batch.note.empty()) {
        m_pState->setText(tr("%1: %2").arg(file, QString::fromStdString(batch.note)));
    } else if (!batch.lines.empty() || batch.restarted) {
        m_pState->setText(tr("Following %1").arg(file));
    }
    if (batch.restarted) {
        m_lines.clear();
        m_pText->clear();
    }
    QStringList shown;
    for (ShownLogLine& line : batch.lines) {
        // The text is taken before the line is moved into m_lines below. Lines that are paused or
        // filtered out are still stored, for Render to find later.
        if (!m_pPause->isChecked() && Shows(line)) {
            shown.append(QString::fromLatin1(line.text));
        }
        m_lines.push_back(std::move(line));
        // Drops the oldest line for each one beyond the limit, so m_lines never ends a turn above
        // kLogLinesKept.
        if (m_lines.size() > kLogLinesKept) {
            m_lines.pop_front();
        }
    }
    // Appending an empty string would add a blank line. The lines go in as one joined text, so the
    // control is updated once for a batch.
    if (!shown.isEmpty()) {
        m_pText->appendPlainText(shown.join(QLatin1Char('\n')));
    }
    ShowFrags(batch);
    // A backlog is read without waiting for the timer between batches.
    if (batch.more) {
        Poll();
    }
}

// Both filters must pass. One shared bit is enough for the kind, and 0 stands for all lines; a
// line without any kind therefore shows only under "All lines". The search looks at the same
// Latin-1 text that is displayed.
bool CLogsWindow::Shows(const ShownLogLine& line) const {
    const unsigned kinds = m_pKinds->currentData().toUInt();
    return (kinds == 0 || (line.kinds & kinds) != 0) &&
           (m_pSearch->text().isEmpty() ||
            QString::fromLatin1(line.text).contains(m_pSearch->text(), Qt::CaseInsensitive));
}

void CLogsWindow::Render() {
    QStringList shown;
    for (const ShownLogLine& line : m_lines) {
        if (Shows(line)) {
            shown.append(QString::fromLatin1(line.text));
        }
    }
    m_pText->setPlainText(shown.join(QLatin1Char('\n')));
    // setPlainText puts the view back at the top; the newest lines are at the end.
    m_pText->verticalScrollBar()->setValue(m_pText->verticalScrollBar()->maximum());
}

// Fills the table anew from each batch, which carries the whole list of players, not changes to
// it. For a log of another sort the title and table are hidden.
void CLogsWindow::ShowFrags(const Batch& batch) {
    m_pFragsTitle->setVisible(batch.stdLog);
    m_pFrags->setVisible(batch.stdLog);
    if (!batch.stdLog) {
        return;
    }
    QString title = batch.map.empty()
                        ? tr("Frags (no map yet)")
                        : tr("Frags on %1").arg(QString::fromLatin1(ShownLogText(batch.map)));
    if (!batch.problem.empty()) {
        title += QStringLiteral(": ") + QString::fromStdString(batch.problem);
    }
    m_pFragsTitle->setText(title);
    // With sorting on, setting a cell in the sorted column could move the row at once, and the
    // cells after it would land in another player's row. Turning it back on sorts the finished
    // table.
    m_pFrags->setSortingEnabled(false);
    m_pFrags->setRowCount(static_cast<int>(batch.players.size()));
    for (int row = 0; row < m_pFrags->rowCount(); ++row) {
        const StdLogPlayer& player = batch.players[static_cast<std::size_t>(row)];
        auto number = [](std::int64_t value) {
            auto* item = new QTableWidgetItem;
            // Stored as a number, so that 9 sorts below 10; as text, "10" would come before "9".
            item->setData(Qt::DisplayRole, static_cast<qlonglong>(value));
            return item;
        };
        m_pFrags->setItem(row, 0,
                          new QTableWidgetItem(QString::fromLatin1(ShownLogText(player.name))));
        m_pFrags->setItem(row, 1, number(player.frags));
        m_pFrags->setItem(row, 2, number(player.deaths));
        m_pFrags->setItem(row, 3, new QTableWidgetItem(player.left ? tr("left") : QString()));
    }
    m_pFrags->setSortingEnabled(true);
}
