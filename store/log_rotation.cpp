// SPDX-License-Identifier: GPL-2.0-or-later
#include "store/log_rotation.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include "game/file_names.h"

namespace fs = std::filesystem;

namespace {

// The length of a time stamp in a kept log's name: "2024-05-01-201530".
constexpr std::size_t kStampChars = 17;

// Whether `name` is one of the kept logs of `stem` and `extension`: STEM-STAMP.EXT, or
// STEM-STAMP-N.EXT for a second one of the same second.
bool IsKeptLog(const std::string& name, const std::string& stem, const std::string& extension) {
    if (!name.starts_with(stem + "-") || !name.ends_with(extension) ||
        name.size() < stem.size() + 1 + kStampChars + extension.size()) {
        return false;
    }
    const std::string middle =
        name.substr(stem.size() + 1, name.size() - stem.size() - 1 - extension.size());
    return std::all_of(middle.begin(), middle.end(), [](char c) {
        return c == '-' || std::isdigit(static_cast<unsigned char>(c));
    });
}

}  // namespace

std::string KeepEarlierLog(const fs::path& log, const std::tm& when, std::size_t kept) {
    std::error_code error;
    if (!fs::is_regular_file(log, error) || fs::file_size(log, error) == 0 || error) {
        return {};
    }
    const std::string stem = PathToUtf8(log.stem());
    const std::string extension = PathToUtf8(log.extension());
    char stamp[kStampChars + 1] = {};
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &when);
    fs::path target = log.parent_path() / PathFromUtf8(stem + "-" + stamp + extension);
    for (int again = 2; fs::exists(target, error); ++again) {
        target = log.parent_path() /
                 PathFromUtf8(stem + "-" + stamp + "-" + std::to_string(again) + extension);
    }
    fs::rename(log, target, error);
    if (error) {
        return "Couldn't keep the console log " + PathToUtf8(log) +
               " of the run before: " + error.message();
    }
    // A folder that can't be read further, or a name the program can't spell, ends or skips
    // nothing but the pruning.
    std::vector<fs::path> logs;
    for (fs::directory_iterator entry(log.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::optional<std::string> name = TryPathToUtf8(entry->path().filename());
        if (name && IsKeptLog(*name, stem, extension)) {
            logs.push_back(entry->path());
        }
    }
    // Their names sort as their times.
    std::sort(logs.begin(), logs.end());
    for (std::size_t i = 0; i + kept < logs.size(); ++i) {
        fs::remove(logs[i], error);
    }
    return {};
}
