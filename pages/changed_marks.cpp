// SPDX-License-Identifier: GPL-2.0-or-later
// The page's changed-setting marks: the labels of the settings that differ from their
// defaults, and the reset menu of each control.
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QTimer>

#include <algorithm>

#include "pages/latin1.h"
#include "pages/page.h"
#include "settings/setting_search.h"

namespace {

// A changed setting's label turns bold and takes the selection colour; the text stays as it
// is. (Fonts and palettes, not style sheets: a first style sheet costs start-up dearly.)
void ShowMark(QWidget* widget, bool on) {
    if (widget->font().bold() == on) {
        return;
    }
    QFont font = widget->font();
    font.setBold(on);
    widget->setFont(font);
    QPalette palette = widget->parentWidget()->palette();
    if (on) {
        const QColor color = palette.color(QPalette::Highlight);
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::ButtonText, color);
    }
    widget->setPalette(palette);
}

}  // namespace

std::string CPage::DefaultValue(const CBinding& binding) const {
    const SettingsTable& defaults = m_pDoc->Defaults();
    const int position = defaults.FindSetting(binding.Setting().name);
    return position < 0 ? std::string() : defaults.At(static_cast<std::size_t>(position)).value;
}

bool CPage::Differs(const CBinding& binding) const {
    const std::string_view name = binding.Setting().name;
    return m_pDoc != nullptr && m_pDoc->Defaults().FindSetting(name) >= 0 &&
           DiffersFromDefault(binding.Setting(), CurrentValue(name), DefaultValue(binding));
}

int CPage::ChangedCount() const {
    return static_cast<int>(std::count_if(m_bindings.begin(), m_bindings.end(),
                                          [this](const auto& b) { return Differs(*b); }));
}

void CPage::SetHighlight(bool on) {
    m_bHighlight = on;
    UpdateMarks();
}

void CPage::UpdateMarks() {
    if (m_pForm == nullptr) {
        return;
    }
    for (const auto& binding : m_bindings) {
        const bool differs = m_bHighlight && Differs(*binding);
        for (const auto& [widget, on] : binding->Marks(differs, DefaultValue(*binding))) {
            ShowMark(widget, m_bHighlight && on);
        }
    }
    emit MarksChanged();
}

void CPage::ResetToDefault(std::string_view variable) {
    CBinding& binding = BindingOf(variable);
    {
        const CCfgwrightDoc::Step step(*m_pDoc, "Reset of " + NameInSteps(binding));
        if (!m_pDoc->ResetSettingToDefault(variable)) {
            return;
        }
    }
    LoadSettingValue(m_pDoc->Table(), binding.Setting(), binding.Value());
    if (m_pForm != nullptr) {
        // What a load shows beyond the controls follows the value too (a caption, a group
        // that the value enables).
        const ExchangeScope mute(*this);
        binding.Write();
        UpdateEnablers();
        OnLoaded();
        const auto at = std::find_if(m_bindings.begin(), m_bindings.end(),
                                     [&](const auto& b) { return b.get() == &binding; });
        m_shown[static_cast<std::size_t>(at - m_bindings.begin())] = LiveValue(binding);
    }
    ShowOrigins();
    UpdateMarks();
}

void CPage::ShowResetMenu(const CBinding& binding, QWidget* widget, const QPoint& position) {
    auto* edit = qobject_cast<QLineEdit*>(widget);
    QMenu* menu = edit != nullptr ? edit->createStandardContextMenu() : new QMenu(widget);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!menu->isEmpty()) {
        menu->addSeparator();
    }
    const std::string shown(Unquoted(DefaultValue(binding)));
    QAction* reset = menu->addAction(tr("Reset to Default (%1)").arg(FromLatin1(shown)));
    reset->setObjectName(QStringLiteral("resetToDefault"));
    reset->setEnabled(Differs(binding));
    const std::string variable(binding.Setting().name);
    connect(reset, &QAction::triggered, this, [this, variable] { ResetToDefault(variable); });
    menu->popup(widget->mapToGlobal(position));
}

void CPage::FocusSetting(std::string_view variable) {
    QWidget* control = ControlOf(variable);
    if (control == nullptr) {
        return;
    }
    control->setFocus(Qt::OtherFocusReason);
    // A short flash of the selection colour shows where the focus went.
    control->setAutoFillBackground(true);
    const QPalette normal = control->palette();
    QPalette flash = normal;
    flash.setColor(QPalette::Base, normal.color(QPalette::Highlight).lighter(170));
    flash.setColor(QPalette::Window, normal.color(QPalette::Highlight).lighter(170));
    control->setPalette(flash);
    QTimer::singleShot(1200, control, [control, normal] { control->setPalette(normal); });
}
