// SPDX-License-Identifier: GPL-2.0-or-later
// Grappling-hook colours: "0x" followed by eight hexadecimal digits, and the sixteen named
// colours that the chooser offers.
#pragma once

#include <span>
#include <string_view>

struct HookColor {
    std::string_view label;  // "Bright Red"
    std::string_view value;  // "0xf2f2f0f0"
};

// The sixteen colours in the chooser's order: twelve single colours, then four inner-outer pairs.
std::span<const HookColor> HookColors();
// How many of the chooser's colours are single colours; the rest are inner-outer pairs.
inline constexpr int kSingleHookColors = 12;

inline constexpr std::string_view kHookColorMessage =
    "Hook color must have the following syntax:\n\t0x??????????";

// How many of the colour tests `text` fails, each told with kHookColorMessage: ten characters
// in all; "0x" first; then, when both hold, eight hexadecimal digits after "0x".
int HookColorFaults(std::string_view text);
