// SPDX-License-Identifier: GPL-2.0-or-later
// The Teamplay - 1v1 page on its real form.
#include "pages/page_teamplay.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "page_fixture.h"
#include "support/modal_script.h"

namespace {

// Drives a page with two teams' settings through its real controls and checks both what they show
// and what the table then holds. The default table fills the fields when a test calls Open, and
// edits are read back as stored values after a store. Settle does that store and also clears the
// document's modified flag, so a later check of the flags speaks only of what came after it.
// Answers to messages and to the colour dialog are put in place before the action that brings them
// up.
constexpr std::string_view kTeamplayDefaults =
    "[Teamplay]\n"
    "team_a_hookcolor \"0xf2f2f0f0\"\n"
    "team_a_name \"Red\"\n"
    "team_a_skin \"male/ctf_r\"\n"
    "team_b_hookcolor \"0xe0e1e2e3\"\n"
    "team_b_name \"Blue\"\n"
    "team_b_skin \"male/ctf_b\"\n"
    "team_hurtself 1\n"
    "team_hurtteam 0\n"
    "team_lockskin 1\n"
    "team_idteam 0\n"
    "team_maxplayers 8\n"
    "team_overtime_time 5\n"
    "team_overtime_mode 2\n"
    "team_duelrecover 1\n"
    "team_recovertime 60\n"
    "MASTER master.q2servers.com\n"
    "MAP q2dm1\n";

// Each name serves both as the variable in the table and as the control on the form; Chooser
// appends "Choose" to it to reach the button that goes with the field.
constexpr std::string_view kHookColorA = "team_a_hookcolor", kHookColorB = "team_b_hookcolor";
constexpr const char* kHookColorMessage =
    "Hook color must have the following syntax:\n\t0x??????????";

class TeamplayPageTest : public PageTest<CPage06> {
protected:
    // GoogleTest builds a new fixture for each test, so the table is set again each time, before
    // the test body calls Open.
    TeamplayPageTest() { UseDefaults(kTeamplayDefaults); }

    // Stores the page and starts the next change from a clean page and document.
    void Settle() {
        // A result other than Done is reported but does not end the test, so a failed store is
        // named before the value checks that depend on it.
        EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
        // Cleared after the store, so that whatever the store did to the flag is gone too and
        // IsModified answers only for the next change.
        m_doc.SetModifiedFlag(false);
    }

    // "team_a_hookcolor" gives "team_a_hookcolorChoose". The view is turned into a std::string
    // first because a string_view cannot be joined to a literal with +.
    QAbstractButton* Chooser(std::string_view colour) const {
        return ControlOf<QAbstractButton>(m_page, std::string(colour) + "Choose");
    }
};

// The names of the controls that Tab visits, starting from `first`.
// Answers the Hook Color dialog: checks the colour labelled `label`, if any, and presses
// `button`.
ModalScript::Step AnswerColorDialog(const char* label, const char* button) {
    // The step keeps the two pointers, not copies of the text, so the text must live until the
    // dialog is answered. The tests pass string literals, which do.
    return [label, button](QWidget* dialog) {
        if (label != nullptr) {
            // A label that no radio button bears raises no failure here, so a test that picks a
            // colour has to check the field afterwards.
            for (QRadioButton* color : dialog->findChildren<QRadioButton*>()) {
                if (color->text() == QLatin1String(label)) {
                    color->click();
                }
            }
        }
        // The first button with the wanted text ends the step. The click may close the dialog, so
        // nothing of it is touched after that.
        for (QPushButton* push : dialog->findChildren<QPushButton*>()) {
            if (push->text() == QLatin1String(button)) {
                QTest::mouseClick(push, Qt::LeftButton);
                return;
            }
        }
        // Reached only when no button bore the text, so the report points at the button and not at
        // the colour.
        ADD_FAILURE() << "no button " << button;
    };
}

TEST_F(TeamplayPageTest, TheFormHasTheControlsAndTextsOfTheTemplateInTabOrder) {
    Open();
    EXPECT_EQ(m_page.TemplateId(), 132);
    EXPECT_EQ(m_page.Caption(), "Teamplay - 1v1");
    // The walk starts at team A's name and fixes the grouping too: all of team A, all of team B,
    // the limits and modes, then the four check boxes.
    EXPECT_EQ(
        TabOrder(Edit("team_a_name")),
        (QStringList{"team_a_name", "team_a_skin", "team_a_hookcolor", "team_a_hookcolorChoose",
                     "team_b_name", "team_b_skin", "team_b_hookcolor", "team_b_hookcolorChoose",
                     "team_maxplayers", "team_overtime_mode", "team_overtime_time",
                     "team_duelrecover", "team_recovertime", "team_hurtteam", "team_hurtself",
                     "team_lockskin", "team_idteam"}));
    // A sample of eight out of the seventeen tab stops; the id of each is read from the control's
    // "controlId" property.
    const struct {
        std::string_view control;
        int id;
    } ids[] = {{"team_a_name", 1043},        {"team_a_hookcolorChoose", 1046},
               {"team_b_hookcolor", 1049},   {"team_b_hookcolorChoose", 1050},
               {"team_overtime_mode", 1040}, {"team_duelrecover", 1052},
               {"team_recovertime", 1051},   {"team_idteam", 1039}};
    for (const auto& c : ids) {
        // A property that was never set reads as 0 through toInt, so a control without an id fails
        // here instead of passing unnoticed.
        EXPECT_EQ(m_page.Control(c.control)->property("controlId").toInt(), c.id) << c.control;
    }

    // Each team's three fields sit in the team's own frame, each named by its label.
    for (const char* team : {"a", "b"}) {
        // The cast gives null when the field's parent is not a group box. The assertion after it
        // leaves the test before the frame is used.
        const auto* frame =
            qobject_cast<QGroupBox*>(Edit(std::string("team_") + team + "_name")->parentWidget());
        ASSERT_NE(frame, nullptr) << team;
        // The loop variable is a plain char pointer; making one side a std::string compares the
        // text and not the addresses.
        EXPECT_EQ(frame->title(), team == std::string("a") ? "Team A" : "Team B");
        QStringList labels;
        for (const QLabel* label : frame->findChildren<QLabel*>()) {
            labels.push_back(TextOf(label));
            EXPECT_EQ(label->buddy()->parentWidget(), frame) << team;
        }
        // Compared as a whole list, so a fourth label in the frame or another order of the three
        // fails as well.
        EXPECT_EQ(labels, (QStringList{"Name:", "Skin:", "Hook-Color:"}));
        EXPECT_EQ(Chooser(std::string("team_") + team + "_hookcolor")->text(), "...");
    }
    EXPECT_EQ(TextOf(ControlOf<QLabel>(m_page, "team_maxplayersLabel")), "Team Max-Players:");
    EXPECT_EQ(TextOf(ControlOf<QLabel>(m_page, "team_overtime_modeLabel")), "Team Over-time Mode:");
    EXPECT_EQ(TextOf(ControlOf<QLabel>(m_page, "team_overtime_timeLabel")), "Over-time time:");
    EXPECT_EQ(TextOf(ControlOf<QLabel>(m_page, "team_duelrecoverLabel")), "Recover Mode:");
    EXPECT_EQ(TextOf(ControlOf<QLabel>(m_page, "team_recovertimeLabel")), "Recover Time:");
    EXPECT_EQ(ControlOf<QLabel>(m_page, "overtimeUnit")->text(), "m");
    EXPECT_EQ(ControlOf<QLabel>(m_page, "recoverUnit")->text(), "s");
    EXPECT_EQ(TextOf(Box("team_hurtteam")), "Players can hurt teammates");
    EXPECT_EQ(TextOf(Box("team_hurtself")), "Players can hurt themselves");
    EXPECT_EQ(TextOf(Box("team_lockskin")), "Players cannot change default teamskins");
    EXPECT_EQ(TextOf(Box("team_idteam")), "Differentiate Teammate's on ID viewing");

    // The lists show their items sorted, so that each item's index is the number it begins
    // with.
    const auto items = [](const QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts.push_back(list->itemText(i));
        }
        return texts;
    };
    // Item n begins with n, which is why the load and store test can select index 0 and expect "0"
    // in the table.
    EXPECT_EQ(items(List("team_overtime_mode")),
              (QStringList{"0 - No overtime. Ties possible", "1 - Sudden Death Overtime",
                           "2 - Timed overtime round"}));
    EXPECT_EQ(items(List("team_duelrecover")),
              (QStringList{"0 - If last player leaves, match ends",
                           "1 - Match is paused 'til a player reconnects"}));
}

TEST_F(TeamplayPageTest, EveryFieldLoadsFromTheTableAndStoresInItsForm) {
    Open();
    EXPECT_EQ(Edit(kHookColorA)->text(), "0xf2f2f0f0");
    EXPECT_EQ(Edit("team_a_name")->text(), "Red");
    EXPECT_EQ(Edit("team_a_skin")->text(), "male/ctf_r");
    EXPECT_EQ(Edit(kHookColorB)->text(), "0xe0e1e2e3");
    EXPECT_EQ(Edit("team_b_name")->text(), "Blue");
    EXPECT_EQ(Edit("team_b_skin")->text(), "male/ctf_b");
    EXPECT_TRUE(Box("team_hurtself")->isChecked());
    EXPECT_FALSE(Box("team_hurtteam")->isChecked());
    EXPECT_TRUE(Box("team_lockskin")->isChecked());
    EXPECT_FALSE(Box("team_idteam")->isChecked());
    EXPECT_EQ(Edit("team_maxplayers")->text(), "8");
    EXPECT_EQ(Edit("team_overtime_time")->text(), "5");
    EXPECT_EQ(List("team_overtime_mode")->currentText(), "2 - Timed overtime round");
    EXPECT_EQ(List("team_duelrecover")->currentText(),
              "1 - Match is paused 'til a player reconnects");
    EXPECT_EQ(Edit("team_recovertime")->text(), "60");
    // Filling the fields sets texts, checks and selections; none of that may count as an edit by
    // the user.
    EXPECT_FALSE(m_page.IsDirty());

    // Ten of the fifteen variables are changed and five are left alone, so the checks after the
    // store show both that edits arrive and that untouched values survive.
    Type(Edit("team_a_name"), "Reds");
    Type(Edit("team_b_skin"), "female/ctf_b");
    Type(Edit(kHookColorB), "0x80818283");
    Box("team_hurtteam")->click();
    Box("team_idteam")->click();
    // 30 players, 0 minutes and 600 seconds are ends of the ranges tested below, so the store has
    // to accept the ends themselves.
    Type(Edit("team_maxplayers"), "30");
    Type(Edit("team_overtime_time"), "0");
    List("team_overtime_mode")->setCurrentIndex(0);
    List("team_duelrecover")->setCurrentIndex(0);
    Type(Edit("team_recovertime"), "600");
    EXPECT_TRUE(m_page.IsDirty());
    // Checked before the store: editing alone already marks the document.
    EXPECT_TRUE(m_doc.IsModified());
    Settle();
    // The fields show text without quotes and the store puts them back, so Reds becomes "Reds"
    // with its quotes, while numbers stay bare.
    EXPECT_EQ(Value("team_a_hookcolor"), "\"0xf2f2f0f0\"");
    EXPECT_EQ(Value("team_a_name"), "\"Reds\"");
    EXPECT_EQ(Value("team_a_skin"), "\"male/ctf_r\"");
    EXPECT_EQ(Value("team_b_hookcolor"), "\"0x80818283\"");
    EXPECT_EQ(Value("team_b_name"), "\"Blue\"");
    EXPECT_EQ(Value("team_b_skin"), "\"female/ctf_b\"");
    EXPECT_EQ(Value("team_hurtself"), "1");
    EXPECT_EQ(Value("team_hurtteam"), "1");
    EXPECT_EQ(Value("team_lockskin"), "1");
    EXPECT_EQ(Value("team_idteam"), "1");
    EXPECT_EQ(Value("team_maxplayers"), "30");
    EXPECT_EQ(Value("team_overtime_time"), "0");
    EXPECT_EQ(Value("team_overtime_mode"), "0");
    EXPECT_EQ(Value("team_duelrecover"), "0");
    EXPECT_EQ(Value("team_recovertime"), "600");
}

TEST_F(TeamplayPageTest, TheNumbersAreCheckedAgainstTheirRanges) {
    // -1 is an integer and gets the message about the range; 1m is none and gets the other
    // message. 20 is the top of its range and is accepted, 21 is the first value past it.
    const RangeCase cases[] = {
        {"team_maxplayers", "31", "Please enter an integer between 0 and 30."},
        {"team_maxplayers", "-1", "Please enter an integer between 0 and 30."},
        {"team_overtime_time", "20", nullptr},
        {"team_overtime_time", "21", "Please enter an integer between 0 and 20."},
        {"team_recovertime", "601", "Please enter an integer between 0 and 600."},
        {"team_recovertime", "1m", "Please enter an integer."},
    };
    Open();
    ExpectRanges(cases);
    // The hook colours take no more than their ten characters.
    Type(Edit(kHookColorA), "0xf2f2f0f0ff");
    // Twelve characters were typed; the last two are dropped, which leaves the default text.
    EXPECT_EQ(Edit(kHookColorA)->text(), "0xf2f2f0f0");
}

TEST_F(TeamplayPageTest, LeavingAHookColourTellsOfEachFailedTestOfThatTeamsOwnColour) {
    // A wrong prefix, a short text and a digit that is not hexadecimal bring one message each, and
    // the empty text brings two. The wording is the same each time, so only the count tells the
    // cases apart.
    const struct {
        const char* typed;
        int messages;
    } cases[] = {{"", 2}, {"0xf2f2f0f0", 0}, {"1xf2f2f0f0", 1}, {"0xf2f2", 1}, {"0xf2f2f0fg", 1}};
    Open();
    for (const std::string_view team : {kHookColorA, kHookColorB}) {
        const std::string_view other = team == kHookColorA ? kHookColorB : kHookColorA;
        for (const auto& c : cases) {
            // The other team's colour is wrong throughout: only the field left is tested.
            Type(Edit(other), "");
            Type(Edit(team), c.typed);
            // Typing marked the page, so it is stored and cleared before focus leaves; the flags
            // below then show the effect of the check alone. The store must succeed with wrong
            // colours too.
            Settle();
            // One expectation for each message, queued before focus leaves; for the valid colour
            // nothing is queued.
            for (int i = 0; i < c.messages; ++i) {
                m_platform.ExpectMessage(kHookColorMessage, Mb::Ok, Id::Ok);
            }
            LeaveControl(Edit(team));
            EXPECT_TRUE(m_platform.AllAnswered()) << team << " " << c.typed;
            // The value is kept as typed, and the check marks nothing.
            EXPECT_EQ(Edit(team)->text(), c.typed);
            EXPECT_FALSE(m_page.IsDirty());
            EXPECT_FALSE(m_doc.IsModified());
        }
    }
    Settle();
    // The last round was team B's: it emptied team A's field and left the last case in its own. An
    // empty text is stored as a bare pair of quotes.
    EXPECT_EQ(Value(kHookColorA), "\"\"");
    EXPECT_EQ(Value(kHookColorB), "\"0xf2f2f0fg\"");
}

TEST_F(TeamplayPageTest, AColourPickedForTeamBFillsOnlyItsFieldAndIsStoredQuoted) {
    Open();
    {
        // The dialog is modal and is answered while the click is still running, so the script must
        // exist first. The block ends it before the field is checked.
        ModalScript script({AnswerColorDialog("Purple", "OK")});
        Chooser(kHookColorB)->click();
    }
    EXPECT_EQ(Edit(kHookColorB)->text(), "0x80818283");
    EXPECT_EQ(Edit(kHookColorA)->text(), "0xf2f2f0f0");
    EXPECT_TRUE(m_doc.IsModified());
    // Stores the purple and clears the flags, so that the cancelled dialogs below start with
    // nothing marked.
    Settle();
    EXPECT_EQ(Value("team_b_hookcolor"), "\"0x80818283\"");
    EXPECT_EQ(Value("team_a_hookcolor"), "\"0xf2f2f0f0\"");

    // Cancelling, or OK with no colour chosen, changes neither the field nor the flags.
    for (const auto& answer :
         {AnswerColorDialog("Orange", "Cancel"), AnswerColorDialog(nullptr, "OK")}) {
        {
            ModalScript script({answer});
            Chooser(kHookColorB)->click();
        }
        // Still the purple picked above: Cancel throws away the checked Orange, and OK alone
        // supplies no colour of its own.
        EXPECT_EQ(Edit(kHookColorB)->text(), "0x80818283");
        EXPECT_FALSE(m_page.IsDirty());
        EXPECT_FALSE(m_doc.IsModified());
    }
    // Team A's chooser fills team A's field.
    {
        ModalScript script({AnswerColorDialog("Green - Yellow", "OK")});
        Chooser(kHookColorA)->click();
    }
    EXPECT_EQ(Edit(kHookColorA)->text(), "0xdad0dcd2");
    EXPECT_EQ(Edit(kHookColorB)->text(), "0x80818283");
}

}  // namespace
