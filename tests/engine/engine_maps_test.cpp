// SPDX-License-Identifier: GPL-2.0-or-later
// The index of the installed maps against the real dedicated server on a generated
// installation: the index lists the maps the server's "listmaps" lists, finds a name exactly
// when "map NAME" does, and names the copy the server loads, which the server tells by the
// gravity that copy sets; a damaged archive that stops the server is a finding.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/game_server.h"
#include "game/map_index.h"
#include "game/server_command.h"
#include "net/server_console.h"
#include "support/map_installation.h"
#include "support/pak_file.h"

namespace {

const ServerAddress kServer{"127.0.0.1", kDefaultServerPort};
constexpr const char* kPassword = "maps";

class EngineMapsTest : public testing::Test {
protected:
    EngineMapsTest() {
        for (const auto& [path, content] : m_installation.files) {
            m_server.AddDataFile(path, content);
        }
        // The server's own small map, whose world sets no gravity: the game's 800 holds.
        m_installation.gravity["skarrow/maps/cfgwright.bsp"] = "800";
    }

    GameServer m_server;
    MapInstallation m_installation = GeneratedMapInstallation();
};

// A "map" command holds back the rest of its script until a player joins, so the server runs
// and takes its commands over its remote console, one at a time.
TEST_F(EngineMapsTest, TheIndexFindsTheMapsAndTheCopiesTheServerLoads) {
    const CMapIndex index = BuildMapIndex(m_server.DataDir(), kModFolder);
    ASSERT_TRUE(m_server.Start(kServer.port, kPassword));

    const ServerAnswer listed = AskConsole(kServer, kPassword, "listmaps");
    ASSERT_TRUE(listed) << listed.error;
    std::set<std::string> serverNames;
    std::istringstream lines(listed.text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            serverNames.insert(line);
        }
    }
    std::set<std::string> indexNames;
    // Every name the index lists but the map of another version, which the server refuses,
    // and names in other cases than their files'.
    std::vector<std::string> names = {"SHARED", "upper", "LOWER", "Base1",
                                      "mixed",  "MIXED", "nosuch"};
    for (const InstalledMap& map : index.Maps()) {
        indexNames.insert(map.name);
        if (map.problem.empty()) {
            names.push_back(map.name);
        }
    }
    EXPECT_EQ(indexNames, serverNames);
    EXPECT_EQ(indexNames.size(), 12u);

    for (const std::string& name : names) {
        const std::optional<InstalledMap> found = index.Find(name);
        ASSERT_TRUE(AskConsole(kServer, kPassword, "set sv_gravity 1")) << name;
        const ServerAnswer loaded = AskConsole(kServer, kPassword, "map " + name);
        ASSERT_TRUE(loaded) << loaded.error;
        std::map<std::string, std::string> values;
        ASSERT_TRUE(AskVariables(kServer, kPassword, values)) << name;
        const bool refused =
            loaded.text.find("Can't find maps/" + name + ".bsp") != std::string::npos;
        EXPECT_EQ(refused, !found) << name << ": " << loaded.text;
        EXPECT_EQ(values["sv_gravity"],
                  found ? m_installation.gravity[found->source.where] : std::string("1"))
            << name << (found ? " loads " + found->source.where : std::string());
    }
    // The damaged zip archive, which the server passes over, and the map of another version.
    EXPECT_EQ(index.Findings().size(), 2u);
}

TEST_F(EngineMapsTest, ADamagedPakStopsTheServerAndIsAFinding) {
    m_server.AddDataFile("baseq2/pak2.pak", std::string("PACK\xf0\xff\xff\xff\x40\0\0\0", 12));
    const CMapIndex index = BuildMapIndex(m_server.DataDir(), kModFolder);
    const MapIndexFinding finding{
        "baseq2/pak2.pak",
        "its directory is empty or lies outside the file: the server stops at start (\"is too "
        "short\")"};
    EXPECT_NE(std::find(index.Findings().begin(), index.Findings().end(), finding),
              index.Findings().end());
    // The other maps are still there.
    EXPECT_TRUE(index.Find("shared"));
    const ProgramRun run = m_server.RunScript("echo ==== started\n");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("pak2.pak' is too short"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("==== started"), std::string::npos) << run.out;
}

}  // namespace
