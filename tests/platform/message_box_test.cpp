// SPDX-License-Identifier: GPL-2.0-or-later
// Message boxes, shown for real and answered by a click or by Escape.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <ostream>

#include "platform/qt_platform.h"
#include "support/modal_script.h"

namespace {

// The box as it was shown.
struct Shown {
    QString title;
    QString text;
    // Starts as a value that the test doesn't expect, so a box that was never recorded can't pass
    // for plain text.
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Only compared, never followed: the window may be gone by the time of the check.
    QWidget* parent = nullptr;
};

// Records the next box and answers it by clicking `button`, or by Escape when it is NoButton.
ModalScript::Step Answer(Shown& shown, QMessageBox::StandardButton button) {
    // `shown` is held by reference and has to outlive the script; `button` is copied.
    return [&shown, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << modal->metaObject()->className();
        // Recorded before the answer, since the box closes with it. The values are listed in the
        // order of the fields of Shown.
        shown = {box->windowTitle(),     box->text(),
                 box->textFormat(),      box->icon(),
                 box->standardButtons(), box->standardButton(box->defaultButton()),
                 box->parentWidget()};
        if (button == QMessageBox::NoButton) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            box->button(button)->click();
        }
    };
}

struct MessageCase {
    const char* name;
    // One Mb button set, combined with at most one icon.
    unsigned style;
    // Empty stands for no title of its own; the box then shows "Cfgwright".
    const char* title;
    QMessageBox::StandardButton press;  // NoButton: Escape
    int expected;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MessageCase. Without it, failures would print the raw bytes of the case.
void PrintTo(const MessageCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr QMessageBox::StandardButtons kOk = QMessageBox::Ok;
constexpr QMessageBox::StandardButtons kYesNo = QMessageBox::Yes | QMessageBox::No;
constexpr QMessageBox::StandardButtons kYesNoCancel =
    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;

// Escape gives the mildest answer the box offers: Ok when that is the only button, No for Yes and
// No, and Cancel where there is one.
const MessageCase kMessageCases[] = {
    {"OkPlain", Mb::Ok, "", QMessageBox::Ok, Id::Ok, QMessageBox::NoIcon, kOk},
    {"OkStopEscape", Mb::Ok | Mb::IconStop, "", QMessageBox::NoButton, Id::Ok,
     QMessageBox::Critical, kOk},
    {"YesNoQuestionYes", Mb::YesNo | Mb::IconQuestion, "Run Quake2", QMessageBox::Yes, Id::Yes,
     QMessageBox::Question, kYesNo},
    {"YesNoExclamationEscape", Mb::YesNo | Mb::IconExclamation, "", QMessageBox::NoButton, Id::No,
     QMessageBox::Warning, kYesNo},
    {"YesNoCancelNo", Mb::YesNoCancel, "", QMessageBox::No, Id::No, QMessageBox::NoIcon,
     kYesNoCancel},
    {"YesNoCancelCancel", Mb::YesNoCancel | Mb::IconExclamation, "", QMessageBox::Cancel,
     Id::Cancel, QMessageBox::Warning, kYesNoCancel},
    {"YesNoCancelStopEscape", Mb::YesNoCancel | Mb::IconStop, "Error", QMessageBox::NoButton,
     Id::Cancel, QMessageBox::Critical, kYesNoCancel},
};

class MessageBoxTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageBoxTest, ShowsTheStyleAndAnswersTheButtonPressed) {
    const MessageCase& c = GetParam();
    // File names and typed values end up in messages: they must never be read as markup.
    const std::string text = "Couldn't open the file\n<b>C:\\Quake2\\skarrow\\a&b.cfg</b>";
    QtPlatform platform;
    Shown shown;
    int result = -1;
    {
        // The script has to be in place before ShowMessage, which returns only after the box is
        // answered.
        const ModalScript script({Answer(shown, c.press)});
        result = platform.ShowMessage(text, c.style, c.title);
    }
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(shown.title.toStdString(), *c.title != '\0' ? c.title : "Cfgwright");
    // The tags, the ampersand, the backslashes and the line break all have to come back unchanged.
    EXPECT_EQ(shown.text.toStdString(), text);
    EXPECT_EQ(shown.format, Qt::PlainText);
    EXPECT_EQ(shown.icon, c.icon);
    EXPECT_EQ(shown.buttons, c.buttons);
    // Enter presses the first button, as it always has.
    EXPECT_EQ(shown.defaultButton, c.buttons == kOk ? QMessageBox::Ok : QMessageBox::Yes);
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Styles, MessageBoxTest, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBoxOwnerTest, BoxBelongsToTheMainWindowWhileItLives) {
    QtPlatform platform;
    auto window = std::make_unique<QMainWindow>();
    platform.SetMainWindow(window.get());
    Shown shown;
    {
        const ModalScript script({Answer(shown, QMessageBox::Ok)});
        platform.ShowMessage("Check-up sucessfull", Mb::Ok);
    }
    EXPECT_EQ(shown.parent, window.get());

    // The platform isn't told that the window is gone. It has to notice by itself and show the
    // next box without an owner, not with a dangling parent.
    window.reset();
    {
        const ModalScript script({Answer(shown, QMessageBox::Ok)});
        EXPECT_EQ(platform.ShowMessage("Couldn't write to file!", Mb::Ok), Id::Ok);
    }
    // The first box left the window's address here, so null shows that the second box was recorded
    // too.
    EXPECT_EQ(shown.parent, nullptr);
}

TEST(MessageBoxOwnerTest, ButtonsTheProgramNeverUsesAreRefused) {
    QtPlatform platform;
    // A script without steps, because the style is refused before any box comes up.
    const ModalScript noBox({});
    // A style outside the supported button sets gives Id::Failed, which a caller can tell from a
    // button the user pressed.
    EXPECT_EQ(platform.ShowMessage("OK or Cancel?", 0x1 /* OK and Cancel */), Id::Failed);
}

}  // namespace
