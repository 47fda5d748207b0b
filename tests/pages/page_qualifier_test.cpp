// SPDX-License-Identifier: GPL-2.0-or-later
// The Qualifier page on its real form.
#include "pages/page_qualifier.h"

#include <gtest/gtest.h>

#include "page_fixture.h"

namespace {

// Drives the Qualifier page through its real controls and checks its layout, the quoting of the
// skin name and the limits on its input. The constructor of the test class puts these defaults in
// place before a test opens the page. Each test then calls Open; values travel from the table to
// the controls on a Load and back on a Store, so the tests read the controls with Edit and the
// table with Value.
constexpr std::string_view kQualifierDefaults =
    "[Qualifier]\n"
    "qualifier_forceskins 0\n"
    "qualifier_numspots 8\n"
    "qualifier_skinname \"male/grunt\"\n"
    "MASTER master.q2servers.com\n"
    "MAP q2dm1\n";

class QualifierPageTest : public PageTest<CPage05> {
protected:
    QualifierPageTest() { UseDefaults(kQualifierDefaults); }

    QCheckBox* ForceSkins() const { return ControlOf<QCheckBox>(m_page, "qualifier_forceskins"); }
};

TEST_F(QualifierPageTest, TheFormHasTheControlsAndTextsOfTheTemplateInTabOrder) {
    Open();
    EXPECT_EQ(m_page.TemplateId(), 130);
    EXPECT_EQ(m_page.Caption(), "Qualifier");
    EXPECT_EQ(TabOrder(ForceSkins()),
              (QStringList{"qualifier_forceskins", "qualifier_skinname", "qualifier_numspots"}));
    EXPECT_EQ(ForceSkins()->property("controlId").toInt(), 1033);
    EXPECT_EQ(Edit("qualifier_skinname")->property("controlId").toInt(), 1034);
    EXPECT_EQ(Edit("qualifier_numspots")->property("controlId").toInt(), 1035);
    EXPECT_EQ(TextOf(ForceSkins()), "Force Skins");
    const auto* skinLabel = ControlOf<QLabel>(m_page, "qualifier_skinnameLabel");
    const auto* spotsLabel = ControlOf<QLabel>(m_page, "qualifier_numspotsLabel");
    EXPECT_EQ(TextOf(skinLabel), "Qualifier Skin:");
    EXPECT_EQ(skinLabel->buddy(), Edit("qualifier_skinname"));
    EXPECT_EQ(TextOf(spotsLabel), "Number of Qualifier Spots:");
    EXPECT_EQ(spotsLabel->buddy(), Edit("qualifier_numspots"));
}

TEST_F(QualifierPageTest, TheSkinNameShowsWithoutItsQuotesAndIsWrittenBackWithThem) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"\"male/grunt\"", "male/grunt"},
        // A hand-written name without quotes is read whole.
        {"female/athena", "female/athena"},
        {"\"\"", ""},
    };
    Open();
    for (const auto& c : cases) {
        SetTable("qualifier_skinname", c.stored);
        // Load copies the table into the controls, so the table has to hold the new name first.
        m_page.SyncWithDocument(SyncDirection::Load);
        EXPECT_EQ(Edit("qualifier_skinname")->text().toStdString(), c.shown) << c.stored;
        // The box starts clear and is flipped once a round, so the three stores leave 1, 0 and 1.
        // An even number of cases would end on 0 and break the check after the loop.
        ForceSkins()->click();
        ASSERT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
        EXPECT_EQ(Value("qualifier_skinname"), "\"" + std::string(c.shown) + "\"") << c.stored;
    }
    EXPECT_EQ(Value("qualifier_forceskins"), "1");
    EXPECT_EQ(Value("qualifier_numspots"), "8");
}

TEST_F(QualifierPageTest, TheSpotsAndTheSkinNameKeepToTheirLimits) {
    Open();
    Type(Edit("qualifier_numspots"), "65");
    ASSERT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("qualifier_numspots"), "65");

    Type(Edit("qualifier_numspots"), "66");
    m_platform.ExpectMessage("Please enter an integer between 0 and 65.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Refused);
    // The refused store leaves the table alone: it still holds the 65 of the store above, and the
    // focus goes to the refused box.
    EXPECT_EQ(Value("qualifier_numspots"), "65");
    EXPECT_EQ(m_page.focusWidget(), Edit("qualifier_numspots"));

    // The box itself cuts the 35 characters to 30; no store or message takes part.
    Type(Edit("qualifier_skinname"), QString(35, 's'));
    EXPECT_EQ(Edit("qualifier_skinname")->text().size(), 30);
}

}  // namespace
