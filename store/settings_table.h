// SPDX-License-Identifier: GPL-2.0-or-later
// The settings table: the program's whole data model, an ordered list of named server
// variables whose values are held as text exactly as they will be written to a config file.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The table never holds more entries than this; a defaults file with more is refused.
inline constexpr std::size_t kMaxSettings = 250;

// One entry: a server variable, or a section marker whose name begins with '[' and whose
// value is empty. Names and values are kept whole at any length. The trailer is what followed
// the value on its line in the config it was read from (a "u" or "s" flag, a comment, with the
// blanks before them); the writer puts it back after the value.
struct SettingEntry {
    std::string name;
    std::string value;
    std::string trailer = {};

    bool IsSection() const { return !name.empty() && name.front() == '['; }
    friend bool operator==(const SettingEntry&, const SettingEntry&) = default;
};

// How a string value is kept in the table: as it is, or inside a pair of double quotes.
enum class StringForm { Quoted = 0, Raw = 1 };

// Entries in defaults-file order. The last two are MASTER and MAP (the loader makes sure of
// it); the config writer takes the master server and the start map from those positions.
// Lookups compare names byte by byte over the whole string and return the first match; the
// table never grows through the accessors.
class SettingsTable {
public:
    SettingsTable() = default;
    explicit SettingsTable(std::vector<SettingEntry> entries);

    std::size_t Count() const { return m_entries.size(); }
    const std::vector<SettingEntry>& Entries() const { return m_entries; }
    const SettingEntry& At(std::size_t position) const { return m_entries.at(position); }

    // Position of the first entry named `name`, or -1.
    int FindSetting(std::string_view name) const;

    // Raw: `out` = the value. Quoted: the value without its enclosing double quotes when it has
    // a pair, else the whole value (people write "set hostname Frag" by hand); a lone quote
    // reads as an empty string. Returns 0, or -1 and leaves `out` alone when absent.
    int GetSettingString(std::string_view name, std::string& out, StringForm form) const;

    // The leading decimal integer of the value (leading blanks and a sign allowed, 0 when the
    // value does not start with a number); -1 when absent. Numbers up to 4294967295 wrap to
    // their 32-bit pattern so that unsigned bit masks read back unchanged; larger ones saturate.
    int GetSettingInt(std::string_view name) const;

    // The leading decimal floating-point number of the value, read in the C locale (0 when the
    // value does not start with a number); -1.0 when absent.
    float GetSettingFloat(std::string_view name) const;

    // Raw: value = text. Quoted: value = text in double quotes. 1 stored, 0 absent.
    int SetSettingString(std::string_view name, std::string_view text, StringForm form);
    // value = text, verbatim. 1 stored, 0 absent.
    int SetSettingRaw(std::string_view name, std::string_view text);
    // value = the number in decimal. 1 stored, 0 absent.
    int SetSettingInt(std::string_view name, int number);
    // value = the number with two decimals in the C locale ("0.50"). 1 stored, 0 absent.
    int SetSettingFloat(std::string_view name, float number);
    // The entry's trailer = text; its value stays. 1 stored, 0 absent.
    int SetSettingTrailer(std::string_view name, std::string_view text);

    friend bool operator==(const SettingsTable& a, const SettingsTable& b) {
        return a.m_entries == b.m_entries;
    }

private:
    // The `part` of the first entry named `name` = text. 1 stored, 0 absent.
    int Assign(std::string_view name, std::string SettingEntry::*part, std::string_view text);

    // The position of each name's first entry. Names never change once the table is made, so
    // every copy of a table shares one index: a reading looks names up for each command.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;

    std::vector<SettingEntry> m_entries;
    std::shared_ptr<const NameIndex> m_pIndex;
};

// Text helpers shared by the accessors, the readers and the pages.
// A value read in quoted form: without its enclosing pair of double quotes, if it has one.
std::string_view Unquoted(std::string_view value);
int ParseLeadingInt(std::string_view text);
float ParseLeadingFloat(std::string_view text);
std::string FormatInt(int number);
std::string FormatFloat(float number);
