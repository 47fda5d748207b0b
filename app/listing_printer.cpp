// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/listing_printer.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageRanges>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/print_layout.h"
#include "store/config_file.h"

namespace {

// "Courier New" where it is installed (or stands in under that name for a fixed-pitch face),
// else the system's fixed-pitch font. Its size is in twips: the painter draws in twips.
QFont ListingFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    font.setPixelSize(kPrintFontHeight);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// The pages to print, in the order the printer asks for.
std::vector<int> PagesToPrint(const QPrinter& printer, int pageCount) {
    const QPageRanges ranges = printer.pageRanges();
    const bool all = printer.printRange() != QPrinter::PageRange || ranges.isEmpty();
    std::vector<int> pages;
    for (int page = 1; page <= pageCount; ++page) {
        if (all || ranges.contains(page)) {
            pages.push_back(page);
        }
    }
    if (printer.pageOrder() == QPrinter::LastPageFirst) {
        std::reverse(pages.begin(), pages.end());
    }
    return pages;
}

}  // namespace

bool PaintListing(QPrinter& printer, const SettingsTable& table, const std::string& title,
                  const std::tm& date) {
    const std::vector<int> pages = PagesToPrint(printer, PrintPageCount(table));
    QPainter painter;
    if (pages.empty() || !painter.begin(&printer)) {
        return false;
    }
    painter.setFont(ListingFont());
    const QFontMetricsF metrics(painter.font(), &printer);
    const CPrintLayout layout(table, title, date,
                              static_cast<int>(std::ceil(metrics.lineSpacing())));

    // One unit is one twip. The layout's y grows upward from the top of the printable area,
    // the painter's downward: a text at layout y stands at -y. A printable area too small for
    // the whole page (wide margins, landscape paper) takes the page shrunk to fit.
    const double dotsPerTwip = printer.resolution() / static_cast<double>(kTwipsPerInch);
    const double fit = std::min({1.0, printer.height() / (layout.Depth() * dotsPerTwip),
                                 printer.width() / (kPrintFooterRight * dotsPerTwip)});
    painter.scale(dotsPerTwip * fit, dotsPerTwip * fit);

    bool first = true;
    for (const int page : pages) {
        if (!first && !printer.newPage()) {
            return false;
        }
        first = false;
        for (const PrintText& text : layout.Page(page)) {
            const QString string = QString::fromStdString(text.text);
            const double x = text.align == PrintAlign::Left
                                 ? text.x
                                 : text.x - metrics.horizontalAdvance(string);
            // Texts are placed by their upper-left corner, the painter by the baseline.
            painter.drawText(QPointF(x, -text.y + metrics.ascent()), string);
        }
    }
    return painter.end();
}

QPrinter& CListingPrinter::Printer() {
    if (m_pPrinter == nullptr) {
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *m_pPrinter;
}

CListingPrinter::CListingPrinter(const CCfgwrightDoc& doc, Platform& platform)
    : m_doc(doc), m_platform(platform) {}

void CListingPrinter::OnFilePrint(QWidget* parent) {
    QPrintDialog dialog(&Printer(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(1, PrintPageCount(m_doc.Table()));
    if (dialog.exec() == QDialog::Accepted) {
        Print(Printer());
    }
}

void CListingPrinter::OnFilePrintPreview(QWidget* parent) {
    // A range chosen for an earlier print would hide pages.
    Printer().setPrintRange(QPrinter::AllPages);
    QPrintPreviewDialog dialog(&Printer(), parent);
    // Tall enough to read a whole page.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    dialog.resize(dialog.sizeHint().expandedTo(
        QSize(available.width() * 3 / 4, available.height() * 9 / 10)));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [this](QPrinter* printer) { Print(*printer); });
    dialog.exec();
}

void CListingPrinter::OnFilePrintSetup(QWidget* parent) {
    QPageSetupDialog dialog(&Printer(), parent);
    dialog.exec();
}

void CListingPrinter::Print(QPrinter& printer) {
    const std::string title = m_doc.GetTitle();
    printer.setDocName(QString::fromStdString(title));
    if (!PaintListing(printer, m_doc.Table(), title, LocalTimeNow())) {
        m_platform.ShowMessage("Couldn't print the settings.", Mb::Ok | Mb::IconStop);
    }
}
