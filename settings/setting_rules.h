// SPDX-License-Identifier: GPL-2.0-or-later
// The rules that read, format and check the value of a described setting: how a page loads it
// from the table, what text the table keeps for it, and what the game cannot read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "settings/setting.h"
#include "store/settings_table.h"

// A setting's value as a page holds it: int for numbers, check boxes, lists, radio groups, bit
// sets and weapons (the weapon's bit value); float for reals; the table's bytes for texts.
using SettingValue = std::variant<int, float, std::string>;

// The page's starting value for `setting`.
SettingValue InitialSettingValue(const SettingDescription& setting);

// Reads `setting` from `table` into `value` with the accessor of its kind. A missing variable
// reads as -1 (numbers) or leaves a text as it was; a stored password "none" reads as empty.
void LoadSettingValue(const SettingsTable& table, const SettingDescription& setting,
                      SettingValue& value);

// The text the table keeps for `value`: "20", "0.50", "\"Skarrow DM\"", "none" never.
std::string FormatSettingValue(const SettingDescription& setting, const SettingValue& value);

// The text an edit box shows for a number or a text: "20", "0.50", "Skarrow DM".
std::string SettingValueText(const SettingDescription& setting, const SettingValue& value);

// Reads what the user typed into an edit box into `value`. Returns the message for the user
// when the text is no number, breaks the setting's limit, or is a value the game can't read.
// A number that parsed is kept in `value` even when out of range; text that is no number
// leaves `value` as it was. Blanks around a number are allowed.
std::optional<std::string> ReadSettingText(const SettingDescription& setting, std::string_view text,
                                           SettingValue& value);

// Why the game can't read `tableValue` as the value of a "set" line, or nothing when it can:
// a double quote other than an enclosing pair, a ';' outside quotes (the server would run what
// follows as a command of its own), a line break.
std::optional<std::string> UnreadableValueProblem(std::string_view tableValue);

// Why the page can't show `tableValue` as a value of `setting` that its own checks would let
// through, or nothing when it can: a number that is none or out of the page's range, a text
// longer than the page takes, a check box that is neither 0 nor 1, a list or radio index
// outside the items, a weapon that names none, a malformed hook colour. The value is assumed
// readable by the game (see UnreadableValueProblem).
std::optional<std::string> SettingValueProblem(const SettingDescription& setting,
                                               std::string_view tableValue);

// A bit set's total with a box's bit changed; the bits the page shows no box for are kept.
int WithBit(int total, int bit, bool set);
// A bit set's caption: "DmFlags: 4294967295".
std::string BitSetCaption(const SettingDescription& setting, int total);

// The choice of a weapon setting that shows `value`: 0 for the Blaster, else the highest bit
// of `value` that a choice stands for; -1 when no choice does (the page then keeps `value`).
int WeaponChoiceIndex(const SettingDescription& setting, int value);
