// SPDX-License-Identifier: GPL-2.0-or-later
// Printing the settings: File > Print, Print Preview and Print Setup share one printer, so
// what the set-up chose holds for every later job; the painter draws the listing's layout.
#pragma once

#include <QPrinter>

#include <memory>

#include <ctime>
#include <string>

#include "document/cfgwright_doc.h"

class QWidget;

// Draws the listing of `table` on `printer`, with `title` (UTF-8) in the header and `date` in
// the footer: every page, or the pages of the printer's page range. False when the range holds
// no page of the listing, or the printer could not be opened or start a page.
bool PaintListing(QPrinter& printer, const SettingsTable& table, const std::string& title,
                  const std::tm& date);

class CListingPrinter {
public:
    CListingPrinter(const CCfgwrightDoc& doc, Platform& platform);
    CListingPrinter(const CListingPrinter&) = delete;
    CListingPrinter& operator=(const CListingPrinter&) = delete;

    // The print dialog, then the listing on the printer chosen there.
    void OnFilePrint(QWidget* parent);
    // The pages on screen, every one of them, with the printer's paper and margins.
    void OnFilePrintPreview(QWidget* parent);
    // The paper, its orientation and the margins of the shared printer.
    void OnFilePrintSetup(QWidget* parent);

    // The printer the three commands share, made when first needed: finding the printers
    // takes time that start-up should not.
    QPrinter& Printer();

private:
    // The listing of the document's table as it stands: pages that have edits not yet stored
    // into the table print what the table holds.
    void Print(QPrinter& printer);

    const CCfgwrightDoc& m_doc;
    Platform& m_platform;
    std::unique_ptr<QPrinter> m_pPrinter;
};
