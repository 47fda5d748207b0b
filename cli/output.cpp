// SPDX-License-Identifier: GPL-2.0-or-later
#include "output.h"

#include <cstddef>

#include "game/text_lines.h"

std::string Visible(std::string_view text, Shown as) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string shown;
    auto hex = [&](unsigned char byte) {
        shown += "\\x";
        shown += kDigits[byte >> 4];
        shown += kDigits[byte & 0xf];
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (as == Shown::kQuoted && (c == '"' || c == '\\')) {
            shown += '\\';
            shown += c;
        } else if (c == '\n' && as == Shown::kLines) {
            shown += c;
        } else if (c == '\t' || c == '\r' || c == '\n') {
            shown += c == '\t' ? "\\t" : c == '\r' ? "\\r" : "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            hex(byte);
        } else if (byte < 0x80) {
            shown += c;
        } else if (const std::size_t length = Utf8Length(text, i); length == 0) {
            // A byte of no UTF-8 character: one from 0x80 to 0x9f is a C1 control to a
            // terminal that reads bytes, the others (Latin-1 letters, say) are shown.
            if (byte <= 0x9f) {
                hex(byte);
            } else {
                shown += c;
            }
        } else if (byte == 0xc2 && static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            hex(byte);
            hex(static_cast<unsigned char>(text[i + 1]));
            ++i;
        } else {
            shown += text.substr(i, length);
            i += length - 1;
        }
    }
    return shown;
}
