// SPDX-License-Identifier: GPL-2.0-or-later
// The page framework, through a page built in code with a setting of every kind.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>

#include "page_fixture.h"
#include "support/modal_script.h"

namespace {

// Drives a page that has every kind of control through its life: the build on first show, the load
// from the document's table, the edits and checks, and the store back. SetTable and Value reach
// the table directly, while the controls are worked as a user would work them, so a test can tell
// what the page shows from what is stored. Messages, file dialogs and modal scripts have to be
// prepared before the action that brings them up. Settle closes a step by storing the page and
// clearing the modified flag, so that the next change is seen on its own.
class PageFrameworkTest : public PageTest<CTestPage> {
public:
    // Stores the page and starts the next change from a clean page and document.
    void Settle() {
        // The store has to succeed, so a test must put every field right before it settles. A page
        // with nothing pending also answers Done.
        EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
        // Cleared last, so that a mark left by the edits or by the store itself is gone when the
        // next change is made.
        m_doc.SetModifiedFlag(false);
    }

    // The bit set shows its value in the title of its group box; t_bitsLabel is that box and not a
    // QLabel like the labels of the edit boxes.
    QString BitsCaption() const { return ControlOf<QGroupBox>(m_page, "t_bitsLabel")->title(); }
};

TEST_F(PageFrameworkTest, APageIsBuiltAndLoadedTheFirstTimeItIsShown) {
    m_page.AttachDocument(&m_doc);
    // Attaching a document does not build this form, showing the page does. Until then there are
    // no controls to find, and a sync in either direction answers Skipped.
    EXPECT_EQ(m_page.Control("t_int"), nullptr);
    // A page that was never opened ignores reloads and commits.
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Load), SyncResult::Skipped);
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Skipped);

    // Set after the attach but before the show, so the 12 in the box proves that the values are
    // read when the form is built.
    SetTable("t_int", 12);
    m_page.show();
    EXPECT_TRUE(m_page.IsInitialized());
    EXPECT_EQ(Edit("t_int")->text(), "12");
    // The same call that was skipped above is carried out once the form exists.
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Load), SyncResult::Done);
    ExpectUnchanged();
}

TEST_F(PageFrameworkTest, TheFormTakesItsTextsFromTheDescriptionsAndLabelsNameTheirControls) {
    Open();
    EXPECT_EQ(TextOf(ControlOf<QLabel>(m_page, "t_intLabel")), "Int:");
    // The buddy is what lets the letter of a label move the focus into its edit box.
    EXPECT_EQ(ControlOf<QLabel>(m_page, "t_intLabel")->buddy(), Edit("t_int"));
    EXPECT_EQ(TextOf(Button("t_check")), "Check");
    // TextOf gives the text without its mnemonic marker: the raw text of this button is "Right &&
    // &Up" in the test below.
    EXPECT_EQ(TextOf(Button("t_side_1")), "Right & Up");
    EXPECT_EQ(TextOf(Button("t_bits_3")), "Bit 3");
    ASSERT_EQ(List("t_list")->count(), 3);
    EXPECT_EQ(List("t_list")->itemText(2), "2 - Two");
    EXPECT_EQ(List("t_weapon")->itemText(3), "4 - Four");
    // A control without a label of its own is named after its description; the buttons and
    // the track bar beside a control after what they do for it.
    EXPECT_EQ(List("t_list")->accessibleName(), "List:");
    EXPECT_EQ(Button("t_fileBrowse")->accessibleName(), "Browse for File");
    EXPECT_EQ(Button("t_fileEdit")->accessibleName(), "Edit File");
    EXPECT_EQ(Button("t_colorChoose")->accessibleName(), "Choose Color");
    EXPECT_EQ(ControlOf<QSlider>(m_page, "t_intSlider")->accessibleName(), "Int");
}

TEST_F(PageFrameworkTest, MnemonicsTakeFreeLettersInTabOrderAndLeaveTheMenuBarItsOwn) {
    // The page in a window whose menu bar takes Alt+F and Alt+E.
    QMainWindow window;
    window.menuBar()->addMenu("&File");
    window.menuBar()->addMenu("&Edit");
    // The window takes ownership through setCentralWidget and deletes the page. The document is a
    // member of the fixture and outlives both.
    auto* page = new CTestPage(m_platform, m_directories);
    window.setCentralWidget(page);
    page->AttachDocument(&m_doc);
    window.show();
    window.activateWindow();
    // The key press at the end needs an active window: QApplication::focusWidget() is null while
    // no window of the application has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(page->IsInitialized());
    // The first letter of a word when one is free, else any free letter, else none; an '&' of
    // the text's own stays an '&'.
    const std::pair<const char*, const char*> texts[] = {
        {"t_intLabel", "&Int:"},   {"t_floatLabel", "F&loat:"}, {"t_textLabel", "&Text:"},
        {"t_rawLabel", "&Raw:"},   {"t_fileLabel", "File:"},    {"t_colorLabel", "&Color:"},
        {"t_check", "C&heck"},     {"t_radio_0", "R&adio 0"},   {"t_radio_1", "Ra&dio 1"},
        {"t_radio_2", "Radi&o 2"}, {"t_side_0", "Left"},        {"t_side_1", "Right && &Up"},
        {"t_bits_0", "&Bit 0"},    {"t_bits_1", "Bit 1"},       {"t_fileEdit", "Edit"},
    };
    for (const auto& [name, text] : texts) {
        const QWidget* widget = page->Control(name);
        ASSERT_NE(widget, nullptr) << name;
        const auto* label = qobject_cast<const QLabel*>(widget);
        // Labels and buttons have no common base with a text(), so each needs its own cast. The
        // static_cast is not checked at run time: every name in the table must be a label or a
        // button.
        EXPECT_EQ(
            label != nullptr ? label->text() : static_cast<const QAbstractButton*>(widget)->text(),
            text)
            << name;
    }
    // Alt and a label's letter puts the focus into its control.
    QTest::keyClick(&window, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), page->Control("t_raw"));
}

TEST_F(PageFrameworkTest, ALoadShowsEveryKindOfSettingAndMarksNothing) {
    Open();
    EXPECT_EQ(Edit("t_int")->text(), "7");
    EXPECT_EQ(ControlOf<QSlider>(m_page, "t_intSlider")->value(), 7);
    // Floats are shown with two decimals, and a store writes them the same way.
    EXPECT_EQ(Edit("t_float")->text(), "0.50");
    EXPECT_EQ(Edit("t_text")->text(), "abc");
    EXPECT_EQ(Edit("t_raw")->text(), "plain");
    EXPECT_TRUE(Button("t_check")->isChecked());
    EXPECT_EQ(List("t_list")->currentIndex(), 2);
    EXPECT_TRUE(Button("t_radio_1")->isChecked());
    EXPECT_TRUE(Button("t_side_0")->isChecked());
    // 1029 is 1024 + 4 + 1, so box 0 is checked and box 1 is not.
    EXPECT_EQ(BitsCaption(), "Bits: 1029");
    EXPECT_TRUE(Button("t_bits_0")->isChecked());
    EXPECT_FALSE(Button("t_bits_1")->isChecked());
    // Position and value differ in this list: index 3 is the entry "4 - Four".
    EXPECT_EQ(List("t_weapon")->currentIndex(), 3);
    EXPECT_EQ(Edit("t_color")->text(), "0xf2f2f0f0");
    EXPECT_TRUE(Edit("t_enabled")->isEnabled());
    ExpectUnchanged();

    // A missing variable loads as -1, which a list and a radio group show as no choice and a
    // bit set as every bit; a missing text leaves its field as it was.
    UseDefaults("t_float 2.5\nMASTER m\nMAP q2dm1\n");
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Load), SyncResult::Done);
    EXPECT_EQ(Edit("t_int")->text(), "-1");
    EXPECT_EQ(Edit("t_float")->text(), "2.50");
    EXPECT_EQ(Edit("t_text")->text(), "abc");
    EXPECT_EQ(List("t_list")->currentIndex(), -1);
    for (const char* radio : {"t_radio_0", "t_radio_1", "t_radio_2", "t_side_0", "t_side_1"}) {
        EXPECT_FALSE(Button(radio)->isChecked()) << radio;
    }
    EXPECT_EQ(BitsCaption(), "Bits: -1");
    EXPECT_TRUE(Button("t_bits_1")->isChecked());
    ExpectUnchanged();
}

// Typing waits in the page until the focus leaves the box; every other change is a whole edit
// that reaches the table at once as one step, named after its setting.
TEST_F(PageFrameworkTest, EveryKindOfChangeMarksTheDocumentAndAWholeEditIsOneStep) {
    // The lambdas capture nothing, which lets them convert to plain function pointers; the fixture
    // comes in as an argument. Each case has to change the state left by the cases before it,
    // since Qt sends no change signal when the current value is set again. The check box, for
    // example, is cleared by the click and set again by the later toggle.
    const struct {
        const char* what;
        void (*change)(PageFrameworkTest&);
    } cases[] = {
        {"check box", [](PageFrameworkTest& t) { t.Button("t_check")->click(); }},
        {"list", [](PageFrameworkTest& t) { t.List("t_list")->setCurrentIndex(0); }},
        {"radio button", [](PageFrameworkTest& t) { t.Button("t_radio_2")->click(); }},
        {"bit", [](PageFrameworkTest& t) { t.Button("t_bits_1")->click(); }},
        {"track bar",
         [](PageFrameworkTest& t) { ControlOf<QSlider>(t.m_page, "t_intSlider")->setValue(3); }},
        {"weapon", [](PageFrameworkTest& t) { t.List("t_weapon")->setCurrentIndex(1); }},
        // A screen reader toggles a box or a radio button without a click.
        {"check box toggled", [](PageFrameworkTest& t) { t.Button("t_check")->toggle(); }},
        {"radio button toggled", [](PageFrameworkTest& t) { t.Button("t_radio_0")->toggle(); }},
        {"bit toggled", [](PageFrameworkTest& t) { t.Button("t_bits_3")->toggle(); }},
    };
    Open();
    for (const auto& c : cases) {
        Settle();
        // Counted after Settle, so that the one step added is that of the change itself.
        const std::size_t steps = m_doc.History().Size();
        c.change(*this);
        // Nothing waits in the page after a whole edit, yet the document is modified, because the
        // value is in the table already.
        EXPECT_FALSE(m_page.IsDirty()) << c.what;
        EXPECT_TRUE(m_doc.IsModified()) << c.what;
        EXPECT_EQ(m_doc.History().Size(), steps + 1) << c.what;
    }
    // The last case toggles a bit, so the newest step is named after the bit set. A case added at
    // the end of the table would change the name expected here.
    EXPECT_EQ(m_doc.History().NextUndo()->name, "Change of Bits");

    Settle();
    // This is the 3 left by the track bar case, so both numbers typed next differ from it.
    const std::string before = Value("t_int");
    Type(Edit("t_int"), "9");
    Type(Edit("t_int"), "10");
    EXPECT_TRUE(m_page.IsDirty());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(Value("t_int"), before);
    // Leaving the box commits the text it holds at that moment; the 9 was replaced by 10 before it
    // could reach the table.
    LeaveControl(Edit("t_int"));
    EXPECT_FALSE(m_page.IsDirty());
    EXPECT_EQ(Value("t_int"), "10");
    EXPECT_EQ(m_doc.History().NextUndo()->name, "Change of Int");

    // A reload shows the table again; nothing is pending.
    Type(Edit("t_int"), "11");
    SetTable("t_int", 12);
    m_page.SyncWithDocument(SyncDirection::Load);
    EXPECT_EQ(Edit("t_int")->text(), "12");
    EXPECT_FALSE(m_page.IsDirty());
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(PageFrameworkTest, ACommitStoresOnlyADirtyPageAndEachKindInItsForm) {
    Open();
    // Not dirty: a value changed in the table behind the page is left alone.
    SetTable("t_int", 15);
    // The box still shows 7, so a store that did not ask whether the page is dirty would turn the
    // 15 back into 7.
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("t_int"), "15");

    Type(Edit("t_int"), "9");
    Type(Edit("t_float"), "4");
    Type(Edit("t_text"), "My DM");
    Type(Edit("t_raw"), "a b");
    Button("t_check")->click();
    List("t_list")->setCurrentIndex(1);
    Button("t_radio_2")->click();
    Button("t_side_1")->click();
    List("t_weapon")->setCurrentIndex(2);
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_FALSE(m_page.IsDirty());
    EXPECT_EQ(Value("t_int"), "9");
    // The stored form is not always the typed one: 4 becomes 4.00. Ordinary text gets quotes
    // around it, while raw text is written bare, even with a space in it.
    EXPECT_EQ(Value("t_float"), "4.00");
    EXPECT_EQ(Value("t_text"), "\"My DM\"");
    EXPECT_EQ(Value("t_raw"), "a b");
    EXPECT_EQ(Value("t_check"), "0");
    EXPECT_EQ(Value("t_list"), "1");
    EXPECT_EQ(Value("t_radio"), "2");
    EXPECT_EQ(Value("t_side"), "1");
    EXPECT_EQ(Value("t_weapon"), "2");
    // No bit was clicked, so the number is stored as it was loaded, including the bits that have
    // no box.
    EXPECT_EQ(Value("t_bits"), "1029");
}

TEST_F(PageFrameworkTest, RadioGroupsSideBySideDoNotRunIntoEachOther) {
    Open();
    // Radio buttons under one parent exclude each other in Qt unless they are put into groups.
    // Without groups a click on one side could clear the choice on the other.
    Button("t_side_1")->click();
    EXPECT_TRUE(Button("t_radio_1")->isChecked());
    Button("t_radio_0")->click();
    EXPECT_TRUE(Button("t_side_1")->isChecked());
    EXPECT_FALSE(Button("t_radio_1")->isChecked());
}

TEST_F(PageFrameworkTest, ABitClickKeepsTheBitsThePageHasNoBoxFor) {
    Open();
    // 1029 + 2 gives 1031, and clearing bit 0 then gives 1030. The click changes one bit of the
    // loaded number; a mask rebuilt from the boxes would drop the bits that have none.
    Button("t_bits_1")->click();
    EXPECT_EQ(BitsCaption(), "Bits: 1031");
    Button("t_bits_0")->click();
    EXPECT_EQ(BitsCaption(), "Bits: 1030");
    Settle();
    EXPECT_EQ(Value("t_bits"), "1030");
}

TEST_F(PageFrameworkTest, ATrackBarAndItsEditBoxFollowEachOther) {
    Open();
    auto* slider = ControlOf<QSlider>(m_page, "t_intSlider");
    EXPECT_EQ(slider->maximum(), 20);
    slider->setValue(13);
    EXPECT_EQ(Edit("t_int")->text(), "13");
    Type(Edit("t_int"), "5");
    EXPECT_EQ(slider->value(), 5);
    // A number beyond the track bar leaves it where it was, for the range check to refuse.
    Type(Edit("t_int"), "50");
    EXPECT_EQ(slider->value(), 5);
    // Back in range before Settle, which expects the store to succeed.
    Type(Edit("t_int"), "8");
    Settle();
    EXPECT_EQ(Value("t_int"), "8");
}

TEST_F(PageFrameworkTest, AControlIsEnabledByTheStateOfAnother) {
    Open();
    Button("t_check")->click();
    EXPECT_FALSE(Edit("t_enabled")->isEnabled());
    // The second way to change the state: a load sets the check box without a click, and the
    // dependent control has to follow that too.
    SetTable("t_check", 1);
    m_page.SyncWithDocument(SyncDirection::Load);
    EXPECT_TRUE(Edit("t_enabled")->isEnabled());
}

// A weapon is stored as the list shows it; only a value that names no weapon is kept.
TEST_F(PageFrameworkTest, AWeaponValueThatNamesNoChoiceIsKeptUntilOneIsPicked) {
    // The entries stand for 0, 1, 2 and 4, and the results fit a match by bits in which the higher
    // one wins: 6 is 4 + 2, so it shows entry 3 and is saved as 4, and -1, with every bit set,
    // does the same. 0 has an entry of its own. 1024 contains none of the listed bits, so no entry
    // is selected and the number is kept.
    const struct {
        const char* stored;
        int shown;
        const char* saved;
    } cases[] = {{"4", 3, "4"}, {"6", 3, "4"}, {"0", 0, "0"}, {"1024", -1, "1024"}, {"-1", 3, "4"}};
    Open();
    for (const auto& c : cases) {
        SetTable("t_weapon", c.stored);
        m_page.SyncWithDocument(SyncDirection::Load);
        EXPECT_EQ(List("t_weapon")->currentIndex(), c.shown) << c.stored;
        EXPECT_EQ(m_page.CurrentValue("t_weapon"), c.saved) << c.stored;
        // The load left the page clean, and a clean page is not written. Marking it by hand makes
        // Settle store the value although nothing was picked.
        m_page.OnFieldChanged();
        Settle();
        EXPECT_EQ(Value("t_weapon"), c.saved) << c.stored;
    }
    List("t_weapon")->setCurrentIndex(1);
    Settle();
    EXPECT_EQ(Value("t_weapon"), "1");
}

TEST_F(PageFrameworkTest, AFailedReadRefusesTheStoreAndKeepsThePageDirty) {
    Open();
    Type(Edit("t_int"), "9");
    Type(Edit("t_float"), "45.5");
    Type(Edit("t_text"), "new");
    // The expected message is queued before the call, because it comes up while the fields are
    // being read.
    m_platform.ExpectMessage("Please enter a number between 0 and 45.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    // UpdateData(true) reads the controls into the page; false means that a field was refused.
    EXPECT_FALSE(m_page.UpdateData(true));
    // The refused field gets the focus with its whole text selected, so that the next typing
    // replaces it.
    EXPECT_EQ(m_page.focusWidget(), Edit("t_float"));
    EXPECT_EQ(Edit("t_float")->selectedText(), "45.5");

    // A store that finds a value it refuses writes nothing at all.
    m_platform.ExpectMessage("Please enter a number between 0 and 45.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    // The 9 in t_int is valid, yet the table keeps its 7: every field has to pass before the first
    // one is written.
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Refused);
    EXPECT_EQ(Value("t_int"), "7");
    EXPECT_EQ(Value("t_float"), "0.50");
    EXPECT_TRUE(m_page.IsDirty());

    // Text that is no number is turned down before the range matters, hence the message without
    // limits.
    Type(Edit("t_float"), "abc");
    m_platform.ExpectMessage("Please enter a number.", Mb::Ok | Mb::IconExclamation, Id::Ok);
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Refused);
    // 45 is the upper limit itself and is accepted. The text typed at the start is still in its
    // box and is stored by the same call.
    Type(Edit("t_float"), "45");
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("t_float"), "45.00");
    EXPECT_EQ(Value("t_text"), "\"new\"");
}

TEST_F(PageFrameworkTest, TextsRefuseWhatTheGameCannotRead) {
    const struct {
        const char* edit;
        QString typed;
        const char* message;
    } cases[] = {
        {"t_text", "My \"DM\"",
         "The value can't contain a double quote (\"): the game ends the value there."},
        {"t_raw", "a;quit",
         "The value can't contain a semicolon (;): the server would run what follows it as a "
         "command of its own."},
        {"t_raw", "a\"b",
         "The value can't contain a double quote (\"): the game ends the value there."},
        {"t_text", QString::fromUtf8("\u20ac5"),
         "The character \"\u20ac\" can't be stored: the game shows only Latin-1 characters."},
    };
    Open();
    for (const auto& c : cases) {
        Type(Edit(c.edit), c.typed);
        m_platform.ExpectMessage(c.message, Mb::Ok | Mb::IconExclamation, Id::Ok);
        EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Refused) << c.message;
        // The field is put right before the next case, otherwise it would be refused again and
        // bring up a message that the next case does not expect.
        Type(Edit(c.edit), "ok");
    }
    // Inside quotes a semicolon is harmless.
    Type(Edit("t_text"), "a;b");
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("t_text"), "\"a;b\"");
}

TEST_F(PageFrameworkTest, TextFieldsAcceptNoMoreThanTheirLimitButShowLongerValuesWhole) {
    Open();
    QLineEdit* text = Edit("t_text");
    // Fourteen letters are typed and the first ten stay.
    Type(text, "abcdefghijklmn");
    EXPECT_EQ(text->text(), "abcdefghij");

    // A longer value from the table is shown whole and refused when read, not cut short.
    SetTable("t_text", "\"0123456789ABC\"");
    m_page.SyncWithDocument(SyncDirection::Load);
    EXPECT_EQ(text->text(), "0123456789ABC");
    m_platform.ExpectMessage("Please enter no more than 10 characters.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    EXPECT_FALSE(m_page.UpdateData(true));
    // Typing cannot make it longer; once short enough, the limit holds again.
    text->end(false);
    QTest::keyClicks(text, "D");
    EXPECT_EQ(text->text(), "0123456789ABC");
    // Deleting 5 of the 13 characters leaves 8, so x and y still fit and z is dropped at the limit
    // of 10.
    text->setSelection(0, 5);
    QTest::keyClick(text, Qt::Key_Delete);
    QTest::keyClicks(text, "xyz");
    EXPECT_EQ(text->text().size(), 10);
    EXPECT_TRUE(m_page.UpdateData(true));
}

TEST_F(PageFrameworkTest, ASelectionChangeReadsTheControlsFirstUnlessItOnlyMarksThePage) {
    Open();
    // One beyond the range of 0 to 20. The number stays in the box, so whichever change reads the
    // controls will run into it.
    Type(Edit("t_int"), "21");
    // A list routed to OnFieldChanged reads nothing, so it brings up no message.
    List("t_style")->setCurrentIndex(1);
    EXPECT_TRUE(m_platform.messages.empty());
    EXPECT_TRUE(m_page.IsDirty());

    m_platform.ExpectMessage("Please enter an integer between 0 and 20.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    // This list reads the controls before it takes the new choice, so the waiting 21 is found and
    // reported.
    List("t_list")->setCurrentIndex(0);
}

TEST_F(PageFrameworkTest, AnEmptyFieldCheckWarnsInTheStatusLineWhenTheFieldIsLeft) {
    Open();
    m_platform.statusLine = "Ready";
    // The field still holds a file name, so leaving it must not touch the status line.
    LeaveControl(Edit("t_file"));
    EXPECT_EQ(m_platform.statusLine, "Ready");

    SetTable("t_file", "\"\"");
    m_page.SyncWithDocument(SyncDirection::Load);
    LeaveControl(Edit("t_file"));
    EXPECT_EQ(m_platform.statusLine, "File must be given");
    // No value to put back: the check only warns.
    EXPECT_EQ(Edit("t_file")->text(), "");
    ExpectUnchanged();
}

TEST_F(PageFrameworkTest, LeavingAHookColourTellsOfEachFailedTestAndKeepsTheValue) {
    // Each failed test brings up a message of its own. The empty text fails two and is reported
    // twice; the other bad values fail one each, through the wrong start, the short length or
    // digits that are not hexadecimal.
    const struct {
        const char* typed;
        int messages;
    } cases[] = {{"", 2}, {"0xf2f2f0f0", 0}, {"1xf2f2f0f0", 1}, {"0xf2f2", 1}, {"0xzzzzzzzz", 1}};
    Open();
    for (const auto& c : cases) {
        Type(Edit("t_color"), c.typed);
        // Stored before the box is left, so that nothing is pending and the check at the end sees
        // only what leaving does. The store itself takes a malformed colour, as the syntax is
        // tested on leaving.
        Settle();
        for (int i = 0; i < c.messages; ++i) {
            m_platform.ExpectMessage("Hook color must have the following syntax:\n\t0x??????????",
                                     Mb::Ok, Id::Ok);
        }
        LeaveControl(Edit("t_color"));
        // Fewer messages than were queued would leave an answer over and fail here.
        EXPECT_TRUE(m_platform.AllAnswered()) << c.typed;
        EXPECT_EQ(Edit("t_color")->text(), c.typed);
        ExpectUnchanged();
    }
}

TEST_F(PageFrameworkTest, TheColourChooserFillsTheFieldOnlyWhenAColourIsPicked) {
    Open();
    // Runs while the chooser is open and finds the button by its object name. The dialog is modal,
    // so a step has to close it before the click that opened it can return.
    const auto pressOk = [](QWidget* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")),
                          Qt::LeftButton);
    };
    {
        // OK with no colour: the field stays, and what was typed elsewhere is kept.
        Type(Edit("t_int"), "3");
        Settle();
        // These two texts are only in their boxes when the chooser opens; the table still has the
        // settled values.
        Type(Edit("t_int"), "11");
        Type(Edit("t_text"), "typed");
        ModalScript script({pressOk});
        Button("t_colorChoose")->click();
    }
    EXPECT_EQ(Edit("t_color")->text(), "0xf2f2f0f0");
    EXPECT_EQ(Edit("t_int")->text(), "11");
    EXPECT_EQ(Edit("t_text")->text(), "typed");
    {
        ModalScript script({[&](QWidget* dialog) {
            dialog->findChild<QAbstractButton*>(QStringLiteral("color11"))->click();
            pressOk(dialog);
        }});
        Button("t_colorChoose")->click();
    }
    EXPECT_EQ(Edit("t_color")->text(), "0xd0f1d3f3");
    EXPECT_EQ(Edit("t_text")->text(), "typed");
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(Value("t_color"), "\"0xd0f1d3f3\"") << "a chosen colour is stored at once";
    Settle();
    EXPECT_EQ(Value("t_int"), "11");
    EXPECT_EQ(Value("t_text"), "\"typed\"");

    // As with browsing, a field that does not read is to be put right before the chooser opens.
    Type(Edit("t_int"), "21");
    m_platform.ExpectMessage("Please enter an integer between 0 and 20.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    {
        // The script has no steps, since the refused field has to stop the click before a chooser
        // comes up.
        ModalScript noChooser({});
        Button("t_colorChoose")->click();
    }
    EXPECT_TRUE(m_platform.AllAnswered());
    EXPECT_EQ(Edit("t_int")->text(), "21");
}

TEST_F(PageFrameworkTest, BrowseTakesTheChosenFileRelativeToTheModDirectory) {
    Open();
    const std::string mod = m_directories.ModDirectory;
    // The cancelled case has to come first: the loop does not clear the modified flag, so after a
    // chosen file the document would no longer count as unmodified. A path below the mod directory
    // loses that part, while a path elsewhere is kept whole.
    const struct {
        std::optional<std::filesystem::path> chosen;
        const char* field;
    } cases[] = {
        {std::nullopt, "motd/motd.txt"},  // cancelled: no change
        {mod + "motd/welcome.txt", "motd/welcome.txt"},
        {"/srv/texts/motd.txt", "/srv/texts/motd.txt"},
    };
    for (const auto& c : cases) {
        m_platform.AnswerFileDialog(c.chosen);
        Button("t_fileBrowse")->click();
        EXPECT_EQ(m_page.FileName(), c.field);
        EXPECT_EQ(Edit("t_file")->text().toStdString(), c.field);
        EXPECT_EQ(m_doc.IsModified(), c.chosen.has_value());
    }
    // The first request was made while the field still held motd/motd.txt, so the dialog starts in
    // the folder of that file.
    const FileDialogRequest& request = m_platform.dialogs.at(0);
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.flags, 0x1406u);
    EXPECT_EQ(request.defaultExtension, "");
    EXPECT_EQ(request.initialFileName, "");
    EXPECT_EQ(request.initialDirectory, mod + "motd");
    EXPECT_EQ(request.filters, (std::vector<FileFilter>{{"Text Files (*.txt)", "*.txt"},
                                                        {"All Files (*.*)", "*.*"}}));
}

TEST_F(PageFrameworkTest, BrowseKeepsWhatWasTypedAndWaitsForAnInvalidFieldToBePutRight) {
    Open();
    Type(Edit("t_int"), "3");
    m_platform.AnswerFileDialog(std::filesystem::path(m_directories.ModDirectory) / "a.txt");
    Button("t_fileBrowse")->click();
    EXPECT_EQ(Edit("t_int")->text(), "3");
    EXPECT_EQ(m_page.FileName(), "a.txt");

    // Out of range: the user is told and no dialog opens until the field is put right.
    Type(Edit("t_int"), "21");
    m_platform.ExpectMessage("Please enter an integer between 0 and 20.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    Button("t_fileBrowse")->click();
    // Still the one dialog of the valid browse above; the refused click added none.
    EXPECT_EQ(m_platform.dialogs.size(), 1u);
    EXPECT_EQ(Edit("t_int")->text(), "21");
}

TEST_F(PageFrameworkTest, EditOpensTheFieldsFileInTheEditor) {
    Open();
    QAbstractButton* edit = Button("t_fileEdit");
    edit->click();
    SetTable("t_file", "\"\"");
    m_page.SyncWithDocument(SyncDirection::Load);
    edit->click();
    // The editor gets the mod directory with the field's text appended. An empty field therefore
    // passes the directory itself, as the second entry shows.
    EXPECT_EQ(m_platform.editorFiles,
              (std::vector<std::string>{m_directories.ModDirectory + "motd/motd.txt",
                                        m_directories.ModDirectory}));

    // From here on no process can be started. The failure is told in a message and changes neither
    // the page nor the document.
    m_platform.processesStart = false;
    m_platform.ExpectMessage("Couldn't run notepad", Mb::Ok, Id::Ok);
    edit->click();
    ExpectUnchanged();
}

}  // namespace
