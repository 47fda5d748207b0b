// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/line_diff.h"

#include <algorithm>
#include <span>

namespace {

// More differing lines than this are not worth the search: the span is shown whole.
constexpr std::ptrdiff_t kMaxEdits = 1000;

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        end = end == std::string_view::npos ? text.size() : end;
        if (end > start && text[end - 1] == '\r') {
            --end;
        }
        lines.push_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

// The greedy shortest edit script (E. Myers, 1986) between a[0..n) and b[0..m). Each step d
// keeps the furthest reach of every diagonal k in [-d, d]; the steps are kept to walk back.
// Returns false when more than kMaxEdits edits are needed.
bool ShortestEdit(std::span<const std::string_view> a, std::span<const std::string_view> b,
                  std::size_t aFirstLine, std::size_t bFirstLine, std::vector<LineChange>& out) {
    const auto n = static_cast<std::ptrdiff_t>(a.size());
    const auto m = static_cast<std::ptrdiff_t>(b.size());
    const std::ptrdiff_t most = std::min(n + m, kMaxEdits);
    // reach[d] holds the furthest x of diagonals -d-1..d+1 before step d.
    std::vector<std::vector<std::ptrdiff_t>> reach;
    std::vector<std::ptrdiff_t> v(static_cast<std::size_t>(2 * most + 3), 0);
    const std::ptrdiff_t offset = most + 1;
    auto at = [&](std::vector<std::ptrdiff_t>& row, std::ptrdiff_t k) -> std::ptrdiff_t& {
        return row[static_cast<std::size_t>(k + offset)];
    };
    std::ptrdiff_t found = -1;
    for (std::ptrdiff_t d = 0; d <= most && found < 0; ++d) {
        reach.emplace_back(v.begin() + (offset - d - 1), v.begin() + (offset + d + 2));
        for (std::ptrdiff_t k = -d; k <= d; k += 2) {
            std::ptrdiff_t x = (k == -d || (k != d && at(v, k - 1) < at(v, k + 1)))
                                   ? at(v, k + 1)
                                   : at(v, k - 1) + 1;
            std::ptrdiff_t y = x - k;
            while (x < n && y < m &&
                   a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
                ++x;
                ++y;
            }
            at(v, k) = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) {
        return false;
    }
    std::vector<LineChange> changes;
    std::ptrdiff_t x = n;
    std::ptrdiff_t y = m;
    for (std::ptrdiff_t d = found; d > 0; --d) {
        const std::vector<std::ptrdiff_t>& row = reach[static_cast<std::size_t>(d)];
        auto before = [&](std::ptrdiff_t k) { return row[static_cast<std::size_t>(k + d + 1)]; };
        const std::ptrdiff_t k = x - y;
        const bool down = k == -d || (k != d && before(k - 1) < before(k + 1));
        const std::ptrdiff_t previousK = down ? k + 1 : k - 1;
        const std::ptrdiff_t previousX = before(previousK);
        const std::ptrdiff_t previousY = previousX - previousK;
        // The snake after the edit is common to both; the edit itself is one line.
        if (down) {
            changes.push_back({LineChange::Kind::Added,
                               bFirstLine + static_cast<std::size_t>(previousY),
                               std::string(b[static_cast<std::size_t>(previousY)])});
        } else {
            changes.push_back({LineChange::Kind::Removed,
                               aFirstLine + static_cast<std::size_t>(previousX),
                               std::string(a[static_cast<std::size_t>(previousX)])});
        }
        x = previousX;
        y = previousY;
    }
    out.insert(out.end(), changes.rbegin(), changes.rend());
    return true;
}

}  // namespace

std::vector<LineChange> DiffLines(std::string_view before, std::string_view after) {
    const std::vector<std::string_view> a = SplitLines(before);
    const std::vector<std::string_view> b = SplitLines(after);
    // Most edits touch a few lines: the common head and tail need no search.
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        ++tail;
    }
    const std::span<const std::string_view> aMiddle(a.data() + head, a.size() - head - tail);
    const std::span<const std::string_view> bMiddle(b.data() + head, b.size() - head - tail);
    std::vector<LineChange> changes;
    if (!ShortestEdit(aMiddle, bMiddle, head + 1, head + 1, changes)) {
        for (std::size_t i = 0; i < aMiddle.size(); ++i) {
            changes.push_back({LineChange::Kind::Removed, head + 1 + i, std::string(aMiddle[i])});
        }
        for (std::size_t i = 0; i < bMiddle.size(); ++i) {
            changes.push_back({LineChange::Kind::Added, head + 1 + i, std::string(bMiddle[i])});
        }
    }
    return changes;
}
