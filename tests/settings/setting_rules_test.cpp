// SPDX-License-Identifier: GPL-2.0-or-later
// How a described setting is read from the table, written back and checked.
#include "settings/setting_rules.h"

#include <gtest/gtest.h>

namespace {

// The limit of 5 applies to typed text only: the load test below reads the 10 characters of
// "Skarrow DM" through this same description and keeps them all.
constexpr SettingDescription kQuoted{.name = "hostname",
                                     .kind = SettingKind::Text,
                                     .label = "Hostname:",
                                     .limit = MaxChars{5},
                                     .form = TextForm::Quoted};
// No form given: the value is stored and written as it stands, without quotes, which makes a
// semicolon in it a problem.
constexpr SettingDescription kRaw{.name = "MASTER", .kind = SettingKind::Text, .label = "M:"};
constexpr SettingDescription kPassword{
    .name = "rcon_password", .kind = SettingKind::Text, .label = "P:", .form = TextForm::Password};
constexpr SettingDescription kReal{
    .name = "camera_depth", .kind = SettingKind::Real, .label = "R:"};
constexpr SettingDescription kInt{
    .name = "maxclients", .kind = SettingKind::Int, .label = "I:", .limit = IntRange{4, 65}};

// Puts the same value under all five variables, so a case can name any of the descriptions above
// and find its text.
SettingsTable Table(const char* value) {
    return SettingsTable({{"hostname", value},
                          {"MASTER", value},
                          {"rcon_password", value},
                          {"camera_depth", value},
                          {"maxclients", value},
                          {"MAP", ""}});
}

// Takes each stored text through LoadSettingValue, then checks both ways out: what the page shows
// and what is written to the file. The two differ for quoted text, where the quotes are only in
// the file.
TEST(SettingRulesTest, ValuesLoadAndStoreInTheFormOfTheirKind) {
    // A stored password of "none" means no password and comes out empty. Real numbers get two
    // decimals, so "4" becomes "4.00", and an integer that can't be read becomes 0. One literal is
    // split after \xE9 because the c that follows is a hexadecimal digit and would become part of
    // the escape.
    const struct {
        const SettingDescription* setting;
        const char* stored;
        const char* shown;
        const char* written;
    } cases[] = {
        {&kQuoted, "\"Skarrow DM\"", "Skarrow DM", "\"Skarrow DM\""},
        {&kQuoted, "Frag", "Frag", "\"Frag\""},  // written by hand without quotes
        {&kQuoted, "\"\xE9t\xE9\x8F\"", "\xE9t\xE9\x8F", "\"\xE9t\xE9\x8F\""},
        {&kRaw, "master.q2servers.com", "master.q2servers.com", "master.q2servers.com"},
        {&kPassword, "none", "", ""},
        {&kPassword,
         "s\xE9"
         "cret",
         "s\xE9"
         "cret",
         "s\xE9"
         "cret"},
        {&kReal, "4", "4.00", "4.00"},
        {&kReal, "0.5", "0.50", "0.50"},
        {&kInt, "16", "16", "16"},
        {&kInt, "x", "0", "0"},
    };
    for (const auto& c : cases) {
        // Gives the value the type that belongs to the setting's kind before it is loaded.
        SettingValue value = InitialSettingValue(*c.setting);
        LoadSettingValue(Table(c.stored), *c.setting, value);
        EXPECT_EQ(SettingValueText(*c.setting, value), c.shown) << c.stored;
        EXPECT_EQ(FormatSettingValue(*c.setting, value), c.written) << c.stored;
    }
}

// Neither hostname nor maxclients is in the table. Text then keeps what it held, while a number
// turns into -1; that differs from a variable that is there but unreadable, which gives 0.
TEST(SettingRulesTest, AMissingVariableReadsAsMinusOneOrLeavesTheText) {
    const SettingsTable empty({{"MASTER", ""}, {"MAP", ""}});
    SettingValue text = std::string("kept");
    LoadSettingValue(empty, kQuoted, text);
    EXPECT_EQ(std::get<std::string>(text), "kept");
    // Starts at 5, so the -1 can only come from the load.
    SettingValue number = 5;
    LoadSettingValue(empty, kInt, number);
    EXPECT_EQ(std::get<int>(number), -1);
}

// Typed text passes through ReadSettingText, which returns a message when it refuses and nothing
// when it accepts.
TEST(SettingRulesTest, TypedTextIsCheckedAgainstTheLimitAndTheGame) {
    // Blanks around a number and a plus sign are fine, and 5 characters just fit the limit of 5. A
    // semicolon is accepted in quoted text, but refused in the raw and password forms, which are
    // written without quotes.
    const struct {
        const SettingDescription* setting;
        const char* typed;
        const char* message;  // null: accepted
    } cases[] = {
        {&kInt, "65", nullptr},
        {&kInt, " +4 ", nullptr},
        {&kInt, "66", "Please enter an integer between 4 and 65."},
        {&kInt, "4.5", "Please enter an integer."},
        {&kReal, "1e3", nullptr},
        {&kReal, "inf", "Please enter a number."},
        {&kQuoted, "12345", nullptr},
        {&kQuoted, "123456", "Please enter no more than 5 characters."},
        {&kQuoted, "a\"b",
         "The value can't contain a double quote (\"): the game ends the value there."},
        {&kQuoted, "a;b", nullptr},
        {&kRaw, "a;b",
         "The value can't contain a semicolon (;): the server would run what follows it as a "
         "command of its own."},
        {&kPassword, "pa;ss",
         "The value can't contain a semicolon (;): the server would run what follows it as a "
         "command of its own."},
    };
    for (const auto& c : cases) {
        SettingValue value = InitialSettingValue(*c.setting);
        const std::optional<std::string> message = ReadSettingText(*c.setting, c.typed, value);
        // Both "no message" and a null in the table turn into the word "accepted", so one
        // comparison serves both outcomes.
        EXPECT_EQ(message.value_or("accepted"), c.message != nullptr ? c.message : "accepted")
            << c.typed;
    }
}

TEST(SettingRulesTest, ValuesTheGameCannotReadAreNamed) {
    // A semicolon is harmless only between quotes. A quote inside the value, a quote left open, a
    // line break or anything after the closing quote makes the value unreadable; empty and
    // unquoted values pass.
    const struct {
        const char* value;
        bool readable;
    } cases[] = {
        {"\"My DM\"", true}, {"\"a;b\"", true},  {"plain", true},        {"", true},
        {"\"a\"b\"", false}, {"a\"b", false},    {"a;quit", false},      {"\"a\"\n", false},
        {"\"", false},       {"x\rquit", false}, {"\"a\"; quit", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!UnreadableValueProblem(c.value).has_value(), c.readable) << c.value;
    }
}

TEST(SettingRulesTest, BitSetsKeepTheirOtherBitsAndShowTheirTotal) {
    // The second argument is a bit's position. 1029 is 1024 + 4 + 1: setting bit 1 adds 2,
    // clearing bit 0 takes 1 away, and the other bits stay. Bit 31 is the sign, so clearing it in
    // -1 leaves the largest positive int.
    EXPECT_EQ(WithBit(1029, 1, true), 1031);
    EXPECT_EQ(WithBit(1029, 0, false), 1028);
    EXPECT_EQ(WithBit(-1, 31, false), 0x7FFFFFFF);
    constexpr SettingDescription kSigned{
        .name = "runes_enable", .kind = SettingKind::BitSet, .label = "Enabled Runes:"};
    constexpr SettingDescription kUnsigned{.name = "dmflags",
                                           .kind = SettingKind::BitSet,
                                           .label = "DmFlags:",
                                           .total = BitTotal::Unsigned};
    // The same 32 bits, all set, are shown as -1 or as 4294967295, depending on the description's
    // total.
    EXPECT_EQ(BitSetCaption(kSigned, -1), "Enabled Runes: -1");
    EXPECT_EQ(BitSetCaption(kUnsigned, -1), "DmFlags: 4294967295");
}

TEST(SettingRulesTest, AWeaponShowsItsHighestBitAndNoChoiceForNoWeapon) {
    static constexpr Choice kChoices[] = {{0, "0 - Blaster"},
                                          {1, "1 - Shotgun"},
                                          {2, "2 - Super"},
                                          {4, "4 - Machinegun"},
                                          {512, "512 - BFG 10k"}};
    static constexpr SettingDescription kWeapon{
        .name = "weapon_initial", .kind = SettingKind::Weapon, .label = "W:", .choices = kChoices};
    // 6 is 4 + 2, so the higher one, Machinegun at index 3, is shown. -1 has all bits set and
    // gives the highest one listed, 512. 1024 holds none of the listed bits and gives -1, no
    // choice, whereas 0 is a choice of its own.
    const struct {
        int value;
        int index;
    } cases[] = {{4, 3}, {6, 3}, {0, 0}, {-1, 4}, {1024, -1}, {512, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(WeaponChoiceIndex(kWeapon, c.value), c.index) << c.value;
    }
}

}  // namespace
