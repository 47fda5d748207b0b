// SPDX-License-Identifier: GPL-2.0-or-later
// The fifteen pages of the sheet in tab order: each page's description and the function that
// builds its page.
#pragma once

#include <span>

#include "pages/page.h"

struct PageEntry {
    const PageDescription* description;
    // Builds the page; null while the page is not part of the program yet.
    CPage* (*create)(Platform& platform, const CDirectories& directories);
};

std::span<const PageEntry> PageRegistry();
