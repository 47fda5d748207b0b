// SPDX-License-Identifier: GPL-2.0-or-later
#include <QtGlobal>

#include "pages/bindings/binding.h"
#include "pages/bindings/bit_set_binding.h"
#include "pages/bindings/check_box_binding.h"
#include "pages/bindings/hook_color_binding.h"
#include "pages/bindings/list_binding.h"
#include "pages/bindings/radio_group_binding.h"

// Picks the binding class by the setting's kind and hands the new object to the caller, who owns
// it. The binding keeps references to the setting and the host, so both must outlive it, and it
// has no controls until Bind is called.
std::unique_ptr<CBinding> MakeBinding(const SettingDescription& setting, CBindingHost& host) {
    // Without a default label, a compiler that warns of unhandled enumerators can name a kind left
    // out here; at run time such a kind reaches qFatal.
    switch (setting.kind) {
        case SettingKind::Int:
        case SettingKind::Real:
        case SettingKind::Text:
            return std::make_unique<CEditBinding>(setting, host);
        case SettingKind::Check:
            return std::make_unique<CCheckBoxBinding>(setting, host);
        case SettingKind::List:
            return std::make_unique<CListBinding>(setting, host);
        case SettingKind::Weapon:
            return std::make_unique<CWeaponListBinding>(setting, host);
        case SettingKind::Radio:
            return std::make_unique<CRadioGroupBinding>(setting, host);
        case SettingKind::BitSet:
            return std::make_unique<CBitSetBinding>(setting, host);
        case SettingKind::HookColor:
            return std::make_unique<CHookColorBinding>(setting, host);
    }
    // A kind added to the descriptions without its binding is a fault of the program.
    qFatal("%s is of no known kind", std::string(setting.name).c_str());
}
