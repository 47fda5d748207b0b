// SPDX-License-Identifier: GPL-2.0-or-later
#include "config_writer.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <set>
#include <vector>

#include "constants.h"

namespace {

void TwoDigits(std::string& out, int number, char pad) {
    out += number >= 10 ? static_cast<char>('0' + number / 10 % 10) : pad;
    out += static_cast<char>('0' + number % 10);
}

}  // namespace

std::string FormatHeaderDate(const std::tm& when) {
    static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                         "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string out;
    out += kDays[static_cast<std::size_t>(when.tm_wday % 7 + 7) % 7];
    out += ' ';
    out += kMonths[static_cast<std::size_t>(when.tm_mon % 12 + 12) % 12];
    out += ' ';
    TwoDigits(out, when.tm_mday, ' ');
    out += ' ';
    TwoDigits(out, when.tm_hour, '0');
    out += ':';
    TwoDigits(out, when.tm_min, '0');
    out += ':';
    TwoDigits(out, when.tm_sec, '0');
    out += ' ';
    out += std::to_string(when.tm_year + 1900);
    return out;
}

namespace {

constexpr std::size_t kNotWritten = std::numeric_limits<std::size_t>::max();

// Where a save writes `entry`: after how many of the kept lines, or not at all.
std::size_t EntryGroup(const ConfigLayout& layout, const SettingEntry& entry) {
    const auto origin = layout.origins.find(entry.name);
    const auto unset = layout.unsetValues.find(entry.name);
    // Its own line stands after the kept lines that ran before this order.
    std::size_t before = 0;
    if (unset != layout.unsetValues.end() && entry.value != unset->second) {
        before = kNotWritten;  // changed: it must win over all of them
    } else if (origin != layout.origins.end()) {
        if (entry.value != origin->second.value) {
            before = kNotWritten;  // changed: it must win over all of them
        } else if (!origin->second.Own()) {
            return kNotWritten;  // it stays in the file or alias that sets it
        } else {
            before = origin->second.order;
        }
    }
    std::size_t group = 0;
    for (std::size_t i = 0; i < layout.keptEffects.size(); ++i) {
        if (layout.keptEffects[i].order < before && layout.keptEffects[i].Affects(entry.name)) {
            group = i + 1;
        }
    }
    return group;
}

}  // namespace

std::string FormatConfigFile(const SettingsTable& table, const ConfigLayout& layout,
                             std::string_view headerText, const std::tm& when,
                             std::string_view lineEnd) {
    const std::vector<std::string>& keptLines = layout.keptLines;
    std::string out;
    out.reserve(64 * (table.Count() + keptLines.size()) + 512);
    auto line = [&](std::initializer_list<std::string_view> pieces) {
        for (std::string_view piece : pieces) {
            out += piece;
        }
        out += lineEnd;
    };
    line({std::string(kRuleWidth, '/')});
    line({"//"});
    line({"// ", headerText});
    line({"// ", FormatHeaderDate(when)});
    line({"//"});
    line({kGeneratedLine});
    line({kDisclaimerLine});
    line({kBugsPrefix, kBugReportAddress});

    // The game reads a script up to its first NUL byte: a kept line that holds one, and the
    // lines after it, stay behind the lines the game runs and the end marker.
    const std::size_t unread = static_cast<std::size_t>(
        std::find_if(keptLines.begin(), keptLines.end(),
                     [](const std::string& kept) { return kept.find('\0') != std::string::npos; }) -
        keptLines.begin());
    const std::size_t count = table.Count();
    const std::size_t bodyCount = count >= 2 ? count - 2 : 0;
    std::vector<std::size_t> groups(count, 0);
    std::set<std::size_t> used = {0};
    for (std::size_t i = 0; i < count; ++i) {
        const SettingEntry& entry = table.At(i);
        if (IsPasswordVariable(entry.name) && (entry.value.empty() || entry.value == "none")) {
            // A password written as a comment sets nothing: it stays with its section.
            groups[i] = EntryGroup(layout, entry) == kNotWritten ? kNotWritten : 0;
        } else if (!entry.IsSection()) {
            groups[i] = EntryGroup(layout, entry);
            if (groups[i] != kNotWritten) {
                groups[i] = std::min(groups[i], unread);
                if (i < bodyCount) {
                    used.insert(groups[i]);
                }
            }
        }
    }
    // Whether the section that starts at `i` has an entry in `group`.
    auto holds = [&](std::size_t i, std::size_t group) {
        for (++i; i < bodyCount && !table.At(i).IsSection(); ++i) {
            if (groups[i] == group) {
                return true;
            }
        }
        return false;
    };
    std::size_t keptDone = 0;
    for (const std::size_t group : used) {
        if (group > 0) {
            line({});
            for (; keptDone < group; ++keptDone) {
                line({keptLines[keptDone]});
            }
        }
        for (std::size_t i = 0; i < bodyCount; ++i) {
            const SettingEntry& entry = table.At(i);
            if (entry.IsSection()) {
                // The first group has every section title, as a file without kept lines that
                // set its values always had.
                if (group == 0 || holds(i, group)) {
                    line({});
                    line({"// ", std::string_view(entry.name).substr(1)});
                }
            } else if (groups[i] != group) {
                continue;
            } else if (IsPasswordVariable(entry.name) &&
                       (entry.value.empty() || entry.value == "none")) {
                line({kCommentedSet, entry.name, kCommentedNone, entry.trailer});
            } else if (!entry.value.empty()) {
                line({"set ", entry.name, " ", entry.value, entry.trailer});
            }
        }
    }
    if (keptDone != unread) {
        line({});
        line({kOtherCommandsTitle});
        for (; keptDone < unread; ++keptDone) {
            line({keptLines[keptDone]});
        }
    }
    // "setmaster" makes a dedicated server public, so a server that is not to be public gets
    // the master as a comment, which the reader takes back.
    const bool isPublic = table.FindSetting("public") < 0 || table.GetSettingInt("public") != 0;
    if (count >= 2) {
        const SettingEntry& master = table.At(count - 2);
        if (groups[count - 2] == kNotWritten) {
            // The file or alias that sets it is kept.
        } else if (isPublic) {
            line({"setmaster ", master.value, master.trailer});
        } else {
            line({kCommentedMaster, " ", master.value});
        }
    } else {
        line({"setmaster "});
    }
    if (count >= 2 && !table.At(count - 1).value.empty() && groups[count - 1] != kNotWritten) {
        line({"map ", table.At(count - 1).value, table.At(count - 1).trailer});
    }
    line({});
    line({kEndMarker});
    for (std::size_t kept = unread; kept < keptLines.size(); ++kept) {
        line({keptLines[kept]});
    }
    return out;
}

bool KeptEffect::Affects(std::string_view name) const {
    return mayAny || std::find(sets.begin(), sets.end(), name) != sets.end();
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}
