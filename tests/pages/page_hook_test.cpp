// SPDX-License-Identifier: GPL-2.0-or-later
// The Hook page on its real form.
#include "pages/page_hook.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "page_fixture.h"
#include "support/modal_script.h"

namespace {

// The table in the form a store writes: the colour in quotes, switches as 0 or 1, reals with two
// decimals. The tests compare the controls with these values, so a changed number here must be
// changed there too.
constexpr std::string_view kHookDefaults =
    "[Hook]\n"
    "hook_color \"0xf2f2f0f0\"\n"
    "hook_enable 1\n"
    "hook_sky 0\n"
    "hook_speed 900.00\n"
    "hook_wait 1.00\n"
    "hook_pullspeed 700.00\n"
    "hook_maxdamage 20.00\n"
    "hook_holdtime 5.00\n"
    "hook_incdamage 2.00\n"
    "hook_initdamage 10.00\n"
    "MASTER master.q2servers.com\n"
    "MAP q2dm1\n";

constexpr std::string_view kColor = "hook_color";

// GoogleTest builds a fresh fixture for each test, so the constructor puts the defaults in place
// before the body runs. A body may still alter single values with SetTable; it then calls Open,
// works the controls, and stores the page to see what reaches the table.
class HookPageTest : public PageTest<CPage08> {
protected:
    HookPageTest() { UseDefaults(kHookDefaults); }

    // Stores the page, which must succeed, and clears the document's modified flag last. What a
    // test checks afterwards then comes from its next step and not from earlier typing.
    void Settle() {
        EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
        m_doc.SetModifiedFlag(false);
    }

    QString LabelText(std::string_view name) const {
        return TextOf(ControlOf<QLabel>(m_page, name));
    }
    // Opens the chooser and answers it: checks the colour labelled `label`, if any, and presses
    // `button`.
    void Choose(const char* label, const char* button) {
        // The answer has to be in place before the click at the end, because the chooser is opened
        // and answered within that click.
        ModalScript script({[label, button](QWidget* dialog) {
            for (QRadioButton* color : dialog->findChildren<QRadioButton*>()) {
                // A null label matches no colour, which is how a test presses a button without
                // choosing anything.
                if (label != nullptr && color->text() == QLatin1String(label)) {
                    color->click();
                }
            }
            // The buttons come after the colours, since pressing one ends the choice.
            for (QPushButton* push : dialog->findChildren<QPushButton*>()) {
                if (push->text() == QLatin1String(button)) {
                    QTest::mouseClick(push, Qt::LeftButton);
                }
            }
        }});
        ControlOf<QAbstractButton>(m_page, "hook_colorChoose")->click();
    }
};

TEST_F(HookPageTest, TheFormHasTheControlsAndTextsOfTheTemplateInTabOrder) {
    Open();
    EXPECT_EQ(m_page.TemplateId(), 134);
    EXPECT_EQ(m_page.Caption(), "Hook");
    EXPECT_EQ(TabOrder(Box("hook_enable")),
              (QStringList{"hook_enable", "hook_color", "hook_colorChoose", "hook_wait",
                           "hook_holdtime", "hook_sky", "hook_initdamage", "hook_incdamage",
                           "hook_maxdamage", "hook_speed", "hook_pullspeed"}));
    EXPECT_EQ(Edit(kColor)->property("controlId").toInt(), 1078);
    EXPECT_EQ(m_page.Control("hook_colorChoose")->property("controlId").toInt(), 1079);
    EXPECT_EQ(Edit("hook_holdtime")->property("controlId").toInt(), 1088);

    EXPECT_EQ(TextOf(Box("hook_enable")), "Enable Hook");
    EXPECT_EQ(TextOf(Box("hook_sky")), "Enable Hooking to the Sky");
    EXPECT_EQ(LabelText("hook_colorLabel"), "Hook Color:");
    EXPECT_EQ(LabelText("hook_waitLabel"), "Hook redeployment wait:");
    EXPECT_EQ(LabelText("hook_holdtimeLabel"), "Hook hold time:");
    EXPECT_EQ(LabelText("waitUnit"), "s");
    EXPECT_EQ(LabelText("holdtimeUnit"), "s");
    EXPECT_EQ(ControlOf<QAbstractButton>(m_page, "hook_colorChoose")->text(), "...");
    // The damages and the speeds each sit in their frame, named by their labels.
    const struct {
        const char* frame;
        const char* title;
        QStringList labels;
    } frames[] = {
        {"damageBox", "Hook Damage", {"Initial:", "Incremental:", "Maximum:"}},
        {"speedsBox", "Speeds", {"Out speed:", "Pull Speed:"}},
    };
    for (const auto& f : frames) {
        const auto* frame = ControlOf<QGroupBox>(m_page, f.frame);
        EXPECT_EQ(frame->title(), f.title);
        QStringList labels;
        // The texts are compared as an ordered list, so labels that change places fail the test
        // just as a wrong text does.
        for (const QLabel* label : frame->findChildren<QLabel*>()) {
            labels.push_back(TextOf(label));
            // A label's buddy is the control its shortcut leads to. It must stand in the same
            // frame as the label.
            EXPECT_EQ(label->buddy()->parentWidget(), frame) << f.frame;
        }
        EXPECT_EQ(labels, f.labels);
    }
}

TEST_F(HookPageTest, EveryFieldLoadsFromTheTableAndStoresInItsForm) {
    Open();
    EXPECT_EQ(Edit(kColor)->text(), "0xf2f2f0f0");
    EXPECT_TRUE(Box("hook_enable")->isChecked());
    EXPECT_FALSE(Box("hook_sky")->isChecked());
    EXPECT_EQ(Edit("hook_speed")->text(), "900.00");
    EXPECT_EQ(Edit("hook_wait")->text(), "1.00");
    EXPECT_EQ(Edit("hook_pullspeed")->text(), "700.00");
    EXPECT_EQ(Edit("hook_maxdamage")->text(), "20.00");
    EXPECT_EQ(Edit("hook_holdtime")->text(), "5.00");
    EXPECT_EQ(Edit("hook_incdamage")->text(), "2.00");
    EXPECT_EQ(Edit("hook_initdamage")->text(), "10.00");

    // The reals have no range: whatever number is typed reaches the table with two decimals.
    Type(Edit("hook_wait"), "4");
    // Shows rounding rather than cutting off: 0.126 is stored as 0.13.
    Type(Edit("hook_holdtime"), "0.126");
    Type(Edit("hook_speed"), "2500");
    Type(Edit("hook_initdamage"), "-3");
    Box("hook_enable")->click();
    Box("hook_sky")->click();
    Settle();
    // The colour was not touched. Its box shows it without quotes, and the store puts them back.
    EXPECT_EQ(Value("hook_color"), "\"0xf2f2f0f0\"");
    EXPECT_EQ(Value("hook_enable"), "0");
    EXPECT_EQ(Value("hook_sky"), "1");
    EXPECT_EQ(Value("hook_wait"), "4.00");
    EXPECT_EQ(Value("hook_holdtime"), "0.13");
    EXPECT_EQ(Value("hook_speed"), "2500.00");
    EXPECT_EQ(Value("hook_initdamage"), "-3.00");
    EXPECT_EQ(Value("hook_pullspeed"), "700.00");

    // A real that is no number is refused when the page is read.
    Type(Edit("hook_pullspeed"), "fast");
    // The answer is queued first, because the message comes up during the store.
    m_platform.ExpectMessage("Please enter a number.", Mb::Ok | Mb::IconExclamation, Id::Ok);
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Refused);
    // The refused text does not reach the table, which keeps the value of the last good store.
    EXPECT_EQ(Value("hook_pullspeed"), "700.00");
}

TEST_F(HookPageTest, AColourWithoutQuotesIsReadWholeAndWrittenBackQuoted) {
    // Set before Open, so that the page's first load already finds the value without quotes.
    SetTable("hook_color", "0xd0f1d3f3");
    Open();
    EXPECT_EQ(Edit(kColor)->text(), "0xd0f1d3f3");
    // Nothing is typed in this test, so the change handler is called directly in place of an edit.
    m_page.OnFieldChanged();
    Settle();
    EXPECT_EQ(Value("hook_color"), "\"0xd0f1d3f3\"");
}

TEST_F(HookPageTest, LeavingTheColourTellsOfEachFailedTestAndKeepsTheValue) {
    const struct {
        const char* typed;
        // The empty text brings two messages. The others are too short, start with "1x", or have
        // the right length and start but hold "zz"; each of these brings one. The well-formed
        // colour brings none.
        int messages;
    } cases[] = {{"", 2}, {"0xf2f2", 1}, {"1xf2f2f0f0", 1}, {"0xf2f2f0f0", 0}, {"0x0000zz00", 1}};
    Open();
    for (const auto& c : cases) {
        Type(Edit(kColor), c.typed);
        // The store accepts even a malformed colour; the messages belong to leaving the box.
        // Storing first also clears the modified flag, so the check at the end of the round sees
        // what leaving alone has changed.
        Settle();
        for (int i = 0; i < c.messages; ++i) {
            m_platform.ExpectMessage("Hook color must have the following syntax:\n\t0x??????????",
                                     Mb::Ok, Id::Ok);
        }
        LeaveControl(Edit(kColor));
        EXPECT_TRUE(m_platform.AllAnswered()) << c.typed;
        EXPECT_EQ(Edit(kColor)->text(), c.typed);
        ExpectUnchanged();
    }
    // The colour edit takes no more than ten characters.
    Type(Edit(kColor), "0xf2f2f0f0ff");
    EXPECT_EQ(Edit(kColor)->text(), "0xf2f2f0f0");
}

TEST_F(HookPageTest, APickedColourFillsTheFieldAndIsStoredQuoted) {
    Open();
    Choose("Dark Purple", "OK");
    EXPECT_EQ(Edit(kColor)->text(), "0xe2e5e3e6");
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.IsModified());
    Settle();
    EXPECT_EQ(Value("hook_color"), "\"0xe2e5e3e6\"");

    // Cancel, or OK with no colour chosen, leaves the colour and the flags as they were.
    Choose("Orange", "Cancel");
    Choose(nullptr, "OK");
    EXPECT_EQ(Edit(kColor)->text(), "0xe2e5e3e6");
    ExpectUnchanged();
    // What was typed in another box survives the chooser: Cancel leaves it as it is; OK reads
    // it first, as browsing does, and shows it as it will be stored.
    Type(Edit("hook_wait"), "3");
    Choose("Orange", "Cancel");
    EXPECT_EQ(Edit("hook_wait")->text(), "3");
    Choose(nullptr, "OK");
    EXPECT_EQ(Edit("hook_wait")->text(), "3.00");
    EXPECT_EQ(Edit(kColor)->text(), "0xe2e5e3e6");
    // OK in the chooser only rewrote the box as "3.00"; this store carries it to the table.
    Settle();
    EXPECT_EQ(Value("hook_wait"), "3.00");
}

}  // namespace
