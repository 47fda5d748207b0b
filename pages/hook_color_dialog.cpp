// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/hook_color_dialog.h"

#include <QButtonGroup>
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>

#include <array>
#include <cstddef>
#include <span>

#include "platform/platform.h"
#include "settings/hook_color.h"
#include "ui_hook_color_dialog.h"

namespace {

constexpr int kFirstColorControl = 1145;

// What each colour looks like beside its name, in HookColors() order. A pair shows its inner
// colour on the left and its outer colour on the right; a single colour fills both halves.
struct Swatch {
    QRgb inner;
    QRgb outer;
};
constexpr QRgb kRed = 0xffe02020;
constexpr QRgb kGreen = 0xff20d020;
constexpr QRgb kBlue = 0xff2040f0;
constexpr QRgb kYellow = 0xfff0f020;
constexpr QRgb kLightBlue = 0xff80c0ff;
constexpr std::array<Swatch, 16> kSwatches{{
    {kRed, kRed},              // Bright Red
    {kGreen, kGreen},          // Bright Green
    {kBlue, kBlue},            // Bright Blue
    {kYellow, kYellow},        // Bright Yellow
    {kYellow, 0xff908000},     // Yellow Strobe: bright and dim, as it flickers
    {0xff500070, 0xff500070},  // Dark Purple
    {kLightBlue, kLightBlue},  // Light Blue
    {0xff006000, 0xff006000},  // Dark Green
    {0xffa040c0, 0xffa040c0},  // Purple
    {0xffa01030, 0xffa01030},  // Different Red
    {0xffff8000, 0xffff8000},  // Orange
    {kLightBlue, kGreen},      // Mixture
    {kRed, kBlue},             // Red - Blue
    {kBlue, kRed},             // Blue - Red
    {kGreen, kYellow},         // Green - Yellow
    {kYellow, kGreen},         // Yellow - Green
}};

QIcon SwatchIcon(const Swatch& swatch, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const int half = size / 2;
    painter.fillRect(0, 0, half, size, QColor(swatch.inner));
    painter.fillRect(half, 0, size - half, size, QColor(swatch.outer));
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, size - 1, size - 1);
    return QIcon(pixmap);
}

}  // namespace

CHookColorDialog::CHookColorDialog(QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::CHookColorDialog>()),
      m_colors(new QButtonGroup(this)) {
    m_ui->setupUi(this);
    // Qt keeps radio buttons exclusive per parent widget only; the group makes the sixteen one
    // choice over both boxes, and lets the arrow keys move from one box into the other.
    m_colors->setExclusive(true);

    const std::span<const HookColor> colors = HookColors();
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    QWidget* previous = m_ui->cancelButton;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool single = index < kSingleHookColors;
        QGroupBox* box = single ? m_ui->singleColorBox : m_ui->innerOuterBox;
        auto* button = new QRadioButton(QString::fromUtf8(colors[i].label), box);
        button->setObjectName(QStringLiteral("color%1").arg(index));
        button->setProperty("controlId", kFirstColorControl + index);
        if (i < kSwatches.size()) {
            button->setIcon(SwatchIcon(kSwatches[i], iconSize));
        }
        (single ? m_ui->singleColorLayout : m_ui->innerOuterLayout)->addWidget(button);
        m_colors->addButton(button, index);
        QWidget::setTabOrder(previous, button);
        previous = button;
    }

    connect(m_ui->okButton, &QPushButton::clicked, this, &CHookColorDialog::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CHookColorDialog::reject);
}

CHookColorDialog::~CHookColorDialog() = default;

int CHookColorDialog::DoModal() {
    return exec() == QDialog::Accepted ? Id::Ok : Id::Cancel;
}

std::string CHookColorDialog::GetColorValue() const {
    const std::span<const HookColor> colors = HookColors();
    if (m_nColor < 0 || static_cast<std::size_t>(m_nColor) >= colors.size()) {
        return {};
    }
    return std::string(colors[static_cast<std::size_t>(m_nColor)].value);
}

void CHookColorDialog::accept() {
    m_nColor = m_colors->checkedId();
    QDialog::accept();
}
