// SPDX-License-Identifier: GPL-2.0-or-later
#include "ip_filter.h"

#include <cstdint>
#include <limits>

namespace {

// Turns an IP mask into the four bytes the game would hold, and turns such bytes or a doubtful
// mask into words for people. GameReadsFilter splits the mask into fields and stores each as one
// byte. CheckFilterMask runs that reader first, then walks the same text again under stricter
// rules. Nothing is kept between calls.
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A field of digits as the game reads it with strtol, which stops at the largest long; the
// game keeps its lowest byte.
std::uint64_t FieldValue(std::string_view digits) {
    constexpr std::uint64_t kLargest = std::numeric_limits<std::int64_t>::max();
    std::uint64_t value = 0;
    for (const char c : digits) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Comparing before multiplying keeps the sum from overflowing. Once at the largest value
        // it stays there, so thirty nines end in the low byte 255.
        value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
    }
    return value;
}

std::uint8_t FieldByte(std::string_view digits) {
    return static_cast<std::uint8_t>(FieldValue(digits) & 0xFF);
}

// The game copies a field into a buffer of 128 bytes without a check: a longer field writes
// past it, and nothing says what the game reads then.
constexpr std::size_t kLongestField = 127;

}  // namespace

std::string IpFilter::Text() const {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += (i > 0 ? "." : "") + std::to_string(bytes[i]);
    }
    return text;
}

std::string IpFilter::Matches() const {
    // Handled first, since the loop below would give "every address *.*.*.*".
    if (bytes == std::array<std::uint8_t, 4>{}) {
        return "every address";
    }
    std::string text;
    bool any = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        any = any || bytes[i] == 0;
        text += (i > 0 ? "." : "") + (bytes[i] == 0 ? "*" : std::to_string(bytes[i]));
    }
    return (any ? "every address " : "the address ") + text;
}

std::optional<IpFilter> GameReadsFilter(std::string_view mask, std::string* rest) {
    IpFilter filter;
    std::size_t at = 0;
    for (std::size_t field = 0; field < filter.bytes.size(); ++field) {
        const std::size_t start = at;
        while (at < mask.size() && IsDigit(mask[at])) {
            ++at;
        }
        if (at == start || at - start > kLongestField) {
            if (rest) {
                *rest = std::string(mask.substr(start));
            }
            return std::nullopt;
        }
        // The cut can widen a filter: 256 becomes 0, which matches any number.
        filter.bytes[field] = FieldByte(mask.substr(start, at - start));
        // Fields not reached keep their initial 0, so "10.1" gives 10.1.0.0.
        if (at == mask.size()) {
            break;
        }
        ++at;  // any one character ends a field
    }
    return filter;
}

std::string CheckFilterMask(std::string_view mask) {
    std::string rest;
    const std::optional<IpFilter> read = GameReadsFilter(mask, &rest);
    if (!read) {
        return "the game refuses it: \"Bad filter address: " + rest + "\"";
    }
    bool plain = true;
    std::size_t fields = 0;
    // Running once more at the very end catches a dot after the fourth field: "1.2.3.4." leaves an
    // empty last field, so it isn't plain.
    for (std::size_t at = 0; plain && at <= mask.size(); ++at) {
        const std::size_t start = at;
        while (at < mask.size() && IsDigit(mask[at])) {
            ++at;
        }
        const std::string_view digits = mask.substr(start, at - start);
        // Tested on the full value, because the byte in the filter no longer shows that 300 was
        // written.
        if (FieldValue(digits) > 255) {
            return "the field " + std::string(digits) + " is over 255: the game reads it as " +
                   std::to_string(FieldByte(digits));
        }
        plain = !digits.empty() && ++fields <= 4 && (at == mask.size() || mask[at] == '.');
    }
    if (!plain) {
        return "it is no plain mask of up to four numbers from 0 to 255: the game reads it as " +
               read->Text();
    }
    return {};
}
