// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/map_index_keeper.h"

#include "document/cfgwright_doc.h"
#include "document/directories.h"
#include "store/constants.h"
#include "store/file_names.h"

// Keeps the document supplied with an index of the installed maps. Refresh starts a reading when
// there is no index, the directory is another one or the index is stale; Take then stores the
// result, hands it to the document and emits Changed, in that order.
CMapIndexKeeper::CMapIndexKeeper(CCfgwrightDoc& doc, const CDirectories& directories,
                                 QObject* parent)
    : QObject(parent), m_doc(doc), m_directories(directories), m_task(this) {}

void CMapIndexKeeper::Refresh() {
    // However many requests come during a reading, one further Refresh follows it.
    if (m_task.Busy()) {
        m_bAgain = true;
        return;
    }
    // The job and its callback hold copies, so a setting changed meanwhile can't mislabel the
    // index.
    const std::string directory = m_directories.GameDirectory;
    if (directory.empty()) {
        if (m_pIndex != nullptr) {
            Take(nullptr, directory);
        }
        return;
    }
    if (m_pIndex != nullptr && m_strIndexed == directory && !m_pIndex->IsStale()) {
        return;
    }
    m_task.Run<std::shared_ptr<const CMapIndex>>(
        [directory](const std::atomic<bool>&) {
            return std::make_shared<const CMapIndex>(
                BuildMapIndex(PathFromUtf8(directory), kModFolder));
        },
        [this, directory](std::shared_ptr<const CMapIndex> index) {
            Take(std::move(index), directory);
            if (m_bAgain) {
                m_bAgain = false;
                Refresh();
            }
        });
}

void CMapIndexKeeper::Take(std::shared_ptr<const CMapIndex> index, std::string directory) {
    m_pIndex = std::move(index);
    m_strIndexed = std::move(directory);
    m_doc.SetMapIndex(m_pIndex);
    emit Changed();
}
