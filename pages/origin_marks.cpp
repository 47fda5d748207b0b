// SPDX-License-Identifier: GPL-2.0-or-later
// The page's origin marks: where each setting's value comes from in the config's tree, in the
// tooltip of its control and on the status line while the control has the focus.
#include <algorithm>

#include "pages/page.h"

void CPage::ShowOrigins() {
    if (m_pForm == nullptr || m_pDoc == nullptr) {
        return;
    }
    for (const auto& binding : m_bindings) {
        binding->ShowOrigin(m_pDoc->OriginText(binding->Setting().name));
    }
}

void CPage::ShowOriginOf(const QObject* control) {
    const auto binding =
        std::find_if(m_bindings.begin(), m_bindings.end(), [control](const auto& b) {
            const std::vector<QWidget*> controls = b->Controls();
            return std::find(controls.begin(), controls.end(), control) != controls.end();
        });
    if (binding == m_bindings.end()) {
        return;
    }
    const std::string& origin = (*binding)->Origin();
    if (!origin.empty()) {
        m_platform.SetStatusLine(origin);
        m_strStatusOrigin = origin;
    } else if (!m_strStatusOrigin.empty()) {
        SetStatusLine("");
    }
}
