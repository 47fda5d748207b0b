// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/help/about_dialog.h"

#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include "store/constants.h"
#include "ui_about_dialog.h"

namespace {

// A banner for the About box: `text` in bold capitals over a dark gradient with a coloured
// rule, `width` by `height` pixels.
QPixmap Banner(const QString& text, int width, int height, const QColor& accent) {
    QPixmap pixmap(width, height);
    QPainter painter(&pixmap);
    // Both ends of the gradient have x 0, so the colour changes only from top to bottom.
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(0x30, 0x30, 0x38));
    gradient.setColorAt(1, QColor(0x08, 0x08, 0x0c));
    painter.fillRect(pixmap.rect(), gradient);
    painter.fillRect(0, height - 3, width, 3, accent);
    QFont font = painter.font();
    font.setBold(true);
    // As large as the banner's height allows, and narrow enough to stand whole.
    for (int size = height * 11 / 24; size > 6; --size) {
        // The first size tried is 22 for the 48-pixel banner (48 * 11 / 24) and 11 for the
        // 24-pixel one. The loop stops at the first size whose text leaves 10 pixels of the width
        // free; if none does, the font stays at 7, the last size tried.
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= width - 10) {
            break;
        }
    }
    painter.setFont(font);
    painter.setPen(accent.lighter(150));
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The text is centred in the area above the three-pixel rule, so the rule does not push it off
    // balance.
    painter.drawText(QRect(0, 0, width, height - 3), Qt::AlignCenter, text);
    return pixmap;
}

}  // namespace

CAboutDialog::CAboutDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CAboutDialog>()) {
    m_ui->setupUi(this);
    m_ui->modPicture->setPixmap(
        Banner(QStringLiteral("SKARROW"), 123, 48, QColor(0xc0, 0x30, 0x20)));
    m_ui->dedPicture->setPixmap(Banner(QStringLiteral("DED"), 123, 24, QColor(0x30, 0x80, 0xc0)));
    m_ui->programIcon->setPixmap(QIcon(QStringLiteral(":/icons/cfgwright.png")).pixmap(32, 32));
    m_ui->bugReports->setText(tr("Bugs to %1").arg(QString::fromLatin1(kBugReportAddress)));
    m_ui->copyrightNotice->setText(QString::fromLatin1(kCopyrightNotice));
    m_ui->licenseNotice->setText(QString::fromLatin1(kLicenseNotice));
    connect(m_ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
    // The size is fixed last, once the pictures and texts that sizeHint() may depend on are in
    // place.
    setFixedSize(sizeHint());
}

// Defaulted here because the unique_ptr needs the complete Ui::CAboutDialog to delete it, and the
// header only declares that class.
CAboutDialog::~CAboutDialog() = default;
