// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/hook_color.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// In the chooser's order; the index is the radio button's position, the value is what the
// pages store in their hook colour variables.
constexpr std::array<HookColor, 16> kHookColors{{
    {"Bright Red", "0xf2f2f0f0"},
    {"Bright Green", "0xf3f3f1f1"},
    {"Bright Blue", "0xe0e1e2e3"},
    {"Bright Yellow", "0x70717273"},
    {"Yellow Strobe", "0xb0b1b2b3"},
    {"Dark Purple", "0xe2e5e3e6"},
    {"Light Blue", "0xd0d1d2d3"},
    {"Dark Green", "0xdcdddedf"},
    {"Purple", "0x80818283"},
    {"Different Red", "0x90919293"},
    {"Orange", "0x40414243"},
    {"Mixture", "0xd0f1d3f3"},
    {"Red - Blue", "0xf2f3f0f1"},
    {"Blue - Red", "0xf3f2f1f0"},
    {"Green - Yellow", "0xdad0dcd2"},
    {"Yellow - Green", "0xd0dad2dc"},
}};
// Positions 0 to 11 are single colours and 12 to 15 are pairs. The assertion only makes sure that
// at least one pair follows; a new single colour must go before the pairs, with kSingleHookColors
// raised to match.
static_assert(kSingleHookColors < static_cast<int>(kHookColors.size()));

constexpr std::size_t kHookColorLength = 10;
constexpr std::string_view kHookColorPrefix = "0x";

// Explicit ranges keep the test independent of the locale and well defined for negative char
// values, which std::isxdigit is not.
constexpr bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::span<const HookColor> HookColors() {
    return kHookColors;
}

// The result is 0, 1 or 2, since the digit test runs only when the other two pass. Empty text
// gives 2, "0x12" gives 1 for its length, and "0xf2f2f0fg" gives 1 for its last character.
int HookColorFaults(std::string_view text) {
    const bool rightLength = text.size() == kHookColorLength;
    const bool rightPrefix = text.starts_with(kHookColorPrefix);
    int faults = (rightLength ? 0 : 1) + (rightPrefix ? 0 : 1);
    // The prefix test guarantees at least two characters, so substr can't throw, and the length
    // test leaves exactly eight to examine.
    if (rightLength && rightPrefix &&
        !std::ranges::all_of(text.substr(kHookColorPrefix.size()), IsHexDigit)) {
        ++faults;
    }
    return faults;
}
