// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/help/help_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "pages/latin1.h"
#include "settings/setting_help.h"
#include "store/defaults_file.h"

namespace {

// Shows help topics in a window of their own, with the pages built on demand instead of read from
// whole files. ShowTopic() turns a topic name into a URL with this scheme; the browser asks
// loadResource() for it, which calls back into the window's TopicHtml(). That joins the topic's
// introduction from the resources with content generated from the settings and the defaults loaded
// once in the constructor. Clicked links with the same scheme take the same path, so they share
// the browser's history.
constexpr const char* kScheme = "help";

// The introduction we wrote for a topic, from the program's resources.
std::string Introduction(std::string_view topic) {
    QFile file(QStringLiteral(":/help/%1.html").arg(FromLatin1(topic)));
    if (!file.open(QIODevice::ReadOnly)) {
        // A topic without an introduction is still shown, with just its generated part.
        return {};
    }
    return file.readAll().toStdString();
}

// A browser that reads "help:" links from the window's topics; back and forward come with it.
class CHelpBrowser : public QTextBrowser {
public:
    CHelpBrowser(const CHelpWindow& window, QWidget* parent)
        : QTextBrowser(parent), m_window(window) {}

    // For a URL such as help:abc the scheme is "help" and the path "abc", which is the topic name.
    // Other schemes and resource types, images among them, go to the base class.
    QVariant loadResource(int type, const QUrl& name) override {
        if (type == QTextDocument::HtmlResource && name.scheme() == QLatin1String(kScheme)) {
            return QString::fromStdString(m_window.TopicHtml(name.path().toStdString()));
        }
        return QTextBrowser::loadResource(type, name);
    }

private:
    const CHelpWindow& m_window;
};

}  // namespace

CHelpWindow::CHelpWindow(const std::filesystem::path& defaultsFile, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("CHelpWindow"));
    setWindowTitle(tr("Cfgwright Help"));
    // Without the defaults the topics show every setting with no default.
    LoadDefaults(defaultsFile, m_defaults);

    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("back"));
    back->setText(tr("&Back"));
    back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Must follow setText(), which sets the shortcut from the "&" in the text and would replace
    // this one.
    back->setShortcut(QKeySequence::Back);
    auto* forward = new QToolButton(this);
    forward->setObjectName(QStringLiteral("forward"));
    forward->setText(tr("&Forward"));
    forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    forward->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    forward->setShortcut(QKeySequence::Forward);
    auto* contents = new QToolButton(this);
    contents->setObjectName(QStringLiteral("contents"));
    contents->setText(tr("&Contents"));
    contents->setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_pBrowser = new CHelpBrowser(*this, this);
    m_pBrowser->setObjectName(QStringLiteral("browser"));
    m_pBrowser->setOpenLinks(true);
    // Qt counts a link as external when its scheme is neither file nor qrc. With this on, "help:"
    // links would be handed to the desktop instead of reaching loadResource().
    m_pBrowser->setOpenExternalLinks(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(contents);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_pBrowser);

    // The browser's signals report only changes, so both buttons start out disabled to match the
    // empty history.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
    connect(back, &QToolButton::clicked, m_pBrowser, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, m_pBrowser, &QTextBrowser::forward);
    connect(contents, &QToolButton::clicked, this, [this] { ShowTopic(kContentsTopic); });
    resize(720, 560);
}

void CHelpWindow::ShowTopic(std::string_view topic) {
    QUrl url;
    url.setScheme(QLatin1String(kScheme));
    url.setPath(FromLatin1(topic));
    // The type is passed explicitly because loadResource() answers "help:" URLs only for
    // HtmlResource.
    m_pBrowser->setSource(url, QTextDocument::HtmlResource);
    show();
    raise();
    activateWindow();
}

// Follows links and the back and forward buttons too, since it reads the browser's source; empty
// before the first ShowTopic().
std::string CHelpWindow::CurrentTopic() const {
    return m_pBrowser->source().path().toStdString();
}

std::string CHelpWindow::TopicHtml(std::string_view topic) const {
    if (topic == kContentsTopic) {
        return ContentsHelpHtml(Introduction(topic));
    }
    if (topic == kServerSettingsTopic) {
        return ServerSettingsHelpHtml(m_defaults, Introduction(topic));
    }
    for (const PageDescription* page : SettingsPages()) {
        // Names are compared through PageTopic(), the same function that F1 uses to build the
        // topic, so the two always agree. An unknown topic gives an empty text.
        if (PageTopic(*page) == topic) {
            return PageHelpHtml(*page, m_defaults, Introduction(topic));
        }
    }
    return {};
}
