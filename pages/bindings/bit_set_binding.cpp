// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/bindings/bit_set_binding.h"

#include <QAbstractButton>
#include <QGroupBox>

#include "pages/form_accessibility.h"

// Shows the bits of one int as a row of buttons and keeps that int current: a click changes its
// bit at once, so Read has nothing to fetch, and Write sets the buttons from the int. Buttons and
// described bits are paired by index, so m_boxes must keep the order of the description.
void CBitSetBinding::BindControls() {
    for (const BitLabel& bit : m_setting.bits) {
        auto* box = Require<QAbstractButton>(ChildName("_") + std::to_string(bit.bit));
        box->setText(ShownText(bit.label));
        m_boxes.push_back(box);
    }
    if (m_boxes.empty()) {
        m_host.Fault(std::string(m_setting.name) + " has no buttons");
    }
    m_pControl = m_boxes.front();
}

void CBitSetBinding::Connect(std::function<void()> notify) {
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        QAbstractButton* box = m_boxes[i];
        const int bit = m_setting.bits[i].bit;
        Listen(box, &QAbstractButton::toggled, [this, box, bit, notify] {
            m_value = WithBit(std::get<int>(m_value), bit, box->isChecked());
            // The value and caption are brought up to date before the page is told, so its
            // handlers see the new total.
            ShowTotal();
            // What the page does about the click is part of the same edit, stored with it.
            m_host.BitsChanged(m_setting);
            notify();
        });
    }
}

void CBitSetBinding::Write() {
    const auto total = static_cast<unsigned>(std::get<int>(m_value));
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        // A total of 5 (binary 101) checks bits 0 and 2 and clears bit 1. The toggled signals this
        // causes are dropped by Listen while the page exchanges data.
        m_boxes[i]->setChecked(((total >> m_setting.bits[i].bit) & 1U) != 0);
    }
    ShowTotal();
}

std::optional<std::string> CBitSetBinding::Read(SettingValue&) const {
    return std::nullopt;  // every click updates the value
}

std::vector<QWidget*> CBitSetBinding::Controls() const {
    return {m_boxes.begin(), m_boxes.end()};
}

std::vector<std::pair<QWidget*, bool>> CBitSetBinding::Marks(
    bool, const std::string& defaultValue) const {
    const auto now = static_cast<unsigned>(std::get<int>(m_value));
    const auto before = static_cast<unsigned>(ParseLeadingInt(defaultValue));
    std::vector<std::pair<QWidget*, bool>> marks;
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const unsigned bit = 1U << m_setting.bits[i].bit;
        // XOR leaves the bits that differ: 6 now against a default of 3 gives 5, so bits 0 and 2
        // are marked and bit 1 isn't.
        marks.emplace_back(m_boxes[i], ((now ^ before) & bit) != 0);
    }
    return marks;
}

void CBitSetBinding::ShowTotal() {
    if (auto* group = qobject_cast<QGroupBox*>(Label())) {
        group->setTitle(ShownText(BitSetCaption(m_setting, std::get<int>(m_value))));
    }
}
