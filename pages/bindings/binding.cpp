// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/bindings/binding.h"

#include <QGroupBox>
#include <QLabel>

#include "pages/form_accessibility.h"
#include "pages/latin1.h"
#include "settings/setting_help.h"

// Holds what the kinds of control share: the value, the label, the help texts and the default
// marks. Bind has to run first, because it finds the label and, through the derived BindControls,
// sets the control that the other methods dereference.
CBinding::CBinding(const SettingDescription& setting, CBindingHost& host)
    : m_setting(setting), m_host(host), m_value(InitialSettingValue(setting)) {}

void CBinding::Bind() {
    m_pLabel = m_host.FindControl(ChildName("Label"));
    BindControls();
    // Controls() is complete only after BindControls: a bit set's list of boxes is empty before
    // it.
    for (QWidget* widget : Controls()) {
        GiveHelp(widget);
    }
    if (m_pLabel != nullptr) {
        GiveHelp(m_pLabel);
    }
    // The label names the control for the keyboard and for screen readers.
    if (auto* text = qobject_cast<QLabel*>(m_pLabel)) {
        text->setText(ShownText(m_setting.label));
        text->setBuddy(m_pControl);
    } else if (auto* group = qobject_cast<QGroupBox*>(m_pLabel)) {
        group->setTitle(ShownText(m_setting.label));
    } else if (m_pLabel == nullptr) {
        // A name the form already gave is kept, and SpokenName prefers it to the label too.
        if (m_pControl->accessibleName().isEmpty()) {
            m_pControl->setAccessibleName(FromLatin1(m_setting.label));
        }
    } else {
        // A form may leave the label out, but one of another type ends the program.
        m_host.Fault(std::string(m_setting.name) + "Label is neither a label nor a group box");
    }
}

int CBinding::State() const {
    // A value of another type counts as 0; std::get alone would throw on it.
    return std::holds_alternative<int>(m_value) ? std::get<int>(m_value) : 0;
}

std::vector<std::pair<QWidget*, bool>> CBinding::Marks(bool differs, const std::string&) const {
    // A group box is no QLabel, so its controls carry the mark instead, all with the same state.
    if (auto* label = qobject_cast<QLabel*>(m_pLabel)) {
        return {{label, differs}};
    }
    std::vector<std::pair<QWidget*, bool>> marks;
    for (QWidget* widget : Controls()) {
        marks.emplace_back(widget, differs);
    }
    return marks;
}

QString CBinding::SpokenName() const {
    return WithoutColon(m_pControl->accessibleName().isEmpty() ? FromLatin1(m_setting.label)
                                                               : m_pControl->accessibleName());
}

QString CBinding::HelpText() const {
    return FromLatin1(std::string(m_setting.name) + ": " + SettingValuesText(m_setting));
}

void CBinding::GiveHelp(QWidget* widget) const {
    // Each control tells its variable and its values: in a tooltip, and in What's This mode.
    widget->setToolTip(HelpText());
    widget->setWhatsThis(FromLatin1(SettingWhatsThis(m_setting)));
}

void CBinding::ShowOrigin(const std::string& origin) {
    if (origin == m_strOrigin) {
        return;
    }
    // The text is built from HelpText again each time, so a new origin replaces the old one
    // instead of adding to it.
    m_strOrigin = origin;
    // Screen readers take the tooltip as the control's description, the origin with it.
    const QString text = origin.empty() ? HelpText() : HelpText() + u'\n' + FromLatin1(origin);
    for (QWidget* widget : Controls()) {
        widget->setToolTip(text);
    }
    if (m_pLabel != nullptr) {
        m_pLabel->setToolTip(text);
    }
}

std::string CBinding::ChildName(std::string_view suffix) const {
    return std::string(m_setting.name) + std::string(suffix);
}
