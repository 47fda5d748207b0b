// SPDX-License-Identifier: GPL-2.0-or-later
// Blocking server work (a status query, a console command, a push) run on a thread of its own,
// whose result comes back on the window's thread. One task runs at a time; Cancel ends its wait
// within a twentieth of a second, and the window waits for it when it closes.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class CServerTask : public QObject {
public:
    explicit CServerTask(QObject* parent) : QObject(parent) {}
    ~CServerTask() override { Finish(); }

    bool Busy() const { return m_pThread != nullptr && !m_pThread->isFinished(); }
    void Cancel() { m_cancel = true; }

    // Runs `work` with the cancel flag on its own thread, then `done` with its result here;
    // false, and nothing run, while another task is busy.
    template <typename Result>
    bool Run(std::function<Result(const std::atomic<bool>&)> work,
             std::function<void(Result)> done) {
        if (Busy()) {
            return false;
        }
        Finish();
        m_cancel = false;
        m_pThread.reset(QThread::create([this, work = std::move(work), done = std::move(done)] {
            auto result = std::make_shared<Result>(work(m_cancel));
            QMetaObject::invokeMethod(
                this, [done, result] { done(std::move(*result)); }, Qt::QueuedConnection);
        }));
        m_pThread->start();
        return true;
    }

private:
    void Finish() {
        if (m_pThread != nullptr) {
            m_cancel = true;
            m_pThread->wait();
            m_pThread.reset();
        }
    }

    std::atomic<bool> m_cancel = false;
    std::unique_ptr<QThread> m_pThread;
};
