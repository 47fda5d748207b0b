// SPDX-License-Identifier: GPL-2.0-or-later
#include "output.h"

#include <cstddef>

namespace {

// The length of the UTF-8 character that starts at text[i], 2 to 4 bytes; 0 when none does.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0;
    };
    const unsigned char lead = at(i);
    std::size_t length = 0;
    unsigned char low = 0x80;   // the range of the second byte, which rules out overlong forms,
    unsigned char high = 0xbf;  // surrogates and code points past U+10FFFF
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : low;
        high = lead == 0xed ? 0x9f : high;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : low;
        high = lead == 0xf4 ? 0x8f : high;
    } else {
        return 0;
    }
    if (at(i + 1) < low || at(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (at(i + k) < 0x80 || at(i + k) > 0xbf) {
            return 0;
        }
    }
    return length;
}

}  // namespace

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
