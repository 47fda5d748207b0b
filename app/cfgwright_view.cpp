#include "app/cfgwright_view.h"

#include <QVBoxLayout>

#include "app/cfgwright_app.h"
#include "pages/page_general.h"
#include "pages/property_sheet.h"
#include "platform/qt_platform.h"

namespace {

// The tab captions in sheet order.
constexpr const char* kCaptions[CCfgwrightView::kPageCount] = {
    "General",      "Server Params I", "Server Params II", "Logging Params", "Match Params",
    "Qualifier",    "Teamplay - 1v1",  "Voting",           "Hook",           "Demo Recording",
    "Map Rotation", "Item - Weapon",   "Weapon Inits",     "Gladiator Bots", "Runes",
};

}  // namespace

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
    m_pages[0] = new CPage01(platform, directories);
    for (int i = 0; i < kPageCount; ++i) {
        if (m_pages[static_cast<std::size_t>(i)] != nullptr) {
            m_pSheet->AddPage(m_pages[static_cast<std::size_t>(i)]);
        } else {
            m_pSheet->AddPlaceholder(QString::fromLatin1(kCaptions[i]));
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
        m_pages[0]->SyncWithDocument(0);
    }
}

void CCfgwrightView::OnUpdate(int hint) {
    if (hint != HINT_RELOAD && hint != HINT_COMMIT) {
        return;
    }
    const int direction = hint == HINT_RELOAD ? 0 : 1;
    for (CPage* page : m_pages) {
        if (page != nullptr) {
            page->SyncWithDocument(direction);
        }
    }
}
