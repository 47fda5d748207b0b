// SPDX-License-Identifier: GPL-2.0-or-later
// One description of every setting that a page edits: its variable, its kind, its limit, its
// label as the page shows it, its list items or bits, and the page's own starting value where
// the page has one. The pages bind their controls to these descriptions; cfgwright-cli, the
// tests and every feature that lists settings read them too. Default values are not kept
// here: they come from skarrow.ini at run time.
#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "store/settings_table.h"

// How a setting is edited and kept in the table.
enum class SettingKind {
    Int,        // a whole number in an edit box
    Real,       // a real number in an edit box, written with `decimals` decimals
    Text,       // a string in an edit box, kept as `form` says
    Check,      // a check box: 0 or 1
    List,       // a drop-down list: the index of the chosen item, -1 for none
    Radio,      // a radio group: the index of the checked button, -1 for none
    BitSet,     // one check box per bit of a number, with the total in a caption
    Weapon,     // one weapon of `choices`, kept as its bit value
    HookColor,  // "0x" and eight hexadecimal digits, kept in quotes, with a chooser
};

// How a text is kept in the table.
enum class TextForm {
    Quoted,    // inside double quotes; read without an enclosing pair
    Raw,       // as it is
    Password,  // as it is; a stored "none" shows as empty, and empty stores empty
};

struct IntRange {
    int min;
    int max;
};
struct RealRange {
    double min;
    double max;
};
struct MaxChars {
    int count;  // also caps what the edit box accepts
};
using SettingLimit = std::variant<std::monostate, IntRange, RealRange, MaxChars>;

// A bit of a bit set and the label of its check box.
struct BitLabel {
    int bit;  // 0 for the lowest
    std::string_view label;
};

// How a bit set's caption shows the total: "DmFlags: 4294967295" or "Enabled Runes: -1".
enum class BitTotal { Signed, Unsigned };

// An item of a list whose items stand for values other than their index.
struct Choice {
    int value;
    std::string_view label;
};

// The page's own starting value, before anything is loaded; monostate: 0, 0.0, an empty text,
// or -1 for lists, radio groups and weapons.
using InitialValue = std::variant<std::monostate, int, double, std::string_view>;

struct SettingDescription {
    std::string_view name;  // the server variable, as in the table
    SettingKind kind;
    // The text the page shows for it: the label of its edit box or list ("Hostname:"), the
    // text of its check box ("Dedicated Server"), or the caption of a bit set before its total
    // ("DmFlags:").
    std::string_view label;
    SettingLimit limit = {};
    TextForm form = TextForm::Raw;                 // Text
    int decimals = 2;                              // Real
    std::span<const std::string_view> items = {};  // List items, Radio button texts
    std::span<const BitLabel> bits = {};           // BitSet
    BitTotal total = BitTotal::Signed;             // BitSet
    std::span<const Choice> choices = {};          // Weapon
    InitialValue initial = {};
};

// A settings page: its tab caption, its form's template number, and its settings in binding
// order, which is the order their controls are read and checked in.
struct PageDescription {
    std::string_view caption;
    int templateId;
    std::span<const SettingDescription> settings;
};

// The fifteen pages in tab order.
std::span<const PageDescription* const> SettingsPages();

// A setting and the page that edits it.
struct SettingLookup {
    const PageDescription* page = nullptr;
    const SettingDescription* setting = nullptr;
    explicit operator bool() const { return setting != nullptr; }
};
SettingLookup FindSettingDescription(std::string_view name);

// How the table keeps a text setting.
StringForm TableForm(TextForm form);
