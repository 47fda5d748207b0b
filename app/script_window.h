// View > Script: the script a save would write now, kept lines included, and what it would
// change in the file on disk; kept up to date while the window is open.
#pragma once

#include <QWidget>

class CCfgwrightDoc;
class CCfgwrightView;
class QPlainTextEdit;
class QTabWidget;

class CScriptWindow : public QWidget {
    Q_OBJECT

public:
    CScriptWindow(CCfgwrightDoc& doc, CCfgwrightView& view, QWidget* parent);

    QTabWidget* Tabs() const { return m_pTabs; }
    QPlainTextEdit* Script() const { return m_pScript; }
    QPlainTextEdit* Changes() const { return m_pChanges; }
    void Refresh();

private:
    CCfgwrightDoc& m_doc;
    CCfgwrightView& m_view;
    QTabWidget* m_pTabs = nullptr;
    QPlainTextEdit* m_pScript = nullptr;
    QPlainTextEdit* m_pChanges = nullptr;
    QString m_strShownScript;
    QString m_strShownChanges;
};
