// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/edit_history.h"

#include <algorithm>
#include <utility>

void HistoryStep::Change(const std::string& variable, const std::string& before,
                         const std::string& after) {
    const auto earlier = std::find_if(changes.begin(), changes.end(),
                                      [&](const ValueChange& c) { return c.variable == variable; });
    if (earlier == changes.end()) {
        changes.push_back({variable, before, after});
    } else {
        // Only the end moves; the first `before` stays. A change from 20 to 15 and then from 15 to
        // 10 is kept as one change from 20 to 10.
        earlier->after = after;
    }
}

void CEditHistory::Clear(bool clean) {
    m_steps.clear();
    m_position = 0;
    m_clean = clean ? std::optional<std::size_t>(0) : std::nullopt;
}

void CEditHistory::Add(HistoryStep step) {
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_position), m_steps.end());
    if (m_clean && *m_clean > m_position) {
        m_clean.reset();  // the saved state was among the steps taken back
    }
    m_steps.push_back(std::move(step));
    ++m_position;
    // Dropping the oldest step shifts every later position down by one, so the current and the
    // saved position must follow. With a limit of 1000, the 1001st step brings the position back
    // to 1000 and a saved state at 3 to 2. A saved state at 0 lay before the dropped step and
    // can't be reached any more.
    while (m_steps.size() > m_limit) {
        m_steps.pop_front();
        --m_position;
        if (m_clean) {
            m_clean = *m_clean == 0 ? std::nullopt : std::optional<std::size_t>(*m_clean - 1);
        }
    }
}

const HistoryStep* CEditHistory::NextUndo() const {
    return CanUndo() ? &m_steps[m_position - 1] : nullptr;
}

const HistoryStep* CEditHistory::NextRedo() const {
    return CanRedo() ? &m_steps[m_position] : nullptr;
}

const HistoryStep& CEditHistory::Undo() {
    // The step stays in the history, where Redo finds it at the new position. The reference holds
    // until Add or Clear removes the step.
    return m_steps[--m_position];
}

const HistoryStep& CEditHistory::Redo() {
    return m_steps[m_position++];
}
