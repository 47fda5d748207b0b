// SPDX-License-Identifier: GPL-2.0-or-later
// Blocking work (a server's status query, a console command, a push; reading the installed maps
// or a map file) run on a thread of its own, whose result comes back on the window's thread. One
// task runs at a time. Cancel ends its waits within a twentieth of a second; neither Cancel nor
// the window's close ever waits for the work: a task cancelled by its window's end finishes
// alone, and its result is dropped. Whatever the work throws, and a thread that can't be started,
// comes back as a failure with a message for people: nothing escapes the thread.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

class CBackgroundTask : public QObject {
public:
    explicit CBackgroundTask(QObject* parent) : QObject(parent) {}
    ~CBackgroundTask() override {
        if (m_pRunning != nullptr) {
            m_pRunning->cancel = true;
            // The work may be about to post its result: from here on it posts nothing.
            const std::lock_guard lock(m_pRunning->mutex);
            m_pRunning->receiver = nullptr;
        }
    }
    CBackgroundTask(const CBackgroundTask&) = delete;
    CBackgroundTask& operator=(const CBackgroundTask&) = delete;

    // From Run until its result has come back.
    bool Busy() const { return m_pRunning != nullptr; }
    void Cancel() {
        if (m_pRunning != nullptr) {
            m_pRunning->cancel = true;
        }
    }

    // Runs `work` with the cancel flag on its own thread, then `done` with its result here;
    // false, and nothing run, while another task is busy. When the work throws, or its thread
    // can't start, `failed` runs here in place of `done` with what went wrong ("Cfgwright ran
    // out of memory for this work."); without `failed` the task just ends. `work` must hold
    // copies of what it uses: it may outlive the window.
    template <typename Result>
    bool Run(std::function<Result(const std::atomic<bool>&)> work, std::function<void(Result)> done,
             std::function<void(const std::string&)> failed = {}) {
        if (Busy()) {
            return false;
        }
        auto running = std::make_shared<Running>();
        running->receiver = this;
        m_pRunning = running;
        try {
            std::thread([running, work = std::move(work), done = std::move(done), failed] {
                try {
                    auto result = std::make_shared<Result>(work(running->cancel));
                    Post(*running, [done, result] { done(std::move(*result)); });
                } catch (...) {
                    PostFailure(*running, failed, std::current_exception(), false);
                }
            }).detach();
        } catch (...) {
            PostFailure(*running, failed, std::current_exception(), true);
        }
        return true;
    }

    // What an exception thrown by the work, or by the start of its thread, says to people.
    static std::string WhatWentWrong(std::exception_ptr thrown, bool starting) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            return "Cfgwright ran out of memory for this work.";
        } catch (const std::exception& error) {
            if (starting) {
                return std::string("Cfgwright could not start a thread for this work: ") +
                       error.what() + ".";
            }
            return std::string("This work stopped on an error: ") + error.what() + ".";
        } catch (...) {
            return "This work stopped on an unknown error.";
        }
    }

private:
    // What the task and its thread share.
    struct Running {
        std::atomic<bool> cancel = false;
        std::mutex mutex;
        CBackgroundTask* receiver = nullptr;  // null once the task is gone
    };

    // Runs `then` on the task's thread once the task is free again; nothing when the task is
    // gone. A result still queued when the task goes is dropped with the task's events.
    static void Post(Running& running, std::function<void()> then) {
        const std::lock_guard lock(running.mutex);
        if (running.receiver == nullptr) {
            return;
        }
        CBackgroundTask* const task = running.receiver;
        QMetaObject::invokeMethod(
            task,
            [task, then = std::move(then)] {
                task->m_pRunning.reset();
                then();
            },
            Qt::QueuedConnection);
    }
    static void PostFailure(Running& running, const std::function<void(const std::string&)>& failed,
                            std::exception_ptr thrown, bool starting) noexcept {
        try {
            Post(running, [failed, message = WhatWentWrong(thrown, starting)] {
                if (failed) {
                    failed(message);
                }
            });
        } catch (...) {
            // Without memory even for the message, the task stays busy; the program goes on.
        }
    }

    std::shared_ptr<Running> m_pRunning;
};
