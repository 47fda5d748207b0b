// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings_table.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <utility>

#include "game/text_lines.h"

namespace {

// Skips leading blanks and takes an optional sign; true for a minus.
bool TakeSign(std::string_view& text) {
    // Works on the caller's view: when it returns, `text` starts at the first character after the
    // blanks and the sign, where both parsers go on reading.
    text.remove_prefix(SkipBlanks(text));
    const bool negative = !text.empty() && text.front() == '-';
    // One sign is taken at most. "+-5" leaves "-5", which both parsers read as 0, because neither
    // accepts a sign at that point.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    return negative;
}

}  // namespace

// Reads sign and digits apart, then fits the result into an int. "  -12 u" gives -12, and "abc" or
// an empty text gives 0, since the loop then adds no digit.
int ParseLeadingInt(std::string_view text) {
    const bool negative = TakeSign(text);
    // Accumulate with saturation so that no digit string, however long, overflows.
    constexpr std::int64_t kCap = std::int64_t{1} << 40;
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        // The cap of 2^40 lies far above the 32-bit range, so a capped number still counts as too
        // large below, while ten times the cap plus 9 fits easily in 64 bits.
        magnitude = std::min<std::int64_t>(magnitude * 10 + (c - '0'), kCap);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // This must come before the cast, which would drop the high bits: 4294967296 would turn into
    // 0. Here it gives 2147483647, while 4294967295 passes on and becomes -1.
    if (value > std::numeric_limits<std::uint32_t>::max()) {
        return std::numeric_limits<int>::max();
    }
    // Negative numbers saturate and never wrap: -3000000000 gives -2147483648.
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    // 2147483648 to 4294967295 keep their bit pattern: dmflags is an unsigned mask.
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

float ParseLeadingFloat(std::string_view text) {
    const bool negative = TakeSign(text);
    // Only plain decimal notation counts as a number, as the game reads it.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) {
        // std::from_chars would also take "inf", "nan" and a minus of its own, so "--5" would be
        // read as 5 instead of 0.
        return 0.0f;
    }
    double value = 0.0;
    // Ignores the locale and stops at the first character that is no part of the number: "0.5 u"
    // gives 0.5.
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // A "." without digits passes the check above and ends here too, as 0.
    if (result.ec != std::errc{}) {
        // Beyond even a double's range: no sensible setting, read as no number.
        return 0.0f;
    }
    constexpr double kMax = std::numeric_limits<float>::max();
    // Converting a double beyond float's range is undefined, so it is capped first. The upper
    // bound is enough, because the sign is off and `value` can't be negative.
    value = std::min(value, kMax);
    return static_cast<float>(negative ? -value : value);
}

std::string_view Unquoted(std::string_view value) {
    // A lone quote is both the first and the last character, so it can't go through the pair rule
    // below, which needs two.
    if (value == "\"") {
        return {};
    }
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        // Takes off one pair only and copies nothing: the result points into the caller's text and
        // lives no longer than that.
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string FormatInt(int number) {
    // The longest int, -2147483648, has 11 characters, so the conversion can't run out of room and
    // its error code needs no check.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

std::string FormatFloat(float number) {
    // The largest float has 39 digits before the point; with a sign, the point and two decimals
    // that makes 43 characters.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, 2);
    if (result.ec != std::errc{}) {
        return "0.00";
    }
    return std::string(buffer, result.ptr);
}

// The index holds its own copies of the names, and positions instead of pointers, so it stays
// right for every copy of the table, wherever that copy's entries lie.
SettingsTable::SettingsTable(std::vector<SettingEntry> entries) : m_entries(std::move(entries)) {
    auto index = std::make_shared<NameIndex>();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        index->emplace(m_entries[i].name, i);  // the first of a name stays
    }
    m_pIndex = std::move(index);
}

int SettingsTable::FindSetting(std::string_view name) const {
    // A table made by the default constructor has no index and no entries.
    if (m_pIndex == nullptr) {
        return -1;
    }
    const auto found = m_pIndex->find(name);
    return found == m_pIndex->end() ? -1 : static_cast<int>(found->second);
}

int SettingsTable::GetSettingString(std::string_view name, std::string& out,
                                    StringForm form) const {
    const int position = FindSetting(name);
    if (position < 0) {
        return -1;
    }
    const std::string& value = m_entries[static_cast<std::size_t>(position)].value;
    // Both branches are views, so the text is copied once, into `out`.
    out = form == StringForm::Raw ? std::string_view(value) : Unquoted(value);
    return 0;
}

int SettingsTable::GetSettingInt(std::string_view name) const {
    const int position = FindSetting(name);
    // A stored "-1" reads like an absent name; FindSetting tells the two apart.
    return position < 0 ? -1 : ParseLeadingInt(m_entries[static_cast<std::size_t>(position)].value);
}

float SettingsTable::GetSettingFloat(std::string_view name) const {
    const int position = FindSetting(name);
    return position < 0 ? -1.0f
                        : ParseLeadingFloat(m_entries[static_cast<std::size_t>(position)].value);
}

// Quotes inside `text` are not escaped. It still reads back whole in quoted form, as only the
// outer pair comes off: a"b is stored as "a"b" and read as a"b.
int SettingsTable::SetSettingString(std::string_view name, std::string_view text, StringForm form) {
    if (form == StringForm::Raw) {
        return SetSettingRaw(name, text);
    }
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return SetSettingRaw(name, quoted);
}

// The setters all end here, with `part` choosing the value or the trailer. It must never be the
// name: the shared index would no longer match the entries. The result is 1 or 0, unlike
// GetSettingString's 0 or -1.
int SettingsTable::Assign(std::string_view name, std::string SettingEntry::*part,
                          std::string_view text) {
    const int position = FindSetting(name);
    if (position < 0) {
        return 0;
    }
    (m_entries[static_cast<std::size_t>(position)].*part).assign(text);
    return 1;
}

int SettingsTable::SetSettingRaw(std::string_view name, std::string_view text) {
    return Assign(name, &SettingEntry::value, text);
}

int SettingsTable::SetSettingTrailer(std::string_view name, std::string_view text) {
    return Assign(name, &SettingEntry::trailer, text);
}

int SettingsTable::SetSettingInt(std::string_view name, int number) {
    return SetSettingRaw(name, FormatInt(number));
}

// The value is rounded to two decimals, so 0.126 is stored as "0.13" and reads back as that.
int SettingsTable::SetSettingFloat(std::string_view name, float number) {
    return SetSettingRaw(name, FormatFloat(number));
}
