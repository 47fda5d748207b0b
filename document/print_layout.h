// SPDX-License-Identifier: GPL-2.0-or-later
// The printed listing of the settings table, laid out in twips (1/1440 inch) without drawing
// anything: a painter places each text where the layout says. Coordinates are those of a
// twips page whose y grows upward: (0, 0) is the upper-left corner of the printable area, and
// positions down the page are negative.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

#include "store/settings_table.h"

inline constexpr int kTwipsPerInch = 1440;
// The listing's font: "Courier New", 280 twips (14 points) high.
inline constexpr int kPrintFontHeight = 280;
inline constexpr std::size_t kPrintLinesPerPage = 40;
// Body lines start one step below the one-inch line, half an inch in.
inline constexpr int kPrintBodyTop = -kTwipsPerInch;
inline constexpr int kPrintBodyLeft = kTwipsPerInch / 2;
// The footer stands ten inches down; its page number ends six and a half inches across,
// inside the printable width of both Letter and A4 paper.
inline constexpr int kPrintFooterTop = -10 * kTwipsPerInch;
inline constexpr int kPrintFooterRight = 13 * kTwipsPerInch / 2;
// The largest step between lines that keeps a page's forty lines above its footer, a step
// clear of it. Fixed-pitch fonts with tall line spacing (1.36 em is common) are set this close.
inline constexpr int kPrintMaxLineStep =
    (kPrintBodyTop - kPrintFooterTop) / static_cast<int>(kPrintLinesPerPage + 1);

enum class PrintAlign {
    Left,   // x is where the text starts
    Right,  // x is where the text ends
};

// One text on a page, in UTF-8: y is the top of the text.
struct PrintText {
    int x = 0;
    int y = 0;
    PrintAlign align = PrintAlign::Left;
    std::string text;

    friend bool operator==(const PrintText&, const PrintText&) = default;
};

// What an entry prints as: the name, a blank and the value; a password's name alone. The
// result holds the table's bytes, one Latin-1 character each.
std::string PrintedEntry(const SettingEntry& entry);

// The pages that the listing of `table` fills: forty entries a page, at least one page.
int PrintPageCount(const SettingsTable& table);

// The listing of one table, forty entries a page in table order, on as many pages as the table
// needs and at least one. The table is read, not copied: it must outlive the layout.
class CPrintLayout {
public:
    // `title` is UTF-8. `lineStep`: the height of one line of the font on the printer, its
    // leading included; the lines are set no further apart than kPrintMaxLineStep.
    CPrintLayout(const SettingsTable& table, std::string title, const std::tm& date, int lineStep);

    int PageCount() const;
    // The texts of page `page` (1 to PageCount()): the header, the page's entries, the footer.
    std::vector<PrintText> Page(int page) const;
    // The lowest point that any text reaches, as a distance down from the top: a printable
    // area this tall holds every page whole.
    int Depth() const { return -kPrintFooterTop + m_nLineStep; }

private:
    const SettingsTable& m_table;
    std::string m_strHeader;
    std::string m_strDate;
    int m_nLineStep;
};
