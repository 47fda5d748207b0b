// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/bindings/check_box_binding.h"

#include <QCheckBox>

#include "pages/form_accessibility.h"

// Shows an int setting as one check box: Write sets the box from the value, and Read takes 0 or 1
// back through State.
void CCheckBoxBinding::BindControls() {
    auto* box = Require<QCheckBox>(m_setting.name);
    box->setText(ShownText(m_setting.label));
    m_pBox = box;
    m_pControl = box;
}

void CCheckBoxBinding::Connect(std::function<void()> notify) {
    Listen(m_pBox, &QAbstractButton::toggled, std::move(notify));
}

void CCheckBoxBinding::Write() {
    // Any value but 0 shows as checked, so a 2 is read back as 1.
    m_pBox->setChecked(std::get<int>(m_value) != 0);
}

std::optional<std::string> CCheckBoxBinding::Read(SettingValue& value) const {
    value = State();
    return std::nullopt;
}

int CCheckBoxBinding::State() const {
    return m_pBox->isChecked() ? 1 : 0;
}
