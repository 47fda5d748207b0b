// SPDX-License-Identifier: GPL-2.0-or-later
// The Settings dialog over the real profile file, and its browse button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "app/settings_dialog.h"
#include "game/server_command.h"
#include "platform/qt_platform.h"
#include "store/constants.h"
#include "support/accessibility.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "support/test_profile.h"

namespace {

// Exercises the Settings dialog through its widgets, which Control and Text find by object name,
// and compares its fields, its form and the profile it writes. The constructor fills the controls
// from the profile, accepting copies the controls to the fields, and SaveToProfile writes the
// fields, so what was typed is saved only after an accept. The fixture works on a real profile
// file, cleared before and after each test so that one test's values don't become another's
// defaults. The browse test uses a scripted platform instead, with a profile in memory and
// prepared file dialog answers. The last test checks how a chosen path is split.
template <typename Widget>
Widget* Control(const CSettingsDialog& dialog, const char* name) {
    auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
    // returns a pointer can't do.
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

std::string Text(const CSettingsDialog& dialog, const char* name) {
    return Control<QLineEdit>(dialog, name)->text().toStdString();
}

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ClearProfile(); }
    void TearDown() override { ClearProfile(); }

    QtPlatform platform;
};

TEST_F(SettingsDialogTest, FirstStartShowsTheDefaults) {
    const CSettingsDialog dialog(platform);
    EXPECT_EQ(dialog.windowTitle(), "Settings");
    EXPECT_EQ(Text(dialog, "quake2Dir"), "");
    EXPECT_EQ(Text(dialog, "updateUrl"), kDefaultUpdateUrl);
    EXPECT_EQ(Text(dialog, "header"), "John Doe's Server");
    EXPECT_FALSE(Control<QCheckBox>(dialog, "noResize")->isChecked());
    // The box can't be changed here, yet its value is still part of a save, as the line NoResize=0
    // in a later test shows.
    EXPECT_FALSE(Control<QCheckBox>(dialog, "noResize")->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(dialog, "autoload")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(dialog, "keepConsoleLogs")->isChecked());
    EXPECT_EQ(Control<QCheckBox>(dialog, "keepConsoleLogs")->text().remove(u'&'),
              "Keep the console logs of the last 5 runs");
    // The form has no control for the executable's name, so the dialog's field is read instead.
    EXPECT_EQ(dialog.m_strQuake2Exe, kDefaultGameExecutable);
    EXPECT_EQ(ProfileText(), "") << "reading writes nothing";
}

TEST_F(SettingsDialogTest, FormFollowsTheTemplate) {
    const CSettingsDialog dialog(platform);
    std::vector<std::string> labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        // The & marks the mnemonic and is taken out, so these texts don't depend on which letter
        // has it; a test below looks for clashes.
        labels.push_back(label->text().remove(u'&').toStdString());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "Quake2 Directory:", "Version Update URL:", "Header File String:"}));
    EXPECT_EQ(Control<QPushButton>(dialog, "quake2DirBrowse")->text(), "...");
    EXPECT_EQ(Control<QCheckBox>(dialog, "noResize")->text().remove(u'&'),
              "Cannot resize Application Window");
    EXPECT_EQ(Control<QCheckBox>(dialog, "autoload")->text().remove(u'&'),
              "Auto-load last edited config");
    EXPECT_EQ(Control<QPushButton>(dialog, "okButton")->text(), "OK");
    // The default button is the one that Enter in an edit box presses, on which the test of Enter
    // below relies.
    EXPECT_TRUE(Control<QPushButton>(dialog, "okButton")->isDefault());
    EXPECT_EQ(Control<QPushButton>(dialog, "cancelButton")->text(), "Cancel");

    // Tab goes through the controls in the template's order.
    std::vector<std::string> order;
    QWidget* first = Control<QWidget>(dialog, "quake2Dir");
    QWidget* widget = first;
    // The focus chain is a ring, so the walk ends where it began. Widgets without a controlId are
    // passed over, which is why keepConsoleLogs is not in the expected order though the form shows
    // it.
    do {
        if (widget->property("controlId").isValid()) {
            order.push_back(widget->objectName().toStdString());
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    // Each label names its edit box, for the keyboard and for screen readers.
    EXPECT_EQ(Control<QLabel>(dialog, "headerLabel")->buddy(), Control<QWidget>(dialog, "header"));
    EXPECT_EQ(order,
              (std::vector<std::string>{"quake2Dir", "quake2DirBrowse", "updateUrl", "header",
                                        "noResize", "autoload", "okButton", "cancelButton"}));
}

TEST_F(SettingsDialogTest, EveryControlHasANameAndAMnemonicOfItsOwn) {
    CSettingsDialog dialog(platform);
    dialog.show();
    dialog.activateWindow();
    // Qt matches a mnemonic against the active window, and focusWidget is null while no window of
    // the program has the focus, so the Alt+U below needs this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const QStringList faults = NamingFaults(&dialog);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    const QStringList clashes = MnemonicClashes(&dialog);
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();
    EXPECT_EQ(Control<QPushButton>(dialog, "quake2DirBrowse")->accessibleName(),
              "Browse for the Quake II game");
    // Alt+U belongs to the label of the edit box: a label's mnemonic gives the focus to its buddy.
    QTest::keyClick(&dialog, Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Control<QWidget>(dialog, "updateUrl"));
}

TEST_F(SettingsDialogTest, EnterTakesTheControlsAndSaveToProfileWritesEveryKey) {
    CSettingsDialog dialog(platform);
    dialog.show();
    QLineEdit* directory = Control<QLineEdit>(dialog, "quake2Dir");
    QTest::keyClicks(directory, "/usr/games/quake 2");
    Control<QLineEdit>(dialog, "header")->setText("Frag Fest, Dallas");
    // Autoload is on by default and keepConsoleLogs is off, so one click on each gives 0 for the
    // first and 1 for the second.
    QTest::mouseClick(Control<QCheckBox>(dialog, "autoload"), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>(dialog, "keepConsoleLogs"), Qt::LeftButton);
    // Enter goes to the default OK button, which accepts the dialog and so fills the fields
    // compared next.
    QTest::keyClick(directory, Qt::Key_Return);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strQuake2Dir, "/usr/games/quake 2");
    EXPECT_EQ(dialog.m_strHeader, "Frag Fest, Dallas");
    EXPECT_EQ(dialog.m_nAutoload, 0);
    EXPECT_EQ(dialog.m_nNoResize, 0);

    ASSERT_EQ(dialog.SaveToProfile(), 1);
    const std::string content = ProfileText();
    // The keys are searched with the line break before them, so that none can match as the end of
    // a longer key. This test doesn't fix the order of the lines.
    for (const std::string& line : std::vector<std::string>{
             "[Settings]\n",
             "\nQuake2Dir=/usr/games/quake 2\n",
             "\nUpdateURL=" + std::string(kDefaultUpdateUrl) + "\n",
             "\nNoResize=0\n",
             "\nAutoload=0\n",
             "\nKeepConsoleLogs=1\n",
             "\nQuake2Exe=" + std::string(kDefaultGameExecutable) + "\n",
         }) {
        EXPECT_NE(content.find(line), std::string::npos) << line << "in\n" << content;
    }
    // Read back through the platform, so that the test doesn't depend on how the file spells a
    // value with a comma.
    EXPECT_EQ(platform.GetProfileString(kSettingsSection, "Header", ""), "Frag Fest, Dallas");

    // The next start shows what was saved.
    const CSettingsDialog next(platform);
    EXPECT_EQ(Text(next, "quake2Dir"), "/usr/games/quake 2");
    EXPECT_EQ(Text(next, "header"), "Frag Fest, Dallas");
    EXPECT_FALSE(Control<QCheckBox>(next, "autoload")->isChecked());
}

TEST_F(SettingsDialogTest, EscapeCancelsAndKeepsTheFields) {
    ASSERT_TRUE(platform.WriteProfileString(kSettingsSection, "Quake2Dir", "/opt/quake2"));
    CSettingsDialog dialog(platform);
    dialog.show();
    QLineEdit* directory = Control<QLineEdit>(dialog, "quake2Dir");
    directory->clear();
    QTest::keyClicks(directory, "/elsewhere");
    // Escape rejects the dialog without copying the controls, so the field still holds what the
    // constructor read from the profile.
    QTest::keyClick(directory, Qt::Key_Escape);

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.m_strQuake2Dir, "/opt/quake2");
}

TEST_F(SettingsDialogTest, EmptyUpdateUrlShowsAndWritesTheDefault) {
    ASSERT_TRUE(platform.WriteProfileString(kSettingsSection, "UpdateURL", ""));
    CSettingsDialog dialog(platform);
    // An empty value in the profile counts like a missing one: the default already stands in the
    // control, and accepting and saving put it in the profile in place of the empty text.
    EXPECT_EQ(Text(dialog, "updateUrl"), kDefaultUpdateUrl);
    dialog.accept();
    ASSERT_EQ(dialog.SaveToProfile(), 1);
    EXPECT_EQ(platform.GetProfileString(kSettingsSection, "UpdateURL", ""), kDefaultUpdateUrl);
}

#ifndef _WIN32
TEST_F(SettingsDialogTest, UnwritableProfileIsReported) {
    // A folder in the file's place.
    std::filesystem::create_directories(ProfileFolder() / "Cfgwright.conf");
    CSettingsDialog dialog(platform);
    // A folder can't be opened for writing as a file, so the save returns 0, where the other tests
    // expect 1.
    EXPECT_EQ(dialog.SaveToProfile(), 0);
}
#endif

TEST(SettingsDialogBrowseTest, TakesTheChosenExecutablesFolderAndName) {
    ScriptedPlatform platform;
    // Differs from the folder chosen below, so that the replacement shows in the edit box and in
    // the saved profile.
    platform.profile[ScriptedPlatform::Key(kSettingsSection, "Quake2Dir")] = "/old";
    platform.profile[ScriptedPlatform::Key(kSettingsSection, "Header")] = "Saved Header";
    CSettingsDialog dialog(platform);
    // What the user typed before browsing is kept.
    Control<QLineEdit>(dialog, "header")->setText("typed");

    // The dialog answers in the platform's own form, as the file dialog gives it.
    const std::string folder = std::string("/srv/games/Quake 2");
    const std::string chosen = folder + kNativeSeparator + "q2ded";
    // Has to be queued before the click, as the dialog is answered while the click is handled.
    platform.AnswerFileDialog(chosen);
    QTest::mouseClick(Control<QPushButton>(dialog, "quake2DirBrowse"), Qt::LeftButton);

    // Fatal, because front() of an empty vector is undefined.
    ASSERT_EQ(platform.dialogs.size(), 1U);
    const FileDialogRequest& request = platform.dialogs.front();
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.initialFileName, kDefaultGameExecutable);
    EXPECT_EQ(request.flags, 0x1406U);
    EXPECT_EQ(request.filters, (std::vector<FileFilter>{{"Executables (*.exe)", "*.exe"},
                                                        {"All Files (*.*)", "*.*"}}));
    EXPECT_EQ(request.initialDirectory, "");
#ifndef _WIN32
    // The index counts from 0, so 1 is the second filter, "All Files (*.*)".
    EXPECT_EQ(request.selectedFilter, 1U) << "executables here have no .exe";
#endif

    EXPECT_EQ(Text(dialog, "quake2Dir"), folder);
    EXPECT_EQ(Text(dialog, "header"), "typed");
    EXPECT_EQ(dialog.m_strQuake2Exe, "q2ded");

    // Cancelled: nothing changes.
    platform.AnswerFileDialog(std::nullopt);
    QTest::mouseClick(Control<QPushButton>(dialog, "quake2DirBrowse"), Qt::LeftButton);
    EXPECT_EQ(Text(dialog, "quake2Dir"), folder);
    EXPECT_EQ(dialog.m_strQuake2Exe, "q2ded");

    // The chosen folder stands in the edit box and needs the accept to be saved; the file's name
    // went to its field at once, as checked above.
    dialog.accept();
    ASSERT_EQ(dialog.SaveToProfile(), 1);
    EXPECT_EQ(platform.profile[ScriptedPlatform::Key(kSettingsSection, "Quake2Dir")], folder);
    EXPECT_EQ(platform.profile[ScriptedPlatform::Key(kSettingsSection, "Quake2Exe")], "q2ded");
}

// The path is cut at its last separator, so "/usr/games/quake2" gives "/usr/games" and "quake2". A
// file right under the root keeps "/" as its folder, while "C:\quake2.exe" gives "C:" without the
// backslash, and a bare name gives an empty folder. The separator is an argument, so the Windows
// paths are checked on the other platforms too.
TEST(SplitExecutablePathTest, FolderAndNameOfTheChosenFile) {
    struct Case {
        const char* path;
        char separator;
        const char* directory;
        const char* fileName;
    };
    const Case cases[] = {
        {"C:\\Games\\Quake2\\quake2.exe", '\\', "C:\\Games\\Quake2", "quake2.exe"},
        {"C:\\Games\\Quake2\\q2ded.exe", '\\', "C:\\Games\\Quake2", "q2ded.exe"},
        {"D:\\Program Files\\Quake II\\r1q2ded.exe", '\\', "D:\\Program Files\\Quake II",
         "r1q2ded.exe"},
        {"C:\\quake2.exe", '\\', "C:", "quake2.exe"},
        {"/usr/games/quake2", '/', "/usr/games", "quake2"},
        {"/home/ann/q2/q2proded", '/', "/home/ann/q2", "q2proded"},
        {"/quake2", '/', "/", "quake2"},
        {"quake2", '/', "", "quake2"},
    };
    for (const Case& c : cases) {
        const ExecutablePath split = SplitExecutablePath(c.path, c.separator);
        EXPECT_EQ(split.directory, c.directory) << c.path;
        EXPECT_EQ(split.fileName, c.fileName) << c.path;
    }
}

}  // namespace
