// SPDX-License-Identifier: GPL-2.0-or-later
#include "defaults_file.h"

#include <fstream>
#include <system_error>
#include <utility>

#include "game/file_names.h"
#include "game/text_lines.h"

// Finds the defaults file, parses it into a settings table and words the message for a failure.
// FindDefaultsFile picks a path, the path overload of LoadDefaults opens it and passes the stream
// to the other overload, and DefaultsErrorText turns the LoadResult into text. Entries gather in a
// local vector and replace the caller's table only after every check has passed.
const char* const kDataDirectoryFromProgram = CFGWRIGHT_DATA_DIR_FROM_PROGRAM;

namespace {

// Splits "name value..." into the first word and the rest after the blanks that follow it.
SettingEntry SplitVariableLine(const std::string& line) {
    // NextWord moves `i` past the name, so it must run before SkipBlanks: "hostname  My Server"
    // gives "hostname" and "My Server". A name alone gets an empty value.
    std::size_t i = 0;
    const std::string_view name = NextWord(line, i);
    return {std::string(name), line.substr(SkipBlanks(line, i))};
}

bool IsBlankLine(const std::string& line) {
    return SkipBlanks(line) == line.size();
}

}  // namespace

LoadResult LoadDefaults(std::istream& in, SettingsTable& table) {
    std::vector<SettingEntry> entries;
    std::string line;
    while (ReadTextLine(in, line)) {
        if (IsBlankLine(line) || line.starts_with("//")) {
            continue;
        }
        // Tested before adding, so exactly kMaxSettings entries still load; comments and blank
        // lines don't count.
        if (entries.size() == kMaxSettings) {
            return LoadResult::kTooManyEntries;
        }
        if (line.front() == '[') {
            // "[General]" becomes the section entry "[General".
            while (!line.empty() && IsBlank(line.back())) {
                line.pop_back();
            }
            if (line.size() > 1 && line.back() == ']') {
                line.pop_back();
            }
            entries.push_back({std::move(line), std::string()});
        } else {
            entries.push_back(SplitVariableLine(line));
        }
    }
    // End of file doesn't set bad(), a read error does: entries cut short by one must not pass for
    // a whole file.
    if (in.bad()) {
        return LoadResult::kCannotOpen;
    }
    const std::size_t count = entries.size();
    // The size test comes first because `count - 2` would wrap around below two entries.
    // FormatConfigFile finds the master and the map by these positions.
    if (count < 2 || entries[count - 2].name != "MASTER" || entries[count - 1].name != "MAP") {
        return LoadResult::kNoMasterAndMap;
    }
    table = SettingsTable(std::move(entries));
    return LoadResult::kOk;
}

LoadResult LoadDefaults(const std::filesystem::path& file, SettingsTable& table) {
    std::error_code error;
    // On some platforms a directory opens as a stream without an error.
    if (std::filesystem::is_directory(file, error)) {
        return LoadResult::kCannotOpen;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return LoadResult::kCannotOpen;
    }
    return LoadDefaults(in, table);
}

std::string DefaultsErrorText(LoadResult result, const std::filesystem::path& file) {
    const std::string where = PathToUtf8(file);
    switch (result) {
        case LoadResult::kOk:
            return {};
        case LoadResult::kCannotOpen:
            return "Failed to load skarrow.ini";
        case LoadResult::kTooManyEntries:
            return "Failed to load skarrow.ini: " + where + " holds more than " +
                   std::to_string(kMaxSettings) + " sections and variables.";
        case LoadResult::kNoMasterAndMap:
            return "Failed to load skarrow.ini: " + where +
                   " must end with a MASTER line followed by a MAP line.";
    }
    return "Failed to load skarrow.ini";
}

std::filesystem::path FindDefaultsFile(const std::filesystem::path& startupDirectory,
                                       const std::filesystem::path& executableDirectory) {
    // Normalizing folds the "..": "/usr/bin/../share/cfgwright" becomes "/usr/share/cfgwright".
    const std::filesystem::path candidates[] = {
        startupDirectory / kDefaultsFileName,
        executableDirectory / kDefaultsFileName,
        (executableDirectory / kDataDirectoryFromProgram / kDefaultsFileName).lexically_normal(),
    };
    std::error_code error;
    for (const std::filesystem::path& candidate : candidates) {
        if (std::filesystem::exists(candidate, error)) {
            return candidate;
        }
    }
    return candidates[0];
}
