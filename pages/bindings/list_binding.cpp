// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/bindings/list_binding.h"

#include <QComboBox>

#include "pages/latin1.h"

void CListBinding::BindControls() {
    m_pList = Require<QComboBox>(m_setting.name);
    m_pList->clear();
    for (const std::string_view item : m_setting.items) {
        m_pList->addItem(FromLatin1(item));
    }
    for (const Choice& choice : m_setting.choices) {
        m_pList->addItem(FromLatin1(choice.label));
    }
    m_pControl = m_pList;
}

void CListBinding::Connect(std::function<void()> notify) {
    Listen(m_pList, &QComboBox::currentIndexChanged, std::move(notify));
}

void CListBinding::Write() {
    const int item = std::get<int>(m_value);
    m_pList->setCurrentIndex(item >= 0 && item < m_pList->count() ? item : -1);
}

std::optional<std::string> CListBinding::Read(SettingValue& value) const {
    value = State();
    return std::nullopt;
}

int CListBinding::State() const {
    return m_pList->currentIndex();
}

void CWeaponListBinding::Write() {
    // A value that names no weapon shows no choice.
    m_pList->setCurrentIndex(WeaponChoiceIndex(m_setting, std::get<int>(m_value)));
}

std::optional<std::string> CWeaponListBinding::Read(SettingValue& value) const {
    // The value is the weapon the list shows, so a value of several weapons' bits is stored
    // as the one weapon shown for it; a value that names no weapon shows none and is kept
    // until the user picks one.
    const int index = State();
    if (index >= 0 && index < static_cast<int>(m_setting.choices.size())) {
        value = m_setting.choices[static_cast<std::size_t>(index)].value;
    }
    return std::nullopt;
}
