// SPDX-License-Identifier: GPL-2.0-or-later
// File dialogs, shown for real over real folders and answered as a user would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/qt_platform.h"
#include "support/modal_script.h"
#include "support/temp_dir.h"

namespace {

// Shows the platform's file dialog over a temporary folder and answers it from a ModalScript.
// FileDialog returns only once the dialog is closed, so a test sets up the script first, makes the
// call inside the script's scope, and then checks the result and the current directory. An
// accepted dialog moves the current directory to the folder of the chosen file; a cancelled one
// leaves it alone. The helpers find the inner widgets by the object names Qt gives them, so they
// depend on Qt's own dialog and not a native one.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The current directory belongs to the whole process, and an accepted dialog changes it.
        // It is put back in TearDown, which runs before the temporary folder is destroyed, so
        // later tests don't start in a folder that is gone.
        m_startDirectory = QDir::currentPath();
        // One name has no extension and one differs from it only by ".exe", so a filter or a
        // completion that mixes them up shows.
        for (const char* name : {"quake2", "quake2.exe", "readme.txt", "server.cfg"}) {
            WriteFile(folder / name, "x");
        }
    }
    void TearDown() override { QDir::setCurrent(m_startDirectory); }

    // Types a name into the file name box, as the user does before OK.
    static void Type(QFileDialog* dialog, const char* name) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // A fatal assertion only leaves this helper; the calling step goes on and still accepts
        // the dialog.
        ASSERT_NE(edit, nullptr);
        // The user types into the focused box: the dialog drops the selection of what was
        // typed before only while the box has the focus.
        QApplication::setActiveWindow(dialog);
        edit->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->hasFocus(); }, 5000));
        // The box may already hold the request's initial name; with it selected, the first key
        // replaces it.
        edit->selectAll();
        QTest::keyClicks(edit, name);
    }

    static std::vector<std::string> FilterTexts(QFileDialog* dialog) {
        std::vector<std::string> texts;
        const auto* box = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // Without a combo box the list stays empty, so the caller's comparison fails instead of
        // crashing.
        for (int i = 0; box != nullptr && i < box->count(); ++i) {
            texts.push_back(box->itemText(i).toStdString());
        }
        return texts;
    }

    // The names the dialog lists, once its folder has been read (it reads in the background).
    static std::vector<std::string> ListedNames(QFileDialog* dialog,
                                                const std::vector<std::string>& expected) {
        const auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        std::vector<std::string> names;
        // Run again and again by qWaitFor until the names match, so each run starts from an empty
        // list.
        const auto read = [&] {
            names.clear();
            if (view == nullptr) {
                return false;
            }
            const QAbstractItemModel* model = view->model();
            // Only rows under the root index belong to the folder on show; the model holds other
            // folders as well.
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                names.push_back(
                    model->index(row, 0, view->rootIndex()).data().toString().toStdString());
            }
            // Sorting makes the result independent of the order in the view, so `expected` has to
            // be given in sorted order too.
            std::sort(names.begin(), names.end());
            return names == expected;
        };
        // The caller compares what is listed by then.
        static_cast<void>(QTest::qWaitFor(read, 20000));
        return names;
    }

    TempDir folder;

private:
    QString m_startDirectory;
};

TEST_F(FileDialogTest, AllFilesListsFilesWithoutExtension) {
    FileDialogRequest request;
    request.initialFileName = "quake2.exe";
    request.flags |= Ofn::ExistingFile;
    // No filter is selected in the request, so the dialog starts with the first, which lists
    // quake2.exe alone.
    request.filters = {{"Executables (*.exe)", "*.exe"}, {"All Files (*.*)", "*.*"}};
    request.initialDirectory = folder.Path().string();

    QtPlatform platform;
    std::optional<FileDialogResult> chosen;
    {
        const ModalScript script({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Open");
            EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
            EXPECT_EQ(FilterTexts(dialog),
                      (std::vector<std::string>{"Executables (*.exe)", "All Files (*.*)"}));
            EXPECT_EQ(ListedNames(dialog, {"quake2.exe"}), std::vector<std::string>{"quake2.exe"});

            // Index 1 is "All Files (*.*)". Taken as a plain wildcard, "*.*" would need a dot in
            // the name and miss "quake2"; here it has to list all four files.
            dialog->selectNameFilter(dialog->nameFilters().at(1));
            const std::vector<std::string> all = {"quake2", "quake2.exe", "readme.txt",
                                                  "server.cfg"};
            EXPECT_EQ(ListedNames(dialog, all), all);

            Type(dialog, "quake2");
            // QFileDialog::accept() is protected, but it is public in QDialog; the call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        }});
        chosen = platform.FileDialog(request);
    }
    ASSERT_TRUE(chosen.has_value());
    // The name is taken exactly as typed: no ".exe" is added from the first filter or the initial
    // name.
    EXPECT_EQ(chosen->fullPath, (folder / "quake2").string());
    EXPECT_EQ(chosen->fileName, "quake2");
    EXPECT_EQ(platform.CurrentDirectory(), folder.Path().string());
}

TEST_F(FileDialogTest, ANameTypedIntoTheEmptiedBoxIsTaken) {
    // Started from a sibling folder, Qt lists the common parent too and keeps the dialog's
    // own folder selected beside the typed name.
    const std::filesystem::path game = folder / "game";
    std::filesystem::create_directories(game);
    std::filesystem::create_directories(folder / "start");
    WriteFile(game / "quake2", "x");
    // Both names exist, so a dialog that kept the initial quake2.exe would also find an existing
    // file; only the path compared at the end tells them apart.
    WriteFile(game / "quake2.exe", "x");
    QDir::setCurrent(QString::fromStdString((folder / "start").string()));
    FileDialogRequest request;
    request.initialFileName = "quake2.exe";
    request.flags |= Ofn::ExistingFile;
    request.filters = {{"Executables (*.exe)", "*.exe"}, {"All Files (*.*)", "*.*"}};
    // Counted from zero: 1 opens the dialog with "All Files (*.*)".
    request.selectedFilter = 1;
    request.initialDirectory = game.string();

    QtPlatform platform;
    std::optional<FileDialogResult> chosen;
    {
        const ModalScript script({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            const auto* filter = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            EXPECT_EQ(filter->currentText(), "All Files (*.*)");
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QApplication::setActiveWindow(dialog);
            edit->setFocus();
            // Emptied outright, where Type() selects the old text and types over it.
            edit->clear();
            QTest::keyClicks(edit, "quake2");
            static_cast<QDialog*>(dialog)->accept();
        }});
        chosen = platform.FileDialog(request);
    }
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->fullPath, (game / "quake2").string());
}

TEST_F(FileDialogTest, SaveAddsTheExtensionAndAsksBeforeReplacing) {
    FileDialogRequest request;
    request.open = false;
    // Added to a name typed without an extension: "server" becomes "server.cfg", which SetUp has
    // created, so the overwrite question follows.
    request.defaultExtension = "cfg";
    request.flags |= Ofn::NewFile | Ofn::OverwritePrompt;
    request.filters = {{"Config Files (*.cfg)", "*.cfg"}, {"All Files (*.*)", "*.*"}};
    request.initialDirectory = folder.Path().string();

    QtPlatform platform;
    std::optional<FileDialogResult> chosen;
    QString question;
    {
        // The steps answer the modal windows in the order they appear. Accepting the first brings
        // up the question while FileDialog is still running, and the second step answers that.
        const ModalScript script({[](QWidget* modal) {
                                      auto* dialog = qobject_cast<QFileDialog*>(modal);
                                      ASSERT_NE(dialog, nullptr);
                                      EXPECT_EQ(dialog->windowTitle(), "Save As");
                                      Type(dialog, "server");
                                      static_cast<QDialog*>(dialog)->accept();
                                  },
                                  [&question](QWidget* modal) {
                                      auto* box = qobject_cast<QMessageBox*>(modal);
                                      ASSERT_NE(box, nullptr);
                                      // Copied out while the box exists; the check comes after the
                                      // call has returned.
                                      question = box->text();
                                      box->button(QMessageBox::Yes)->click();
                                  }});
        chosen = platform.FileDialog(request);
    }
    EXPECT_TRUE(question.contains(QStringLiteral("server.cfg"))) << question.toStdString();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->fullPath, (folder / "server.cfg").string());
    EXPECT_EQ(chosen->fileName, "server.cfg");
    EXPECT_EQ(platform.CurrentDirectory(), folder.Path().string());

    // A new name is taken without a question.
    {
        // One step is enough, as no ctf.cfg exists and so no question comes up.
        const ModalScript script({[](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            Type(dialog, "ctf");
            static_cast<QDialog*>(dialog)->accept();
        }});
        chosen = platform.FileDialog(request);
    }
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->fileName, "ctf.cfg");
}

TEST_F(FileDialogTest, CancelChoosesNothingAndKeepsTheCurrentDirectory) {
    FileDialogRequest request;
    request.flags |= Ofn::ExistingFile;
    request.initialDirectory = folder.Path().string();

    QtPlatform platform;
    // SetUp doesn't enter the temporary folder, so this differs from the request's initial
    // directory and a change to that folder would be noticed.
    const std::optional<std::string> before = platform.CurrentDirectory();
    std::optional<FileDialogResult> chosen;
    {
        // Closing a QDialog rejects it, just as the Cancel button does.
        const ModalScript script({[](QWidget* modal) { modal->close(); }});
        chosen = platform.FileDialog(request);
    }
    EXPECT_FALSE(chosen.has_value());
    EXPECT_EQ(platform.CurrentDirectory(), before);
}

}  // namespace
