// SPDX-License-Identifier: GPL-2.0-or-later
// An edit box: a whole number, a real number or a text, read with the setting's checks; with
// a track bar "<variable>Slider" kept in step with it when the form has one.
#pragma once

#include "pages/bindings/binding.h"

class QAbstractSlider;
class QLineEdit;

class CEditBinding : public CBinding {
public:
    using CBinding::CBinding;

    void Connect(std::function<void()> notify) override;
    void Write() override;
    std::optional<std::string> Read(SettingValue& value) const override;
    bool EndsOnChange() const override { return false; }

protected:
    void BindControls() override;

    QLineEdit* m_pEdit = nullptr;

private:
    QAbstractSlider* m_pSlider = nullptr;
};
