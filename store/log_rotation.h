// SPDX-License-Identifier: GPL-2.0-or-later
// The console log of a server's earlier run, kept before a new run empties it: Run Quake2
// renames qconsole.log to qconsole-YYYY-MM-DD-HHMMSS.log beside it, and keeps the newest few.
#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <string>

// How many logs of earlier runs are kept.
inline constexpr std::size_t kKeptConsoleLogs = 5;

// Renames `log`, when it holds anything, to its name with the time `when`
// ("qconsole-2024-05-01-201530.log"), and removes the oldest of the logs so named beyond
// `kept`. What went wrong, for people; empty when all went well or there was nothing to keep.
std::string KeepEarlierLog(const std::filesystem::path& log, const std::tm& when,
                           std::size_t kept = kKeptConsoleLogs);
