// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/server/bans_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "document/directories.h"
#include "game/file_names.h"
#include "pages/latin1.h"
#include "platform/background_task.h"
#include "platform/platform.h"
#include "platform/server_list_profile.h"
#include "store/atomic_file.h"

namespace {

// What the Targets() item compares with: its kind, and for a group the group's name.
enum TargetKind { kConnected, kListed, kGroup };
// An empty combo box has no data under this role, and toInt() then gives 0, which is kConnected.
// FillTargets counts on that the first time it runs.
constexpr int kKindRole = Qt::UserRole;
// Set on group items alone; the other kinds read back an empty string here, so kind and group
// together tell one item from another.
constexpr int kGroupRole = Qt::UserRole + 1;

// The filters a cell names at most; a longer list ends with how many more there are.
constexpr qsizetype kMostNamed = 10;

// Up to ten items are joined as they are. Twelve become the first ten followed by " and 2 more",
// which keeps a cell readable when a server differs by hundreds of filters.
QString Listed(const QStringList& items) {
    if (items.size() <= kMostNamed) {
        return items.join(QStringLiteral(", "));
    }
    return QStringList(items.mid(0, kMostNamed)).join(QStringLiteral(", ")) +
           QStringLiteral(" and %1 more").arg(items.size() - kMostNamed);
}

// Zero takes the plural, as in "0 entries"; `one` and `more` have to be Latin-1 literals.
QString Counted(std::size_t count, const char* one, const char* more) {
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : more);
}

// "to add: 10.0.0.5; only on the server: 1.1.1.1 (2 times)".
QString DifferencesText(const std::vector<BanDifference>& differences) {
    // Sorts the differences into two lists by inList, so that what a push would add and what
    // stands on the server beyond the list are named, and cut at ten, separately.
    QStringList toAdd;
    QStringList onServer;
    for (const BanDifference& difference : differences) {
        const QString filter = QString::fromStdString(difference.filter.Text());
        if (difference.inList) {
            toAdd.append(filter);
        } else {
            onServer.append(difference.onServer > 1
                                ? filter + QStringLiteral(" (%1 times)").arg(difference.onServer)
                                : filter);
        }
    }
    QStringList parts;
    if (!toAdd.isEmpty()) {
        parts.append(QStringLiteral("to add: ") + Listed(toAdd));
    }
    if (!onServer.isEmpty()) {
        parts.append(QStringLiteral("only on the server: ") + Listed(onServer));
    }
    // No differences give an empty string, since neither part is appended; the state column says
    // "Holds the list" in that case.
    return parts.join(QStringLiteral("; "));
}

// What a push sent and what the server said: "added 10.0.0.5, removed 1.1.1.1".
QString SentText(const std::vector<FilterChange>& changes) {
    if (changes.empty()) {
        return QStringLiteral("nothing to send");
    }
    QStringList sent;
    for (const FilterChange& change : changes) {
        const QString filter = QString::fromStdString(change.filter.Text());
        if (change.done) {
            sent.append((change.add ? QStringLiteral("added ") : QStringLiteral("removed ")) +
                        filter);
        } else {
            // A change that was not done carries the server's answer after its filter, so the user
            // sees the reason in the same cell. The answer is bytes and is read as Latin-1.
            sent.append(
                (change.add ? QStringLiteral("not added ") : QStringLiteral("not removed ")) +
                filter + QStringLiteral(": ") + FromLatin1(change.answer));
        }
    }
    return Listed(sent);
}

// Whether the game reads `comment` as one comment line: Latin-1 text that the list can write
// above an entry.
bool IsCommentLine(const QString& comment) {
    // The range test has to come first: toLatin1() puts a substitute in place of a character above
    // 0xFF, so BanCommentProblem would judge a text other than the one typed.
    return std::none_of(comment.begin(), comment.end(),
                        [](QChar c) { return c.unicode() > 0xFF; }) &&
           BanCommentProblem(comment.toLatin1().toStdString()).empty();
}

}  // namespace

// The widgets are made as children of this window, which therefore deletes them. The signals are
// connected before the first list is loaded; Refresh blocks the list's and the radio buttons'
// signals while it fills them, so loading doesn't count as an edit.
CBansWindow::CBansWindow(Platform& platform, const CDirectories& directories, CBanServers servers,
                         QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_platform(platform),
      m_directories(directories),
      m_serversOf(std::move(servers)),
      m_pFile(new QLabel(this)),
      m_pRefuse(new QRadioButton(tr("Re&fuse the listed addresses"), this)),
      m_pAdmitOnly(new QRadioButton(tr("A&dmit only the listed addresses"), this)),
      m_pList(new QTreeWidget(this)),
      m_pMask(new QLineEdit(this)),
      m_pComment(new QLineEdit(this)),
      m_pAdd(new QPushButton(tr("&Add"), this)),
      m_pChange(new QPushButton(tr("C&hange"), this)),
      m_pRemove(new QPushButton(tr("&Remove"), this)),
      m_pUndo(new QPushButton(tr("&Undo"), this)),
      m_pSave(new QPushButton(tr("&Save"), this)),
      m_pMessage(new QLabel(this)),
      m_pTargets(new QComboBox(this)),
      m_pServers(new QTreeWidget(this)),
      m_pLiveState(new QLabel(this)),
      m_pCompare(new QPushButton(tr("&Compare"), this)),
      m_pPush(new QPushButton(tr("&Push"), this)),
      m_pCancel(new QPushButton(tr("Ca&ncel"), this)) {
    setObjectName(QStringLiteral("CBansWindow"));
    m_pFile->setObjectName(QStringLiteral("file"));
    // A path may hold characters that a label would take for markup; as plain text it shows as it
    // is. The message and state labels below are set so for the same reason, as they repeat typed
    // masks and file names.
    m_pFile->setTextFormat(Qt::PlainText);
    m_pFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* open = new QPushButton(tr("&Open..."), this);
    open->setObjectName(QStringLiteral("open"));
    m_pSave->setObjectName(QStringLiteral("save"));
    auto* fileLine = new QHBoxLayout;
    fileLine->addWidget(m_pFile, 1);
    fileLine->addWidget(open);
    fileLine->addWidget(m_pSave);

    // filterban: what a listed address means to the game.
    auto* mode = new QGroupBox(tr("What the list does (filterban)"), this);
    m_pRefuse->setObjectName(QStringLiteral("filterbanRefuses"));
    m_pAdmitOnly->setObjectName(QStringLiteral("filterbanAdmitsOnly"));
    auto* modeLayout = new QHBoxLayout(mode);
    modeLayout->addWidget(m_pRefuse);
    modeLayout->addWidget(m_pAdmitOnly);
    modeLayout->addStretch();

    m_pList->setObjectName(QStringLiteral("banList"));
    m_pList->setAccessibleName(tr("Ban list"));
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setHeaderLabels({tr("Mask"), tr("Matches"), tr("Comment"), tr("Problem")});
    m_pList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pList->header()->setStretchLastSection(true);
    m_pMask->setObjectName(QStringLiteral("mask"));
    m_pMask->setPlaceholderText(tr("such as 10.0.0.5, or 192.168 for 192.168.*.*"));
    m_pMask->setToolTip(
        tr("Up to four numbers from 0 to 255 with dots between them; a number "
           "that is 0 or missing matches any number there (192.168 is every "
           "address 192.168.*.*)"));
    m_pComment->setObjectName(QStringLiteral("comment"));
    auto* maskLabel = new QLabel(tr("Mas&k:"), this);
    maskLabel->setBuddy(m_pMask);
    auto* commentLabel = new QLabel(tr("Co&mment:"), this);
    commentLabel->setBuddy(m_pComment);
    m_pAdd->setObjectName(QStringLiteral("add"));
    m_pChange->setObjectName(QStringLiteral("change"));
    m_pRemove->setObjectName(QStringLiteral("remove"));
    m_pUndo->setObjectName(QStringLiteral("undo"));
    auto* fields = new QHBoxLayout;
    fields->addWidget(maskLabel);
    fields->addWidget(m_pMask, 1);
    fields->addWidget(commentLabel);
    fields->addWidget(m_pComment, 2);
    auto* editButtons = new QHBoxLayout;
    editButtons->addWidget(m_pAdd);
    editButtons->addWidget(m_pChange);
    editButtons->addWidget(m_pRemove);
    editButtons->addWidget(m_pUndo);
    editButtons->addStretch();
    m_pMessage->setObjectName(QStringLiteral("message"));
    m_pMessage->setTextFormat(Qt::PlainText);
    m_pMessage->setWordWrap(true);

    // The list beside running servers.
    auto* live = new QGroupBox(tr("On the servers"), this);
    m_pTargets->setObjectName(QStringLiteral("targets"));
    auto* targetsLabel = new QLabel(tr("Compare &with:"), live);
    targetsLabel->setBuddy(m_pTargets);
    m_pCompare->setObjectName(QStringLiteral("compare"));
    m_pPush->setObjectName(QStringLiteral("push"));
    m_pPush->setToolTip(
        tr("Send each server what differs from the list (sv addip, sv removeip), "
           "then read its list back"));
    m_pCancel->setObjectName(QStringLiteral("cancel"));
    auto* targetsLine = new QHBoxLayout;
    targetsLine->addWidget(targetsLabel);
    targetsLine->addWidget(m_pTargets, 1);
    targetsLine->addWidget(m_pCompare);
    targetsLine->addWidget(m_pPush);
    targetsLine->addWidget(m_pCancel);
    m_pServers->setObjectName(QStringLiteral("servers"));
    m_pServers->setAccessibleName(tr("The ban list on the servers"));
    m_pServers->setHeaderLabels(
        {tr("Server"), tr("State"), tr("Differences"), tr("Sent by the last push")});
    m_pServers->setWordWrap(true);
    m_pServers->setColumnWidth(kServer, 160);
    m_pServers->setColumnWidth(kState, 200);
    m_pServers->setColumnWidth(kDifferences, 280);
    m_pLiveState->setObjectName(QStringLiteral("liveState"));
    m_pLiveState->setTextFormat(Qt::PlainText);
    m_pLiveState->setWordWrap(true);
    auto* liveLayout = new QVBoxLayout(live);
    liveLayout->addLayout(targetsLine);
    liveLayout->addWidget(m_pServers, 1);
    liveLayout->addWidget(m_pLiveState);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileLine);
    layout->addWidget(mode);
    layout->addWidget(m_pList, 3);
    layout->addLayout(fields);
    layout->addLayout(editButtons);
    layout->addWidget(m_pMessage);
    layout->addWidget(live, 2);

    connect(open, &QPushButton::clicked, this, &CBansWindow::OpenFile);
    connect(m_pSave, &QPushButton::clicked, this, &CBansWindow::Save);
    connect(m_pAdd, &QPushButton::clicked, this, &CBansWindow::AddEntry);
    connect(m_pMask, &QLineEdit::returnPressed, this, &CBansWindow::AddEntry);
    connect(m_pChange, &QPushButton::clicked, this, &CBansWindow::ChangeEntry);
    connect(m_pRemove, &QPushButton::clicked, this, &CBansWindow::RemoveEntry);
    connect(m_pUndo, &QPushButton::clicked, this, &CBansWindow::UndoEdit);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            &CBansWindow::Save);
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this,
            &CBansWindow::UndoEdit);
    // Bound to the list widget alone: with the whole window as its context, Delete would remove an
    // entry while the user is correcting text in the mask or comment field.
    connect(new QShortcut(QKeySequence::Delete, m_pList, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, &CBansWindow::RemoveEntry);
    // One connection serves both radio buttons. They share a parent and exclude each other, so
    // choosing "Admit only" unchecks this one and arrives here as toggled(false).
    connect(m_pRefuse, &QRadioButton::toggled, this, [this](bool refuses) {
        // Does nothing when the list already has this mode, so no undo step is made that changes
        // nothing.
        if (refuses != m_list.Refuses()) {
            Edit([refuses](CBanList& list) { list.SetRefuses(refuses); },
                 refuses ? tr("The listed addresses are refused.")
                         : tr("Only the listed addresses are admitted."),
                 Selected());
        }
    });
    // Selecting a row copies its entry into the fields, where Change picks it up. Losing the
    // selection leaves the fields alone, so typed text survives. Refresh blocks this signal and
    // sets the two buttons itself.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] {
        const std::optional<std::size_t> selected = Selected();
        m_pChange->setEnabled(selected.has_value());
        m_pRemove->setEnabled(selected.has_value());
        if (selected) {
            m_pMask->setText(FromLatin1(m_list.Entry(*selected).mask));
            m_pComment->setText(FromLatin1(m_list.Entry(*selected).comment));
        }
    });
    connect(m_pCompare, &QPushButton::clicked, this, &CBansWindow::Compare);
    connect(m_pPush, &QPushButton::clicked, this, &CBansWindow::Push);
    // This asks the tasks to stop and touches no row; a row changes when its task's outcome
    // reaches TakeBans or TakeFailure.
    connect(m_pCancel, &QPushButton::clicked, this, [this] {
        for (Server& server : m_servers) {
            server.task->Cancel();
        }
    });
    // Closing the main window asks about unsaved changes here first.
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }

    // With no directory there is no path to propose. The list starts in the mode that refuses its
    // addresses, and the empty path is what makes Save open its dialog.
    if (m_directories.ModDirectory.empty()) {
        CBanList list;
        list.SetRefuses(true);
        SetList(std::move(list), {});
        m_pMessage->setText(
            tr("No Quake II directory is set (Configuration > Settings): Save "
               "asks where to write the list."));
    } else {
        // The file name is appended without a separator, so ModDirectory has to end with one.
        Open(m_directories.ModDirectory + std::string(kBanListFileName));
    }
    FillTargets();
    resize(820, 640);
}

// Compares the text that would be written with the text last saved or loaded, instead of keeping a
// flag. An edit that is undone, or reversed by hand, thus leaves the list unmodified again.
bool CBansWindow::IsModified() const {
    return m_list.Text() != m_saved.Text();
}

// For messages and the title: the last part of the UTF-8 path, or a phrase that fits into the same
// sentences while the list has no path.
std::string CBansWindow::FileName() const {
    return m_path.empty() ? "the new ban list" : PathToUtf8(PathFromUtf8(m_path).filename());
}

// Starts over with `list` as both the current and the saved state. Both parameters are taken by
// value, so SaveModified can pass m_saved and m_path themselves. The undo steps go, because they
// hold states of the list that was open before.
void CBansWindow::SetList(CBanList list, std::string path) {
    m_list = std::move(list);
    m_saved = m_list;
    m_path = std::move(path);
    m_undo.clear();
    Refresh(std::nullopt);
}

// Returns false, after a message box, when the file can't be read; the list, path and undo steps
// from before then stay in place. It doesn't ask about unsaved changes, so a caller such as
// OpenFile has to do that first.
bool CBansWindow::Open(const std::string& path) {
    const std::filesystem::path file = PathFromUtf8(path);
    std::error_code error;
    // A missing file counts as a new list, but a failed existence check does not: with `error` set
    // the code goes on to ReadBanList, which reports the problem. Otherwise a file that couldn't
    // be examined would look like an empty list ready to be saved over it.
    if (!std::filesystem::exists(file, error) && !error) {
        // As "sv writeip" starts the file.
        CBanList list;
        list.SetRefuses(true);
        SetList(std::move(list), path);
        // Set after SetList, because FileName() reads the path that SetList stores.
        m_pMessage->setText(
            tr("%1 doesn't exist yet: Save makes it.").arg(QString::fromStdString(FileName())));
        return true;
    }
    std::string problem;
    std::optional<CBanList> read = ReadBanList(file, &problem);
    if (!read) {
        m_platform.ShowMessage("Couldn't read " + path + ": " + problem + ".",
                               Mb::Ok | Mb::IconStop);
        return false;
    }
    // Counted before the list is moved from on the next line.
    const std::size_t problems = read->Problems().size();
    SetList(std::move(*read), path);
    m_pMessage->setText(tr("Opened %1: %2, %3.")
                            .arg(QString::fromStdString(FileName()),
                                 Counted(m_list.Count(), "entry", "entries"),
                                 Counted(problems, "problem", "problems")));
    return true;
}

// The question about unsaved changes comes before the file dialog. By the time the dialog opens
// they are either written or, after No, already discarded.
void CBansWindow::OpenFile() {
    if (!SaveModified()) {
        return;
    }
    FileDialogRequest request;
    request.open = true;
    request.flags = Ofn::ExistingFile;
    request.filters = {{"Config Files (*.cfg)", "*.cfg"}, {"All Files (*.*)", "*.*"}};
    // Starts in the folder of the open list, so several lists kept together are quick to reach.
    request.initialDirectory = m_path.empty() ? m_directories.ModDirectory
                                              : PathToUtf8(PathFromUtf8(m_path).parent_path());
    // Open's result can be ignored here: it shows its own message on failure and keeps the current
    // list.
    if (const std::optional<FileDialogResult> chosen = m_platform.FileDialog(request)) {
        Open(chosen->fullPath);
    }
}

// True means that the list is on disk. A cancelled dialog and a failed write both return false,
// which SaveModified passes on to stop whatever was about to close or replace the list.
bool CBansWindow::Save() {
    if (m_path.empty()) {
        FileDialogRequest request;
        request.open = false;
        request.defaultExtension = "cfg";
        request.initialFileName = std::string(kBanListFileName);
        request.flags = Ofn::NewFile | Ofn::OverwritePrompt;
        request.filters = {{"Config Files (*.cfg)", "*.cfg"}, {"All Files (*.*)", "*.*"}};
        const std::optional<FileDialogResult> chosen = m_platform.FileDialog(request);
        if (!chosen) {
            return false;
        }
        m_path = chosen->fullPath;
    }
    const WriteResult written = WriteFileAtomically(PathFromUtf8(m_path), m_list.Text());
    if (written != WriteResult::kOk) {
        m_platform.ShowMessage("Couldn't write " + m_path + ": " + WriteResultText(written) + ".",
                               Mb::Ok | Mb::IconStop);
        return false;
    }
    // The saved state moves forward only after the write succeeded, so after a failure the list
    // still counts as modified. The undo steps are kept: undoing past a save works and marks the
    // list as modified again.
    m_saved = m_list;
    m_pMessage->setText(tr("Saved %1.").arg(QString::fromStdString(FileName())));
    // Brings the title, its modified mark and the file line up to date while keeping the selected
    // row.
    Refresh(Selected());
    return true;
}

// Tells the caller whether it may go on: true when nothing was unsaved, when the save worked or
// when the user discarded the changes; false when the user cancelled or the save did not happen.
bool CBansWindow::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    switch (m_platform.ShowMessage("The ban list " + FileName() +
                                       " has changes that are not saved.\n\nSave them? No "
                                       "discards them.",
                                   Mb::YesNoCancel | Mb::IconQuestion)) {
        case Id::Yes:
            return Save();
        case Id::No:
            // Really goes back to the saved list instead of merely returning true. IsModified() is
            // false from here on, so a second check during the same shutdown doesn't ask again.
            SetList(m_saved, m_path);
            m_pMessage->clear();
            return true;
        // Cancel, and any answer other than Yes or No, stops the caller.
        default:
            return false;
    }
}

// Adds an entry that comes from outside this window's fields and returns a phrase for the caller
// to show, whether or not the entry was taken. The list is changed in memory only; the user still
// has to save it.
std::string CBansWindow::AddBan(BanEntry entry) {
    if (const std::optional<std::size_t> listed = m_list.Find(entry.mask)) {
        return FileName() + " lists it already (entry " + std::to_string(*listed + 1) + ")";
    }
    // The limit counts the filters that the list makes, not its entries, because filters are what
    // the game's list holds.
    if (FiltersOfList(m_list).size() >= kMaxIpFilters) {
        return FileName() +
               " makes the 1,024 filters that the game's list holds already: not "
               "added there";
    }
    // Copied now, because the lambda below moves `entry` into the list and the message needs the
    // mask.
    const QString mask = FromLatin1(entry.mask);
    // Count() is evaluated before the edit runs, so it is the index that the appended entry gets:
    // with 3 entries, rows 0 to 2, row 3 is selected.
    Edit([&entry](CBanList& list) { list.Add(std::move(entry)); },
         tr("Added %1 from Server Status.").arg(mask), m_list.Count());
    return "added to " + FileName() + ", not saved yet";
}

// Common path of the edits: it keeps a copy of the whole list, applies `edit`, then redraws with
// the row `select` selected. It checks nothing, so callers validate first. `message` is shown now
// and again by UndoEdit after "Undone:".
void CBansWindow::Edit(const std::function<void(CBanList&)>& edit, const QString& message,
                       std::optional<std::size_t> select) {
    // Has to come before edit(), or the step would hold the list as it is after the change.
    m_undo.push_back({m_list, message});
    edit(m_list);
    m_pMessage->setText(message);
    Refresh(select);
}

// Reads the two fields and gives an entry that is fit for the list, or nothing after telling in
// the message line why. `except` is the entry about to be replaced, left out of the duplicate
// check; with none, the entry is meant as an addition.
std::optional<BanEntry> CBansWindow::TypedEntry(std::optional<std::size_t> except) {
    const QString typed = m_pMask->text().trimmed();
    const std::string mask = typed.toLatin1().toStdString();
    if (typed.isEmpty()) {
        m_pMessage->setText(
            tr("Type the mask to ban first: up to four numbers from 0 to 255 "
               "with dots between them, such as 192.168.0.5."));
        return std::nullopt;
    }
    // CheckFilterMask answers with an empty string when the mask is good. The code below
    // dereferences the filter read from the mask, so nothing may pass here that GameReadsFilter
    // can't read.
    if (const std::string problem = CheckFilterMask(mask); !problem.empty()) {
        m_pMessage->setText(tr("Not taken: %1: %2.").arg(typed, FromLatin1(problem)));
        return std::nullopt;
    }
    const QString comment = m_pComment->text().trimmed();
    if (!IsCommentLine(comment)) {
        m_pMessage->setText(
            tr("Not taken: a comment is one line of Latin-1 text without \";\", "
               "after which the game would run the rest as a command."));
        return std::nullopt;
    }
    const std::optional<IpFilter> filter = GameReadsFilter(mask);
    for (std::size_t i = 0; i < m_list.Count(); ++i) {
        // An empty `except` is unequal to every index, so an addition is compared with the whole
        // list. For a change the entry's own row is skipped; without that, correcting just its
        // comment would be turned down as a duplicate.
        if (i != except && GameReadsFilter(m_list.Entry(i).mask) == filter) {
            m_pMessage->setText(
                tr("Not taken: entry %1, %2, bans the filter %3 already.")
                    .arg(i + 1)
                    .arg(FromLatin1(m_list.Entry(i).mask), QString::fromStdString(filter->Text())));
            return std::nullopt;
        }
    }
    // Applies to additions alone: at 1,024 filters one more entry is turned down, while an
    // existing one can still be changed.
    if (!except && FiltersOfList(m_list).size() >= kMaxIpFilters) {
        m_pMessage->setText(
            tr("Not taken: the list makes 1,024 filters, all that the game's list "
               "holds; the game would refuse another (\"IP filter list is "
               "full\")."));
        return std::nullopt;
    }
    return BanEntry{mask, comment.toLatin1().toStdString()};
}

// The row's position serves as the entry's index. That holds because Refresh adds one row per
// entry in list order; sorting the tree or hiding entries from it would make edits hit the wrong
// entry.
std::optional<std::size_t> CBansWindow::Selected() const {
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(m_pList->indexOfTopLevelItem(selected.front()));
}

void CBansWindow::AddEntry() {
    if (const std::optional<BanEntry> entry = TypedEntry(std::nullopt)) {
        Edit([&entry](CBanList& list) { list.Add(*entry); },
             tr("Added %1.").arg(FromLatin1(entry->mask)), m_list.Count());
    }
}

// Passing the selected index to TypedEntry lets the entry keep its own filter, and the same index
// is selected again afterwards because a replacement doesn't move it.
void CBansWindow::ChangeEntry() {
    const std::optional<std::size_t> selected = Selected();
    if (!selected) {
        m_pMessage->setText(tr("Select the entry to change first."));
        return;
    }
    if (const std::optional<BanEntry> entry = TypedEntry(selected)) {
        Edit([&](CBanList& list) { list.Replace(*selected, *entry); },
             tr("Changed entry %1 to %2.").arg(*selected + 1).arg(FromLatin1(entry->mask)),
             selected);
    }
}

void CBansWindow::RemoveEntry() {
    const std::optional<std::size_t> selected = Selected();
    if (!selected) {
        m_pMessage->setText(tr("Select the entry to remove first."));
        return;
    }
    const QString mask = FromLatin1(m_list.Entry(*selected).mask);
    // The entry after it is selected in its place, or the one before at the end.
    std::optional<std::size_t> next;
    if (m_list.Count() > 1) {
        // Count() is still the old one, so Count() - 2 is the last index after the removal. Of 3
        // entries, removing index 0 selects 0, the former second entry; removing index 2 selects
        // 1. The test above keeps a single entry from making the unsigned subtraction wrap.
        next = std::min(*selected, m_list.Count() - 2);
    }
    Edit([&](CBanList& list) { list.Remove(*selected); }, tr("Removed %1.").arg(mask), next);
}

// Puts back the whole list from before the last edit. The undone state isn't kept, so there is no
// way forward again.
void CBansWindow::UndoEdit() {
    if (m_undo.empty()) {
        return;
    }
    UndoStep step = std::move(m_undo.back());
    m_undo.pop_back();
    m_list = std::move(step.list);
    m_pMessage->setText(tr("Undone: %1").arg(step.what));
    // The selection is read from the rows as they were before the undo; Refresh ignores the index
    // if the restored list is too short for it.
    Refresh(Selected());
}

// Redraws the window from m_list, including the comparison with the servers. Whatever changes
// m_list, m_saved or m_path has to end with a call to it, or the title, buttons and rows go stale.
// `select` is the row to select, or none.
void CBansWindow::Refresh(std::optional<std::size_t> select) {
    // One entry may have several problems, so they are gathered by entry first and joined with ";
    // " in its row. The entry number is used as an index unchecked and has to be below Count().
    std::vector<QStringList> problems(m_list.Count());
    for (const BanProblem& problem : m_list.Problems()) {
        problems[problem.entry].append(FromLatin1(problem.text));
    }
    {
        // Clearing and selecting would otherwise run the selection handler, which copies the entry
        // into the fields and would overwrite what the user typed there.
        const QSignalBlocker quiet(m_pList);
        m_pList->clear();
        QList<QTreeWidgetItem*> rows;
        for (std::size_t i = 0; i < m_list.Count(); ++i) {
            const BanEntry& entry = m_list.Entry(i);
            const std::optional<IpFilter> filter = GameReadsFilter(entry.mask);
            auto* row = new QTreeWidgetItem;
            row->setText(kMask, FromLatin1(entry.mask));
            row->setText(kMatches, filter ? QString::fromStdString(filter->Matches())
                                          : tr("nothing: the game refuses the mask"));
            row->setText(kComment, FromLatin1(entry.comment));
            row->setText(kProblem, problems[i].join(QStringLiteral("; ")));
            rows.append(row);
        }
        m_pList->addTopLevelItems(rows);
        // An index past the end is dropped, as can happen after an undo that shortens the list.
        if (select && *select < m_list.Count()) {
            QTreeWidgetItem* row = m_pList->topLevelItem(static_cast<int>(*select));
            m_pList->setCurrentItem(row);
            m_pList->scrollToItem(row);
        }
    }
    {
        // Checking one button unchecks the other, so both are blocked; a redraw must not reach the
        // handler that edits the list.
        const QSignalBlocker quietRefuse(m_pRefuse);
        const QSignalBlocker quietAdmit(m_pAdmitOnly);
        (m_list.Refuses() ? m_pRefuse : m_pAdmitOnly)->setChecked(true);
    }
    // Done here because the selection handler that normally sets these buttons was blocked above.
    const bool selected = Selected().has_value();
    m_pChange->setEnabled(selected);
    m_pRemove->setEnabled(selected);
    m_pUndo->setEnabled(!m_undo.empty());
    m_pFile->setText(m_path.empty() ? tr("File: (none yet)")
                                    : tr("File: %1").arg(QString::fromStdString(m_path)));
    // Qt shows the "[*]" in a title as a modified mark while setWindowModified is true, and hides
    // it otherwise.
    setWindowTitle(QString::fromStdString(FileName()) + QStringLiteral("[*] - ") + tr("Bans"));
    setWindowModified(IsModified());
    // The servers' rows tell what differs from the list as it is now.
    RebuildServers();
    UpdateLiveState();
}

// Rebuilds the choices from the stored server list and keeps the user's choice where it still
// exists.
void CBansWindow::FillTargets() {
    // Read before clear() below, which throws away the items and their data.
    const int kind = m_pTargets->currentData(kKindRole).toInt();
    const QString group = m_pTargets->currentData(kGroupRole).toString();
    const std::vector<ListedServer> listed = ReadServerList(m_platform);
    const QSignalBlocker quiet(m_pTargets);
    m_pTargets->clear();
    m_pTargets->addItem(tr("The connected server"));
    m_pTargets->setItemData(0, kConnected, kKindRole);
    // This item comes second when it exists, which is why index 1 is fixed here; the groups below
    // take the last index instead.
    if (!listed.empty()) {
        m_pTargets->addItem(tr("Every listed server (%1)").arg(listed.size()));
        m_pTargets->setItemData(1, kListed, kKindRole);
    }
    for (const std::string& name : AllGroups(listed)) {
        const QString text = QString::fromStdString(name);
        m_pTargets->addItem(tr("The group %1").arg(text));
        m_pTargets->setItemData(m_pTargets->count() - 1, kGroup, kKindRole);
        m_pTargets->setItemData(m_pTargets->count() - 1, text, kGroupRole);
    }
    // Looks for the earlier choice by its data, because a label such as "Every listed server (3)"
    // changes with the count. If a group is gone, the first item, the connected server, stays
    // chosen.
    for (int i = 0; i < m_pTargets->count(); ++i) {
        if (m_pTargets->itemData(i, kKindRole).toInt() == kind &&
            m_pTargets->itemData(i, kGroupRole).toString() == group) {
            m_pTargets->setCurrentIndex(i);
        }
    }
}

// Gathers the servers for the chosen target and starts asking them. If no servers come back from
// the callback, `servers` stays empty and the rows of the last compare remain.
void CBansWindow::Compare() {
    std::optional<std::vector<CComparedServer>> servers;
    const int kind = m_pTargets->currentData(kKindRole).toInt();
    if (kind == kConnected) {
        if (std::optional<CComparedServer> connected = m_serversOf.connected(this)) {
            servers.emplace({std::move(*connected)});
        }
    } else {
        // The list is read afresh, as it may have changed since the combo box was filled. That is
        // how a chosen group can turn out empty below, and why the choices are then filled again.
        std::vector<ListedServer> listed = ReadServerList(m_platform);
        if (kind == kGroup) {
            const std::string group = m_pTargets->currentData(kGroupRole).toString().toStdString();
            std::erase_if(listed, [&](const ListedServer& s) { return !InGroup(s, group); });
        }
        if (listed.empty()) {
            m_pLiveState->setText(tr("The server list has no such servers any more."));
            FillTargets();
            return;
        }
        servers = m_serversOf.listed(listed, this);
    }
    if (servers) {
        StartServers(std::move(*servers));
    }
}

// Replaces the compared servers, with one task for each so that a slow server doesn't hold up the
// others' rows.
void CBansWindow::StartServers(std::vector<CComparedServer> servers) {
    // The tasks of an earlier compare go; what they still bring back is dropped.
    for (Server& server : m_servers) {
        delete server.task;
    }
    m_servers.clear();
    for (CComparedServer& compared : servers) {
        Server server;
        server.server = std::move(compared);
        server.task = new CBackgroundTask(this);
        m_servers.push_back(std::move(server));
    }
    // The tasks start in a second loop, once m_servers has its final size. Their callbacks hold an
    // index into it, so the vector must not be reordered or shortened while a task may still
    // report.
    for (std::size_t index = 0; index < m_servers.size(); ++index) {
        // The work gets its own copy of the connection, so it doesn't depend on m_servers, which
        // the window may replace meanwhile.
        const CServerConnection connection = m_servers[index].server.connection;
        m_servers[index].task->Run<ServerBans>(
            [connection](const std::atomic<bool>& cancel) {
                return ReadServerBans(connection.address, connection.password, {}, &cancel);
            },
            [this, index](ServerBans bans) { TakeBans(index, std::move(bans)); },
            [this, index](const std::string& message) { TakeFailure(index, message); });
    }
    RebuildServers();
    UpdateLiveState();
}

// Sends the list as it stands to the servers of the last compare, not to the target now chosen in
// the combo box. TakeBans takes each outcome.
void CBansWindow::Push() {
    // A copy, so that edits made while the push runs don't change what is sent; the rows are still
    // compared with the edited list.
    const CBanList list = m_list;
    for (std::size_t index = 0; index < m_servers.size(); ++index) {
        Server& server = m_servers[index];
        const CServerConnection connection = server.server.connection;
        const bool started = server.task->Run<ServerBans>(
            [connection, list](const std::atomic<bool>& cancel) {
                return PushBansToServer(connection.address, connection.password, list, {}, &cancel);
            },
            [this, index](ServerBans bans) { TakeBans(index, std::move(bans)); },
            [this, index](const std::string& message) { TakeFailure(index, message); });
        // A server whose task didn't start keeps its earlier state. These fields are set after
        // Run, so an outcome has to arrive later through the event loop, or this would overwrite
        // it.
        if (started) {
            server.phase = Phase::kPushing;
            // Stays set until the next compare makes new rows; it tells TakeBans to expect a list
            // read back after the changes.
            server.pushed = true;
            server.sent.clear();
        }
    }
    RebuildServers();
    UpdateLiveState();
}

// Turns a task's failure into a result with nothing but an error, so that failures and answers
// share one path. It relies on a fresh ServerBans counting as not read.
void CBansWindow::TakeFailure(std::size_t index, const std::string& message) {
    ServerBans failed;
    failed.read.error = message;
    TakeBans(index, std::move(failed));
}

void CBansWindow::TakeBans(std::size_t index, ServerBans bans) {
    Server& server = m_servers[index];
    server.phase = Phase::kAnswered;
    // Without a status in this answer, what an earlier one told about the engine is kept.
    if (bans.status) {
        server.bansFail = bans.BansFail();
    }
    server.sent = std::move(bans.changes);
    // After this chain either `filters` is set and `error` is empty, or `filters` is empty and
    // `error` says why. The other methods use the empty `filters` as the sign of no answer.
    if (!bans.read) {
        server.filters.reset();
        server.error = bans.read.cancelled ? "cancelled" : bans.read.error;
    } else if (server.pushed && !bans.readBack) {
        // The changes may have been made, but the server's present list is unknown. The filters
        // from before the push would be out of date, so none are kept.
        server.filters.reset();
        server.error = "reading the list back: " +
                       (bans.readBack.cancelled ? std::string("cancelled") : bans.readBack.error);
    } else {
        // After a push the list read back counts; after a compare, the one list that was read.
        server.filters = std::move(server.pushed ? bans.held : bans.filters);
        server.error.clear();
    }
    RebuildServers();
    UpdateLiveState();
}

// Also true before the first compare, when there are no servers.
bool CBansWindow::Idle() const {
    return std::none_of(m_servers.begin(), m_servers.end(),
                        [](const Server& server) { return server.task->Busy(); });
}

// Rebuilds the rows from m_servers and compares the stored filters with the list as it is now. An
// edit can therefore turn "Holds the list" into "Differs" without asking the server again.
void CBansWindow::RebuildServers() {
    m_pServers->clear();
    for (const Server& server : m_servers) {
        auto* row = new QTreeWidgetItem(m_pServers);
        row->setText(kServer, QString::fromStdString(server.server.name));
        row->setToolTip(
            kServer, QString::fromStdString(FormatServerAddress(server.server.connection.address)));
        // A cell that the column cuts short shows whole as its tooltip.
        auto cell = [row](int column, const QString& text) {
            row->setText(column, text);
            row->setToolTip(column, text);
        };
        // The phase is tested before the filters: during a push the old filters are still stored,
        // but the row shows that it is waiting.
        if (server.phase == Phase::kAsking) {
            row->setText(kState, tr("Asking..."));
        } else if (server.phase == Phase::kPushing) {
            row->setText(kState, tr("Sending..."));
        } else if (!server.filters) {
            cell(kState, tr("No answer: %1").arg(FromLatin1(server.error)));
        } else {
            const std::vector<BanDifference> differences = CompareBans(m_list, *server.filters);
            row->setText(kState, differences.empty() ? tr("Holds the list") : tr("Differs"));
            cell(kDifferences, DifferencesText(differences));
        }
        // Shown once a push has been answered; after a plain compare the column stays empty.
        if (server.pushed && server.phase == Phase::kAnswered) {
            cell(kSent, SentText(server.sent));
        }
        if (server.bansFail) {
            // In two lines, at its colon, so that it fits the window's width.
            const QString text =
                QString::fromLatin1(kAddressBansFailText.data(), kAddressBansFailText.size());
            // The warning is a child row, spanning the columns and opened at once, since a closed
            // row would hide it.
            auto* warning = new QTreeWidgetItem(row);
            warning->setText(kServer,
                             QString(text).replace(QStringLiteral(": "), QStringLiteral(":\n")));
            warning->setToolTip(kServer, text);
            warning->setIcon(kServer, style()->standardIcon(QStyle::SP_MessageBoxWarning));
            warning->setFirstColumnSpanned(true);
            row->setExpanded(true);
        }
    }
}

// Counts the servers by state, then sets the buttons and the summary. The buttons go by the tasks
// and the text by the phases, so a task has to be no longer busy when its last answer is handled,
// or Compare stays disabled.
void CBansWindow::UpdateLiveState() {
    const bool busy = !Idle();
    std::size_t asking = 0;
    std::size_t silent = 0;
    std::size_t holding = 0;
    std::size_t failing = 0;
    for (const Server& server : m_servers) {
        asking += server.phase != Phase::kAnswered ? 1 : 0;
        silent += server.phase == Phase::kAnswered && !server.filters ? 1 : 0;
        // Compares with the current list, as the rows do, so both have to be updated after an
        // edit.
        holding += server.filters && CompareBans(m_list, *server.filters).empty() ? 1 : 0;
        failing += server.bansFail ? 1 : 0;
    }
    m_pCompare->setEnabled(!busy);
    // Push needs servers from an earlier compare, as it has no other source for them.
    m_pPush->setEnabled(!busy && !m_servers.empty());
    m_pCancel->setEnabled(busy);
    QString text;
    if (m_servers.empty()) {
        text =
            tr("Choose the servers and Compare: each server's filter list is read with sv "
               "listip and set beside this list.");
    } else if (asking > 0) {
        text = tr("Waiting for %1 of %2...")
                   .arg(asking)
                   .arg(Counted(m_servers.size(), "server", "servers"));
    } else {
        // Right only because no server is still waiting here: each one is silent, holding or
        // differing. With 5 servers, 1 silent and 3 holding, 1 differs.
        const std::size_t differing = m_servers.size() - silent - holding;
        QStringList parts;
        if (holding > 0) {
            parts.append(holding == 1 ? tr("1 server holds the list")
                                      : tr("%1 servers hold the list").arg(holding));
        }
        if (differing > 0) {
            parts.append(
                differing == 1
                    ? tr("1 server differs from it: Push sends the difference")
                    : tr("%1 servers differ from it: Push sends the difference").arg(differing));
        }
        if (silent > 0) {
            parts.append(tr("%1 did not answer").arg(Counted(silent, "server", "servers")));
        }
        text = parts.join(QStringLiteral("; ")) + QLatin1Char('.');
    }
    // Added while other servers are still awaited too, since the warning doesn't depend on their
    // answers.
    if (failing > 0) {
        text += QLatin1Char(' ') +
                tr("On %1 a ban by address keeps nobody out: the engine is Yamagi Quake II (see "
                   "under its row).")
                    .arg(Counted(failing, "server", "servers"));
    }
    m_pLiveState->setText(text);
}

// The stored server list may have changed while the window was hidden, so the choices are read
// again at each showing.
void CBansWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FillTargets();
}

// Nobody sees the answers of a hidden window, so running requests are asked to stop. The rows stay
// for the next showing.
void CBansWindow::hideEvent(QHideEvent* event) {
    for (Server& server : m_servers) {
        server.task->Cancel();
    }
    QWidget::hideEvent(event);
}

// The window stays open if the user cancels the question or the save fails, so unsaved edits
// aren't lost.
void CBansWindow::closeEvent(QCloseEvent* event) {
    if (SaveModified()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool CBansWindow::eventFilter(QObject* watched, QEvent* event) {
    // SaveModified() comes last because it may open a message box; the tests before it limit that
    // to the parent's close event. When it returns false, the event is ignored and returning true
    // keeps it from the parent, so the main window stays open.
    if (watched == parent() && event->type() == QEvent::Close && !SaveModified()) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
