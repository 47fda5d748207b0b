// SPDX-License-Identifier: GPL-2.0-or-later
// The game's text as Qt shows it: one byte a character, read as Latin-1, so that 0x80-0xFF
// survive a round trip through a widget.
#pragma once

#include <QString>

#include <string_view>

inline QString FromLatin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
