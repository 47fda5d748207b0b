// SPDX-License-Identifier: GPL-2.0-or-later
// A radio group: the buttons "<variable>_<n>", one for each item, and the index of the checked
// one, -1 for none.
#pragma once

#include "pages/bindings/binding.h"

class QAbstractButton;

class CRadioGroupBinding : public CBinding {
public:
    using CBinding::CBinding;

    void Connect(std::function<void()> notify) override;
    void Write() override;
    std::optional<std::string> Read(SettingValue& value) const override;
    int State() const override;
    std::vector<QWidget*> Controls() const override;

protected:
    void BindControls() override;

private:
    std::vector<QAbstractButton*> m_buttons;
};
