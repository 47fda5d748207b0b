// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_runes.h"

#include <QAbstractButton>
#include <QGroupBox>

#include <string>

#include "settings/setting_pages.h"
#include "ui_page_runes.h"

namespace {

constexpr std::string_view kRunesEnable = "runes_enable";

const PageBehaviour kBehaviour{.storing = PageStoring::OnCommitOnly};

}  // namespace

CPage14::CPage14(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kRunesSettings, kBehaviour, platform, directories, parent) {}

void CPage14::SetupForm(QWidget* form) {
    Ui::PageRunes ui;
    ui.setupUi(form);
    m_pNoRunes = ui.runes_enableNone;
    // Checking the box clears the runes; it can't be unchecked but by checking a rune.
    Connect(m_pNoRunes, &QAbstractButton::toggled, [this] {
        if (m_pNoRunes->isChecked()) {
            OnNoRunes();
        } else {
            ShowNoRunes();
        }
    });
}

void CPage14::OnLoaded() {
    ShowNoRunes();
}

void CPage14::OnBitsChanged(const SettingDescription&) {
    ShowNoRunes();
}

void CPage14::OnNoRunes() {
    OnFieldChanged();
    MutableValue(kRunesEnable) = 0;
    m_pNoRunes->setChecked(true);
    // The other controls keep what the user typed: only the rune boxes and the total change.
    const SettingDescription& setting = *FindSettingDescription(kRunesEnable).setting;
    for (const BitLabel& rune : setting.bits) {
        Require<QAbstractButton>(std::string(kRunesEnable) + "_" + std::to_string(rune.bit))
            ->setChecked(false);
    }
    Require<QGroupBox>(std::string(kRunesEnable) + "Label")
        ->setTitle(QString::fromStdString(BitSetCaption(setting, 0)));
}

void CPage14::ShowNoRunes() {
    m_pNoRunes->setChecked(std::get<int>(Value(kRunesEnable)) == 0);
}
