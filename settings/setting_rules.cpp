// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/setting_rules.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "settings/hook_color.h"

namespace {

// A password stored as "none" shows as an empty field.
constexpr std::string_view kNoPassword = "none";

// Only spaces and tabs count as blanks, so a line break stays and makes a number unreadable. A
// text of nothing but blanks gives an empty view, which the number readers reject. The result
// points into `text` and must not outlive it.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The number's text without a leading plus sign, which from_chars does not take.
std::string_view WithoutPlus(std::string_view text) {
    // The plus stays when another sign follows, because dropping it from "+-5" would turn an
    // unreadable text into -5. "+5" becomes "5"; a lone "+" is kept and then fails to parse.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

// A limit as the message shows it: the shortest plain decimal, "45", "0.5", "1000000".
std::string LimitText(double number) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

// Returns nothing on success and a message otherwise. A text that is no number leaves `value`
// alone, but a number outside the range is stored before the range is checked: with limits 0 and
// 15, "16" sets 16 and also returns the message. Both ends of the range are allowed.
std::optional<std::string> ReadInt(std::string_view text, const SettingLimit& limit, int& value) {
    const std::string_view number = WithoutPlus(Trimmed(text));
    int parsed = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
    // from_chars stops at the first character it can't use, so "12abc" would pass as 12 without
    // the check that it reached the end. A number too large for an int shows in `ec`.
    if (number.empty() || result.ec != std::errc{} || result.ptr != number.data() + number.size()) {
        return "Please enter an integer.";
    }
    value = parsed;
    if (const auto* range = std::get_if<IntRange>(&limit)) {
        if (parsed < range->min || parsed > range->max) {
            return "Please enter an integer between " + FormatInt(range->min) + " and " +
                   FormatInt(range->max) + ".";
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadReal(std::string_view text, const SettingLimit& limit,
                                    float& value) {
    const std::string_view number = WithoutPlus(Trimmed(text));
    float parsed = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
    // from_chars also accepts "inf" and "nan". A NaN would slip through the range check below,
    // since each comparison with it is false.
    if (number.empty() || result.ec != std::errc{} || result.ptr != number.data() + number.size() ||
        !std::isfinite(parsed)) {
        return "Please enter a number.";
    }
    value = parsed;
    if (const auto* range = std::get_if<RealRange>(&limit)) {
        if (parsed < range->min || parsed > range->max) {
            return "Please enter a number between " + LimitText(range->min) + " and " +
                   LimitText(range->max) + ".";
        }
    }
    return std::nullopt;
}

// to_chars ignores the locale, so the decimal sign is a point on any system. If the text doesn't
// fit the buffer, zero is written instead. The largest float has 39 digits before the point, so
// two decimals need at most 43 characters, sign included.
std::string FormatReal(float number, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, decimals);
    if (result.ec != std::errc{}) {
        return FormatReal(0.0f, decimals);
    }
    return std::string(buffer, result.ptr);
}

// These two kinds hold a std::string in their SettingValue; Real holds a float and the others an
// int. Loading and reading both rely on this split.
bool IsTextKind(SettingKind kind) {
    return kind == SettingKind::Text || kind == SettingKind::HookColor;
}

}  // namespace

// A starting value in the description wins, and its type decides what the result holds. A Real
// setting must therefore give a double: with an int there, the std::get<float> in ReadSettingText
// would throw.
SettingValue InitialSettingValue(const SettingDescription& setting) {
    if (const auto* number = std::get_if<int>(&setting.initial)) {
        return *number;
    }
    if (const auto* number = std::get_if<double>(&setting.initial)) {
        return static_cast<float>(*number);
    }
    if (const auto* text = std::get_if<std::string_view>(&setting.initial)) {
        return std::string(*text);
    }
    switch (setting.kind) {
        case SettingKind::Real:
            return 0.0f;
        case SettingKind::Text:
        case SettingKind::HookColor:
            return std::string();
        case SettingKind::List:
        case SettingKind::Radio:
        case SettingKind::Weapon:
            return -1;
        default:
            return 0;
    }
}

// A text the table can't supply leaves `value` as it was, whereas the numeric kinds are
// overwritten with whatever the table returns.
void LoadSettingValue(const SettingsTable& table, const SettingDescription& setting,
                      SettingValue& value) {
    if (setting.kind == SettingKind::Real) {
        value = table.GetSettingFloat(setting.name);
        return;
    }
    if (!IsTextKind(setting.kind)) {
        value = table.GetSettingInt(setting.name);
        return;
    }
    std::string text;
    if (table.GetSettingString(setting.name, text, TableForm(setting.form)) != 0) {
        return;
    }
    // A password loaded from "none" is written back as an empty text, because FormatSettingValue
    // doesn't restore the word.
    if (setting.form == TextForm::Password && text == kNoPassword) {
        text.clear();
    }
    value = std::move(text);
}

// The type held in `value` decides the format, not the setting's kind. A float of 1.5 with two
// decimals gives 1.50, and an empty text in Quoted form gives a bare pair of quotes. Quotes inside
// a text are not escaped, which is why ReadSettingText checks the result.
std::string FormatSettingValue(const SettingDescription& setting, const SettingValue& value) {
    if (const auto* number = std::get_if<int>(&value)) {
        return FormatInt(*number);
    }
    if (const auto* number = std::get_if<float>(&value)) {
        return FormatReal(*number, setting.decimals);
    }
    const std::string& text = std::get<std::string>(value);
    return TableForm(setting.form) == StringForm::Quoted ? '"' + text + '"' : text;
}

// A text comes back without the quotes that FormatSettingValue puts around it; numbers read the
// same from both.
std::string SettingValueText(const SettingDescription& setting, const SettingValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    return FormatSettingValue(setting, value);
}

// `value` must already hold the type that belongs to the setting's kind, as InitialSettingValue
// gives it, because std::get throws on another. A text is stored before it is checked, so `value`
// changes even when a message is returned.
std::optional<std::string> ReadSettingText(const SettingDescription& setting, std::string_view text,
                                           SettingValue& value) {
    if (setting.kind == SettingKind::Real) {
        return ReadReal(text, setting.limit, std::get<float>(value));
    }
    if (!IsTextKind(setting.kind)) {
        return ReadInt(text, setting.limit, std::get<int>(value));
    }
    value = std::string(text);
    if (const auto* chars = std::get_if<MaxChars>(&setting.limit)) {
        // Texts hold one byte a character, as the game shows them.
        if (text.size() > static_cast<std::size_t>(chars->count)) {
            return "Please enter no more than " + FormatInt(chars->count) + " characters.";
        }
    }
    // Checked in the form the table will hold, because the quotes matter: a;b passes in a Quoted
    // setting and is refused in a Raw one.
    return UnreadableValueProblem(FormatSettingValue(setting, value));
}

std::optional<std::string> UnreadableValueProblem(std::string_view tableValue) {
    if (tableValue.find_first_of("\r\n") != std::string_view::npos) {
        return "The value can't contain a line break.";
    }
    // The game splits a line into commands at each ';' outside quotes.
    bool inQuotes = false;
    // A quote typed inside a text flips the state as well. Typing x";y into a Quoted setting gives
    // "x";y" in the table, where the second quote closes the first and leaves the semicolon
    // outside.
    for (const char c : tableValue) {
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';' && !inQuotes) {
            return "The value can't contain a semicolon (;): the server would run what follows "
                   "it as a command of its own.";
        }
    }
    // The size test keeps a lone quote from counting as both ends of a pair; it is then reported
    // below.
    const bool quoted =
        tableValue.size() >= 2 && tableValue.front() == '"' && tableValue.back() == '"';
    const std::string_view inside =
        quoted ? tableValue.substr(1, tableValue.size() - 2) : tableValue;
    if (inside.find('"') != std::string_view::npos) {
        return "The value can't contain a double quote (\"): the game ends the value there.";
    }
    return std::nullopt;
}

// Judges a value as it stands in the table, where ReadSettingText judges what was typed. Nothing
// returned means no problem was found. The messages are clauses without a full stop.
std::optional<std::string> SettingValueProblem(const SettingDescription& setting,
                                               std::string_view tableValue) {
    const std::string quotedValue = '"' + std::string(tableValue) + '"';
    switch (setting.kind) {
        case SettingKind::Int: {
            int number = 0;
            // The empty limit keeps ReadInt from checking a range, so a number out of range gets
            // its own message below. A returned message tests true, so this branch is the failure.
            if (ReadInt(tableValue, {}, number)) {
                return quotedValue + " is not a whole number";
            }
            const auto* range = std::get_if<IntRange>(&setting.limit);
            if (range != nullptr && (number < range->min || number > range->max)) {
                return quotedValue + " is outside the page's range, " + FormatInt(range->min) +
                       " to " + FormatInt(range->max);
            }
            return std::nullopt;
        }
        case SettingKind::Real: {
            float number = 0;
            if (ReadReal(tableValue, {}, number)) {
                return quotedValue + " is not a number";
            }
            const auto* range = std::get_if<RealRange>(&setting.limit);
            if (range != nullptr && (number < range->min || number > range->max)) {
                return quotedValue + " is outside the page's range, " + LimitText(range->min) +
                       " to " + LimitText(range->max);
            }
            return std::nullopt;
        }
        case SettingKind::Text: {
            // A table of one row lets LoadSettingValue take off the quotes and empty a password's
            // "none" as it does for any table. The length then counts the text alone: 50
            // characters inside quotes count as 50, not 52.
            SettingsTable table({{std::string(setting.name), std::string(tableValue)}});
            SettingValue value = std::string();
            LoadSettingValue(table, setting, value);
            const std::size_t length = std::get<std::string>(value).size();
            const auto* chars = std::get_if<MaxChars>(&setting.limit);
            if (chars != nullptr && length > static_cast<std::size_t>(chars->count)) {
                return "the text is " + std::to_string(length) +
                       " characters long; the page takes " + FormatInt(chars->count) + " at most";
            }
            return std::nullopt;
        }
        case SettingKind::HookColor:
            if (HookColorFaults(Unquoted(tableValue)) != 0) {
                return quotedValue + " is not a hook colour, \"0x\" and eight hexadecimal digits";
            }
            return std::nullopt;
        case SettingKind::Check:
            // Compared as text, so "01" and "+1" are refused although ReadInt would take them.
            if (Trimmed(tableValue) != "0" && Trimmed(tableValue) != "1") {
                return quotedValue + " is neither 0 nor 1";
            }
            return std::nullopt;
        case SettingKind::List:
        case SettingKind::Radio: {
            int index = 0;
            const std::size_t count = setting.items.size();
            // Without items there is nothing to check against, and count - 1 in the message would
            // wrap round to a huge number.
            if (count == 0) {
                return std::nullopt;
            }
            // The order matters: ReadInt fills `index` first, and the test for a negative comes
            // before the cast, which would turn -1 into a huge number. So -1, the value for no
            // choice, is reported as a problem.
            if (ReadInt(tableValue, {}, index) || index < 0 ||
                static_cast<std::size_t>(index) >= count) {
                return quotedValue + " is none of the page's " + std::to_string(count) +
                       " choices, 0 to " + std::to_string(count - 1);
            }
            return std::nullopt;
        }
        case SettingKind::Weapon: {
            int number = 0;
            if (ReadInt(tableValue, {}, number) || WeaponChoiceIndex(setting, number) < 0) {
                return quotedValue + " names no weapon";
            }
            return std::nullopt;
        }
        case SettingKind::BitSet: {
            // A bit set takes any 32 bits, written signed or unsigned.
            int number = 0;
            const std::string_view digits = WithoutPlus(Trimmed(tableValue));
            std::uint32_t bits = 0;
            // Unsigned is tried first and ReadInt covers the negative numbers: 4294967295 passes
            // only here, -1 only there, and 4294967296 fails both.
            const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), bits);
            const bool whole = !digits.empty() && result.ec == std::errc{} &&
                               result.ptr == digits.data() + digits.size();
            if (!whole && ReadInt(tableValue, {}, number)) {
                return quotedValue + " is not a whole number";
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Works on unsigned bits so that bit 31 can be changed too: setting it in 0 gives -2147483648.
// Clearing bit 2 in 5 gives 1. `bit` must lie between 0 and 31, as a wider shift is undefined.
int WithBit(int total, int bit, bool set) {
    const std::uint32_t mask = std::uint32_t{1} << bit;
    const std::uint32_t bits = static_cast<std::uint32_t>(total);
    return static_cast<int>(set ? bits | mask : bits & ~mask);
}

std::string BitSetCaption(const SettingDescription& setting, int total) {
    const std::string number = setting.total == BitTotal::Unsigned
                                   ? std::to_string(static_cast<std::uint32_t>(total))
                                   : FormatInt(total);
    return std::string(setting.label) + " " + number;
}

// Returns an index into `choices`, not a weapon's value, or -1 when none fits. The loop runs on
// after a match, so the last match wins, which is the highest bit only while the choices stand in
// rising order. With choices 0, 1, 2 and 4, a value of 3 matches 1 and 2 and gives index 2. A
// choice of 0 shares no bit with any value, so it matches by equality.
int WeaponChoiceIndex(const SettingDescription& setting, int value) {
    int found = -1;
    for (std::size_t index = 0; index < setting.choices.size(); ++index) {
        const int choice = setting.choices[index].value;
        // The highest of the value's bits that a weapon stands for decides.
        if ((choice == 0 && value == 0) ||
            (choice != 0 &&
             (static_cast<std::uint32_t>(value) & static_cast<std::uint32_t>(choice)) != 0)) {
            found = static_cast<int>(index);
        }
    }
    return found;
}
