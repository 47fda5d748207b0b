// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/bindings/hook_color_binding.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "pages/form_accessibility.h"
#include "pages/hook_color_dialog.h"
#include "platform/platform.h"
#include "settings/hook_color.h"

void CHookColorBinding::BindControls() {
    CEditBinding::BindControls();
    m_pChooser = Require<QAbstractButton>(ChildName("Choose"));
    NameButton(m_pChooser, QObject::tr("Choose %1").arg(SpokenName()));
}

void CHookColorBinding::Connect(std::function<void()> notify) {
    CEditBinding::Connect(std::move(notify));
    Listen(m_pChooser, &QAbstractButton::clicked, [this] { Choose(); });
    m_host.WatchFocusLost(m_pEdit, [this] { Check(); });
}

void CHookColorBinding::Choose() {
    // Take what was typed first, as the browse buttons do, so that showing the chosen colour
    // loses none of it; a field that does not validate is to be put right first.
    if (!m_host.ExchangeAll(true)) {
        return;
    }
    CHookColorDialog dialog(m_host.DialogParent());
    if (dialog.DoModal() != Id::Ok) {
        return;
    }
    if (dialog.m_nColor != -1) {
        m_value = dialog.GetColorValue();
        m_host.ValueChanged();
    }
    m_host.ExchangeAll(false);
    m_host.EditEnded();
}

void CHookColorBinding::Check() {
    m_host.ExchangeAll(true);
    const int faults = HookColorFaults(std::get<std::string>(m_value));
    for (int i = 0; i < faults; ++i) {
        m_host.HostPlatform().ShowMessage(kHookColorMessage, Mb::Ok);
    }
}
