// The view: the sheet of fifteen settings pages in the main window. It attaches the document
// to every page, turns the document's hints into page loads and stores, and reads the last
// edited config at its first initial update.
#pragma once

#include <QWidget>

#include <vector>

#include "document/cfgwright_doc.h"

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
    // refuses one of its values, whose tab then comes to the front.
    bool OnUpdate(UpdateHint hint) override;

    CPropertySheet* Sheet() const { return m_pSheet; }
    // The page on tab `index`, or null while that tab's page is not part of the program yet.
    CPage* Page(int index) const { return m_pages.at(static_cast<std::size_t>(index)); }
    int PageCount() const { return static_cast<int>(m_pages.size()); }

private:
    CCfgwrightApp& m_app;
    CCfgwrightDoc& m_doc;
    CPropertySheet* m_pSheet = nullptr;
    std::vector<CPage*> m_pages;  // in tab order; null for a tab whose page is not built yet
};
