// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/maps/maps_window.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/cfgwright_view.h"
#include "document/cfgwright_doc.h"
#include "game/file_names.h"
#include "game/map_index.h"
#include "pages/latin1.h"

namespace {

// Lists the maps of the document's index in a table and lets the user pick one. Refresh rebuilds
// the source model row by row, a proxy filters and sorts it for the table, and UseMap goes from a
// shown row back to the map's name and hands it to the view. The column order here must match the
// header labels and the order in which Refresh fills a row, and kColumns is their count.
enum Column { kName, kTitle, kKind, kSource, kHidden, kColumns };

// A text of the game's as a cell shows it: its bytes, without control characters.
QString Cell(const std::string& text) {
    QString cell = FromLatin1(text);
    // A tab or line break in a title would upset the row, so codes 0 to 31 and 127 are dropped:
    // "a", tab, "b" shows as "ab".
    cell.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return cell;
}

}  // namespace

CMapsWindow::CMapsWindow(CCfgwrightDoc& doc, CCfgwrightView& view, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_doc(doc),
      m_view(view),
      m_pFilter(new QLineEdit(this)),
      m_pTable(new QTableView(this)),
      m_pSummary(new QLabel(this)),
      m_pMaps(new QStandardItemModel(0, kColumns, this)),
      m_pShown(new QSortFilterProxyModel(this)) {
    setObjectName(QStringLiteral("CMapsWindow"));
    setWindowTitle(tr("Maps"));
    m_pFilter->setObjectName(QStringLiteral("filter"));
    m_pFilter->setPlaceholderText(tr("Filter by name, title, kind or source"));
    m_pFilter->setAccessibleName(tr("Filter maps"));
    m_pFilter->setClearButtonEnabled(true);
    m_pMaps->setHorizontalHeaderLabels(
        {tr("Name"), tr("Title"), tr("Kind"), tr("Source"), tr("Hidden copies")});
    m_pShown->setSourceModel(m_pMaps);
    m_pShown->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Key column -1 makes the proxy search every column, so typed text can match a source or a
    // kind as well as a name.
    m_pShown->setFilterKeyColumn(-1);
    m_pShown->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_pTable->setObjectName(QStringLiteral("maps"));
    m_pTable->setAccessibleName(tr("Installed maps"));
    m_pTable->setModel(m_pShown);
    m_pTable->setSortingEnabled(true);
    // Set explicitly, so the table starts by name from A. The proxy goes on sorting rows that
    // Refresh adds later.
    m_pTable->sortByColumn(kName, Qt::AscendingOrder);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Standard items are editable by default, and a double-click would open an editor in the cell
    // besides choosing the map.
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->verticalHeader()->hide();
    m_pTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pSummary->setObjectName(QStringLiteral("summary"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pFilter);
    layout->addWidget(m_pTable);
    layout->addWidget(m_pSummary);
    // The text is matched as a fixed string, so a dot or an asterisk stands for itself and not for
    // a pattern.
    connect(m_pFilter, &QLineEdit::textChanged, m_pShown,
            &QSortFilterProxyModel::setFilterFixedString);
    connect(m_pTable, &QAbstractItemView::activated, this, &CMapsWindow::UseMap);
    resize(760, 420);
}

void CMapsWindow::Refresh(const std::string& problem) {
    // Removes the rows only. The model's clear() would take the header labels with them.
    m_pMaps->removeRows(0, m_pMaps->rowCount());
    const CMapIndex* maps = m_doc.MapIndex();
    // A null index has two meanings: with a problem the reading failed, and without one there is
    // no directory or its reading has not ended. Either way the table stays empty.
    if (maps == nullptr && !problem.empty()) {
        m_pSummary->setText(QString::fromStdString(problem));
        return;
    }
    if (maps == nullptr) {
        m_pSummary->setText(
            tr("No maps: set the Quake2 Directory under Configuration > "
               "Settings, or wait while Cfgwright reads it."));
        return;
    }
    for (const InstalledMap& map : maps->Maps()) {
        QStringList hidden;
        for (const MapSource& copy : map.hidden) {
            hidden << QString::fromStdString(copy.where);
        }
        QList<QStandardItem*> row;
        row << new QStandardItem(Cell(map.name)) << new QStandardItem(Cell(map.title))
            << new QStandardItem(QString::fromStdString(std::string(MapKindName(map.kind))))
            << new QStandardItem(QString::fromStdString(map.source.where))
            << new QStandardItem(hidden.join(QStringLiteral("; ")));
        // The tooltip goes on every cell, so it appears wherever the mouse rests on the row.
        if (!map.problem.empty()) {
            for (QStandardItem* item : row) {
                item->setToolTip(QString::fromStdString(map.problem));
            }
        }
        // The model takes ownership of the row's items, and the next removeRows deletes them.
        m_pMaps->appendRow(row);
    }
    m_pTable->resizeColumnsToContents();
    QStringList folders;
    for (const std::filesystem::path& folder : maps->Folders()) {
        folders << QDir::toNativeSeparators(QString::fromStdString(PathToUtf8(folder)));
    }
    const std::size_t count = maps->Maps().size();
    m_pSummary->setText((count == 1 ? tr("1 map in %2.") : tr("%1 maps in %2."))
                            .arg(count)
                            .arg(folders.join(tr(" and "))));
}

void CMapsWindow::UseMap(const QModelIndex& index) {
    // The index comes from the table, so its row counts the filtered and sorted rows and must be
    // looked up in the proxy, not in the source model. The name is read from its own column,
    // whichever cell was activated.
    const QString name = m_pShown->index(index.row(), kName).data().toString();
    // The name is turned back into the Latin-1 bytes it was decoded from. The main window comes
    // forward only when the view reports success.
    if (m_view.SetSettingText("MAP", name.toLatin1().toStdString())) {
        m_view.window()->activateWindow();
    }
}
