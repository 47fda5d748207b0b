// SPDX-License-Identifier: GPL-2.0-or-later
// Replacing a file so that it is either the old file whole or the new file whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

enum class WriteResult {
    kOk,
    kReadOnly,       // the target exists and may not be written
    kIsDirectory,    // a folder stands where the file should be
    kCannotCreate,   // no file can be created in the target's folder
    kWriteFailed,    // writing, flushing or closing failed (a full disk, say)
    kCannotReplace,  // the finished file could not be put in the target's place
};

// Writes `content` to a new file beside `target`, and renames it over `target` only after
// every byte was written and the file closed. On failure the target is untouched and no
// temporary file is left behind. A target that is a symbolic link has the file it points to
// replaced, and a replaced file keeps its permissions.
// An existing file in a folder that takes no new file is written in place instead, every step
// checked; only there can a failed write leave the target cut short.
WriteResult WriteFileAtomically(const std::filesystem::path& target, std::string_view content);

// A short description of a failed write, for messages.
std::string WriteResultText(WriteResult result);
