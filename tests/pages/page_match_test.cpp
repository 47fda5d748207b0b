// SPDX-License-Identifier: GPL-2.0-or-later
// The Match Params page on its real form.
#include "pages/page_match.h"

#include <gtest/gtest.h>

#include "page_fixture.h"

namespace {

// Drives the Match Params form and checks above all that a percentage agrees in its three places:
// the stored variable, the edit box and the track bar. A Load fills the box and the bar from the
// document. After that a moved bar rewrites its box, and a typed number moves its bar. A text that
// isn't a number from 0 to 100 raises a message and leaves the bar at the last accepted position.
// The remaining tests cover the form's layout, the two warmup variables and the match mode.
constexpr std::string_view kMatchDefaults =
    "[Match]\n"
    "match_endinfo \"\"\n"
    "match_countdown 10\n"
    "match_latejoin 3\n"
    "match_mode 0\n"
    "warmup_armor 100\n"
    "warmup_health 100\n"
    "match_timeouts 2\n"
    "match_strictmode 0\n"
    "match_readypercent 100\n"
    "match_prestartpercent 50\n"
    "match_pausetime 60\n"
    "match_countinfo 1\n"
    "match_startsound 1\n"
    "MASTER master.q2servers.com\n"
    "MAP q2dm1\n";

// Used for a number beyond the range. An emptied box gets a different text, as it holds no number
// at all.
constexpr const char* kRangeMessage = "Please enter an integer between 0 and 100.";

class MatchPageTest : public PageTest<CPage04> {
protected:
    MatchPageTest() { UseDefaults(kMatchDefaults); }

    // The track bar's control is named after its edit box: match_readypercent is the box,
    // match_readypercentSlider the bar.
    QSlider* Slider(std::string_view name) const {
        return ControlOf<QSlider>(m_page, std::string(name) + "Slider");
    }
    // Drags the track bar's thumb to `position` and lets go.
    void Drag(std::string_view name, int position) const {
        QSlider* slider = Slider(name);
        // Qt reports sliderMoved only while the slider is down, and sliderReleased when it is let
        // go, even if the position hasn't changed. Setting the value directly would skip both
        // signals.
        slider->setSliderDown(true);
        slider->setSliderPosition(position);
        slider->setSliderDown(false);
    }
    // Types `text` one key at a time after the edit box's text.
    static void TypeMore(QLineEdit* edit, const char* text) {
        // Puts the cursor at the end and drops any selection, which the first key would otherwise
        // replace.
        edit->end(false);
        QTest::keyClicks(edit, text);
    }
};

TEST_F(MatchPageTest, TheFormHasTheControlsAndTextsOfTheTemplateInTabOrder) {
    Open();
    EXPECT_EQ(m_page.TemplateId(), 131);
    EXPECT_EQ(m_page.Caption(), "Match Params");
    std::vector<QString> order;
    QWidget* first = m_page.Control("match_mode");
    QWidget* widget = first;
    // The focus chain is a ring that also holds widgets the Tab key skips, such as labels. The
    // loop filters those out and ends when it is back at match_mode.
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
            order.push_back(widget->objectName());
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    const std::vector<QString> expected = {"match_mode",
                                           "match_latejoin",
                                           "match_strictmode",
                                           "match_countinfo",
                                           "match_startsound",
                                           "match_prestartpercentSlider",
                                           "match_prestartpercent",
                                           "match_readypercentSlider",
                                           "match_readypercent",
                                           "match_countdown",
                                           "match_endinfo",
                                           "warmup_health",
                                           "warmup_armor",
                                           "match_timeouts",
                                           "match_pausetime"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(Slider("match_prestartpercent")->property("controlId").toInt(), 1123);
    EXPECT_EQ(Slider("match_readypercent")->property("controlId").toInt(), 1125);
    EXPECT_EQ(Edit("match_readypercent")->property("controlId").toInt(), 1128);

    for (const char* name : {"match_prestartpercent", "match_readypercent"}) {
        const QSlider* slider = Slider(name);
        EXPECT_EQ(slider->orientation(), Qt::Horizontal) << name;
        EXPECT_EQ(slider->minimum(), 0) << name;
        EXPECT_EQ(slider->maximum(), 100) << name;
        EXPECT_EQ(slider->tickInterval(), 20) << name;
        EXPECT_NE(slider->tickPosition(), QSlider::NoTicks) << name;
    }
    EXPECT_EQ(Slider("match_readypercent")->accessibleName(), "Ready Percent");

    QStringList labels;
    for (const QLabel* label : m_page.findChildren<QLabel*>()) {
        labels.push_back(TextOf(label));
    }
    EXPECT_EQ(labels,
              (QStringList{"Match Mode:", "Late joiners:", "Pre-Start:", "%", "Ready Percent:", "%",
                           "Match Countdown:", "s", "Match End Info:", "Health:", "Red Armor:",
                           "Number of TO's:", "Timeout Duration:"}));
    EXPECT_EQ(ControlOf<QGroupBox>(m_page, "warmupGroup")->title(), "Warmup Settings");
    EXPECT_EQ(ControlOf<QGroupBox>(m_page, "timeoutsGroup")->title(), "Timeouts");
}

TEST_F(MatchPageTest, HealthAndRedArmorEachKeepTheirOwnVariable) {
    // Both defaults are 100. Different numbers here, and again in the typed values below, make it
    // show if the two boxes were swapped or shared one variable.
    SetTable("warmup_health", 150);
    SetTable("warmup_armor", 75);
    Open();
    EXPECT_EQ(Edit("warmup_health")->text(), "150");
    EXPECT_EQ(Edit("warmup_armor")->text(), "75");
    Type(Edit("warmup_health"), "90");
    Type(Edit("warmup_armor"), "200");
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("warmup_health"), "90");
    EXPECT_EQ(Value("warmup_armor"), "200");
}

TEST_F(MatchPageTest, ALoadShowsEachPercentageInItsEditBoxAndTrackBar) {
    const struct {
        const char* stored;  // null: absent from the table
        const char* shown;
        int position;  // the nearer end for a value beyond the range
    } cases[] = {{"35", "35", 35}, {"150", "150", 100}, {"0", "0", 0}, {nullptr, "-1", 0}};
    Open();
    EXPECT_EQ(Slider("match_prestartpercent")->value(), 50);
    EXPECT_EQ(Slider("match_readypercent")->value(), 100);
    for (const auto& c : cases) {
        if (c.stored == nullptr) {
            // Replaces the defaults with a text that has neither percentage. The boxes then show
            // -1, and the bars stand at their lower end.
            UseDefaults("match_mode 0\nMASTER m\nMAP q2dm1\n");
        } else {
            SetTable("match_readypercent", c.stored);
            SetTable("match_prestartpercent", c.stored);
        }
        for (const char* name : {"match_readypercent", "match_prestartpercent"}) {
            // With its signals blocked the bar moves without the page noticing. No case expects
            // 60, so the bar can be right afterwards only if the Load has moved it.
            const QSignalBlocker quiet(Slider(name));
            Slider(name)->setValue(60);
        }
        m_page.SyncWithDocument(SyncDirection::Load);
        for (const char* name : {"match_readypercent", "match_prestartpercent"}) {
            EXPECT_EQ(Edit(name)->text(), c.shown) << name;
            EXPECT_EQ(Slider(name)->value(), c.position) << name << " " << c.shown;
        }
        // Showing a value is no edit, even where the bar can't follow: for 150 the box keeps 150
        // while the bar stops at 100.
        ExpectUnchanged();
    }
}

TEST_F(MatchPageTest, DraggingATrackBarSetsItsEditBoxAndMarksThePage) {
    Open();
    Drag("match_prestartpercent", 35);
    EXPECT_EQ(Edit("match_prestartpercent")->text(), "35");
    // The other percentage still has its default, so a drag reaches only the box that belongs to
    // the bar.
    EXPECT_EQ(Edit("match_readypercent")->text(), "100");
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("match_prestartpercent"), "35");
    EXPECT_EQ(Value("match_readypercent"), "100");

    // The keyboard moves it too.
    QSlider* ready = Slider("match_readypercent");
    // Keys change the value without pressing the thumb, so Qt sends neither sliderMoved nor
    // sliderReleased, and the page has to follow the bar in this case too.
    QTest::keyClick(ready, Qt::Key_Home);
    EXPECT_EQ(Edit("match_readypercent")->text(), "0");
    // One page step up from 0 gives 20, the same as the distance between two tick marks.
    QTest::keyClick(ready, Qt::Key_PageUp);
    EXPECT_EQ(Edit("match_readypercent")->text(), "20");
    EXPECT_TRUE(m_platform.messages.empty());
}

TEST_F(MatchPageTest, ATypedPercentageMovesTheTrackBarUntilItIsRefused) {
    Open();
    QLineEdit* ready = Edit("match_readypercent");
    // The stored value is 100 already, but typing it again still marks the page: dirty means
    // touched, not different.
    Type(ready, "100");
    EXPECT_EQ(Slider("match_readypercent")->value(), 100);
    EXPECT_TRUE(m_page.IsDirty());

    // Typing 101 over it: the track bar follows 1 and 10, and the third digit is refused
    // while it is typed.
    ready->selectAll();
    QTest::keyClicks(ready, "1");
    EXPECT_EQ(Slider("match_readypercent")->value(), 1);
    TypeMore(ready, "0");
    EXPECT_EQ(Slider("match_readypercent")->value(), 10);
    m_platform.ExpectMessage(kRangeMessage, Mb::Ok | Mb::IconExclamation, Id::Ok);
    TypeMore(ready, "1");
    EXPECT_TRUE(m_platform.AllAnswered());
    // The refused text stays in the box with the focus, so that the user can correct it, while the
    // bar stays at 10, the last number accepted.
    EXPECT_EQ(ready->text(), "101");
    EXPECT_EQ(Slider("match_readypercent")->value(), 10);
    EXPECT_EQ(m_page.focusWidget(), ready);
    EXPECT_EQ(Slider("match_prestartpercent")->value(), 50);

    // The store refuses it too; letting go of the track bar where it stands puts its
    // position back.
    m_platform.ExpectMessage(kRangeMessage, Mb::Ok | Mb::IconExclamation, Id::Ok);
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Refused);
    // The bar already stands at 10, so its value doesn't change here. Letting go is enough to turn
    // the box's 101 back into 10, and the Store is accepted again.
    Drag("match_readypercent", 10);
    EXPECT_EQ(ready->text(), "10");
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("match_readypercent"), "10");

    // An emptied box is no number.
    m_platform.ExpectMessage("Please enter an integer.", Mb::Ok | Mb::IconExclamation, Id::Ok);
    Type(Edit("match_prestartpercent"), "");
    // The empty text gives no position to move to, so the bar stays at its default.
    EXPECT_EQ(Slider("match_prestartpercent")->value(), 50);
}

TEST_F(MatchPageTest, AMatchModeOnlyMarksThePage) {
    Open();
    // Collected once, before the mode changes, and checked in each round, so that a mode that
    // disabled a control would be noticed.
    const QList<QWidget*> controls = m_page.findChildren<QWidget*>();
    // Counts down because the form opens on mode 0: choosing the current entry again is no change
    // for a combo box, so starting at 0 would test nothing.
    for (int mode = 3; mode >= 0; --mode) {
        ControlOf<QComboBox>(m_page, "match_mode")->setCurrentIndex(mode);
        EXPECT_TRUE(m_doc.IsModified());
        for (const QWidget* control : controls) {
            EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        }
        EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
        // The stored value is the entry's index, so the order of the entries matters: the fourth
        // one is saved as 3.
        EXPECT_EQ(Value("match_mode"), std::to_string(mode));
    }
}

}  // namespace
