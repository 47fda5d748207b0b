// SPDX-License-Identifier: GPL-2.0-or-later
// The bar above the pages that tells when another program changed, replaced or deleted the open
// config (a file system watch on the file and its folder, so that an editor's write to a
// temporary file and rename is seen too). Without unsaved edits it offers to reload; with them
// it says so and offers Reload (losing the edits), Keep Mine or Show Differences.
#pragma once

#include <QFrame>

#include <functional>

class CCfgwrightDoc;
class QFileSystemWatcher;
class QLabel;
class QPushButton;

class CDiskChangeBar : public QFrame {
    Q_OBJECT

public:
    CDiskChangeBar(CCfgwrightDoc& doc, std::function<void()> showDifferences, QWidget* parent);

    QLabel* Text() const { return m_pText; }
    QPushButton* ReloadButton() const { return m_pReload; }
    QPushButton* KeepMineButton() const { return m_pKeepMine; }
    QPushButton* DifferencesButton() const { return m_pDifferences; }
    // Watches the document's file, whatever it is now.
    void Watch();
    // Shows the bar while the file on disk differs from the one the document knows.
    void Check();

private:
    CCfgwrightDoc& m_doc;
    QFileSystemWatcher* m_pWatcher = nullptr;
    QLabel* m_pText = nullptr;
    QPushButton* m_pReload = nullptr;
    QPushButton* m_pKeepMine = nullptr;
    QPushButton* m_pDifferences = nullptr;
};
