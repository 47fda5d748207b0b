// SPDX-License-Identifier: GPL-2.0-or-later
// The descriptions of the pages' settings against the shipped defaults file, and against
// themselves: every page, printing and search read them, so a slip here shows everywhere.
#include "settings/setting.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "store/defaults_file.h"

namespace {

// Checks the page descriptions from two sides. The first test loads the shipped defaults and
// compares names in both directions, so neither side may hold a variable the other lacks. The
// second walks the pages alone and checks that names, captions and templates are unique and that
// the data of a setting suits its kind. Both rely on SettingsPages() and FindSettingDescription(),
// so a new variable has to go into the ini file and onto a page in the same change.
TEST(SettingsPagesTest, TheDescriptionsAndSkarrowIniNameTheSameVariablesOnTheSamePages) {
    SettingsTable table;
    ASSERT_EQ(LoadDefaults(CFGWRIGHT_SHIPPED_DEFAULTS, table), LoadResult::kOk);
    std::string section;
    std::set<std::string> inIni;
    for (const SettingEntry& entry : table.Entries()) {
        if (entry.IsSection()) {
            // The loader keeps the opening bracket and drops the closing one, so "[General"
            // becomes "General" here, ready to compare with a caption.
            section = entry.name.substr(1);
            continue;
        }
        inIni.insert(entry.name);
        const SettingLookup found = FindSettingDescription(entry.name);
        // The section check below reads found.page, so a failed lookup must skip it. ADD_FAILURE
        // doesn't end the test, and one run lists all the missing names.
        if (!found) {
            ADD_FAILURE() << entry.name << " is in skarrow.ini but no page edits it";
            continue;
        }
        // Each tab's variables sit in the section named after it; the master server and the
        // start map close the file, where the writer expects them.
        if (entry.name != "MASTER" && entry.name != "MAP") {
            EXPECT_EQ(section, found.page->caption) << entry.name;
        }
    }
    for (const PageDescription* page : SettingsPages()) {
        for (const SettingDescription& setting : page->settings) {
            EXPECT_TRUE(inIni.contains(std::string(setting.name)))
                << setting.name << " (" << page->caption << ") is missing from skarrow.ini";
        }
    }
}

TEST(SettingsPagesTest, EveryPageAndSettingIsDescribedWhole) {
    // The sets span all the pages, so a name used on two different pages fails as well as one
    // repeated on the same page.
    std::set<std::string_view> names;
    std::set<std::string_view> captions;
    std::set<int> templates;
    // A page added or removed has to change this number too.
    ASSERT_EQ(SettingsPages().size(), 15u);
    for (const PageDescription* page : SettingsPages()) {
        EXPECT_TRUE(captions.insert(page->caption).second) << page->caption;
        EXPECT_TRUE(templates.insert(page->templateId).second) << page->caption;
        EXPECT_FALSE(page->settings.empty()) << page->caption;
        for (const SettingDescription& setting : page->settings) {
            const std::string where = std::string(page->caption) + "/" + std::string(setting.name);
            EXPECT_TRUE(names.insert(setting.name).second) << where << " is described twice";
            EXPECT_FALSE(setting.label.empty()) << where;
            // This compares addresses: the lookup must lead back to this very page.
            EXPECT_EQ(FindSettingDescription(setting.name).page, page) << where;
            switch (setting.kind) {
                case SettingKind::List:
                    EXPECT_FALSE(setting.items.empty()) << where;
                    break;
                case SettingKind::Radio:
                    EXPECT_GE(setting.items.size(), 2u) << where;
                    break;
                case SettingKind::BitSet:
                    EXPECT_FALSE(setting.bits.empty()) << where;
                    for (const BitLabel& bit : setting.bits) {
                        EXPECT_TRUE(bit.bit >= 0 && bit.bit < 32) << where;
                    }
                    break;
                case SettingKind::Weapon:
                    EXPECT_GE(setting.choices.size(), 2u) << where;
                    break;
                case SettingKind::HookColor:
                    EXPECT_EQ(setting.form, TextForm::Quoted) << where;
                    break;
                // A new kind that carries items, bits or choices needs a case of its own, or its
                // settings fail here.
                default:
                    EXPECT_TRUE(setting.items.empty() && setting.bits.empty() &&
                                setting.choices.empty())
                        << where;
                    break;
            }
            // get_if gives null when the limit is of another type, so settings without an integer
            // range pass.
            if (const auto* range = std::get_if<IntRange>(&setting.limit)) {
                EXPECT_LE(range->min, range->max) << where;
                EXPECT_EQ(setting.kind, SettingKind::Int) << where;
            }
            if (std::holds_alternative<RealRange>(setting.limit)) {
                EXPECT_EQ(setting.kind, SettingKind::Real) << where;
            }
        }
    }
    EXPECT_FALSE(FindSettingDescription("no_such_variable"));
}

}  // namespace
