// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/bindings/radio_group_binding.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <algorithm>
#include <utility>

#include "pages/form_accessibility.h"

// Ties an integer setting to a row of radio buttons, where a button's position in m_buttons is the
// value. BindControls must run first, since it fills that list in item order and creates the group
// that Write later fetches from the first button. Connect then reports changes, and State turns
// the checks back into an index for Read.
void CRadioGroupBinding::BindControls() {
    for (std::size_t i = 0; i < m_setting.items.size(); ++i) {
        auto* button = Require<QAbstractButton>(ChildName("_") + std::to_string(i));
        button->setText(ShownText(m_setting.items[i]));
        m_buttons.push_back(button);
    }
    if (m_buttons.empty()) {
        m_host.Fault(std::string(m_setting.name) + " has no buttons");
    }
    // The group's buttons exclude one another, whatever else shares their parent.
    auto* group = new QButtonGroup(m_buttons.front()->parent());
    for (QAbstractButton* button : m_buttons) {
        button->setAutoExclusive(false);
        group->addButton(button);
    }
    group->setExclusive(true);
    m_pControl = m_buttons.front();
}

void CRadioGroupBinding::Connect(std::function<void()> notify) {
    for (QAbstractButton* button : m_buttons) {
        // The button that is checked tells; the one that lost its check does not.
        Listen(button, &QAbstractButton::toggled, [button, notify] {
            if (button->isChecked()) {
                notify();
            }
        });
    }
}

void CRadioGroupBinding::Write() {
    const int checked = std::get<int>(m_value);
    QButtonGroup* group = m_buttons.front()->group();
    // An exclusive group refuses to uncheck its checked button, so -1 could not clear the row
    // without this.
    group->setExclusive(false);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        // cmp_equal compares across signedness: -1 matches no index, and neither does 4 with four
        // buttons, so both leave all unchecked.
        m_buttons[i]->setChecked(std::cmp_equal(i, checked));
    }
    group->setExclusive(true);
}

std::optional<std::string> CRadioGroupBinding::Read(SettingValue& value) const {
    // Having no button checked is no error: -1 is read like any other value.
    value = State();
    return std::nullopt;
}

int CRadioGroupBinding::State() const {
    const auto checked = std::find_if(m_buttons.begin(), m_buttons.end(),
                                      [](const QAbstractButton* b) { return b->isChecked(); });
    // With the third button checked the distance is 2.
    return checked == m_buttons.end() ? -1 : static_cast<int>(checked - m_buttons.begin());
}

std::vector<QWidget*> CRadioGroupBinding::Controls() const {
    return {m_buttons.begin(), m_buttons.end()};
}
