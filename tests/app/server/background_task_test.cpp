// SPDX-License-Identifier: GPL-2.0-or-later
// Server work runs off the window's thread, and a window that closes never waits for it: not for
// work stuck where no cancel reaches, not for a server that never answers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QThread>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/server/server_console_window.h"
#include "platform/background_task.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(BackgroundTaskTest, TheResultComesBackOnTheWindowsThread) {
    CBackgroundTask task(nullptr);
    QThread* workedOn = nullptr;
    QThread* doneOn = nullptr;
    int result = 0;
    ASSERT_TRUE(task.Run<int>(
        [&workedOn](const std::atomic<bool>&) {
            workedOn = QThread::currentThread();
            return 42;
        },
        [&](int value) {
            doneOn = QThread::currentThread();
            result = value;
        }));
    EXPECT_TRUE(task.Busy());
    EXPECT_FALSE(task.Run<int>([](const std::atomic<bool>&) { return 0; }, [](int) {}))
        << "one task at a time";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !task.Busy(); }, 5000));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(doneOn, QThread::currentThread());
    EXPECT_NE(workedOn, QThread::currentThread());
}

// Whatever the work throws ends its task with a message, on the window's thread; nothing
// escapes the thread to end the program.
TEST(BackgroundTaskTest, WhatTheWorkThrowsComesBackAsAFailureWithAMessage) {
    const struct {
        std::function<int()> work;
        const char* message;
    } cases[] = {
        {[]() -> int { throw std::bad_alloc(); }, "Cfgwright ran out of memory for this work."},
        {[]() -> int { throw std::runtime_error("the disk went away"); },
         "This work stopped on an error: the disk went away."},
        {[]() -> int { throw 7; }, "This work stopped on an unknown error."},
    };
    for (const auto& c : cases) {
        CBackgroundTask task(nullptr);
        bool done = false;
        std::string failure;
        QThread* failedOn = nullptr;
        ASSERT_TRUE(task.Run<int>([work = c.work](const std::atomic<bool>&) { return work(); },
                                  [&done](int) { done = true; },
                                  [&](const std::string& message) {
                                      failure = message;
                                      failedOn = QThread::currentThread();
                                  }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !task.Busy(); }, 5000)) << c.message;
        EXPECT_FALSE(done);
        EXPECT_EQ(failure, c.message);
        EXPECT_EQ(failedOn, QThread::currentThread());
    }
    // Without a failure callback the task just ends, free for the next.
    CBackgroundTask task(nullptr);
    ASSERT_TRUE(
        task.Run<int>([](const std::atomic<bool>&) -> int { throw std::bad_alloc(); }, [](int) {}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !task.Busy(); }, 5000));
}

TEST(BackgroundTaskTest, AWindowThatGoesNeverWaitsForItsWork) {
    // Work that ignores the cancel for a second, as a look-up in the system's resolver does.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    bool done = false;
    auto task = std::make_unique<CBackgroundTask>(nullptr);
    ASSERT_TRUE(task->Run<int>(
        [finished, cancelled](const std::atomic<bool>& cancel) {
            std::this_thread::sleep_for(1s);
            *cancelled = cancel.load();
            *finished = true;
            return 1;
        },
        [&done](int) { done = true; }));
    const auto start = Clock::now();
    task.reset();
    EXPECT_LT(Clock::now() - start, 500ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished->load(); }, 5000));
    QTest::qWait(100);  // time for a result that would come back
    EXPECT_TRUE(cancelled->load());
    EXPECT_FALSE(done) << "no result reaches a task that is gone";
}

#ifndef _WIN32
TEST(BackgroundTaskTest, ClosingTheConsoleCancelsACommandToASilentServer) {
    // A port on 127.0.0.1 that takes the command and never answers.
    const int silent = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<const sockaddr*>(&local), sizeof local), 0);
    socklen_t size = sizeof local;
    getsockname(silent, reinterpret_cast<sockaddr*>(&local), &size);
    const CServerConnection connection{{"127.0.0.1", ntohs(local.sin_port)}, "secret"};

    CServerConsoleWindow window(connection, nullptr);
    window.show();
    window.Command()->setText(QStringLiteral("status"));
    window.Send();
    const auto start = Clock::now();
    window.close();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window.Output()->toPlainText().endsWith(QStringLiteral("(cancelled)")); },
        3000))
        << window.Output()->toPlainText().toStdString();
    EXPECT_LT(Clock::now() - start, 3s) << "the console waits 10 s for an answer otherwise";
    close(silent);
}
#endif

}  // namespace
