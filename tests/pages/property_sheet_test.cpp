// SPDX-License-Identifier: GPL-2.0-or-later
// The page sheet with the General page, a page that is not built yet, and a page built in code.
#include "pages/property_sheet.h"

#include <gtest/gtest.h>

#include <QTabBar>

#include "page_fixture.h"
#include "pages/page_general.h"

namespace {

// Drives a shown CPropertySheet from tab to tab and checks what happens to the page that is left
// and the page that is opened. The pages share one document: text typed into a control reaches it
// when the tab is left, and Value reads it back from there. A page that fails its check holds the
// sheet on its tab and reports through the platform, for which a test queues the answer with
// ExpectMessage before it triggers the change.
constexpr std::string_view kHostname = "hostname", kRconPassword = "rcon_password",
                           kTimelimit = "timelimit", kMaxClients = "maxclients";
// Positions follow the order of the Add calls in the fixture's constructor, so a change there has
// to be made here too.
constexpr int kGeneralTab = 0, kPlaceholderTab = 1, kTestTab = 2;

class PropertySheetTest : public PageFixture {
protected:
    PropertySheetTest() {
        m_sheet.AddPage(m_general);
        m_sheet.AddPlaceholder("Server Params I");
        m_sheet.AddPage(m_test);
        m_general->AttachDocument(&m_doc);
        m_test->AttachDocument(&m_doc);
        m_sheet.resize(600, 400);
        m_sheet.show();
        m_sheet.activateWindow();
        // Focus checks and key handling need an active window, as QApplication::focusWidget() is
        // null without one. This is an EXPECT because a fatal assertion can't be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_sheet));
    }

    QLineEdit* GeneralEdit(std::string_view name) const { return ControlOf(*m_general, name); }

    CPropertySheet m_sheet;
    // The pages are made before the constructor's body adds them. Nothing here deletes them: as
    // widgets inside the sheet they go with it, while the base class's document and platform are
    // still alive.
    CPage01* m_general = new CPage01(m_platform, m_directories);
    CTestPage* m_test = new CTestPage(m_platform, m_directories);
};

TEST_F(PropertySheetTest, TabsAreCaptionedAfterTheirPagesAndKeepTheirPlaces) {
    ASSERT_EQ(m_sheet.count(), 3);
    EXPECT_EQ(m_sheet.tabText(kGeneralTab), "General");
    EXPECT_EQ(m_sheet.tabText(kPlaceholderTab), "Server Params I");
    EXPECT_EQ(m_sheet.tabText(kTestTab), "Test");
    EXPECT_EQ(m_sheet.widget(kGeneralTab), m_general);
    EXPECT_EQ(m_sheet.widget(kTestTab), m_test);
    EXPECT_TRUE(m_sheet.widget(kPlaceholderTab)->children().isEmpty());
    m_sheet.setCurrentIndex(kPlaceholderTab);
    EXPECT_EQ(m_sheet.currentIndex(), kPlaceholderTab);
    m_sheet.setCurrentIndex(kGeneralTab);
    EXPECT_EQ(m_sheet.currentIndex(), kGeneralTab);
}

TEST_F(PropertySheetTest, APageIsLoadedWhenItsTabIsFirstOpened) {
    EXPECT_FALSE(m_test->IsInitialized());
    SetTable("t_int", 11);
    // A load is skipped while the page has no controls, so the 11 can only reach the box when the
    // tab is opened.
    EXPECT_EQ(m_test->SyncWithDocument(SyncDirection::Load), SyncResult::Skipped);
    m_sheet.setCurrentIndex(kTestTab);
    ASSERT_TRUE(m_test->IsInitialized());
    EXPECT_EQ(ControlOf(*m_test, "t_int")->text(), "11");
    EXPECT_TRUE(ControlOf(*m_test, "t_int")->isVisible());
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(PropertySheetTest, SwitchingTabsStoresThePageThatIsLeft) {
    Type(GeneralEdit(kTimelimit), "45");
    m_sheet.setCurrentIndex(kTestTab);
    EXPECT_EQ(Value("timelimit"), "45");
    EXPECT_FALSE(m_general->IsDirty());

    Type(ControlOf(*m_test, "t_int"), "3");
    m_sheet.setCurrentIndex(kGeneralTab);
    EXPECT_EQ(Value("t_int"), "3");
    EXPECT_FALSE(m_test->IsDirty());
}

TEST_F(PropertySheetTest, APageThatDoesNotValidateKeepsItsTab) {
    // Lambdas without captures convert to plain function pointers, so each gets the sheet and the
    // focused box as arguments.
    const struct {
        const char* how;
        void (*change)(CPropertySheet&, QWidget* focus);
    } cases[] = {
        {"click",
         [](CPropertySheet& sheet, QWidget*) {
             QTest::mouseClick(sheet.tabBar(), Qt::LeftButton, {},
                               sheet.tabBar()->tabRect(kTestTab).center());
         }},
        {"Ctrl+Tab",
         [](CPropertySheet&, QWidget* focus) {
             // The key goes to the edit box, not the sheet, so it has to travel up from the
             // focused child as it does for a user.
             QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
         }},
        {"Ctrl+PgDown",
         [](CPropertySheet&, QWidget* focus) {
             QTest::keyClick(focus, Qt::Key_PageDown, Qt::ControlModifier);
         }},
        {"Ctrl+Shift+Tab",
         [](CPropertySheet&, QWidget* focus) {
             // Qt reports Shift+Tab as Key_Backtab. Going back from the first tab wraps round to
             // the last.
             QTest::keyClick(focus, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
         }},
        {"arrow key on the tab bar",
         [](CPropertySheet& sheet, QWidget*) { QTest::keyClick(sheet.tabBar(), Qt::Key_Right); }},
        {"code", [](CPropertySheet& sheet, QWidget*) { sheet.setCurrentIndex(kTestTab); }},
    };
    QLineEdit* maxClients = GeneralEdit(kMaxClients);
    QLineEdit* timelimit = GeneralEdit(kTimelimit);
    // One above the upper limit of 65.
    Type(maxClients, "66");
    for (const auto& c : cases) {
        // Each round ends with the focus in the max clients box, so it is moved away again;
        // otherwise the focus check below would prove nothing.
        timelimit->setFocus();
        m_platform.ExpectMessage("Please enter an integer between 4 and 65.",
                                 Mb::Ok | Mb::IconExclamation, Id::Ok);
        c.change(m_sheet, timelimit);
        EXPECT_EQ(m_sheet.currentIndex(), kGeneralTab) << c.how;
        EXPECT_TRUE(m_general->isVisible()) << c.how;
        EXPECT_EQ(QApplication::focusWidget(), maxClients) << c.how;
        EXPECT_TRUE(m_platform.AllAnswered()) << c.how;
    }
    // The refused 66 never reached the document, which still holds its earlier value.
    EXPECT_EQ(Value("maxclients"), "16");
    EXPECT_FALSE(m_test->IsInitialized());

    // Once the value is in range, the same keys change the tab.
    Type(maxClients, "65");
    QTest::keyClick(maxClients, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(m_sheet.currentIndex(), kPlaceholderTab);
    EXPECT_EQ(Value("maxclients"), "65");
    QTest::keyClick(m_sheet.tabBar(), Qt::Key_Right);
    EXPECT_EQ(m_sheet.currentIndex(), kTestTab);
    // Ctrl+Tab on the last tab wraps round, from 2 to 0.
    QTest::keyClick(ControlOf(*m_test, "t_int"), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(m_sheet.currentIndex(), kGeneralTab);
}

TEST_F(PropertySheetTest, TabbingOutOfAnEmptyHostnamePutsBackTheDefaultWithOneMessageAtMost) {
    QLineEdit* hostname = GeneralEdit(kHostname);
    hostname->setFocus();
    Type(hostname, "");
    QTest::keyClick(hostname, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), GeneralEdit(kRconPassword));
    EXPECT_EQ(hostname->text(), "Skarrow DM");
    EXPECT_EQ(m_platform.statusLine, "Hostname cannot be an empty string: using Skarrow DM");

    // The check reads every control: a bad value elsewhere is reported once, its box takes the
    // focus, and the password box that loses the focus then runs no check of its own.
    hostname->setFocus();
    Type(hostname, "");
    Type(GeneralEdit(kMaxClients), "66");
    // Cleared so that the check below sees a line written by the second run, not the one left from
    // the first.
    m_platform.statusLine.clear();
    m_platform.ExpectMessage("Please enter an integer between 4 and 65.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    QTest::keyClick(hostname, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), GeneralEdit(kMaxClients));
    EXPECT_EQ(hostname->text(), "Skarrow DM");
    EXPECT_EQ(m_platform.statusLine, "Hostname cannot be an empty string: using Skarrow DM");
    // Counts the whole test: the first run used only the status line, so the single box is the one
    // about the range.
    EXPECT_EQ(m_platform.messages.size(), 1u);
}

}  // namespace
