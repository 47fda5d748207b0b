// SPDX-License-Identifier: GPL-2.0-or-later
// A program run to its end with QProcess: an argument vector, never a shell. Qt Core only, for
// the desktop program and cfgwright-cli alike.
#pragma once

#include "platform/service_manager.h"

// A ProcessRunner.
ProcessResult RunProcessToEnd(const std::string& program, const std::vector<std::string>& arguments,
                              std::chrono::milliseconds timeout);
