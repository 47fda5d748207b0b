// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/cfgwright_view.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

#include "app/cfgwright_app.h"
#include "pages/latin1.h"
#include "pages/page_registry.h"
#include "pages/property_sheet.h"
#include "platform/profile_keys.h"
#include "platform/qt_platform.h"
#include "settings/setting_help.h"
#include "settings/setting_rules.h"
#include "settings/setting_search.h"

namespace {

// The tab index of the page that edits `variable`, or -1.
int TabOf(std::string_view variable) {
    const SettingLookup found = FindSettingDescription(variable);
    const auto pages = SettingsPages();
    const auto at = std::find(pages.begin(), pages.end(), found.page);
    // The position in SettingsPages() serves as the tab index, so that list and the view's m_pages
    // must keep the same order.
    return found && at != pages.end() ? static_cast<int>(at - pages.begin()) : -1;
}

// The mark of a tab with changed settings: a small dot in the highlight colour.
QIcon ChangedMark(const QColor& color) {
    // The 8-pixel dot leaves a 1-pixel transparent margin, which gives its smoothed edge room.
    QPixmap pixmap(10, 10);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(1, 1, 8, 8);
    return QIcon(pixmap);
}

}  // namespace

// Dereferences app.Document(), so the document must exist before the view. Registers for the
// document's hints at once, while the sheet and the pages come only with OnInitialUpdate(); until
// then m_pages is empty and m_pSheet null, which the update methods allow for.
CCfgwrightView::CCfgwrightView(CCfgwrightApp& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_doc(*app.Document()) {
    setObjectName(QStringLiteral("CCfgwrightView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_doc.AddObserver(this);
}

// The document must still be alive here, and must not go on notifying a view that is gone.
CCfgwrightView::~CCfgwrightView() {
    m_doc.RemoveObserver(this);
}

void CCfgwrightView::OnInitialUpdate() {
    m_pSheet = new CPropertySheet(this);
    m_pSheet->setObjectName(QStringLiteral("CPropertySheet"));
    layout()->addWidget(m_pSheet);
    QtPlatform& platform = m_app.GetPlatform();
    const CDirectories& directories = m_app.Directories();
    for (const PageEntry& entry : PageRegistry()) {
        CPage* page = entry.create != nullptr ? entry.create(platform, directories) : nullptr;
        // A tab without a page still gets its null entry, so that an index into m_pages is also
        // the tab's index.
        m_pages.push_back(page);
        if (page != nullptr) {
            m_pSheet->AddPage(page);
        } else {
            const std::string_view caption = entry.description->caption;
            m_pSheet->AddPlaceholder(FromLatin1(caption));
        }
    }
    // A second pass, because a page's signal leads to UpdateTabMark(), which may read other tabs
    // through m_pages; by now that list is complete. The signal is connected before the document
    // is attached, so that marks reported while attaching reach the tab too.
    for (std::size_t index = 0; index < m_pages.size(); ++index) {
        if (CPage* page = m_pages[index]) {
            page->SetHighlight(m_bHighlight);
            connect(page, &CPage::MarksChanged, this, [this, index] {
                UpdateTabMark(static_cast<int>(index));
                emit ChangesUpdated();
            });
            page->AttachDocument(&m_doc);
        }
    }
    m_pSheet->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pSheet->tabBar(), &QWidget::customContextMenuRequested, this,
            &CCfgwrightView::ShowTabMenu);

    if (m_app.m_bAutoload == 1) {
        // Cleared before the load, so that another initial update does not read the file again and
        // replace what the user has edited since.
        m_app.m_bAutoload = 0;
        const std::string lastEdited = ReadProfileText(
            platform, kProfileLastEdited, directories.ModDirectory + "SinglePlayer.cfg");
        m_doc.LoadLastEdited(lastEdited);
        // The first page is loaded without a null test, so the first registry entry must create a
        // page.
        m_pages.front()->SyncWithDocument(SyncDirection::Load);
    }
    UpdateTabMarks();
}

std::string CCfgwrightView::CurrentValue(const SettingDescription& setting) const {
    const int tab = TabOf(setting.name);
    if (tab >= 0 && m_pages[static_cast<std::size_t>(tab)] != nullptr) {
        return m_pages[static_cast<std::size_t>(tab)]->CurrentValue(setting.name);
    }
    // Reached for a variable without a tab and for a tab that holds only a placeholder; no page
    // can hold a newer value then.
    std::string value;
    m_doc.GetSettingString(setting.name, value, StringForm::Raw);
    return value;
}

SettingsTable CCfgwrightView::CurrentTable() const {
    // Works on a copy: the pages' unsaved edits go into it without touching the document or its
    // history. Settings on placeholder tabs keep the document's values.
    SettingsTable table = m_doc.Table();
    for (std::size_t tab = 0; tab < m_pages.size(); ++tab) {
        if (const CPage* page = m_pages[tab]) {
            for (const SettingDescription& setting : SettingsPages()[tab]->settings) {
                table.SetSettingRaw(setting.name, page->CurrentValue(setting.name));
            }
        }
    }
    return table;
}

bool CCfgwrightView::GoToSetting(std::string_view variable) {
    const int tab = TabOf(variable);
    if (tab < 0) {
        return false;
    }
    m_pSheet->setCurrentIndex(tab);
    // The sheet may refuse to leave the current tab, and setCurrentIndex() returns nothing, so the
    // index is read back to find out. On a placeholder tab the call still succeeds, without moving
    // the focus.
    if (m_pSheet->currentIndex() != tab) {
        return false;
    }
    if (CPage* page = m_pages[static_cast<std::size_t>(tab)]) {
        page->FocusSetting(variable);
    }
    return true;
}

std::vector<CCfgwrightView::Change> CCfgwrightView::Changes() const {
    std::vector<Change> changes;
    const SettingsTable& defaults = m_doc.Defaults();
    const auto pages = SettingsPages();
    for (std::size_t tab = 0; tab < pages.size(); ++tab) {
        for (const SettingDescription& setting : pages[tab]->settings) {
            const int position = defaults.FindSetting(setting.name);
            // A setting missing from the defaults has nothing to be compared with, so it never
            // counts as changed.
            if (position < 0) {
                continue;
            }
            const std::string& defaultValue = defaults.At(static_cast<std::size_t>(position)).value;
            std::string current = CurrentValue(setting);
            if (DiffersFromDefault(setting, current, defaultValue)) {
                // The entry points at the shared setting description but holds its own copies of
                // both values, so later edits do not alter it.
                changes.push_back(
                    {static_cast<int>(tab), &setting, defaultValue, std::move(current)});
            }
        }
    }
    return changes;
}

int CCfgwrightView::ChangedCount(int index) const {
    // A built page counts for itself; at() throws std::out_of_range for an index without a tab.
    if (CPage* page = m_pages.at(static_cast<std::size_t>(index))) {
        return page->ChangedCount();
    }
    // A placeholder tab has no page to ask, so the changes of every tab are collected and those
    // with this index counted.
    const std::vector<Change> changes = Changes();
    return static_cast<int>(std::count_if(changes.begin(), changes.end(),
                                          [index](const Change& c) { return c.tab == index; }));
}

void CCfgwrightView::SetHighlight(bool on) {
    m_bHighlight = on;
    for (CPage* page : m_pages) {
        if (page != nullptr) {
            page->SetHighlight(on);
        }
    }
    UpdateTabMarks();
}

void CCfgwrightView::ResetPage(int index) {
    CPage* page = m_pages.at(static_cast<std::size_t>(index));
    // Lives until the method returns, so all the resets below join one history step and a single
    // Undo takes them back together.
    const CCfgwrightDoc::Step step(m_doc, "Reset Page to Defaults");
    for (const SettingDescription& setting :
         SettingsPages()[static_cast<std::size_t>(index)]->settings) {
        if (page != nullptr) {
            page->ResetToDefault(setting.name);
        } else {
            // Without a page to go through, the document's value is reset directly.
            m_doc.ResetSettingToDefault(setting.name);
        }
    }
    UpdateTabMark(index);
    emit ChangesUpdated();
}

bool CCfgwrightView::SetSettingText(std::string_view variable, const std::string& text) {
    const SettingLookup found = FindSettingDescription(variable);
    if (!found) {
        return false;
    }
    const SettingDescription& setting = *found.setting;
    SettingValue value;
    LoadSettingValue(m_doc.Table(), setting, value);
    // A true result means that the text was refused. This is tested before anything is stored, so
    // a bad text leaves the document and the pages as they were.
    if (ReadSettingText(setting, text, value)) {
        return false;
    }
    // Has each page store its pending edits before the step below opens, so that they do not
    // become part of the step named after this setting.
    m_doc.UpdateAllViews(HINT_SETTLE);
    {
        // The braces end the step as soon as the value is stored, before pages and marks are
        // refreshed.
        const CCfgwrightDoc::Step step(m_doc, "Change of " + std::string(SettingName(setting)));
        m_doc.SetSettingRaw(setting.name, FormatSettingValue(setting, value));
    }
    if (const int tab = TabOf(variable); tab >= 0 && m_pages[static_cast<std::size_t>(tab)]) {
        m_pages[static_cast<std::size_t>(tab)]->SyncWithDocument(SyncDirection::Load);
    }
    m_doc.UpdateModifiedFlag();
    UpdateTabMarks();
    emit ChangesUpdated();
    // The result is ignored on purpose: the value is already stored, even if the sheet refuses to
    // change tabs.
    GoToSetting(variable);
    return true;
}

void CCfgwrightView::OnMapIndexChanged() {
    for (CPage* page : m_pages) {
        if (page != nullptr) {
            page->OnMapIndexChanged();
        }
    }
}

void CCfgwrightView::UpdateTabMark(int index) {
    if (m_pSheet == nullptr) {
        return;
    }
    // With highlighting off the count is taken as 0, which clears both the icon and the tooltip.
    const int count = m_bHighlight ? ChangedCount(index) : 0;
    m_pSheet->setTabIcon(index,
                         count > 0 ? ChangedMark(palette().color(QPalette::Highlight)) : QIcon());
    m_pSheet->setTabToolTip(index, count == 0 ? QString()
                                   : count == 1
                                       ? tr("1 setting differs from the defaults")
                                       : tr("%1 settings differ from the defaults").arg(count));
}

void CCfgwrightView::UpdateTabMarks() {
    if (m_pSheet == nullptr) {
        return;
    }
    for (int index = 0; index < m_pSheet->count(); ++index) {
        UpdateTabMark(index);
    }
    // UpdateTabMark() does not emit by itself, so listeners hear one signal for the whole pass
    // rather than one for each tab.
    emit ChangesUpdated();
}

void CCfgwrightView::ShowTabMenu(const QPoint& position) {
    const int index = m_pSheet->tabBar()->tabAt(position);
    // tabAt() gives -1 for a click beside the tabs.
    if (index < 0) {
        return;
    }
    auto* menu = new QMenu(this);
    // popup() returns while the menu is still open, so the menu lives on the heap and deletes
    // itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* reset = menu->addAction(tr("Reset Page to Defaults"));
    reset->setObjectName(QStringLiteral("resetPage"));
    connect(reset, &QAction::triggered, this, [this, index] { ResetPage(index); });
    menu->popup(m_pSheet->tabBar()->mapToGlobal(position));
}

bool CCfgwrightView::OnUpdate(UpdateHint hint) {
    if (hint == HINT_SETTLE) {
        for (CPage* page : m_pages) {
            if (page != nullptr) {
                page->SettleEdits();
            }
        }
        return true;
    }
    // Any hint other than a settle or a reload stores the pages into the document.
    const SyncDirection direction =
        hint == HINT_RELOAD ? SyncDirection::Load : SyncDirection::Store;
    for (CPage* page : m_pages) {
        if (page == nullptr) {
            continue;
        }
        // The first refusal ends the pass. If tab 3 refuses, the built pages on tabs 0 to 2 have
        // already been stored, and those from tab 4 on have not been asked.
        if (page->SyncWithDocument(direction) == SyncResult::Refused) {
            // The page has told the user; its tab shows the value to put right.
            m_pSheet->QTabWidget::setCurrentWidget(page);
            return false;
        }
    }
    if (hint == HINT_RELOAD) {
        UpdateTabMarks();
    }
    return true;
}

void CCfgwrightView::OnStepApplied(const HistoryStep& step) {
    // A step that replaces the whole content starts with every tab flagged. Otherwise only tabs
    // with a changed variable are: changes on tabs 2 and 5 load those two pages and leave the
    // others alone.
    std::vector<bool> shows(m_pages.size(), step.ReplacesContent());
    for (const ValueChange& change : step.changes) {
        if (const int tab = TabOf(change.variable); tab >= 0) {
            shows[static_cast<std::size_t>(tab)] = true;
        }
    }
    for (std::size_t tab = 0; tab < m_pages.size(); ++tab) {
        if (m_pages[tab] != nullptr && shows[tab]) {
            m_pages[tab]->SyncWithDocument(SyncDirection::Load);
        }
    }
    // Follows the loads, so that the control taking the focus already shows the restored value.
    if (!step.changes.empty()) {
        GoToSetting(step.changes.front().variable);
    }
    UpdateTabMarks();
}

void CCfgwrightView::OnDocumentStateChanged() {
    for (CPage* page : m_pages) {
        if (page != nullptr) {
            page->ShowOrigins();
        }
    }
}

bool CCfgwrightView::HasPendingEdits() const {
    return std::any_of(m_pages.begin(), m_pages.end(),
                       [](const CPage* page) { return page != nullptr && page->IsDirty(); });
}
