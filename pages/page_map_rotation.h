// SPDX-License-Identifier: GPL-2.0-or-later
// The Map Rotation page: the map list file with its browse and Edit buttons and the maps it
// lists, how the server cycles through its maps, and the map it starts with. The starting map
// is the table's MAP entry, which the config writer turns into the script's closing map
// command. With the installed maps known, the starting map offers them as one types, and a
// map that the server won't find or can't load is marked where it is named.
#pragma once

#include "pages/page.h"

class QAction;
class QCompleter;
class QLineEdit;
class QStandardItemModel;
class QTreeWidget;

class CPage10 : public CPage {
    Q_OBJECT

public:
    explicit CPage10(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);

    void OnMapIndexChanged() override;

    // The starting map's offers: each installed map whose name fits the field, with its title.
    QCompleter* StartingMapCompleter() const { return m_pCompleter; }
    // The mark beside the starting map; visible while the server won't start that map.
    QAction* StartingMapMark() const { return m_pMark; }

protected:
    void SetupForm(QWidget* form) override;

private:
    // Every change of the map file: the page takes what the box shows, and an empty name is
    // told at once and kept like any other value.
    void OnMapFileChanged();
    void FillCompleter();
    void MarkStartingMap();
    void ShowMapList();

    QLineEdit* m_pStartingMap = nullptr;
    QLineEdit* m_pMapFile = nullptr;
    QAction* m_pMark = nullptr;
    QCompleter* m_pCompleter = nullptr;
    QStandardItemModel* m_pOffers = nullptr;
    QTreeWidget* m_pMapList = nullptr;
};
