// SPDX-License-Identifier: GPL-2.0-or-later
// The Server Params II page on its real form.
#include "pages/page_server_params2.h"

#include <gtest/gtest.h>

#include "page_fixture.h"

namespace {

// Follows the settings of the Server Params II page from the table to the controls and back. The
// tests show three ways in which a value gets stored: an explicit Store, hiding the page, and, for
// the HUD list, the choice itself. The number boxes have no narrower range than an int, and a text
// that is no whole number has the Store refused with a message. The test class sets these defaults
// in its constructor, so Open finds them in the table, and m_platform is told of a message before
// the call that brings it up.
constexpr std::string_view kClientDefaults =
    "[Clients]\n"
    "client_botdetect 0\n"
    "client_deathweapdrop 1\n"
    "client_highscores 0\n"
    "client_hud 0\n"
    "client_maxfps 0\n"
    "client_maxping 0\n"
    "client_maxrate 0\n"
    "client_minping 0\n"
    "client_nomove 0\n"
    "client_protect 0\n"
    "client_recover 0\n"
    "client_fastweap 0\n"
    "MASTER master.q2servers.com\n"
    "MAP q2dm1\n";

class ServerParams2PageTest : public PageTest<CPage02B> {
protected:
    ServerParams2PageTest() { UseDefaults(kClientDefaults); }

    QComboBox* Hud() const { return ControlOf<QComboBox>(m_page, "client_hud"); }
};

TEST_F(ServerParams2PageTest, TheFormHasTheControlsAndTextsOfTheTemplateInTabOrder) {
    Open();
    EXPECT_EQ(m_page.TemplateId(), 152);
    EXPECT_EQ(m_page.Caption(), "Server Params II");
    const struct {
        const char* name;
        int id;
    } controls[] = {
        {"client_hud", 1061},      {"client_maxrate", 1063},       {"client_maxfps", 1207},
        {"client_protect", 1206},  {"client_maxping", 1208},       {"client_minping", 1209},
        {"client_nomove", 1210},   {"client_deathweapdrop", 1120}, {"client_botdetect", 1053},
        {"client_fastweap", 1054}, {"client_highscores", 1055},    {"client_recover", 1062},
    };
    QStringList expectedOrder;
    for (const auto& control : controls) {
        expectedOrder.push_back(control.name);
        EXPECT_EQ(m_page.Control(control.name)->property("controlId").toInt(), control.id)
            << control.name;
    }
    EXPECT_EQ(TabOrder(Hud()), expectedOrder);

    QStringList labels;
    for (const QLabel* label : m_page.findChildren<QLabel*>()) {
        labels.push_back(TextOf(label));
    }
    EXPECT_EQ(labels,
              (QStringList{"Client HUD:", "Client Max-Rate:", "Client Max FPS:", "frames/sec",
                           "Client Protect:", "s", "Client Maximum Ping:", "Client Minimum Ping:",
                           "Automatic Removal of Halted Client:", "s"}));
    QStringList boxes;
    for (const QCheckBox* box : m_page.findChildren<QCheckBox*>()) {
        boxes.push_back(TextOf(box));
    }
    EXPECT_EQ(boxes, (QStringList{"Client Weapon Death Drop", "Client Bot Detect",
                                  "Fast Weapon Switching", "Keep High-Scores", "Client Recover"}));
    ASSERT_EQ(Hud()->count(), 2);
    EXPECT_EQ(Hud()->itemText(0),
              "0 - Place match timer on middle right-hand side of client's HUD");
    EXPECT_EQ(Hud()->itemText(1), "1 - Place match timer on bottom middle of client's HUD");
}

TEST_F(ServerParams2PageTest, AStoreWritesEveryFieldAsTheUserLeftIt) {
    Open();
    EXPECT_EQ(Hud()->currentIndex(), 0);
    EXPECT_TRUE(Box("client_deathweapdrop")->isChecked());
    Type(Edit("client_maxrate"), "25000");
    Type(Edit("client_protect"), "3");
    Type(Edit("client_maxping"), "400");
    Type(Edit("client_minping"), "-5");
    Type(Edit("client_nomove"), "90");
    // One click flips each box: client_deathweapdrop starts at 1 and ends at 0, the other four
    // start at 0 and end at 1.
    for (const char* box : {"client_deathweapdrop", "client_botdetect", "client_fastweap",
                            "client_highscores", "client_recover"}) {
        Box(box)->click();
    }
    ASSERT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    // client_maxfps and client_hud were not touched and keep their 0. The minimum ping of -5 is
    // stored as typed, since negative numbers are not refused here.
    const struct {
        const char* variable;
        const char* stored;
    } expected[] = {
        {"client_maxrate", "25000"},   {"client_protect", "3"},   {"client_maxping", "400"},
        {"client_minping", "-5"},      {"client_nomove", "90"},   {"client_maxfps", "0"},
        {"client_deathweapdrop", "0"}, {"client_botdetect", "1"}, {"client_fastweap", "1"},
        {"client_highscores", "1"},    {"client_recover", "1"},   {"client_hud", "0"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(Value(e.variable), e.stored) << e.variable;
    }
}

TEST_F(ServerParams2PageTest, ChangingOnlyTheFrameRateAndSwitchingTabsStoresIt) {
    Open();
    Type(Edit("client_maxfps"), "125");
    // Typing alone does not reach the table. Hiding the page, as a tab switch does, stores the
    // number and leaves the page clean.
    EXPECT_EQ(Value("client_maxfps"), "0");
    m_page.hide();
    EXPECT_EQ(Value("client_maxfps"), "125");
    EXPECT_FALSE(m_page.IsDirty());
}

TEST_F(ServerParams2PageTest, AHudChoiceReachesTheTableAtOnce) {
    Open();
    Hud()->setCurrentIndex(1);
    EXPECT_TRUE(m_doc.IsModified());
    // No store was asked for: the choice itself writes the table.
    EXPECT_EQ(Value("client_hud"), "1");

    // The choice reads no other control: a box that holds no number brings up no message
    // until the store.
    Type(Edit("client_maxrate"), "fast");
    // The list already stands at 1, and Qt signals no change when the same index is set again, so
    // it goes to 0 and back to make two real choices.
    Hud()->setCurrentIndex(0);
    Hud()->setCurrentIndex(1);
    EXPECT_TRUE(m_platform.messages.empty());
    // The text "fast" is found at the store, which is refused until a number replaces it.
    m_platform.ExpectMessage("Please enter an integer.", Mb::Ok | Mb::IconExclamation, Id::Ok);
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Refused);

    Type(Edit("client_maxrate"), "8000");
    ASSERT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("client_hud"), "1");
    EXPECT_EQ(Value("client_maxrate"), "8000");
}

TEST_F(ServerParams2PageTest, TheNumberBoxesTakeAnyWholeNumber) {
    // The two ends of a 32-bit int are accepted and 2147483648, one above, is not. Spaces around a
    // number are dropped, while a fraction and an empty box are refused.
    const struct {
        const char* text;
        const char* stored;  // null: refused as no whole number
    } cases[] = {
        {"-2147483648", "-2147483648"},
        {"2147483647", "2147483647"},
        {" 60 ", "60"},
        {"1.5", nullptr},
        {"", nullptr},
        {"2147483648", nullptr},
    };
    Open();
    for (const auto& c : cases) {
        // Each case starts from the table's number instead of the text that the last case left
        // behind, which may have been refused.
        m_page.SyncWithDocument(SyncDirection::Load);
        Type(Edit("client_protect"), c.text);
        if (c.stored == nullptr) {
            m_platform.ExpectMessage("Please enter an integer.", Mb::Ok | Mb::IconExclamation,
                                     Id::Ok);
        }
        const SyncResult result = m_page.SyncWithDocument(SyncDirection::Store);
        EXPECT_EQ(result, c.stored == nullptr ? SyncResult::Refused : SyncResult::Done) << c.text;
        if (c.stored != nullptr) {
            EXPECT_EQ(Value("client_protect"), c.stored) << c.text;
        }
    }
}

TEST_F(ServerParams2PageTest, AHudMissingFromTheTableShowsNoChoice) {
    // The table names no client_hud, so the list must show nothing chosen instead of its first
    // entry. The 30 in client_maxfps shows that the load did take place.
    UseDefaults("client_maxfps 30\nMASTER m\nMAP q2dm1\n");
    Open();
    EXPECT_EQ(Hud()->currentIndex(), -1);
    EXPECT_EQ(Edit("client_maxfps")->text(), "30");
}

}  // namespace
