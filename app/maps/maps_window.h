// SPDX-License-Identifier: GPL-2.0-or-later
// View > Maps: every map installed in the Quake II directory, as the server finds it (name,
// title, kind, where it comes from, and the copies it hides), filtered as one types. Activating
// a map (double-click, Enter) makes it the starting map, as one step.
#pragma once

#include <QWidget>

#include <string>

class CCfgwrightDoc;
class CCfgwrightView;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

class CMapsWindow : public QWidget {
    Q_OBJECT

public:
    CMapsWindow(CCfgwrightDoc& doc, CCfgwrightView& view, QWidget* parent);

    // Shows the maps of the document's index; without one, `problem` when the reading failed.
    void Refresh(const std::string& problem = {});

    QLineEdit* Filter() const { return m_pFilter; }
    QTableView* Table() const { return m_pTable; }
    QLabel* Summary() const { return m_pSummary; }

private:
    void UseMap(const QModelIndex& index);

    CCfgwrightDoc& m_doc;
    CCfgwrightView& m_view;
    QLineEdit* m_pFilter = nullptr;
    QTableView* m_pTable = nullptr;
    QLabel* m_pSummary = nullptr;
    QStandardItemModel* m_pMaps = nullptr;
    QSortFilterProxyModel* m_pShown = nullptr;
};
