// SPDX-License-Identifier: GPL-2.0-or-later
// The check of a config that a service runs: what leaves the server that the service starts
// without its config, without a level or without its port, where nobody is there to see the
// server's console. CheckConfigText finds the rest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/game_files.h"
#include "game/map_index.h"
#include "settings/config_check.h"
#include "store/settings_table.h"

// Another game server on this machine and the port it takes.
struct PortUser {
    std::string name;  // for people: "the service ctf", "the listed server LAN duel"
    int port = 0;
};

// How a service runs a config.
struct ServiceRun {
    std::string execName;  // what the service's "+exec" names: "server.cfg", "configs/ctf.cfg"
    std::string folder;    // the game folder that holds the config: "skarrow" or "baseq2"
    int port = 0;
    std::vector<PortUser> others;  // the other servers of this machine
};

// What stops the server that a service starts with the config `text`, read over `defaults`
// through the game's `files`: the service's "+exec" that finds another file first (a pak's, or
// the mod folder's over baseq2's) or none; no "map" line whose map the server starts with the
// maps of `maps` (it then runs without a level and answers nobody); another server of this
// machine on the same port (the game opens its port for reuse, so both open it, and the packets
// go to one of them only: on Linux the one that opened it last). Nothing about the exec name
// without a game directory.
std::vector<ConfigFinding> CheckServiceRun(std::string_view text, const SettingsTable& defaults,
                                           const CGameFiles& files, const CMapIndex* maps,
                                           const ServiceRun& run);
