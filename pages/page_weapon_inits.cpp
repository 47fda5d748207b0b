// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_weapon_inits.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include <bit>
#include <string>

#include "settings/setting_pages.h"
#include "ui_page_weapon_inits.h"

namespace {

constexpr std::string_view kInitial = "weapon_initial";
constexpr std::string_view kInventory = "weapon_have";

const PageBehaviour kBehaviour{};

// The amounts grid: a row for each kind of ammunition and for health, labelled once beside its
// first column, and a column for each of the starting, maximum and backpack amounts.
constexpr const char* kAmountRows[] = {"shells",  "bullets", "cells", "grenades",
                                       "rockets", "slugs",   "health"};
struct AmountColumn {
    const char* prefix;
    const char* head;
};
constexpr AmountColumn kAmountColumns[] = {
    {"start_", "startHead"},
    {"max_", "maximumHead"},
    {"pack_", "packHead"},
};

}  // namespace

CPage12::CPage12(Platform& platform, const CDirectories& directories, QWidget* parent)
    : CPage(kWeaponInitsSettings, kBehaviour, platform, directories, parent) {}

void CPage12::SetupForm(QWidget* form) {
    Ui::PageWeaponInits ui;
    ui.setupUi(form);
    // A row's label names only its first edit box: each box is told apart by its column.
    for (const char* row : kAmountRows) {
        const QString rowLabel = Label(std::string("start_") + row);
        for (const AmountColumn& column : kAmountColumns) {
            NameInPlace(std::string(column.prefix) + row, rowLabel,
                        Require<QLabel>(column.head)->text());
        }
    }
    OnChange(kInitial, [this] { OnInitialWeaponChanged(); });
    // The armour type only marks the page: it reads no other control, so an amount being typed
    // brings up no message.
    OnChange("start_armortype", [this] { OnFieldChanged(); });
}

void CPage12::OnBitsChanged(const SettingDescription&) {
    auto* initial = Require<QComboBox>(kInitial);
    const int item = initial->currentIndex();
    if (item > 0 && !InventoryBox(item)->isChecked()) {
        MutableValue(kInitial) = 0;
        // The list changes with the value; this is no choice of the user's to act on.
        const QSignalBlocker quiet(initial);
        initial->setCurrentIndex(0);
    }
}

void CPage12::OnInitialWeaponChanged() {
    OnSelectionChanged();
    const int item = Require<QComboBox>(kInitial)->currentIndex();
    if (item > 0) {
        // A click on the box adds the weapon to the inventory and its caption, as the user's
        // own click does.
        if (QAbstractButton* box = InventoryBox(item); !box->isChecked()) {
            box->click();
        }
    }
}

QAbstractButton* CPage12::InventoryBox(int item) const {
    const SettingDescription& initial = *FindSettingDescription(kInitial).setting;
    const auto weapon =
        static_cast<unsigned>(initial.choices[static_cast<std::size_t>(item)].value);
    return Require<QAbstractButton>(std::string(kInventory) + "_" +
                                    std::to_string(std::countr_zero(weapon)));
}
