// SPDX-License-Identifier: GPL-2.0-or-later
// A drop-down list: the index of the chosen item, -1 for none; and the list of weapons, whose
// items stand for the weapons' bit values.
#pragma once

#include "pages/bindings/binding.h"

class QComboBox;

class CListBinding : public CBinding {
public:
    using CBinding::CBinding;

    void Connect(std::function<void()> notify) override;
    void Write() override;
    std::optional<std::string> Read(SettingValue& value) const override;
    int State() const override;
    bool ReadsPageOnChange() const override { return true; }

protected:
    void BindControls() override;

    QComboBox* m_pList = nullptr;
};

class CWeaponListBinding : public CListBinding {
public:
    using CListBinding::CListBinding;

    void Write() override;
    std::optional<std::string> Read(SettingValue& value) const override;
};
