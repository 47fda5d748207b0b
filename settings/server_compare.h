// SPDX-License-Identifier: GPL-2.0-or-later
// The settings a running server holds otherwise than the document: its variables, read with
// one "cvarlist" over the remote console, beside the values of the table, setting by setting
// in tab order. The passwords are left out (the list would show them), and so are "dedicated",
// which the server takes from its command line, and the master and start map, which are no
// variables.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "settings/setting.h"
#include "store/settings_table.h"

struct ServerDifference {
    const PageDescription* page = nullptr;
    const SettingDescription* setting = nullptr;
    std::string onServer;    // the word the server holds; empty when it lacks the variable
    bool missing = false;    // the server has no such variable
    std::string inDocument;  // the word the document holds for the server
};

std::vector<ServerDifference> CompareWithServer(
    const SettingsTable& table, const std::map<std::string, std::string>& serverValues);

// The word the game holds for a table value: without the quotes the table keeps around a text.
std::string GameWordOf(const std::string& tableValue);
