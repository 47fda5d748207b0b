// SPDX-License-Identifier: GPL-2.0-or-later
// Blocking server work (a status query, a console command, a push) run on a thread of its own,
// whose result comes back on the window's thread. One task runs at a time. Cancel ends its waits
// within a twentieth of a second; neither Cancel nor the window's close ever waits for the work:
// a task cancelled by its window's end finishes alone, and its result is dropped.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CServerTask : public QObject {
public:
    explicit CServerTask(QObject* parent) : QObject(parent) {}
    ~CServerTask() override {
        if (m_pRunning != nullptr) {
            m_pRunning->cancel = true;
            // The work may be about to post its result: from here on it posts nothing.
            const std::lock_guard lock(m_pRunning->mutex);
            m_pRunning->receiver = nullptr;
        }
    }
    CServerTask(const CServerTask&) = delete;
    CServerTask& operator=(const CServerTask&) = delete;

    // From Run until its result has come back.
    bool Busy() const { return m_pRunning != nullptr; }
    void Cancel() {
        if (m_pRunning != nullptr) {
            m_pRunning->cancel = true;
        }
    }

    // Runs `work` with the cancel flag on its own thread, then `done` with its result here;
    // false, and nothing run, while another task is busy. `work` must hold copies of what it
    // uses: it may outlive the window.
    template <typename Result>
    bool Run(std::function<Result(const std::atomic<bool>&)> work,
             std::function<void(Result)> done) {
        if (Busy()) {
            return false;
        }
        auto running = std::make_shared<Running>();
        running->receiver = this;
        m_pRunning = running;
        std::thread([running, work = std::move(work), done = std::move(done)] {
            auto result = std::make_shared<Result>(work(running->cancel));
            const std::lock_guard lock(running->mutex);
            if (running->receiver == nullptr) {
                return;
            }
            // A result still queued when the task goes is dropped with the task's events.
            CServerTask* const task = running->receiver;
            QMetaObject::invokeMethod(
                task,
                [task, done, result] {
                    task->m_pRunning.reset();
                    done(std::move(*result));
                },
                Qt::QueuedConnection);
        }).detach();
        return true;
    }

private:
    // What the task and its thread share.
    struct Running {
        std::atomic<bool> cancel = false;
        std::mutex mutex;
        CServerTask* receiver = nullptr;  // null once the task is gone
    };

    std::shared_ptr<Running> m_pRunning;
};
