// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/maps/map_index_keeper.h"

#include "document/cfgwright_doc.h"
#include "document/directories.h"
#include "game/file_names.h"
#include "game/server_command.h"

// Keeps one map index in step with the configured directory. Refresh decides whether a reading is
// needed, the worker hands back the index it was given or builds a new one, and both outcomes but
// an unchanged index end in Take, which replaces index, directory and problem together. Again then
// serves a request that came in during the reading.
CMapIndexKeeper::CMapIndexKeeper(CCfgwrightDoc& doc, const CDirectories& directories,
                                 QObject* parent)
    : QObject(parent),
      m_doc(doc),
      m_directories(directories),
      m_pTask(std::make_unique<CBackgroundTask>(this)) {}

void CMapIndexKeeper::Refresh(bool retry) {
    const std::string directory = m_directories.GameDirectory;
    if (m_pTask->Busy()) {
        if (m_strReading == directory) {
            // The installation may have changed since that reading began: ask again after it.
            m_bAgain = true;
            return;
        }
        // The old reading is cancelled and its result goes with its task.
        m_pTask = std::make_unique<CBackgroundTask>(this);
        // The pending request concerned the old directory, and the reading that starts below
        // covers the new one.
        m_bAgain = false;
    }
    if (directory.empty()) {
        // Clears only what is there, so repeated calls without a directory emit no Changed.
        if (m_pIndex != nullptr || !m_strProblem.empty()) {
            Take(nullptr, directory, {});
        }
        return;
    }
    // Take records the directory of a failed reading too, with a null index. Without this test
    // each plain Refresh would repeat the failure.
    if (!retry && m_pIndex == nullptr && !m_strProblem.empty() && m_strIndexed == directory) {
        return;
    }
    // Statting every archive and map of an installation takes a while: the worker asks.
    std::shared_ptr<const CMapIndex> current = m_strIndexed == directory ? m_pIndex : nullptr;
    m_strReading = directory;
    m_pTask->Run<std::shared_ptr<const CMapIndex>>(
        [directory, current](const std::atomic<bool>& cancel) -> std::shared_ptr<const CMapIndex> {
            if (current != nullptr && !current->IsStale()) {
                return current;
            }
            return std::make_shared<const CMapIndex>(
                BuildMapIndex(PathFromUtf8(directory), kModFolder, &cancel));
        },
        [this, directory, current](std::shared_ptr<const CMapIndex> index) {
            m_strReading.clear();
            // The same pointer back means that the index is not stale, so nobody is told of a
            // change.
            if (index != current) {
                Take(std::move(index), directory, {});
            }
            Again();
        },
        [this, directory](const std::string& message) {
            m_strReading.clear();
            Take(nullptr, directory,
                 "The maps of the Quake II directory could not be read: " + message);
            Again();
        });
}

void CMapIndexKeeper::Again() {
    if (m_bAgain) {
        m_bAgain = false;
        Refresh();
    }
}

void CMapIndexKeeper::Take(std::shared_ptr<const CMapIndex> index, std::string directory,
                           std::string problem) {
    m_pIndex = std::move(index);
    m_strIndexed = std::move(directory);
    m_strProblem = std::move(problem);
    // The members are set first, so whoever reacts to the new index reads a matching Index and
    // Problem.
    m_doc.SetMapIndex(m_pIndex);
    emit Changed();
}
