// SPDX-License-Identifier: GPL-2.0-or-later
// The index of the maps installed in the Quake II directory, read off the window's thread and
// read again when the installation changes: after the main window shows, when the Quake II
// directory changes, and whenever the program comes back to the front.
#pragma once

#include <QObject>

#include <memory>
#include <string>

#include "app/server_task.h"
#include "store/map_index.h"

class CCfgwrightDoc;
struct CDirectories;

class CMapIndexKeeper : public QObject {
    Q_OBJECT

public:
    CMapIndexKeeper(CCfgwrightDoc& doc, const CDirectories& directories, QObject* parent);

    // Reads the maps again when there is no index of the Quake II directory yet, or the
    // installation changed since the index was read; does nothing otherwise. The document
    // gets the index, then Changed tells the windows.
    void Refresh();
    // The index; null without a Quake II directory, and until the first reading ends.
    const std::shared_ptr<const CMapIndex>& Index() const { return m_pIndex; }

signals:
    void Changed();

private:
    void Take(std::shared_ptr<const CMapIndex> index, std::string directory);

    CCfgwrightDoc& m_doc;
    const CDirectories& m_directories;
    CServerTask m_task;
    std::shared_ptr<const CMapIndex> m_pIndex;
    std::string m_strIndexed;  // the Quake II directory of the index
    bool m_bAgain = false;     // a Refresh came while a reading ran
};
