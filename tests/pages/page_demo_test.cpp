// SPDX-License-Identifier: GPL-2.0-or-later
// The Demo Recording page on its real form.
#include "pages/page_demo.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "page_fixture.h"

namespace {

constexpr std::string_view kDemoDefaults =
    "[Demo]\n"
    "demo_tag \"cup\"\n"
    "demo_player 0\n"
    "demo_referee 1\n"
    "MASTER master.q2servers.com\n"
    "MAP q2dm1\n";

constexpr const char* kEmptyTagMessage = "Demo TagName cannot be a Null string!";

class DemoPageTest : public PageTest<CPage09> {
protected:
    DemoPageTest() { UseDefaults(kDemoDefaults); }

    QLineEdit* Tag() const { return ControlOf(m_page, "demo_tag"); }
};

TEST_F(DemoPageTest, TheFormHasTheControlsAndTextsOfTheTemplateInTabOrder) {
    Open();
    EXPECT_EQ(m_page.TemplateId(), 135);
    EXPECT_EQ(m_page.Caption(), "Demo Recording");
    EXPECT_EQ(TabOrder(Box("demo_referee")),
              (QStringList{"demo_referee", "demo_player", "demo_tag"}));
    EXPECT_EQ(Box("demo_referee")->property("controlId").toInt(), 1010);
    EXPECT_EQ(Box("demo_player")->property("controlId").toInt(), 1011);
    EXPECT_EQ(Tag()->property("controlId").toInt(), 1002);
    EXPECT_EQ(TextOf(Box("demo_referee")), "Server-forced Demo Recording for Referees");
    EXPECT_EQ(TextOf(Box("demo_player")), "Server-forced Demo Recording for Players");
    const auto* label = ControlOf<QLabel>(m_page, "demo_tagLabel");
    EXPECT_EQ(TextOf(label), "Demo-Tag:");
    EXPECT_EQ(label->buddy(), Tag());
}

TEST_F(DemoPageTest, EveryFieldLoadsFromTheTableAndStoresInItsForm) {
    Open();
    EXPECT_EQ(Tag()->text(), "cup");
    EXPECT_FALSE(Box("demo_player")->isChecked());
    EXPECT_TRUE(Box("demo_referee")->isChecked());
    // The check boxes mark the page without any check.
    Box("demo_player")->click();
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.IsModified());
    Box("demo_referee")->click();
    Type(Tag(), "final");
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("demo_tag"), "\"final\"");
    EXPECT_EQ(Value("demo_player"), "1");
    EXPECT_EQ(Value("demo_referee"), "0");
    // The tag takes no more than 50 characters.
    Type(Tag(), QString(55, 't'));
    EXPECT_EQ(Tag()->text(), QString(50, 't'));
}

TEST_F(DemoPageTest, ATableWithoutATagShowsThePagesOwnStartingTag) {
    UseDefaults("demo_player 0\ndemo_referee 0\nMASTER m\nMAP q2dm1\n");
    Open();
    EXPECT_EQ(Tag()->text(), "whatever");
}

TEST_F(DemoPageTest, TheTagWarnsOnlyWhenAChangeLeavesItEmptyAndKeepsTheEmptyTag) {
    Open();
    // Deleting character by character: the message comes once, with the last character.
    Tag()->end(false);
    QTest::keyClick(Tag(), Qt::Key_Backspace);
    QTest::keyClick(Tag(), Qt::Key_Backspace);
    EXPECT_TRUE(m_platform.messages.empty());
    m_platform.ExpectMessage(kEmptyTagMessage, Mb::Ok, Id::Ok);
    QTest::keyClick(Tag(), Qt::Key_Backspace);
    EXPECT_TRUE(m_platform.AllAnswered());
    EXPECT_EQ(Tag()->text(), "");
    // The empty tag marks the page and is stored like any other value.
    EXPECT_TRUE(m_page.IsDirty());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("demo_tag"), "\"\"");

    // A new first character, and typing over the whole tag, never leave it empty.
    QTest::keyClicks(Tag(), "x");
    Type(Tag(), "cup2");
    EXPECT_EQ(m_platform.messages.size(), 1u);
    EXPECT_TRUE(m_page.IsDirty());
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("demo_tag"), "\"cup2\"");
}

}  // namespace
