// SPDX-License-Identifier: GPL-2.0-or-later
// Answers real modal windows from inside their own event loops, as a user would: each step in
// turn gets the next modal window that appears. Steps run from the event loop, so a step may
// open a further modal window (an overwrite question) for the next step to answer. A modal
// window that no step expects, or one still open after the time limit, fails the test and is
// closed, so that no test hangs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;

    explicit ModalScript(std::vector<Step> steps) : m_steps(steps.begin(), steps.end()) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(10);
        m_clock.start();
    }
    ~ModalScript() {
        if (!m_steps.empty()) {
            ADD_FAILURE() << m_steps.size() << " expected modal window(s) never appeared";
        }
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

private:
    // Generous: a loaded machine may take seconds to list a folder; a passing run takes
    // milliseconds.
    static constexpr qint64 kTimeLimitMs = 60000;

    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        const bool answered =
            std::any_of(m_answered.begin(), m_answered.end(),
                        [modal](const QPointer<QWidget>& w) { return w == modal; });
        if (answered) {
            if (m_clock.hasExpired(kTimeLimitMs)) {
                ADD_FAILURE() << "modal window still open: " << modal->metaObject()->className();
                modal->close();
            }
            return;
        }
        if (m_steps.empty()) {
            ADD_FAILURE() << "unexpected modal window: " << modal->metaObject()->className();
            modal->close();
            return;
        }
        m_answered.emplace_back(modal);
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        const QPointer<QWidget> target(modal);
        QMetaObject::invokeMethod(
            qApp,
            [step = std::move(step), target] {
                if (target != nullptr) {
                    step(target);
                }
            },
            Qt::QueuedConnection);
    }

    std::deque<Step> m_steps;
    std::vector<QPointer<QWidget>> m_answered;
    QTimer m_timer;
    QElapsedTimer m_clock;
};
