// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_map_rotation.h"

#include <QAction>
#include <QCompleter>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/background_task.h"

#include "game/file_names.h"
#include "game/map_index.h"
#include "game/text_lines.h"
#include "pages/latin1.h"
#include "settings/config_check.h"
#include "settings/setting_pages.h"
#include "ui_page_map_rotation.h"

namespace {

// Offers the installed maps as completions for the starting map and lists the entries of the map
// file, checking both against the document's map index. An edit of the map file's name restarts a
// timer; the timer's end, leaving the field, a load or a new index all lead to ShowMapList. That
// reads the file on a background task and passes the result to FillMapList on success. The index
// can be absent at any of these moments, so each step asks the document for it again instead of
// keeping a pointer. SetupForm creates the widgets the other steps use, so the hooks that can run
// earlier test for null.
constexpr std::string_view kMapFile = "map_file";

// How long typing in the map file's field pauses before the file is read.
constexpr int kMapFilePauseMilliseconds = 300;

// The map file as the worker read it.
struct MapFileReading {
    std::filesystem::path file;
    // Empty when the file is missing or can't be read; an empty file gives an empty string
    // instead, which counts as read.
    std::optional<std::string> text;
    bool missing = false;
    std::string problem;  // why it can't be read, when it exists
};

// The map lists live in the mod's mapcfg folder; the mod reads the name with forward slashes
// on every system.
const PageBehaviour kBehaviour{
    .browseButtons = {{.variable = kMapFile,
                       .flags = Ofn::ExistingFile,
                       .filter = {"Text Files (*.txt)", "*.txt"},
                       .initialSubdirectory = "mapcfg",
                       .forwardSlashes = true}},
    .editButtons = {{kMapFile}},
};

QString Native(const std::filesystem::path& path) {
    return QDir::toNativeSeparators(QString::fromStdString(PathToUtf8(path)));
}

// Where the index looked for maps, for a tooltip: "Cfgwright looked in A and B."
QString LookedIn(const CMapIndex& maps) {
    QStringList folders;
    for (const std::filesystem::path& folder : maps.Folders()) {
        folders << Native(folder);
    }
    return QObject::tr("Cfgwright looked in %1, in their archives and maps folders.")
        .arg(folders.join(QObject::tr(" and ")));
}

// A map's title as a list shows it: the game's bytes, without the control characters that some
// titles carry.
QString Title(const std::string& title) {
    QString text = FromLatin1(title);
    // Drops the codes 0 to 31 and 127, so a title holding a tab or a line break still fits one
    // row.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return text;
}

// What a field holds, as the game's bytes.
std::string Bytes(const QString& text) {
    // The reverse of FromLatin1: "é" becomes the single byte 0xE9, not the two bytes of UTF-8, so
    // names compare with the game's own bytes.
    return text.toLatin1().toStdString();
}

// The text of a problem as a sentence of its own.
QString Sentence(const std::string& problem) {
    // "no such map" becomes "No such map."; the test keeps an empty text from being indexed at 0.
    QString text = QString::fromStdString(problem);
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text + QLatin1Char('.');
}

}  // namespace

CPage10::CPage10(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kMapRotationSettings, kBehaviour, platform, directories, parent),
      m_pMapListTimer(new QTimer(this)),
      m_pMapListTask(std::make_unique<CBackgroundTask>(this)) {
    // Single shot, so a pause in typing gives one reading and not one every 300 ms.
    m_pMapListTimer->setSingleShot(true);
    m_pMapListTimer->setInterval(kMapFilePauseMilliseconds);
    connect(m_pMapListTimer, &QTimer::timeout, this, [this] { ShowMapList(); });
}

// Qt deletes child widgets in the base destructors, after this class's members are gone. A
// focus-out at that point would run ShowMapList on a destroyed task, so the field is cut off from
// both the page and the timer first. The pointer is null when the form was never built.
CPage10::~CPage10() {
    // The form goes after the page: the field's last focus-out must not reach the page.
    if (m_pMapFile != nullptr) {
        disconnect(m_pMapFile, nullptr, this, nullptr);
        disconnect(m_pMapFile, nullptr, m_pMapListTimer, nullptr);
    }
}

bool CPage10::ReadingMapFile() const {
    // ShowMapList stops the timer before it starts the task, so a change waits first in the one
    // and then in the other.
    return m_pMapListTimer->isActive() || m_pMapListTask->Busy();
}

void CPage10::SetupForm(QWidget* form) {
    Ui::PageMapRotation ui;
    ui.setupUi(form);
    OnChange(kMapFile, [this] { OnMapFileChanged(); });

    m_pStartingMap = ui.MAP;
    m_pMapFile = ui.map_file;
    m_pMark = m_pStartingMap->addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning),
                                        QLineEdit::TrailingPosition);
    m_pMark->setVisible(false);
    // Column 0 holds the name, which is matched and inserted; column 1 holds the title, which is
    // only shown.
    m_pOffers = new QStandardItemModel(0, 2, this);
    m_pCompleter = new QCompleter(m_pOffers, this);
    m_pCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    m_pCompleter->setCompletionColumn(0);
    auto* popup = new QTreeView;
    popup->setRootIsDecorated(false);
    popup->setHeaderHidden(true);
    popup->setUniformRowHeights(true);
    popup->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Wider than the field, so that the titles show.
    popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    popup->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    // The completer takes ownership of the popup, which is why it was created without a parent.
    m_pCompleter->setPopup(popup);
    m_pStartingMap->setCompleter(m_pCompleter);
    connect(m_pStartingMap, &QLineEdit::textChanged, this, [this] { MarkStartingMap(); });
    // Starting a running timer begins its interval again: keys at 0, 200 and 400 ms give one
    // timeout at 700 ms. The cast picks the overload of start that takes no interval.
    connect(m_pMapFile, &QLineEdit::textChanged, m_pMapListTimer,
            static_cast<void (QTimer::*)()>(&QTimer::start));
    connect(m_pMapFile, &QLineEdit::editingFinished, this, [this] { ShowMapList(); });

    m_pMapList = ui.mapList;
    m_pMapList->setAccessibleName(tr("Maps in the map file"));
    m_pMapList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // An index that was ready before the form existed was passed over by the null test, so it is
    // taken up here.
    OnMapIndexChanged();
}

void CPage10::OnMapIndexChanged() {
    if (m_pStartingMap == nullptr) {
        return;
    }
    FillCompleter();
    MarkStartingMap();
    ShowMapList();
}

void CPage10::OnLoaded() {
    // A line edit given the text it already holds sends no textChanged, so a load can't rely on
    // the timer to refresh the list.
    if (m_pMapList != nullptr) {
        ShowMapList();
    }
}

void CPage10::FillCompleter() {
    // Emptied before the index is looked up, so that no offers from an earlier index remain when
    // there is none now.
    m_pOffers->removeRows(0, m_pOffers->rowCount());
    const CMapIndex* maps = m_pDoc != nullptr ? m_pDoc->MapIndex() : nullptr;
    if (maps == nullptr) {
        return;
    }
    const int limit = m_pStartingMap->maxLength();
    for (const InstalledMap& map : maps->Maps()) {
        const QString name = FromLatin1(map.name);
        if (name.size() > limit) {
            continue;  // the field can't hold it
        }
        auto* title = new QStandardItem(Title(map.title));
        title->setForeground(palette().color(QPalette::PlaceholderText));
        m_pOffers->appendRow({new QStandardItem(name), title});
    }
}

// An empty name or an absent index gives no problem, which hides the mark and clears both texts. A
// problem is only ever set with an index present, so LookedIn can dereference it.
void CPage10::MarkStartingMap() {
    const CMapIndex* maps = m_pDoc != nullptr ? m_pDoc->MapIndex() : nullptr;
    const std::string name = Bytes(m_pStartingMap->text());
    std::optional<std::string> problem;
    if (maps != nullptr && !name.empty()) {
        problem = MapProblem(*maps, name, "Can't find", "the server runs without a level");
    }
    m_pMark->setVisible(problem.has_value());
    const QString text =
        problem ? Sentence(*problem) + QLatin1Char('\n') + LookedIn(*maps) : QString();
    // The field's own tooltip tells where its value comes from; the mark tells the problem.
    m_pMark->setToolTip(text);
    // Gives assistive tools the same text as the mark's tooltip, which otherwise needs a mouse.
    m_pStartingMap->setAccessibleDescription(text);
}

// Stopping the timer first keeps a pending timeout from reading the same name a second time after
// the field is left.
void CPage10::ShowMapList() {
    m_pMapListTimer->stop();
    // A reading of the name before goes with its task.
    if (m_pMapListTask->Busy()) {
        m_pMapListTask = std::make_unique<CBackgroundTask>(this);
    }
    const CMapIndex* maps = m_pDoc != nullptr ? m_pDoc->MapIndex() : nullptr;
    const std::string list = Bytes(m_pMapFile->text());
    if (maps == nullptr || list.empty()) {
        m_pMapList->clear();
        m_pMapList->setToolTip(maps == nullptr
                                   ? tr("The maps show once the Quake2 Directory is set and read.")
                                   : QString());
        return;
    }
    // The path is worked out here and captured by value, so the worker touches neither the index
    // nor the widgets.
    const std::filesystem::path file = MapListPath(*maps, list);
    m_pMapListTask->Run<MapFileReading>(
        [file](const std::atomic<bool>&) {
            MapFileReading reading;
            reading.file = file;
            std::error_code error;
            // With an error code this call doesn't throw; it returns false when the file's status
            // can't be found, and the file then counts as missing.
            reading.missing = !std::filesystem::exists(file, error);
            if (!reading.missing) {
                reading.text = ReadWholeFile(file, kMaxMapListBytes, &reading.problem);
            }
            return reading;
        },
        [this](MapFileReading reading) {
            // Built for a successful reading too, but FillMapList shows it only when there is no
            // text.
            const QString why =
                reading.missing
                    ? tr("The map file %1 doesn't exist.").arg(Native(reading.file))
                    : tr("The map file %1 can't be read: %2.")
                          .arg(Native(reading.file), QString::fromStdString(reading.problem));
            FillMapList(reading.file, reading.text, why);
        },
        [this](const std::string& message) {
            m_pMapList->clear();
            m_pMapList->setToolTip(QString::fromStdString(message));
        });
}

void CPage10::FillMapList(const std::filesystem::path& file, const std::optional<std::string>& text,
                          const QString& why) {
    m_pMapList->clear();
    const CMapIndex* maps = m_pDoc != nullptr ? m_pDoc->MapIndex() : nullptr;
    if (maps == nullptr) {
        return;  // the index went meanwhile, and its change shows the list again
    }
    // A file that was read shows its path even when it has no entries, which tells an empty list
    // from a failed one.
    m_pMapList->setToolTip(text ? Native(file) : why);
    if (!text) {
        return;
    }
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const MapListEntry& entry : ReadMapList(*text)) {
        // The tree given as parent appends the row and owns it, so rows keep the file's order and
        // clear() deletes them.
        auto* item = new QTreeWidgetItem(m_pMapList);
        item->setText(0, QString::number(entry.line));
        item->setText(1, FromLatin1(entry.name));
        item->setText(2, FromLatin1(entry.rest));
        const std::optional<std::string> problem =
            MapProblem(*maps, entry.name, "Couldn't load",
                       "the server ends its level with that error when the rotation comes to it");
        if (problem) {
            item->setIcon(1, warning);
            item->setText(3, Sentence(*problem));
            item->setToolTip(1, Sentence(*problem) + QLatin1Char('\n') + LookedIn(*maps));
        } else if (const std::optional<InstalledMap> map = maps->Find(entry.name)) {
            item->setText(3, Title(map->title));
        }
    }
}

void CPage10::OnMapFileChanged() {
    // Reads the controls first, because the test below looks at the field's stored value and not
    // at the edit box. An empty name is still kept and marks the page; the message only tells of
    // it.
    UpdateData(true);
    OnFieldChanged();
    if (std::get<std::string>(Value(kMapFile)).empty()) {
        m_platform.ShowMessage("Map File must be specified!", Mb::Ok);
    }
}
