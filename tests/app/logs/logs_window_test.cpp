// SPDX-License-Identifier: GPL-2.0-or-later
// View > Logs on files that a test writes as a server would: the logs of the config listed, the
// console log followed with its passwords masked, filtered, searched, paused and cleared, a
// standard log's frags, another file chosen, and the following stopped with the window.
#include "app/logs/logs_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <fstream>

#include "document/cfgwright_doc.h"
#include "document/directories.h"
#include "support/accessibility.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class LogsWindowTest : public ::testing::Test {
protected:
    LogsWindowTest() {
        m_directories.SetGameDirectory((m_dir / "quake2").string());
        m_directories.HomeDirectory = (m_dir / "home").string();
        fs::create_directories(m_dir / "quake2" / "skarrow");
        fs::create_directories(ConsoleLog().parent_path());
        EXPECT_EQ(m_doc.LoadDefaults(), LoadResult::kOk);
    }

    // Where Yamagi Quake II writes it below the home.
    fs::path ConsoleLog() const { return Places().front().file; }
    std::vector<ConsoleLogPlace> Places() const {
        return ConsoleLogPlaces({m_dir / "quake2", "skarrow", m_dir / "home"});
    }

    static void Append(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary | std::ios::app) << text;
    }

    // Whether the window shows `text` within five seconds.
    static bool Shows(const CLogsWindow& window, const QString& text) {
        return QTest::qWaitFor([&] { return window.Text()->toPlainText() == text; }, 5000);
    }

    TempDir m_dir;
    ScriptedPlatform m_platform;
    CDirectories m_directories;
    CCfgwrightDoc m_doc{m_platform, m_directories, CFGWRIGHT_SHIPPED_DEFAULTS};
};

TEST_F(LogsWindowTest, FollowsTheConsoleLogMaskedFilteredSearchedPausedAndCleared) {
    WriteFile(ConsoleLog(),
              "Rcon from [127.0.0.1]:42561:\nrcon \"open sesame\" status\nprobe connected\n"
              "probe: hello all\ncouldn't exec missing.cfg\n");
    CLogsWindow window(m_doc, m_directories, m_platform, nullptr);
    window.show();
    // The config's logs: where each engine writes its console log, then the mod's two.
    const int places = static_cast<int>(Places().size());
    ASSERT_EQ(window.Files()->count(), places + 2);
    EXPECT_TRUE(window.Files()->itemText(0).startsWith("Console log, Yamagi Quake II: "));
    EXPECT_TRUE(window.Files()->itemText(places).startsWith("ngLog log (nglog_logname): "));
    EXPECT_EQ(window.Files()->currentIndex(), 0) << "the first log that exists";
    EXPECT_TRUE(window.Following());
    ASSERT_TRUE(Shows(window,
                      "Rcon from [127.0.0.1]:42561:\nrcon \"********\" status\nprobe connected\n"
                      "probe: hello all\ncouldn't exec missing.cfg"))
        << window.Text()->toPlainText().toStdString();

    window.Kinds()->setCurrentIndex(window.Kinds()->findText("Chat"));
    EXPECT_EQ(window.Text()->toPlainText(), "probe: hello all");
    window.Kinds()->setCurrentIndex(0);
    window.Search()->setText("PROBE");
    EXPECT_EQ(window.Text()->toPlainText(), "probe connected\nprobe: hello all");
    Append(ConsoleLog(), "probe entered the game\n");
    EXPECT_TRUE(Shows(window, "probe connected\nprobe: hello all\nprobe entered the game"));

    // Paused, the lines are kept, and shown once it goes on.
    window.Pause()->click();
    Append(ConsoleLog(), "probe disconnected\n");
    QTest::qWait(600);
    EXPECT_EQ(window.Text()->toPlainText(),
              "probe connected\nprobe: hello all\nprobe entered "
              "the game");
    window.Pause()->click();
    EXPECT_EQ(window.Text()->toPlainText(),
              "probe connected\nprobe: hello all\nprobe entered the game\nprobe disconnected");
    window.Clear()->click();
    window.Search()->clear();
    EXPECT_EQ(window.Text()->toPlainText(), "");
    Append(ConsoleLog(), "after the clear\n");
    EXPECT_TRUE(Shows(window, "after the clear"));

    // The server started again: the view starts again with the file.
    WriteFile(ConsoleLog(), "the next run\n");
    EXPECT_TRUE(Shows(window, "the next run"));
    EXPECT_NE(window.State()->text().indexOf("from its start"), -1)
        << window.State()->text().toStdString();

    const QStringList faults = NamingFaults(&window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    const QStringList clashes = MnemonicClashes(&window);
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();

    window.hide();
    EXPECT_FALSE(window.Following());
}

TEST_F(LogsWindowTest, AStandardLogShowsTheFragsOfTheCurrentMapAndAnotherFileCanBeChosen) {
    const fs::path frags = m_dir / "quake2" / "skarrow" / "frags.log";
    WriteFile(frags,
              "\t\tStdLog\t1.2\n\t\tMap\tq2dm1\n\t\tPlayerConnect\tAnna\t\t0.1\n"
              "Anna\tBen\tKill\tRailgun\t1\t12.5\nAnna\tBen\tKill\tRailgun\t1\t14.0\n");
    CLogsWindow window(m_doc, m_directories, m_platform, nullptr);
    window.show();
    // No console log exists: the mod's standard log is followed.
    EXPECT_EQ(window.Files()->currentText(),
              "Standard log (sl_filename): " +
                  QDir::toNativeSeparators(QString::fromStdString(frags.string())));
    QTableWidget* table = window.Frags();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->rowCount() == 2; }, 5000));
    EXPECT_TRUE(table->isVisible());
    table->sortItems(1, Qt::DescendingOrder);
    EXPECT_EQ(table->item(0, 0)->text(), "Anna");
    EXPECT_EQ(table->item(0, 1)->text(), "2");
    EXPECT_EQ(table->item(1, 0)->text(), "Ben");
    EXPECT_EQ(table->item(1, 2)->text(), "2");
    Append(frags, "\t\tMap\tq2dm2\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->rowCount() == 0; }, 5000));

    const fs::path other = m_dir / "other.log";
    WriteFile(other, "a line of another log\n");
    m_platform.AnswerFileDialog(other);
    window.findChild<QPushButton*>("chooseFile")->click();
    EXPECT_TRUE(Shows(window, "a line of another log"));
    EXPECT_TRUE(window.Files()->currentText().startsWith("Chosen file: "));
    EXPECT_FALSE(table->isVisible());
    // Listed anew, the config's files keep the one followed.
    window.Refresh();
    EXPECT_TRUE(window.Files()->currentText().startsWith("Chosen file: "));
}

}  // namespace
