// SPDX-License-Identifier: GPL-2.0-or-later
// A check box: 0 or 1, its text the setting's label.
#pragma once

#include "pages/bindings/binding.h"

class QAbstractButton;

class CCheckBoxBinding : public CBinding {
public:
    using CBinding::CBinding;

    void Connect(std::function<void()> notify) override;
    void Write() override;
    std::optional<std::string> Read(SettingValue& value) const override;
    int State() const override;

protected:
    void BindControls() override;

private:
    QAbstractButton* m_pBox = nullptr;
};
