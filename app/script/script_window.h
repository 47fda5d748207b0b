// SPDX-License-Identifier: GPL-2.0-or-later
// View > Script: the script a save would write now, kept lines included, what it would change
// in the file on disk, and the files that the config's "exec" lines run; kept up to date while
// the window is open.
#pragma once

#include <QWidget>

#include <string>

class CCfgwrightDoc;
class QPlainTextEdit;
class QTabWidget;

class CScriptWindow : public QWidget {
    Q_OBJECT

public:
    CScriptWindow(const CCfgwrightDoc& doc, QWidget* parent);

    QTabWidget* Tabs() const { return m_pTabs; }
    QPlainTextEdit* Script() const { return m_pScript; }
    QPlainTextEdit* Changes() const { return m_pChanges; }
    QPlainTextEdit* Files() const { return m_pFiles; }
    // Shows `script`, the script a save would write now.
    void Refresh(std::string script);

private:
    // The tab in front shows what it shows as the document is now.
    void ShowCurrentTab();

    const CCfgwrightDoc& m_doc;
    std::string m_script;
    QTabWidget* m_pTabs = nullptr;
    QPlainTextEdit* m_pScript = nullptr;
    QPlainTextEdit* m_pChanges = nullptr;
    QPlainTextEdit* m_pFiles = nullptr;
    QString m_strShownScript;
    QString m_strShownChanges;
    QString m_strShownFiles;
};
