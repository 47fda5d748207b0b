// SPDX-License-Identifier: GPL-2.0-or-later
// What the help says of each setting, and the topics made from the descriptions.
#include "settings/setting_help.h"

#include <gtest/gtest.h>

#include "store/defaults_file.h"

namespace {

// One description for each kind, some with and some without a limit, and the sentence the help
// makes of it. Without a limit the range is left out: "A whole number." instead of "A whole number
// from 4 to 65."
TEST(SettingHelpTest, EachKindTellsItsValues) {
    static constexpr std::string_view kItems[] = {"0 - Off", "1 - On"};
    // The number is the bit's position, and the help shows its value: bit 0 becomes 1, bit 15
    // becomes 32768.
    static constexpr BitLabel kBits[] = {{0, "No Health"}, {15, "Fixed FOV"}};
    // Here the number is the value itself. The label already holds it, so the help prints the
    // label as it is.
    static constexpr Choice kChoices[] = {{0, "0 - Blaster"}, {512, "512 - BFG 10k"}};
    const struct {
        SettingDescription setting;
        const char* text;
    } cases[] = {
        {{.name = "a", .kind = SettingKind::Int, .label = "A:", .limit = IntRange{4, 65}},
         "A whole number from 4 to 65."},
        {{.name = "a", .kind = SettingKind::Int, .label = "A:"}, "A whole number."},
        {{.name = "a", .kind = SettingKind::Real, .label = "A:", .limit = RealRange{0, 2.5}},
         "A number from 0 to 2.5, written with 2 decimals."},
        {{.name = "a", .kind = SettingKind::Text, .label = "A:", .limit = MaxChars{50}},
         "Text of at most 50 characters."},
        {{.name = "a", .kind = SettingKind::Text, .label = "A:", .form = TextForm::Password},
         "A password; left empty, the server keeps the password it has."},
        {{.name = "a", .kind = SettingKind::Check, .label = "A"}, "1 when ticked, 0 when not."},
        {{.name = "a", .kind = SettingKind::List, .label = "A:", .items = kItems},
         "One of: 0 - Off, 1 - On."},
        {{.name = "a", .kind = SettingKind::BitSet, .label = "A:", .bits = kBits},
         "The sum of the values of the ticked boxes: 1 No Health, 32768 Fixed FOV."},
        {{.name = "a", .kind = SettingKind::Weapon, .label = "A:", .choices = kChoices},
         "The value of one weapon: 0 - Blaster, 512 - BFG 10k."},
        {{.name = "a", .kind = SettingKind::HookColor, .label = "A:"},
         "A colour: \"0x\" followed by eight hexadecimal digits."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingValuesText(c.setting), c.text);
    }
}

// Walks through all the pages, so a new page or setting is covered without a change here: each
// setting has to be in its tab's topic and in the server settings topic, and each page needs a
// link in the contents.
TEST(SettingHelpTest, EveryTabsTopicListsEveryOneOfItsSettingsWithItsDefault) {
    SettingsTable defaults;
    ASSERT_EQ(LoadDefaults(CFGWRIGHT_SHIPPED_DEFAULTS, defaults), LoadResult::kOk);
    const std::string contents = ContentsHelpHtml("<p>intro</p>");
    const std::string server = ServerSettingsHelpHtml(defaults, "");
    for (const PageDescription* page : SettingsPages()) {
        const std::string topic = PageHelpHtml(*page, defaults, "<p>Intro of the tab.</p>");
        EXPECT_NE(topic.find("<p>Intro of the tab.</p>"), std::string::npos);
        EXPECT_NE(contents.find("help:" + PageTopic(*page)), std::string::npos) << page->caption;
        for (const SettingDescription& setting : page->settings) {
            // With the tags around it, a name isn't found merely as a part of a longer one.
            const std::string variable = "<code>" + std::string(setting.name) + "</code>";
            EXPECT_NE(topic.find(variable), std::string::npos) << setting.name;
            EXPECT_NE(server.find(variable), std::string::npos) << setting.name;
        }
    }
    // The first page is checked in detail: a full table row with label, variable, values and
    // default, and a default whose stored quotes are kept and escaped.
    const std::string general = PageHelpHtml(*SettingsPages()[0], defaults, "");
    EXPECT_NE(general.find("<td>Max Clients</td><td><code>maxclients</code></td><td>A whole "
                           "number from 4 to 65.</td><td><code>16</code></td>"),
              std::string::npos);
    EXPECT_NE(general.find("<code>&quot;QEL Skarrow DM&quot;</code>"), std::string::npos);
}

TEST(SettingHelpTest, TextFromDescriptionsAndDefaultsIsNeverReadAsMarkup) {
    // Static, because the constexpr page below refers to this array.
    static constexpr SettingDescription kSettings[] = {
        {.name = "x_tag", .kind = SettingKind::Text, .label = "<b>Tag</b> & more:"}};
    static constexpr PageDescription kPage{"A <i>page</i>", 1, kSettings};
    // The byte E9 is 14 * 16 + 9 = 233, so the topic must show it as &#233; and not as a raw byte.
    const SettingsTable defaults({{"x_tag", "\"<script>\xE9\""}, {"MASTER", ""}, {"MAP", ""}});
    const std::string topic = PageHelpHtml(kPage, defaults, "");
    // These three would also pass if the topic dropped the texts; the escaped forms looked for
    // afterwards show that they are there.
    EXPECT_EQ(topic.find("<b>Tag"), std::string::npos);
    EXPECT_EQ(topic.find("<script>"), std::string::npos);
    EXPECT_EQ(topic.find("<i>page"), std::string::npos);
    EXPECT_NE(topic.find("&lt;b&gt;Tag&lt;/b&gt; &amp; more"), std::string::npos);
    EXPECT_NE(topic.find("&lt;script&gt;&#233;"), std::string::npos);
    // The label loses its colon here, and a text without a limit is just "Text."
    EXPECT_EQ(SettingWhatsThis(kSettings[0]),
              "<b>&lt;b&gt;Tag&lt;/b&gt; &amp; more</b> (<code>x_tag</code>)<br>Text.");
}

}  // namespace
