// SPDX-License-Identifier: GPL-2.0-or-later
// Finding settings by label, variable or value, and telling which differ from the defaults.
#include "settings/setting_search.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Values by variable; every other setting reads as empty.
CurrentValueOf Values(std::map<std::string, std::string> values) {
    // The map is moved into the returned function, which therefore owns its values and can outlive
    // this call.
    return [values = std::move(values)](const SettingDescription& setting) {
        const auto found = values.find(std::string(setting.name));
        return found == values.end() ? std::string() : found->second;
    };
}

// Keeps the order of the matches, since the tests compare ranks.
std::vector<std::string> Names(const std::vector<SettingMatch>& matches) {
    std::vector<std::string> names;
    for (const SettingMatch& match : matches) {
        names.emplace_back(match.setting->name);
    }
    return names;
}

// Checks the ranking through positions in the result, not through a fixed list, so new settings
// that match don't break it.
TEST(SettingSearchTest, FindsByLabelVariableAndValueBestFirstIgnoringCase) {
    const auto found = FindSettings("TIMELIMIT", Values({}));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().setting->name, "timelimit");
    EXPECT_EQ(found.front().page->caption, "General");

    // "Max Clients" starts with "max", so does max_shells; "client_maxrate" only holds it.
    const std::vector<std::string> max = Names(FindSettings("max", Values({})));
    // A name that isn't found gets the size of the list, behind every real match, so the
    // comparisons below fail when maxclients or max_shells is missing.
    const auto at = [&](const char* name) {
        return std::find(max.begin(), max.end(), name) - max.begin();
    };
    EXPECT_LT(at("maxclients"), at("client_maxrate"));
    EXPECT_LT(at("max_shells"), at("client_maxrate"));

    // A value found only by what it holds comes after every label and variable.
    const auto byValue = FindSettings("frag fest", Values({{"hostname", "\"Frag Fest\""}}));
    ASSERT_EQ(byValue.size(), 1u);
    EXPECT_EQ(byValue.front().setting->name, "hostname");
    EXPECT_EQ(byValue.front().value, "\"Frag Fest\"");

    // An empty search finds nothing, even though every value here is empty too.
    EXPECT_TRUE(FindSettings("", Values({})).empty());
    EXPECT_TRUE(FindSettings("no such thing", Values({})).empty());
}

// Compares by meaning, not by text, and what counts depends on the setting's kind and form.
TEST(SettingSearchTest, ValuesDifferAsTheGameReadsThem) {
    const SettingDescription& timelimit = *FindSettingDescription("timelimit").setting;
    const SettingDescription& hostname = *FindSettingDescription("hostname").setting;
    const SettingDescription& password = *FindSettingDescription("rcon_password").setting;
    const SettingDescription& master = *FindSettingDescription("MASTER").setting;
    // Numbers are compared as numbers, so "20.00" is "20". Quotes around a text don't matter, but
    // its case does. An empty password equals "none". A raw text has to match exactly: a trailing
    // blank already makes it differ.
    const struct {
        const SettingDescription* setting;
        const char* current;
        const char* defaultValue;
        bool differs;
    } cases[] = {
        {&timelimit, "20", "20", false},
        {&timelimit, "20.00", "20", false},
        {&timelimit, "21", "20", true},
        {&hostname, "\"A\"", "\"A\"", false},
        {&hostname, "A", "\"A\"", false},
        {&hostname, "\"a\"", "\"A\"", true},
        {&password, "", "none", false},
        {&password, "secret", "none", true},
        {&master, "m.example", "m.example", false},
        {&master, "m.example ", "m.example", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DiffersFromDefault(*c.setting, c.current, c.defaultValue), c.differs)
            << c.setting->name << " " << c.current << " / " << c.defaultValue;
    }
    // The same for a real number: the default is written with two decimals, and a value without
    // them is still equal.
    const SettingDescription& camera = *FindSettingDescription("camera_depth").setting;
    EXPECT_FALSE(DiffersFromDefault(camera, "80", "80.00"));
}

}  // namespace
