// SPDX-License-Identifier: GPL-2.0-or-later
// The listing printed for real: into PDF files that the poppler tools read back, page by
// page, with each word's place on the paper.
#include "app/listing_printer.h"

#include <gtest/gtest.h>

#include <QPageRanges>

#include <vector>

#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using namespace pdf_text;

std::tm PrintDate() {
    std::tm date{};
    date.tm_year = 2026 - 1900;
    date.tm_mon = 5;
    date.tm_mday = 3;
    date.tm_wday = 3;
    date.tm_hour = 7;
    date.tm_min = 5;
    date.tm_sec = 9;
    return date;
}

// 250 entries: numbered variables, a password, MASTER and MAP.
SettingsTable FullTable() {
    std::vector<SettingEntry> entries;
    for (int i = 0; i < 247; ++i) {
        entries.push_back({"var" + std::to_string(i), "value" + std::to_string(i)});
    }
    entries.push_back({"rcon_password", "secret"});
    entries.push_back({"MASTER", "master.q2servers.com"});
    entries.push_back({"MAP", "q2dm1"});
    return SettingsTable(std::move(entries));
}

class ListingPrinterTest : public ::testing::Test {
protected:
    ListingPrinterTest() {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(QString::fromStdString(m_pdf.string()));
        m_printer.setPageSize(QPageSize(QPageSize::A4));
    }

    TempDir m_dir;
    fs::path m_pdf = m_dir / "listing.pdf";
    QPrinter m_printer{QPrinter::HighResolution};
};

TEST_F(ListingPrinterTest, EveryEntryIsPrintedOnceOnSevenPages) {
    const SettingsTable table = FullTable();
    ASSERT_TRUE(PaintListing(m_printer, table, "server.cfg", PrintDate()));
    ASSERT_EQ(PdfPageCount(m_pdf), 7);
    QStringList body;
    for (int page = 1; page <= 7; ++page) {
        const QStringList lines = PdfPageLines(m_pdf, page);
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.front(), "Skarrow DM Config - server.cfg");
        EXPECT_TRUE(lines.back().contains(QRegularExpression("^Date: Wed Jun +3 07:05:09 2026 ")))
            << page;
        EXPECT_TRUE(lines.back().endsWith(QStringLiteral("Page %1").arg(page))) << page;
        body += lines.mid(1, lines.size() - 2);
    }
    QStringList expected;
    for (int i = 0; i < 247; ++i) {
        expected << QStringLiteral("var%1 value%1").arg(i);
    }
    expected << "rcon_password"
             << "MASTER master.q2servers.com"
             << "MAP q2dm1";
    EXPECT_EQ(body, expected);
}

// The twips page lands on the paper as laid out: the header at the top of the printable area,
// the first entry one inch and one line below it and half an inch in, the footer ten inches
// down, the page number ending six and a half inches across.
TEST_F(ListingPrinterTest, TextsStandWhereTheLayoutPutsThem) {
    ASSERT_TRUE(PaintListing(m_printer, FullTable(), "server.cfg", PrintDate()));
    const QRectF area = m_printer.pageLayout().paintRect(QPageLayout::Point);
    const std::vector<Word> words = PdfPageWords(m_pdf, 1);
    const Word* header = Find(words, "Skarrow");
    const Word* first = Find(words, "var0");
    const Word* second = Find(words, "var1");
    const Word* date = Find(words, "Date:");
    const Word* number = Find(words, "1");
    ASSERT_TRUE(header && first && second && date && number);
    const double step = second->box.top() - first->box.top();
    EXPECT_NEAR(step, 14 * 1.1, 14 * 0.25);  // a 14-point line and its leading
    constexpr double kTolerance = 1.0;
    EXPECT_NEAR(header->box.left(), area.left(), kTolerance);
    EXPECT_NEAR(header->box.top(), area.top(), kTolerance);
    EXPECT_NEAR(first->box.left(), area.left() + 36, kTolerance);
    EXPECT_NEAR(first->box.top(), area.top() + 72 + step, kTolerance);
    EXPECT_NEAR(date->box.left(), area.left(), kTolerance);
    EXPECT_NEAR(date->box.top(), area.top() + 720, kTolerance);
    EXPECT_NEAR(number->box.right(), area.left() + 468, kTolerance);
    EXPECT_NEAR(number->box.top(), area.top() + 720, kTolerance);
}

TEST_F(ListingPrinterTest, APageRangePrintsOnlyItsPages) {
    QPageRanges ranges;
    ranges.addRange(2, 3);
    m_printer.setPrintRange(QPrinter::PageRange);
    m_printer.setPageRanges(ranges);
    ASSERT_TRUE(PaintListing(m_printer, FullTable(), "server.cfg", PrintDate()));
    ASSERT_EQ(PdfPageCount(m_pdf), 2);
    EXPECT_TRUE(PdfPageLines(m_pdf, 1).back().endsWith("Page 2"));
    EXPECT_EQ(PdfPageLines(m_pdf, 1).at(1), "var40 value40");
    EXPECT_TRUE(PdfPageLines(m_pdf, 2).back().endsWith("Page 3"));
}

}  // namespace
