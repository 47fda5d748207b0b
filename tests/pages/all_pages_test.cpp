// SPDX-License-Identifier: GPL-2.0-or-later
// Every registered page on its real form, over the shipped defaults: each setting loads from
// the table into its control and stores back byte for byte, high-bit bytes included; every
// control has a name for screen readers, every label names its control, and every mnemonic a
// letter of its own.
#include "pages/page_registry.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <memory>
#include <vector>

#include "support/accessibility.h"
#include "support/scripted_platform.h"

namespace {

// A value of `setting` that its page must take and give back unchanged.
std::string SampleValue(const SettingDescription& setting) {
    switch (setting.kind) {
        case SettingKind::Int:
            if (const auto* range = std::get_if<IntRange>(&setting.limit)) {
                return FormatInt(range->min + (range->max - range->min) / 2);
            }
            return "17";
        case SettingKind::Real:
            if (const auto* range = std::get_if<RealRange>(&setting.limit)) {
                return FormatFloat(static_cast<float>(range->min));
            }
            return "2.50";
        case SettingKind::Text:
            // The game's high-bit characters, within every limit the pages have.
            return setting.form == TextForm::Quoted ? "\"\xC4x\xE9\"" : "\xC4x\xE9";
        case SettingKind::HookColor:
            return "\"0xd0f1d3f3\"";
        case SettingKind::BitSet:
            return "1029";  // bit 10 has no box on any page
        case SettingKind::Weapon:
            return "4";
        case SettingKind::List:
            return setting.items.size() > 1 ? "1" : "0";
        case SettingKind::Check:
        case SettingKind::Radio:
            return "1";
    }
    return {};
}

std::vector<const PageEntry*> RegisteredPages() {
    std::vector<const PageEntry*> pages;
    for (const PageEntry& entry : PageRegistry()) {
        if (entry.create != nullptr) {
            pages.push_back(&entry);
        }
    }
    return pages;
}

class AllPagesTest : public ::testing::TestWithParam<const PageEntry*> {
protected:
    AllPagesTest() {
        EXPECT_EQ(m_doc.LoadDefaults(), LoadResult::kOk);
        m_page.reset(GetParam()->create(m_platform, m_directories));
        m_page->AttachDocument(&m_doc);
        m_page->show();
    }

    ScriptedPlatform m_platform;
    CDirectories m_directories;
    CCfgwrightDoc m_doc{m_platform, m_directories, CFGWRIGHT_SHIPPED_DEFAULTS};
    std::unique_ptr<CPage> m_page;
};

TEST_P(AllPagesTest, EverySettingLoadsIntoItsControlAndStoresBackByteForByte) {
    const PageDescription& description = *GetParam()->description;
    EXPECT_EQ(m_page->TemplateId(), description.templateId);
    EXPECT_EQ(m_page->Caption().toStdString(), description.caption);
    ASSERT_TRUE(m_page->IsInitialized());
    for (const SettingDescription& setting : description.settings) {
        ASSERT_EQ(m_doc.SetSettingRaw(setting.name, SampleValue(setting)), 1) << setting.name;
    }
    ASSERT_EQ(m_page->SyncWithDocument(SyncDirection::Load), SyncResult::Done);
    for (const SettingDescription& setting : description.settings) {
        const std::string value = SampleValue(setting);
        QWidget* control = m_page->Control(
            setting.kind == SettingKind::Radio || setting.kind == SettingKind::BitSet
                ? std::string(setting.name) + "_" +
                      std::to_string(setting.kind == SettingKind::Radio ? 1 : 0)
                : std::string(setting.name));
        ASSERT_NE(control, nullptr) << setting.name;
        // Each control tells its variable in a tooltip and in What's This mode.
        const QString variable = QString::fromLatin1(setting.name.data(), setting.name.size());
        EXPECT_TRUE(control->toolTip().startsWith(variable + ": ")) << setting.name;
        EXPECT_TRUE(control->whatsThis().contains("<code>" + variable + "</code>")) << setting.name;
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            const std::string shown = std::string(Unquoted(value));
            EXPECT_EQ(edit->text(), QString::fromLatin1(shown.data(), shown.size()))
                << setting.name;
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            const int item = setting.kind == SettingKind::Weapon ? 3 : std::stoi(value);
            EXPECT_EQ(list->currentIndex(), item) << setting.name;
        } else {
            EXPECT_TRUE(qobject_cast<QAbstractButton*>(control)->isChecked()) << setting.name;
        }
    }

    m_page->OnFieldChanged();
    ASSERT_EQ(m_page->SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    for (const SettingDescription& setting : description.settings) {
        std::string stored;
        m_doc.GetSettingString(setting.name, stored, StringForm::Raw);
        EXPECT_EQ(stored, SampleValue(setting)) << setting.name;
    }
    EXPECT_TRUE(m_platform.messages.empty());
}

TEST_P(AllPagesTest, EveryControlHasANameOfItsOwnAndEveryMnemonicALetterOfItsOwn) {
    const QStringList faults = NamingFaults(m_page.get());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    const QStringList clashes = MnemonicClashes(m_page.get());
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();
}

// Each label names its control, for the keyboard and for screen readers: a setting's label is
// the buddy of its control, and a label with a buddy is named after it. Units and titles name
// no control. A label that names no control, or names another, fails here.
TEST_P(AllPagesTest, EveryLabelIsTheBuddyOfItsControlAndNamedAfterIt) {
    for (const QLabel* label : m_page->findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) {
            EXPECT_EQ(label->objectName(), label->buddy()->objectName() + "Label");
        } else {
            EXPECT_FALSE(label->objectName().endsWith(u"Label"))
                << label->objectName().toStdString();
        }
    }
    for (const SettingDescription& setting : GetParam()->description->settings) {
        const std::string name = std::string(setting.name) + "Label";
        if (auto* label = qobject_cast<QLabel*>(m_page->Control(name))) {
            EXPECT_EQ(label->buddy(), m_page->ControlOf(setting.name)) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, AllPagesTest, ::testing::ValuesIn(RegisteredPages()),
                         [](const ::testing::TestParamInfo<const PageEntry*>& info) {
                             std::string name;
                             for (const char c : info.param->description->caption) {
                                 if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
                                     name += c;
                                 }
                             }
                             return name;
                         });

}  // namespace
