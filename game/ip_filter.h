// SPDX-License-Identifier: GPL-2.0-or-later
// The game library's IP filter, as its server commands hold it: "sv addip MASK" adds a filter,
// "sv removeip MASK" removes the filter that the same mask makes, "sv listip" lists them and
// "sv writeip" writes them as a script, listip.cfg, into the game's folder. The variable
// "filterban" says what a match means: not 0 refuses the listed addresses, 0 admits only them.
//
// The game reads a mask as up to four fields of decimal digits, each ended by any one
// character; a field is cut to a byte (300 is 44), and a field that is 0, or missing, matches
// any number there ("192.168" is 192.168.*.*). A field that doesn't start with a digit makes it
// print "Bad filter address: " and the rest of the mask; what follows the fourth field is
// ignored. The list holds 1,024 filters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The filters the game's list holds: "IP filter list is full" after that.
inline constexpr std::size_t kMaxIpFilters = 1024;

// One filter as the game holds it: a byte of 0 matches any number in its place.
struct IpFilter {
    std::array<std::uint8_t, 4> bytes{};

    friend bool operator==(const IpFilter&, const IpFilter&) = default;

    // "192.168.0.0", as "sv writeip" writes it and "sv addip" reads it back.
    std::string Text() const;
    // What it matches, for people: "the address 10.0.0.5", "every address 192.168.*.*",
    // "every address" (a filter of four 0 fields).
    std::string Matches() const;
};

// How the game reads `mask` as "sv addip" reads it; nothing where it says "Bad filter address",
// with `rest`, when given, set to the text it names then.
std::optional<IpFilter> GameReadsFilter(std::string_view mask, std::string* rest = nullptr);

// What is wrong with `mask` as a filter that reads as it looks: up to four fields of decimal
// numbers from 0 to 255, separated by dots, and nothing else. Empty when it is such a mask;
// else for people, with what the game makes of it: "the field 300 is over 255: the game reads
// it as 44", "the game refuses it: Bad filter address: x".
std::string CheckFilterMask(std::string_view mask);
