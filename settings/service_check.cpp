// SPDX-License-Identifier: GPL-2.0-or-later
#include "service_check.h"

#include <sstream>

#include "store/config_reader.h"

// The three checks, of the exec name, the maps and the port, don't depend on each other: none
// returns early, so one call can report all of them, in that order. An empty result means that
// none found anything.
std::vector<ConfigFinding> CheckServiceRun(std::string_view text, const SettingsTable& defaults,
                                           const CGameFiles& files, const CMapIndex* maps,
                                           const ServiceRun& run) {
    std::vector<ConfigFinding> findings;
    if (files.HasDirectory()) {
        // The full place has to match, not only the name: for "server.cfg" in "baseq2", a find at
        // "skarrow/server.cfg" is reported as another file run first.
        const std::string expected = run.folder + "/" + run.execName;
        const std::optional<GameFile> found = files.Find(run.execName, 0);
        if (!found) {
            findings.push_back(
                {1, "+exec",
                 "the server finds no " + run.execName +
                     " in the mod's folder or baseq2 (\"couldn't exec\"): the service's "
                     "server starts without this config"});
        } else if (found->where != expected) {
            findings.push_back({1, "+exec",
                                "the service's \"+exec " + run.execName + "\" runs " +
                                    found->where +
                                    ", which the server finds first, not this file"});
        }
    }

    // The config is read into a copy, so `defaults` stays unchanged; the checks below use only the
    // commands collected in `reading`.
    SettingsTable table = defaults;
    ConfigReading reading;
    std::istringstream in{std::string(text)};
    ReadConfigText(in, table, &reading, files);
    const ConfigCommand* lastMap = nullptr;
    bool level = false;
    for (const ConfigCommand& command : reading.commands) {
        if (command.kind != ConfigCommandKind::kMap || !command.known || command.value.empty()) {
            continue;
        }
        lastMap = &command;
        // One startable map is enough, and later lines can't undo it: a missing map followed by a
        // found one gives no finding. Without an index (`maps` is null) any named map counts as
        // startable, and testing that first keeps the null pointer from being dereferenced.
        level = level || maps == nullptr ||
                !MapProblem(*maps, Unquoted(command.value), "Can't find", "");
    }
    if (lastMap == nullptr) {
        findings.push_back({1, "map",
                            "no \"map\" line starts a level: the service's server runs without "
                            "one and answers nobody"});
    } else if (!level) {
        // Reported at the last map line, with its file.
        findings.push_back({lastMap->line, "map",
                            "the server can start none of the maps that \"map\" names: the "
                            "service's server runs without a level and answers nobody",
                            lastMap->file});
    }

    for (const PortUser& other : run.others) {
        // Each server that shares the port gets a finding of its own.
        if (other.port == run.port) {
            findings.push_back(
                {1, "port",
                 "port " + std::to_string(run.port) + " is the port of " + other.name +
                     " too: both servers open it (the game opens its port for reuse), and only "
                     "the one that opened it last gets the players and the questions: the other "
                     "runs unreachable"});
        }
    }
    return findings;
}
