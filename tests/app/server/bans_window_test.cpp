// SPDX-License-Identifier: GPL-2.0-or-later
// The Bans window without a server: edits taken or refused and undone step by step, the file
// saved as the game writes it and opened again, the filterban choice, and the question about
// unsaved changes when the window or the main window closes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/server/bans_window.h"
#include "document/directories.h"
#include "store/atomic_file.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Google Test builds a new fixture for each test, so every test starts with its own temporary
// folder, directories and scripted platform. A test writes the files it needs, opens a window with
// Open(), works its widgets as a user would, then checks the list, the message line and the file
// on disk.
class BansWindowTest : public ::testing::Test {
protected:
    // Makes the folder of listip.cfg but not the file itself, so a window opened straight away
    // starts on an empty list. A test that wants a list must write ListFile() before it calls
    // Open().
    BansWindowTest() {
        m_directories.SetGameDirectory((m_root / "quake2").string());
        fs::create_directories(m_root / "quake2" / "skarrow");
    }

    fs::path ListFile() const { return m_root / "quake2" / "skarrow" / "listip.cfg"; }

    // The window as Server > Bans makes it; no server is ever asked here.
    std::unique_ptr<CBansWindow> Open(QWidget* parent = nullptr) {
        // Both callbacks fail the test if they are ever called. ADD_FAILURE doesn't return by
        // itself, so each then hands back an empty optional as its result.
        CBanServers servers{[](QWidget*) -> std::optional<CComparedServer> {
                                ADD_FAILURE() << "no server is compared";
                                return std::nullopt;
                            },
                            [](const std::vector<ListedServer>&,
                               QWidget*) -> std::optional<std::vector<CComparedServer>> {
                                ADD_FAILURE() << "no server is compared";
                                return std::nullopt;
                            }};
        return std::make_unique<CBansWindow>(m_platform, m_directories, servers, parent);
    }

    // Reads the list behind the window, not the rows of the tree, so a comparison covers the order
    // and the number of entries as well as their text.
    static std::vector<std::string> Masks(const CBansWindow& window) {
        std::vector<std::string> masks;
        for (const BanEntry& entry : window.BanList().Entries()) {
            masks.push_back(entry.mask);
        }
        return masks;
    }

    // Rows count from 0 here, while the window's messages count entries from 1: row 0 is "entry
    // 1".
    static void Select(CBansWindow& window, int row) {
        window.List()->setCurrentItem(window.List()->topLevelItem(row));
    }

    // Members are destroyed in reverse order, so the folder is the last to go, after the objects
    // that were set up with paths in it.
    TempDir m_root;
    CDirectories m_directories;
    ScriptedPlatform m_platform;
};

TEST_F(BansWindowTest, EditsAreTakenOrRefusedWithTheReasonAndUndoneStepByStep) {
    std::unique_ptr<CBansWindow> window = Open();
    EXPECT_EQ(window->Path(), ListFile().string());
    // QWidget::windowTitle() returns the raw title with its [*] placeholder. Qt shows a marker
    // there only while isWindowModified() is true, so this text is the same before and after an
    // edit.
    EXPECT_EQ(window->windowTitle(), "listip.cfg[*] - Bans");
    EXPECT_EQ(window->Message()->text(), "listip.cfg doesn't exist yet: Save makes it.");
    EXPECT_FALSE(window->IsModified());
    EXPECT_FALSE(window->UndoButton()->isEnabled());

    enum Action { kAdd, kChange, kRemove };
    const struct {
        Action action;
        int row;  // the entry selected first; -1 for none
        const char* mask;
        const char* comment;
        const char* message;  // what the message says, at its start
        // The whole list after the step; a refused step repeats the masks of the step before it.
        std::vector<std::string> masks;
    } steps[] = {
        {kAdd, -1, "192.168", "LAN party", "Added 192.168.", {"192.168"}},
        {kAdd,
         -1,
         "10.0.0.300",
         "",
         "Not taken: 10.0.0.300: the field 300 is over 255",
         {"192.168"}},
        {kAdd, -1, "x", "", "Not taken: x: the game refuses it", {"192.168"}},
        {kAdd, -1, "", "", "Type the mask to ban first", {"192.168"}},
        {kAdd,
         -1,
         "192.168.0.0",
         "",
         "Not taken: entry 1, 192.168, bans the filter 192.168.0.0 already.",
         {"192.168"}},
        {kAdd, -1, "10.0.0.5", "a; quit", "Not taken: a comment is one line", {"192.168"}},
        {kAdd, -1, "10.0.0.5", "cheater", "Added 10.0.0.5.", {"192.168", "10.0.0.5"}},
        {kChange, 0, "192.169", "LAN", "Changed entry 1 to 192.169.", {"192.169", "10.0.0.5"}},
        {kChange,
         1,
         "192.169.0.0",
         "",
         "Not taken: entry 1, 192.169, bans the filter 192.169.0.0 already.",
         {"192.169", "10.0.0.5"}},
        // An entry is no duplicate of itself.
        {kChange, 1, "10.0.0.5", "aimbot", "Changed entry 2 to 10.0.0.5.", {"192.169", "10.0.0.5"}},
        {kRemove, 0, "", "", "Removed 192.169.", {"10.0.0.5"}},
    };
    // The distinct states of the list, starting with the one opened. A refused step adds nothing,
    // so the five edits taken here leave six texts.
    std::vector<std::string> texts = {window->BanList().Text()};
    for (const auto& step : steps) {
        if (step.row >= 0) {
            Select(*window, step.row);
        }
        // The fields are filled after the row is selected, so the click works with this step's
        // values whatever the selection did to them.
        window->Mask()->setText(QString::fromLatin1(step.mask));
        window->Comment()->setText(QString::fromLatin1(step.comment));
        (step.action == kAdd      ? window->AddButton()
         : step.action == kChange ? window->ChangeButton()
                                  : window->RemoveButton())
            ->click();
        EXPECT_TRUE(window->Message()->text().startsWith(QString::fromLatin1(step.message)))
            << step.mask << ": " << window->Message()->text().toStdString();
        EXPECT_EQ(Masks(*window), step.masks) << step.mask;
        if (texts.back() != window->BanList().Text()) {
            texts.push_back(window->BanList().Text());
        }
    }
    EXPECT_EQ(window->BanList().Entry(0).comment, "aimbot");
    QTreeWidgetItem* row = window->List()->topLevelItem(0);
    EXPECT_EQ(row->text(CBansWindow::kMatches), "every address 10.*.*.5");
    EXPECT_EQ(row->text(CBansWindow::kComment), "aimbot");
    EXPECT_TRUE(window->IsModified());
    EXPECT_TRUE(window->isWindowModified());

    // Undo goes back through every edit that was taken, the last first.
    for (std::size_t step = texts.size() - 1; step > 0; --step) {
        // With six texts, step runs from 5 down to 1 and each click must restore the text before
        // it, ending at texts[0], the empty list.
        ASSERT_TRUE(window->UndoButton()->isEnabled()) << step;
        window->UndoButton()->click();
        EXPECT_EQ(window->BanList().Text(), texts[step - 1]) << step;
    }
    EXPECT_FALSE(window->UndoButton()->isEnabled());
    EXPECT_TRUE(Masks(*window).empty());
    EXPECT_FALSE(window->IsModified()) << "back to the list as opened";
}

TEST_F(BansWindowTest, ASaveIsTheFileAsTheGameWritesItAndOpensAgain) {
    WriteFile(ListFile(), "set filterban 1\nsv addip 1.2.3.4\nsv addip 10.0.0.300\n");
    std::unique_ptr<CBansWindow> window = Open();
    ASSERT_EQ(window->List()->topLevelItemCount(), 2);
    EXPECT_EQ(window->Message()->text(), "Opened listip.cfg: 2 entries, 1 problem.");
    // 300 doesn't fit in a byte: 300 - 256 = 44, the number the problem has to name.
    EXPECT_TRUE(window->List()->topLevelItem(1)->text(CBansWindow::kProblem).contains("44"));
    EXPECT_TRUE(window->Refuse()->isChecked());

    // The two radio buttons stand for the filterban line: Refuse is 1 and AdmitOnly is 0, as the
    // saved text shows.
    window->AdmitOnly()->click();
    EXPECT_FALSE(window->BanList().Refuses());
    window->Mask()->setText(QStringLiteral("192.168"));
    window->Comment()->setText(QStringLiteral("LAN party"));
    window->AddButton()->click();
    ASSERT_TRUE(window->Save());
    // The filterban line comes first, and a comment stands on a line of its own above its entry.
    EXPECT_EQ(ReadFile(ListFile()),
              "set filterban 0\nsv addip 1.2.3.4\nsv addip 10.0.0.300\n// LAN party\nsv addip "
              "192.168\n");
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(window->windowTitle(), "listip.cfg[*] - Bans");
    // Undo reaches back past the save: the list differs from the file again.
    window->UndoButton()->click();
    EXPECT_TRUE(window->IsModified());

    // A hand-edited copy with CR LF line ends opens as it reads, with nothing to save.
    WriteFile(ListFile(),
              "set filterban 0\r\nsv addip 1.2.3.4\r\n// LAN party\r\nsv addip 192.168\r\n");
    std::unique_ptr<CBansWindow> again = Open();
    EXPECT_EQ(Masks(*again), (std::vector<std::string>{"1.2.3.4", "192.168"}));
    // The comment line belongs to the entry after it, so it is found on entry 1 and not on
    // 1.2.3.4.
    EXPECT_EQ(again->BanList().Entry(1).comment, "LAN party");
    EXPECT_TRUE(again->AdmitOnly()->isChecked());
    EXPECT_FALSE(again->IsModified());
}

TEST_F(BansWindowTest, OpenTakesAnyFileAndAFailedSaveKeepsTheChanges) {
    std::unique_ptr<CBansWindow> window = Open();
    const fs::path other = m_root / "bans.txt";
    WriteFile(other, "sv addip 5.6.7.8\n");
    // Answers are scripted before the call that opens the dialog, because OpenFile() asks for one
    // while it runs.
    m_platform.AnswerFileDialog(other);
    window->OpenFile();
    ASSERT_EQ(m_platform.dialogs.size(), 1u);
    EXPECT_EQ(m_platform.dialogs[0].flags, Ofn::ExistingFile);
    // The last filter lets a list with any name be picked, such as bans.txt here.
    EXPECT_EQ(m_platform.dialogs[0].filters.back().pattern, "*.*");
    EXPECT_EQ(window->Path(), other.string());
    EXPECT_EQ(Masks(*window), std::vector<std::string>{"5.6.7.8"});

    // A folder is no list: the one shown stays.
    m_platform.AnswerFileDialog(m_root / "quake2");
    m_platform.ExpectMessage("Couldn't read " + (m_root / "quake2").string() + ": it is a folder.",
                             Mb::Ok | Mb::IconStop, Id::Ok);
    window->OpenFile();
    EXPECT_EQ(window->Path(), other.string());

    window->Mask()->setText(QStringLiteral("9.9.9.9"));
    window->AddButton()->click();
    // A folder in the file's place makes the write fail whatever rights the test runs with, which
    // a read-only file would not.
    fs::remove(other);
    fs::create_directory(other);
    m_platform.ExpectMessage("Couldn't write " + other.string() + ": " +
                                 WriteResultText(WriteResult::kIsDirectory) + ".",
                             Mb::Ok | Mb::IconStop, Id::Ok);
    EXPECT_FALSE(window->Save());
    EXPECT_TRUE(window->IsModified());
}

TEST_F(BansWindowTest, ClosingWithUnsavedChangesAsksToSaveDiscardOrCancel) {
    const std::string question =
        "The ban list listip.cfg has changes that are not saved.\n\nSave them? No discards them.";
    QWidget frame;
    frame.show();
    // Declared after frame, so the window is destroyed first and leaves its parent's children. The
    // other way round, the parent would delete a child that the unique_ptr still owns.
    std::unique_ptr<CBansWindow> owned = Open(&frame);
    CBansWindow* window = owned.get();
    window->show();
    auto edit = [&] {
        window->Mask()->setText(QStringLiteral("10.0.0.5"));
        window->AddButton()->click();
    };
    edit();

    m_platform.ExpectMessage(question, Mb::YesNoCancel | Mb::IconQuestion, Id::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->IsModified());
    // The main window's close asks first, and a Cancel keeps it open.
    m_platform.ExpectMessage(question, Mb::YesNoCancel | Mb::IconQuestion, Id::Cancel);
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());

    m_platform.ExpectMessage(question, Mb::YesNoCancel | Mb::IconQuestion, Id::No);
    // No closes the window and puts the list back as it was opened, empty here, without writing a
    // file.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(window->BanList().Entries().empty()) << "the changes are discarded";
    EXPECT_FALSE(fs::exists(ListFile()));

    // The same mask is taken a second time only because the discard emptied the list; otherwise it
    // would be refused as a duplicate.
    edit();
    m_platform.ExpectMessage(question, Mb::YesNoCancel | Mb::IconQuestion, Id::Yes);
    // The Bans window is already closed, yet its unsaved edit still makes the main window ask. Yes
    // saves first and then lets the close go on.
    EXPECT_TRUE(frame.close());
    // No filterban choice was made in this test, so the 1 is what a list without a file starts
    // with.
    EXPECT_EQ(ReadFile(ListFile()), "set filterban 1\nsv addip 10.0.0.5\n");
}

}  // namespace
