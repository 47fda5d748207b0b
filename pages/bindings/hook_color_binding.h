// SPDX-License-Identifier: GPL-2.0-or-later
// The hook colour: an edit box checked when it loses the focus, and its chooser
// "<variable>Choose", the hook colour dialog.
#pragma once

#include "pages/bindings/edit_binding.h"

class QAbstractButton;

class CHookColorBinding : public CEditBinding {
public:
    using CEditBinding::CEditBinding;

    void Connect(std::function<void()> notify) override;

protected:
    void BindControls() override;

private:
    void Choose();
    void Check();

    QAbstractButton* m_pChooser = nullptr;
};
