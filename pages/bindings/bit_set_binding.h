// SPDX-License-Identifier: GPL-2.0-or-later
// A bit set: a check box "<variable>_<bit>" for each bit of the description, and the total in
// the caption of its group box "<variable>Label". The bits the page shows no box for are kept.
#pragma once

#include "pages/bindings/binding.h"

class QAbstractButton;

class CBitSetBinding : public CBinding {
public:
    using CBinding::CBinding;

    void Connect(std::function<void()> notify) override;
    void Write() override;
    std::optional<std::string> Read(SettingValue& value) const override;
    std::vector<QWidget*> Controls() const override;
    // Each box whose bit is not as in the default.
    std::vector<std::pair<QWidget*, bool>> Marks(bool differs,
                                                 const std::string& defaultValue) const override;

protected:
    void BindControls() override;

private:
    void ShowTotal();

    std::vector<QAbstractButton*> m_boxes;
};
