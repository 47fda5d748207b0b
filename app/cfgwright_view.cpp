#include "app/cfgwright_view.h"

#include <QVBoxLayout>

#include "app/cfgwright_app.h"
#include "pages/page_registry.h"
#include "pages/property_sheet.h"
#include "platform/qt_platform.h"

CCfgwrightView::CCfgwrightView(CCfgwrightApp& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_doc(*app.Document()) {
    setObjectName(QStringLiteral("CCfgwrightView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_doc.AddObserver(this);
}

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
        m_pages.push_back(page);
        if (page != nullptr) {
            m_pSheet->AddPage(page);
        } else {
            const std::string_view caption = entry.description->caption;
            m_pSheet->AddPlaceholder(
                QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())));
        }
    }
    for (CPage* page : m_pages) {
        if (page != nullptr) {
            page->AttachDocument(&m_doc);
        }
    }

    if (m_app.m_bAutoload == 1) {
        m_app.m_bAutoload = 0;
        const std::string lastEdited = platform.GetProfileString(
            kSettingsSection, "LastEdited", directories.ModDirectory + "SinglePlayer.cfg");
        m_doc.LoadLastEdited(lastEdited);
        m_pages.front()->SyncWithDocument(SyncDirection::Load);
    }
}

bool CCfgwrightView::OnUpdate(UpdateHint hint) {
    const SyncDirection direction =
        hint == HINT_RELOAD ? SyncDirection::Load : SyncDirection::Store;
    for (CPage* page : m_pages) {
        if (page == nullptr) {
            continue;
        }
        if (page->SyncWithDocument(direction) == SyncResult::Refused) {
            // The page has told the user; its tab shows the value to put right.
            m_pSheet->QTabWidget::setCurrentWidget(page);
            return false;
        }
    }
    return true;
}
