// SPDX-License-Identifier: GPL-2.0-or-later
// The history of the document's edits, for Undo and Redo: each step is what one edit changed
// in the settings table, with the values before and after, and a name for the Edit menu
// ("Change of Timelimit"). A step that replaced the whole table (File > Reset to Defaults)
// holds the document's content before and after instead. The history knows which of its
// states is the one last saved or opened.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/config_file.h"
#include "store/settings_table.h"

// One variable's value before and after a step, as the table keeps it.
struct ValueChange {
    std::string variable;
    std::string before;
    std::string after;
    friend bool operator==(const ValueChange&, const ValueChange&) = default;
};

// What a step that replaces the whole content puts back: the table, its defaults and the lines
// that no page edits, with what they set and the files they run.
struct DocumentContent {
    SettingsTable table;
    SettingsTable defaults;
    ConfigLayout layout;
    std::vector<TreeProblem> treeProblems;
    std::vector<TreeFile> treeFiles;
    std::string limit;                      // as CCfgwrightDoc::ReadingLimit
    std::optional<std::string> layoutText;  // the text the layout was read from
};

struct HistoryStep {
    std::string name;
    std::vector<ValueChange> changes;  // in the order they were made
    // Both set for a step that replaced the whole content, else both null.
    std::shared_ptr<const DocumentContent> contentBefore;
    std::shared_ptr<const DocumentContent> contentAfter;

    bool ReplacesContent() const { return contentBefore != nullptr; }
    // Keeps `variable`'s change, or makes its earlier change of the step end at `after`.
    void Change(const std::string& variable, const std::string& before, const std::string& after);
};

class CEditHistory {
public:
    // The oldest steps go once there are more than this.
    static constexpr std::size_t kDefaultLimit = 1000;
    explicit CEditHistory(std::size_t limit = kDefaultLimit) : m_limit(limit) {}

    // Forgets every step. The state now is the clean one when `clean`, else no state is
    // until MarkClean.
    void Clear(bool clean);
    // A new step after the current state; the steps that Redo would have put back are gone.
    void Add(HistoryStep step);

    bool CanUndo() const { return m_position > 0; }
    bool CanRedo() const { return m_position < m_steps.size(); }
    // The step that Undo or Redo would take back or put back, or null.
    const HistoryStep* NextUndo() const;
    const HistoryStep* NextRedo() const;
    // Moves back over the step before the current state, or forward over the one after it,
    // and returns that step; only when CanUndo or CanRedo.
    const HistoryStep& Undo();
    const HistoryStep& Redo();

    // The state now is the one last saved.
    void MarkClean() { m_clean = m_position; }
    bool IsClean() const { return m_clean == m_position; }
    std::size_t Size() const { return m_steps.size(); }

private:
    std::deque<HistoryStep> m_steps;
    std::size_t m_position = 0;              // the number of steps behind the current state
    std::optional<std::size_t> m_clean = 0;  // the position of the saved state, if any
    std::size_t m_limit;
};
