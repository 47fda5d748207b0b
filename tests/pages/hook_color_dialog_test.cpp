// SPDX-License-Identifier: GPL-2.0-or-later
// The Hook Color dialog, shown modally and answered as a user would.
#include "pages/hook_color_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "settings/hook_color.h"
#include "support/accessibility.h"
#include "support/modal_script.h"

namespace {

// Searches the children at every depth by object name and type. A child that is missing or of
// another type fails the test without ending it and comes back as null, so a caller that uses the
// result at once relies on the control being there.
template <typename Widget = QWidget>
Widget* Control(const QWidget* dialog, const QString& name) {
    auto* widget = dialog->findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

// The buttons are named color0 to color15, and the number in the name is also the value that
// m_nColor takes after OK.
QRadioButton* Color(const QWidget* dialog, int index) {
    return Control<QRadioButton>(dialog, QStringLiteral("color%1").arg(index));
}

// The index of the radio button that shows `label`, or -1.
int IndexOf(const QWidget* dialog, const char* label) {
    // Labels are compared whole and with case. A label that matches no button gives -1, and Color
    // then looks for "color-1" and reports the failure.
    for (int index = 0; index < 16; ++index) {
        if (Color(dialog, index)->text() == QLatin1String(label)) {
            return index;
        }
    }
    return -1;
}

TEST(HookColorDialogTest, FormFollowsTheTemplate) {
    // The dialog is not shown here, so all that follows is the state the constructor leaves
    // behind.
    const CHookColorDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Hook Color");
    // -1 stands for no colour, and its value text is empty.
    EXPECT_EQ(dialog.m_nColor, -1);
    EXPECT_EQ(dialog.GetColorValue(), "");
    EXPECT_EQ(Control<QPushButton>(&dialog, "okButton")->text(), "OK");
    EXPECT_TRUE(Control<QPushButton>(&dialog, "okButton")->isDefault());
    EXPECT_EQ(Control<QPushButton>(&dialog, "cancelButton")->text(), "Cancel");

    const auto colors = HookColors();
    for (int index = 0; index < 16; ++index) {
        const QRadioButton* button = Color(&dialog, index);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text().toStdString(), colors[index].label);
        // The ids follow the index without a gap: color0 has 1145, color11 has 1156 and color15
        // has 1160.
        EXPECT_EQ(button->property("controlId").toInt(), 1145 + index);
        EXPECT_FALSE(button->isChecked()) << "opens with no colour chosen";
        EXPECT_FALSE(button->icon().isNull()) << "a swatch beside " << colors[index].label;
        const auto* box = qobject_cast<const QGroupBox*>(button->parentWidget());
        ASSERT_NE(box, nullptr);
        // The index alone decides the box: those below kSingleHookColors are in the first, the
        // rest in the second.
        EXPECT_EQ(box->title(), index < kSingleHookColors ? "Single Color" : "Inner - Outer Colors")
            << colors[index].label;
    }
    EXPECT_EQ(IndexOf(&dialog, "Mixture"), 11);

    // Tab goes through the controls in the template's order.
    std::vector<std::string> order;
    // Qt's focus chain is a ring, so the walk starts at OK and ends when it comes round to it
    // again. The test stands at the end of the loop because the start is also the stop.
    QWidget* first = Control(&dialog, "okButton");
    QWidget* widget = first;
    do {
        // The ring also holds widgets that take no focus and helpers without a name, which are not
        // stops a user would notice.
        if (!widget->objectName().isEmpty() && widget->focusPolicy() != Qt::NoFocus) {
            order.push_back(widget->objectName().toStdString());
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    std::vector<std::string> expected{"okButton", "cancelButton"};
    for (int index = 0; index < 16; ++index) {
        expected.push_back("color" + std::to_string(index));
    }
    EXPECT_EQ(order, expected);
}

TEST(HookColorDialogTest, DoModalReturnsTheChoiceOnlyAfterOk) {
    struct Case {
        const char* label;  // the colour clicked first, or nullptr
        bool ok;
        bool byKey;  // Return or Escape instead of the button
        int result;
        int color;
        const char* value;
    };
    // A click followed by Cancel or Escape must leave -1 and an empty value, while OK without a
    // click still returns Id::Ok with -1. Callers therefore cannot take Id::Ok as proof that a
    // colour was chosen.
    const Case cases[] = {
        {nullptr, true, false, Id::Ok, -1, ""},
        {nullptr, true, true, Id::Ok, -1, ""},
        {"Mixture", true, false, Id::Ok, 11, "0xd0f1d3f3"},
        {"Bright Red", true, true, Id::Ok, 0, "0xf2f2f0f0"},
        {"Yellow - Green", true, false, Id::Ok, 15, "0xd0dad2dc"},
        {nullptr, false, false, Id::Cancel, -1, ""},
        {"Mixture", false, false, Id::Cancel, -1, ""},
        {"Red - Blue", false, true, Id::Cancel, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label ? c.label : "none") + (c.ok ? " OK" : " Cancel") +
                     (c.byKey ? " by key" : ""));
        // Each case gets a new dialog, so a choice from the case before cannot show up in this
        // one.
        CHookColorDialog dialog;
        int result = 0;
        {
            // DoModal returns only once the dialog is closed, so the script that clicks and closes
            // it has to exist beforehand. The block ends the script before the results are
            // checked.
            const ModalScript script({[&c](QWidget* modal) {
                if (c.label != nullptr) {
                    QTest::mouseClick(Color(modal, IndexOf(modal, c.label)), Qt::LeftButton);
                }
                if (c.byKey) {
                    // The key is sent to the dialog itself, where Return presses the default
                    // button, OK, and Escape rejects.
                    QTest::keyClick(modal, c.ok ? Qt::Key_Return : Qt::Key_Escape);
                } else {
                    QTest::mouseClick(Control(modal, c.ok ? "okButton" : "cancelButton"),
                                      Qt::LeftButton);
                }
            }});
            result = dialog.DoModal();
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialog.m_nColor, c.color);
        EXPECT_EQ(dialog.GetColorValue(), c.value);
    }
}

TEST(HookColorDialogTest, EveryControlIsNamedForScreenReaders) {
    CHookColorDialog dialog;
    dialog.show();
    const QStringList faults = NamingFaults(&dialog);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST(HookColorDialogTest, OneChoiceAcrossBothBoxes) {
    CHookColorDialog dialog;
    dialog.show();
    // Qt by itself makes radio buttons exclusive only among those with the same parent. Colours 3
    // and 13 are in different boxes, so this fails if each box keeps a check of its own.
    QTest::mouseClick(Color(&dialog, 3), Qt::LeftButton);
    QTest::mouseClick(Color(&dialog, 13), Qt::LeftButton);
    EXPECT_FALSE(Color(&dialog, 3)->isChecked());
    EXPECT_TRUE(Color(&dialog, 13)->isChecked());
    QTest::mouseClick(Color(&dialog, 0), Qt::LeftButton);
    EXPECT_FALSE(Color(&dialog, 13)->isChecked());
    // Clicking the checked colour again keeps it: the choice cannot be cleared.
    QTest::mouseClick(Color(&dialog, 0), Qt::LeftButton);
    EXPECT_TRUE(Color(&dialog, 0)->isChecked());
    // Index 0 is a real choice and must not be confused with the -1 of no choice.
    dialog.accept();
    EXPECT_EQ(dialog.m_nColor, 0);
    EXPECT_EQ(dialog.GetColorValue(), "0xf2f2f0f0");
}

TEST(HookColorDialogTest, ArrowKeysReachEveryColour) {
    CHookColorDialog dialog;
    std::vector<std::string> reached;
    const ModalScript script({[&reached](QWidget* modal) {
        // No colour is checked yet, so the walk shows that the arrows work from an empty choice
        // too.
        Color(modal, 0)->setFocus(Qt::TabFocusReason);
        for (int step = 0; step < 16; ++step) {
            // The focus is read anew at each step, because the key sent in the step before has
            // moved it. The name is recorded before the key, so sixteen steps give color0 to
            // color15.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            reached.push_back(focus->objectName().toStdString());
            QTest::keyClick(focus, Qt::Key_Down);
        }
        // With a colour checked the arrows move the check, from one box into the other.
        QTest::mouseClick(Color(modal, 11), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_TRUE(Color(modal, 12)->isChecked());
        EXPECT_FALSE(Color(modal, 11)->isChecked());
        // Return closes the dialog from a radio button as well, and the check moved from 11 to 12
        // is what m_nColor reports.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }});
    EXPECT_EQ(dialog.DoModal(), Id::Ok);
    std::vector<std::string> expected;
    for (int index = 0; index < 16; ++index) {
        expected.push_back("color" + std::to_string(index));
    }
    EXPECT_EQ(reached, expected);
    EXPECT_EQ(dialog.m_nColor, 12);
}

}  // namespace
