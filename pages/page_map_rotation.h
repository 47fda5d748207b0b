// SPDX-License-Identifier: GPL-2.0-or-later
// The Map Rotation page: the map list file with its browse and Edit buttons and the maps it
// lists, how the server cycles through its maps, and the map it starts with. The starting map
// is the table's MAP entry, which the config writer turns into the script's closing map
// command. With the installed maps known, the starting map offers them as one types, and a
// map that the server won't find or can't load is marked where it is named. The map file is
// read off the window's thread, once typing in its field pauses, and at once when the field
// loses the focus or the page loads; a file that is no regular file or is over a megabyte is
// refused, and the list's tool tip says why.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "pages/page.h"

class CBackgroundTask;
class QAction;
class QCompleter;
class QLineEdit;
class QStandardItemModel;
class QTimer;
class QTreeWidget;

class CPage10 : public CPage {
    Q_OBJECT

public:
    explicit CPage10(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);
    ~CPage10() override;

    void OnMapIndexChanged() override;

    // The starting map's offers: each installed map whose name fits the field, with its title.
    QCompleter* StartingMapCompleter() const { return m_pCompleter; }
    // The mark beside the starting map; visible while the server won't start that map.
    QAction* StartingMapMark() const { return m_pMark; }
    // The maps of the map file, and whether its reading runs or waits for typing to pause.
    QTreeWidget* MapList() const { return m_pMapList; }
    bool ReadingMapFile() const;

protected:
    void SetupForm(QWidget* form) override;
    void OnLoaded() override;

private:
    // Every change of the map file: the page takes what the box shows, and an empty name is
    // told at once and kept like any other value.
    void OnMapFileChanged();
    void FillCompleter();
    void MarkStartingMap();
    // Reads the map file on a task of its own; the list shows it when the reading ends.
    void ShowMapList();
    // Shows the maps of `text`, read from `file`; without a text, `why` in the tool tip.
    void FillMapList(const std::filesystem::path& file, const std::optional<std::string>& text,
                     const QString& why);

    QLineEdit* m_pStartingMap = nullptr;
    QLineEdit* m_pMapFile = nullptr;
    QAction* m_pMark = nullptr;
    QCompleter* m_pCompleter = nullptr;
    QStandardItemModel* m_pOffers = nullptr;
    QTreeWidget* m_pMapList = nullptr;
    QTimer* m_pMapListTimer = nullptr;  // typing in the map file's field pauses
    std::unique_ptr<CBackgroundTask> m_pMapListTask;
};
