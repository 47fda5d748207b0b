// SPDX-License-Identifier: GPL-2.0-or-later
// Starting real processes, the current directory, the status bar and the editor.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QObject>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/qt_platform.h"
#include "support/temp_dir.h"

namespace {

// The lines the stand-in game wrote for its runs, once a run has ended.
std::vector<std::string> WaitForGameLog(const std::filesystem::path& log) {
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ReadFile(log).find("--end--\n") != std::string::npos; }, 10000))
        << "the game never finished";
    std::vector<std::string> lines;
    std::istringstream content(ReadFile(log));
    for (std::string line; std::getline(content, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(StartProcessTest, ArgumentsAndWorkingDirectoryArriveIntact) {
    TempDir folder;
    // A program and a working directory with blanks, as under "Program Files".
    const std::filesystem::path gameFolder = folder / "Quake 2";
    std::filesystem::create_directories(gameFolder / "skarrow");
    const std::filesystem::path game = gameFolder / "fake game";
    std::filesystem::copy_file(CFGWRIGHT_FAKE_GAME, game);
    const std::filesystem::path log = folder / "game.log";
    qputenv("CFGWRIGHT_FAKE_GAME_LOG", QByteArray::fromStdString(log.string()));

    const std::vector<std::string> arguments = {
        "+set",
        "game",
        "skarrow",
        "+set",
        "basedir",
        gameFolder.string(),
        "+exec",
        "my \"best\" server.cfg",      // quotes stay quotes
        "",                            // an empty argument stays one
        "a;b && c $HOME `x` | d > e",  // nothing here reaches a shell
    };
    QtPlatform platform;
    const bool started = platform.StartProcess(game.string(), arguments, gameFolder.string());
    qunsetenv("CFGWRIGHT_FAKE_GAME_LOG");
    ASSERT_TRUE(started);

    std::vector<std::string> expected = {gameFolder.string()};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    expected.push_back("--end--");
    EXPECT_EQ(WaitForGameLog(log), expected);
    EXPECT_FALSE(std::filesystem::exists(folder / "e"));
}

TEST(StartProcessTest, MissingProgramOrWorkingDirectoryIsReported) {
    TempDir folder;
    QtPlatform platform;
    EXPECT_FALSE(platform.StartProcess((folder / "quake2").string(), {}, folder.Path().string()));
    EXPECT_FALSE(platform.StartProcess(CFGWRIGHT_FAKE_GAME, {}, (folder / "missing").string()));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing" / "fake_game.log"));
}

TEST(CurrentDirectoryTest, ChangesAndReportsFailure) {
    TempDir folder;
    const QString start = QDir::currentPath();
    QtPlatform platform;

    ASSERT_TRUE(platform.ChangeDirectory(folder.Path().string()));
    EXPECT_EQ(platform.CurrentDirectory(), folder.Path().string());
    EXPECT_FALSE(platform.ChangeDirectory((folder / "missing").string()));
    EXPECT_EQ(platform.CurrentDirectory(), folder.Path().string());

#ifndef _WIN32
    // A working directory that was removed cannot be read. (Windows removes no folder that a
    // program works in.)
    const std::filesystem::path removed = folder / "removed";
    std::filesystem::create_directories(removed);
    ASSERT_TRUE(platform.ChangeDirectory(removed.string()));
    std::filesystem::remove(removed);
    EXPECT_EQ(platform.CurrentDirectory(), std::nullopt);
#endif

    QDir::setCurrent(start);
}

TEST(StatusLineTest, ReplacesTheMessageUntilTheNextOne) {
    QtPlatform platform;
    platform.SetStatusLine("no status bar yet: nothing happens");

    auto bar = std::make_unique<QStatusBar>();
    platform.SetStatusBar(bar.get());
    platform.SetStatusLine("Hostname can't be empty!");
    EXPECT_EQ(bar->currentMessage(), "Hostname can't be empty!");
    platform.SetStatusLine("Ready");
    EXPECT_EQ(bar->currentMessage(), "Ready");

    bar.reset();
    platform.SetStatusLine("the status bar is gone: nothing happens");
}

// Stands in for the desktop's handler of local files.
class FileOpener : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

#ifndef Q_OS_WIN
TEST(EditorTest, OpensTheFileItself) {
    FileOpener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "Open");
    QtPlatform platform;
    // Characters that mean something else in a URL.
    const std::string path = "/srv/quake 2/skarrow/motd #1 100%.txt";
    const bool opened = platform.OpenInEditor(path);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    EXPECT_TRUE(opened);
    ASSERT_EQ(opener.opened.size(), 1U);
    EXPECT_EQ(opener.opened.front().toLocalFile().toStdString(), path);
}
#endif

}  // namespace

#include "process_test.moc"
