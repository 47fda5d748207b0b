// SPDX-License-Identifier: GPL-2.0-or-later
// The view: the sheet of fifteen settings pages in the main window. It attaches the document
// to every page, turns the document's hints into page loads and stores, and reads the last
// edited config at its first initial update.
#pragma once

#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

#include "document/cfgwright_doc.h"
#include "settings/setting.h"

class CCfgwrightApp;
class CPage;
class CPropertySheet;

class CCfgwrightView : public QWidget, public CDocumentObserver {
    Q_OBJECT

public:
    CCfgwrightView(CCfgwrightApp& app, QWidget* parent);
    ~CCfgwrightView() override;

    // Builds the sheet, attaches the document to every page, and runs the auto-load once.
    void OnInitialUpdate();
    // A reload loads every page; a commit stores every page and is refused when a page
    // refuses one of its values, whose tab then comes to the front; a settle stores quietly
    // what every page holds that passes its checks.
    bool OnUpdate(UpdateHint hint) override;
    // After Undo or Redo: the pages that show the step's settings load them, and the tab of
    // its first setting comes to the front with the focus in its control.
    void OnStepApplied(const HistoryStep& step) override;
    // A save reads back where the values stand in the file: the pages tell it anew.
    void OnDocumentStateChanged() override;
    bool HasPendingEdits() const override;

    CPropertySheet* Sheet() const { return m_pSheet; }
    // The page on tab `index`, or null while that tab's page is not part of the program yet.
    CPage* Page(int index) const { return m_pages.at(static_cast<std::size_t>(index)); }
    int PageCount() const { return static_cast<int>(m_pages.size()); }

    // A setting's value as it stands now: as its page shows it once the page is built,
    // else from the table.
    std::string CurrentValue(const SettingDescription& setting) const;
    // The table as a save would store it now: the document's table with every setting as it
    // stands on its page.
    SettingsTable CurrentTable() const;
    // Opens the tab of `variable` (the tab being left must validate) and puts the focus in
    // its control; false when the tab change was refused.
    bool GoToSetting(std::string_view variable);

    // A setting that differs from its default.
    struct Change {
        int tab;
        const SettingDescription* setting;
        std::string defaultValue;
        std::string current;
    };
    // Every setting that differs from its default, in tab order.
    std::vector<Change> Changes() const;
    // How many settings of tab `index` differ from their defaults.
    int ChangedCount(int index) const;
    // Marks the changed settings and their tabs, or not.
    void SetHighlight(bool on);
    bool Highlight() const { return m_bHighlight; }
    // Puts every setting of tab `index` back to its default, as one step.
    void ResetPage(int index);
    // Gives `variable` the value `text` (as an edit box shows it), as one step named after the
    // setting, after every page has stored its pending edits; its tab then shows it. False
    // when the text is no value of the setting (nothing changes then).
    bool SetSettingText(std::string_view variable, const std::string& text);
    // The document's index of the installed maps changed: the pages that show maps read it.
    void OnMapIndexChanged();

signals:
    // What differs from the defaults may have changed.
    void ChangesUpdated();

private:
    void UpdateTabMark(int index);
    void UpdateTabMarks();
    void ShowTabMenu(const QPoint& position);

    CCfgwrightApp& m_app;
    CCfgwrightDoc& m_doc;
    CPropertySheet* m_pSheet = nullptr;
    std::vector<CPage*> m_pages;  // in tab order; null for a tab whose page is not built yet
    bool m_bHighlight = true;
};
