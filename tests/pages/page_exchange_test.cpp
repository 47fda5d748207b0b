/*
 * Checks the conversions between the text of an edit box and a typed value, without a page or a
 * document. The read functions take the text, a limit and the field to fill, and return nothing
 * when the text is accepted or else the message that refuses it. A text that is no number leaves
 * the field alone, while a value that only breaks its limit is written before it is refused.
 * std::monostate in place of a limit accepts values of any size that the type holds.
 */
#include "pages/page_exchange.h"

#include <gtest/gtest.h>

namespace {

TEST(PageExchangeTest, IntegersAreReadWholeAndCheckedAgainstTheirRange) {
    // Both ends belong to the range. "66" is read, written to the field and then refused, while
    // "12abc" fails as a whole and leaves 16. A number too large for an int is treated like text
    // that is no number.
    const IntRange range{4, 65};
    const struct {
        const char* text;
        const char* message;  // null: accepted
        int value;            // the field afterwards, which starts at 16
    } cases[] = {
        {"4", nullptr, 4},
        {"65", nullptr, 65},
        {" 30 ", nullptr, 30},
        {"+30", nullptr, 30},
        {"3", "Please enter an integer between 4 and 65.", 3},
        {"66", "Please enter an integer between 4 and 65.", 66},
        {"-1", "Please enter an integer between 4 and 65.", -1},
        {"", "Please enter an integer.", 16},
        {"abc", "Please enter an integer.", 16},
        {"12abc", "Please enter an integer.", 16},
        {"1.5", "Please enter an integer.", 16},
        {"99999999999", "Please enter an integer.", 16},
    };
    for (const auto& c : cases) {
        int value = 16;
        const std::optional<std::string> message = ReadIntText(c.text, range, value);
        EXPECT_EQ(message.value_or("accepted"), c.message ? c.message : "accepted") << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    int value = 0;
    EXPECT_EQ(ReadIntText("-70000", std::monostate{}, value), std::nullopt);
    EXPECT_EQ(value, -70000);
}

TEST(PageExchangeTest, RealNumbersUseTheCLocale) {
    // Near 1000000 a float moves in steps of 0.0625, so 1000000.5 is held exactly and is seen to
    // be over the limit.
    const FloatRange range{0, 1000000};
    const struct {
        const char* text;
        const char* message;
        float value;  // the field afterwards, which starts at 1
    } cases[] = {
        {"0.5", nullptr, 0.5f},
        {"1000000", nullptr, 1000000.0f},
        {"1e3", nullptr, 1000.0f},
        {"1000000.5", "Please enter a number between 0 and 1000000.", 1000000.5f},
        {"-0.25", "Please enter a number between 0 and 1000000.", -0.25f},
        {"0,5", "Please enter a number.", 1.0f},
        {"nan", "Please enter a number.", 1.0f},
        {"", "Please enter a number.", 1.0f},
    };
    for (const auto& c : cases) {
        float value = 1.0f;
        const std::optional<std::string> message = ReadFloatText(c.text, range, value);
        EXPECT_EQ(message.value_or("accepted"), c.message ? c.message : "accepted") << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    float value = 0;
    EXPECT_EQ(ReadFloatText("45.5", FloatRange{0, 45}, value),
              "Please enter a number between 0 and 45.");
    // The message writes its limits as short as they go, 45 or 2.25, unlike FieldText, which gives
    // a float two decimals.
    EXPECT_EQ(ReadFloatText("7", FloatRange{0.5, 2.25}, value),
              "Please enter a number between 0.5 and 2.25.");

    EXPECT_EQ(FieldText(0.5f), "0.50");
    EXPECT_EQ(FieldText(1000000.0f), "1000000.00");
    EXPECT_EQ(FieldText(-1), "-1");
}

TEST(PageExchangeTest, TextIsTakenAsTypedAndItsLengthCountsCharacters) {
    std::string value = "old";
    // Blanks are kept and counted: 2 + 10 + 2 makes exactly 14.
    EXPECT_EQ(ReadStringText("  two blanks  ", MaxChars{14}, value), std::nullopt);
    EXPECT_EQ(value, "  two blanks  ");
    // Five characters in ten bytes.
    EXPECT_EQ(ReadStringText("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", MaxChars{5}, value),
              std::nullopt);
    EXPECT_EQ(ReadStringText("abcdef", MaxChars{5}, value),
              "Please enter no more than 5 characters.");
    EXPECT_EQ(value, "abcdef");
    EXPECT_EQ(ReadStringText(std::string(500, 'x'), std::monostate{}, value), std::nullopt);
}

}  // namespace
