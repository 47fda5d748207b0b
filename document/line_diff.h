// SPDX-License-Identifier: GPL-2.0-or-later
// The lines that differ between two texts, as the script view shows what a save would change
// in the file on disk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct LineChange {
    enum class Kind { Removed, Added };
    Kind kind;
    std::size_t line;  // in its own text, counted from 1
    std::string text;
    friend bool operator==(const LineChange&, const LineChange&) = default;
};

// The shortest list of removed and added lines that turns `before` into `after`, in text order
// (a changed line is removed, then added). LF and CR LF end lines alike. Past a thousand
// differing lines the span between the first and the last difference is given as removed and
// added whole.
std::vector<LineChange> DiffLines(std::string_view before, std::string_view after);
