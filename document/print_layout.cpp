// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/print_layout.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "store/config_file.h"

namespace {

// The game shows one byte a character, and so do the pages: the listing does the same.
std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where plain char is signed, bytes from 0x80 up are negative and would pass the test
        // below as ASCII.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // Codes 0x80 to 0xFF take two bytes, the top two bits in the first and the low six in
            // the second: 0xE9 becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

}  // namespace

std::string PrintedEntry(const SettingEntry& entry) {
    // Passwords are never printed: the same test as the config writer's.
    if (entry.name.find("_password") != std::string::npos) {
        return entry.name;
    }
    return entry.name + ' ' + entry.value;
}

CPrintLayout::CPrintLayout(const SettingsTable& table, std::string title, const std::tm& date,
                           int lineStep)
    : m_table(table),
      m_strHeader("Skarrow DM Config - " + std::move(title)),
      m_strDate("Date: " + FormatHeaderDate(date)),
      m_nLineStep(std::min(lineStep, kPrintMaxLineStep)) {}

int PrintPageCount(const SettingsTable& table) {
    // Rounds up: 40 entries give 79 / 40 = 1 page, 41 give 80 / 40 = 2. An empty table gives 0,
    // which is raised to 1 below so that a header and a footer still print.
    const std::size_t pages = (table.Count() + kPrintLinesPerPage - 1) / kPrintLinesPerPage;
    return static_cast<int>(std::max<std::size_t>(pages, 1));
}

int CPrintLayout::PageCount() const {
    return PrintPageCount(m_table);
}

std::vector<PrintText> CPrintLayout::Page(int page) const {
    std::vector<PrintText> texts;
    texts.push_back({0, 0, PrintAlign::Left, m_strHeader});
    // Pages count from 1 and entries from 0, so page 2 starts at entry 40. A `page` below 1 would
    // wrap round in the unsigned conversion.
    const std::size_t first = static_cast<std::size_t>(page - 1) * kPrintLinesPerPage;
    const std::size_t end = std::min(first + kPrintLinesPerPage, m_table.Count());
    for (std::size_t position = first; position < end; ++position) {
        const int line = static_cast<int>(position - first) + 1;
        texts.push_back({kPrintBodyLeft, kPrintBodyTop - line * m_nLineStep, PrintAlign::Left,
                         Latin1ToUtf8(PrintedEntry(m_table.At(position)))});
    }
    texts.push_back({0, kPrintFooterTop, PrintAlign::Left, m_strDate});
    texts.push_back(
        {kPrintFooterRight, kPrintFooterTop, PrintAlign::Right, "Page " + std::to_string(page)});
    return texts;
}
