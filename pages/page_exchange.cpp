/*
 * Turns field values into the text of edit boxes and reads that text back under a limit. The
 * number readers trim blanks, drop one plus sign, parse with from_chars, and then compare with the
 * range. A reader returns nothing on success and otherwise the sentence to show the user. The
 * value is assigned before the limit is checked, so a message does not by itself mean that the
 * value is unchanged.
 */
#include "pages/page_exchange.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "store/settings_table.h"

namespace {

// Text of blanks only must return early, because substr with npos as its start would throw.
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
    // "+5" becomes "5", but "+-5" stays whole so that from_chars rejects it instead of reading -5.
    // A lone "+" is kept and fails as well.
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

// The number of characters of UTF-8 `text`.
int CharacterCount(std::string_view text) {
    int count = 0;
    for (const char byte : text) {
        // Continuation bytes of a multi-byte sequence do not start a character.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

}  // namespace

std::string FieldText(const FieldValue& value) {
    if (const auto* number = std::get_if<int>(&value)) {
        return FormatInt(*number);
    }
    if (const auto* number = std::get_if<float>(&value)) {
        return FormatFloat(*number);
    }
    // Whatever is neither int nor float must be text here; std::get would throw otherwise.
    return std::get<std::string>(value);
}

std::optional<std::string> ReadIntText(std::string_view text, const FieldLimit& limit, int& value) {
    const std::string_view number = WithoutPlus(Trimmed(text));
    int parsed = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
    // The end pointer must reach the end of the text, or "12abc" would pass as 12. A number too
    // big for int sets ec and gets this same message, with value untouched.
    if (number.empty() || result.ec != std::errc{} || result.ptr != number.data() + number.size()) {
        return "Please enter an integer.";
    }
    value = parsed;
    if (const auto* range = std::get_if<IntRange>(&limit)) {
        // Both ends are allowed. With a range of 0 to 100, "150" leaves 150 in value and returns
        // the message.
        if (parsed < range->min || parsed > range->max) {
            return "Please enter an integer between " + FormatInt(range->min) + " and " +
                   FormatInt(range->max) + ".";
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadFloatText(std::string_view text, const FieldLimit& limit,
                                         float& value) {
    const std::string_view number = WithoutPlus(Trimmed(text));
    float parsed = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
    // from_chars also accepts "inf" and "nan", so the isfinite test is needed to turn them away
    // before they reach value.
    if (number.empty() || result.ec != std::errc{} || result.ptr != number.data() + number.size() ||
        !std::isfinite(parsed)) {
        return "Please enter a number.";
    }
    value = parsed;
    if (const auto* range = std::get_if<FloatRange>(&limit)) {
        if (parsed < range->min || parsed > range->max) {
            return "Please enter a number between " + LimitText(range->min) + " and " +
                   LimitText(range->max) + ".";
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadStringText(std::string_view text, const FieldLimit& limit,
                                          std::string& value) {
    // The text is taken whole, blanks included, and is not cut when it is too long.
    value = std::string(text);
    if (const auto* chars = std::get_if<MaxChars>(&limit)) {
        if (CharacterCount(text) > chars->count) {
            return "Please enter no more than " + FormatInt(chars->count) + " characters.";
        }
    }
    return std::nullopt;
}
