// SPDX-License-Identifier: GPL-2.0-or-later
// View > Logs: the logs of the server that this config runs, the console log where each engine
// writes it (found from the Quake II directory, the mod's folder and the engines' write folders)
// and the mod's ngLog and standard logs as the Logging page names them, or any file chosen.
// The file shown is followed live on a thread of its own, each line as the console shows it with
// every remote console password masked; the latest kLogLinesKept lines are kept, filtered by
// kind and by a search, paused and cleared; a standard log also shows each player's frags on
// the current map. Following stops when the window closes; nothing holds up the window.
#pragma once

#include <QWidget>

#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/console_log.h"
#include "game/stdlog.h"

class CBackgroundTask;
class CCfgwrightDoc;
class Platform;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;
struct CDirectories;

class CLogsWindow : public QWidget {
    Q_OBJECT

public:
    CLogsWindow(const CCfgwrightDoc& doc, const CDirectories& directories, Platform& platform,
                QWidget* parent);
    ~CLogsWindow() override;

    // Lists the files of the config anew (the Logging page may have named others), keeping the
    // one followed; the first that exists is followed when none is.
    void Refresh();
    // Follows `file` from its start; it is listed among the files.
    void Follow(const std::filesystem::path& file);

    QComboBox* Files() const { return m_pFiles; }
    QComboBox* Kinds() const { return m_pKinds; }
    QLineEdit* Search() const { return m_pSearch; }
    QPushButton* Pause() const { return m_pPause; }
    QPushButton* Clear() const { return m_pClear; }
    QPlainTextEdit* Text() const { return m_pText; }
    QLabel* State() const { return m_pState; }
    QTableWidget* Frags() const { return m_pFrags; }
    // Whether a file is being followed: the window is open on one.
    bool Following() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Reading;
    struct Batch;
    void ChooseFile();
    void Poll();
    void Take(const std::shared_ptr<Reading>& reading, Batch batch);
    bool Shows(const ShownLogLine& line) const;
    // The view anew from the kept lines: after a change of the filter or the search, a pause.
    void Render();
    void ShowFrags(const Batch& batch);

    const CCfgwrightDoc& m_doc;
    const CDirectories& m_directories;
    Platform& m_platform;
    CBackgroundTask* m_pTask = nullptr;
    QTimer* m_pTimer = nullptr;
    QComboBox* m_pFiles = nullptr;
    QComboBox* m_pKinds = nullptr;
    QLineEdit* m_pSearch = nullptr;
    QPushButton* m_pPause = nullptr;
    QPushButton* m_pClear = nullptr;
    QLabel* m_pState = nullptr;
    QPlainTextEdit* m_pText = nullptr;
    QLabel* m_pFragsTitle = nullptr;
    QTableWidget* m_pFrags = nullptr;
    std::vector<std::filesystem::path> m_chosen;  // files chosen in this session
    std::shared_ptr<Reading> m_pReading;          // of the file followed; none before the first
    std::deque<ShownLogLine> m_lines;             // the latest kLogLinesKept
};
