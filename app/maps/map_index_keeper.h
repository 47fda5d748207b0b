// SPDX-License-Identifier: GPL-2.0-or-later
// The index of the maps installed in the Quake II directory, read off the window's thread and
// read again when the installation changes: after the main window shows, when the Quake II
// directory changes, and whenever the program comes back to the front. Whether the installation
// changed is asked on the worker too, and a reading of a directory that is no longer the Quake II
// directory is cancelled and its result dropped. A reading that fails leaves no index and a
// message for the status line; the program goes on without the maps.
#pragma once

#include <QObject>

#include <memory>
#include <string>

#include "game/map_index.h"
#include "platform/background_task.h"

class CCfgwrightDoc;
struct CDirectories;

class CMapIndexKeeper : public QObject {
    Q_OBJECT

public:
    CMapIndexKeeper(CCfgwrightDoc& doc, const CDirectories& directories, QObject* parent);

    // Reads the maps again when there is no index of the Quake II directory yet, or the
    // installation changed since the index was read; does nothing otherwise. The document
    // gets the index, then Changed tells the windows. A directory whose reading failed is read
    // again only when `retry` (the user asked for the maps).
    void Refresh(bool retry = false);
    // The index; null without a Quake II directory, and until the first reading ends.
    const std::shared_ptr<const CMapIndex>& Index() const { return m_pIndex; }
    // Why the last reading failed, for people; empty when it did not.
    const std::string& Problem() const { return m_strProblem; }
    // Whether a reading (or the question whether the installation changed) runs.
    bool Busy() const { return m_pTask->Busy(); }

signals:
    void Changed();

private:
    void Take(std::shared_ptr<const CMapIndex> index, std::string directory, std::string problem);
    // Refreshes once more when a Refresh came while the reading ran.
    void Again();

    CCfgwrightDoc& m_doc;
    const CDirectories& m_directories;
    std::unique_ptr<CBackgroundTask> m_pTask;
    std::shared_ptr<const CMapIndex> m_pIndex;
    std::string m_strIndexed;  // the Quake II directory of the index
    std::string m_strReading;  // the Quake II directory that the task reads
    std::string m_strProblem;
    bool m_bAgain = false;  // a Refresh came while the reading of the same directory ran
};
