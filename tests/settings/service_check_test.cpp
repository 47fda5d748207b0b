// SPDX-License-Identifier: GPL-2.0-or-later
// The check of a config that a service runs: what leaves its server without the config, a
// level or its port.
#include "settings/service_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/server_command.h"
#include "support/pak_file.h"
#include "support/shipped_defaults.h"
#include "support/temp_dir.h"
#include "support/test_map.h"

namespace {

// Builds a small Quake II directory for each test and compares the findings of CheckServiceRun
// with the expected ones. The constructor writes a level, loose configs and an archive, then takes
// the file lookup and the map index from that directory, and Check hands both over with the
// shipped defaults. The tests look in turn at the file that the service's exec reaches, the map
// lines, and the port beside those of other servers. Findings are compared whole, so a reworded
// message must change here too.
class ServiceCheckTest : public testing::Test {
protected:
    ServiceCheckTest() {
        namespace fs = std::filesystem;
        for (const char* folder : {"baseq2/maps", "skarrow/maps", "skarrow/configs"}) {
            fs::create_directories(m_dir / folder);
        }
        // The only level in the directory, so another name, such as q2dm9, is a map the server
        // can't start.
        WriteFile(m_dir / "baseq2/maps/q2dm1.bsp", SmallestMap());
        WriteFile(m_dir / "skarrow/common.cfg", "set timelimit 20\nmap q2dm1\n");
        // Empty is enough: the tests hand the config's text to Check as a string, and this file
        // only has to be found by name.
        WriteFile(m_dir / "skarrow/ffa.cfg", "");
        WriteFile(m_dir / "skarrow/configs/ctf.cfg", "");
        WriteFile(m_dir / "baseq2/shadowed.cfg", "");
        WriteFile(m_dir / "skarrow/shadowed.cfg", "");
        WriteFile(m_dir / "skarrow/packed.cfg", "");
        WriteFile(m_dir / "skarrow/pak0.pak", PakArchive({{"packed.cfg", "map q2dm1\n"}}));
        m_files = CGameFiles(m_dir.Path(), kModFolder);
        // Indexed after the level is written, or q2dm1 would be missing from it.
        m_maps = BuildMapIndex(m_dir.Path(), kModFolder);
    }

    std::vector<ConfigFinding> Check(const std::string& text, ServiceRun run) const {
        return CheckServiceRun(text, ShippedDefaults(), m_files, &m_maps, run);
    }

    // Declared first and so destroyed last: the directory outlives the two members made from its
    // path.
    TempDir m_dir;
    CGameFiles m_files;
    CMapIndex m_maps;
};

TEST_F(ServiceCheckTest, TheServicesExecRunsThisConfig) {
    const std::string level = "map q2dm1\n";
    const struct {
        const char* name;
        const char* folder;
        std::string finding;  // empty: none
    } cases[] = {
        {"ffa.cfg", "skarrow", ""},
        {"configs/ctf.cfg", "skarrow", ""},
        {"shadowed.cfg", "baseq2",
         "the service's \"+exec shadowed.cfg\" runs skarrow/shadowed.cfg, which the server finds "
         "first, not this file"},
        {"packed.cfg", "skarrow",
         "the service's \"+exec packed.cfg\" runs skarrow/pak0.pak: packed.cfg, which the server "
         "finds first, not this file"},
        {"gone.cfg", "skarrow",
         "the server finds no gone.cfg in the mod's folder or baseq2 (\"couldn't exec\"): the "
         "service's server starts without this config"},
    };
    for (const auto& c : cases) {
        // The level starts and no other server is listed, so a finding can come only from the
        // exec.
        const std::vector<ConfigFinding> findings = Check(level, {c.name, c.folder, 27910, {}});
        if (c.finding.empty()) {
            EXPECT_EQ(findings, std::vector<ConfigFinding>{}) << c.name;
        } else {
            EXPECT_EQ(findings, (std::vector<ConfigFinding>{{1, "+exec", c.finding}})) << c.name;
        }
    }
    // Without a Quake II directory the exec can't be followed, and is no finding.
    EXPECT_EQ(CheckServiceRun(level, ShippedDefaults(), CGameFiles(), nullptr,
                              {"gone.cfg", "skarrow", 27910, {}}),
              std::vector<ConfigFinding>{});
}

TEST_F(ServiceCheckTest, TheServerNeedsALevelItCanStart) {
    const ServiceRun run{"ffa.cfg", "skarrow", 27910, {}};
    const std::string none =
        "no \"map\" line starts a level: the service's server runs without one and answers "
        "nobody";
    const std::string unknown =
        "the server can start none of the maps that \"map\" names: the service's server runs "
        "without a level and answers nobody";
    EXPECT_EQ(Check("set timelimit 20\n", run), (std::vector<ConfigFinding>{{1, "map", none}}));
    // The defaults' start map is no line of the config; a map line in a file it runs is one.
    EXPECT_EQ(Check("map\n", run), (std::vector<ConfigFinding>{{1, "map", none}}));
    EXPECT_EQ(Check("exec common.cfg\n", run), std::vector<ConfigFinding>{});
    EXPECT_EQ(Check("set a 1\nmap q2dm9\n", run),
              (std::vector<ConfigFinding>{{2, "map", unknown}}));
    // One map that it starts is enough: the others only print a message.
    EXPECT_EQ(Check("map q2dm1\nmap q2dm9\n", run), std::vector<ConfigFinding>{});
}

TEST_F(ServiceCheckTest, AnotherServerOfThisMachineOnTheSamePort) {
    const std::vector<PortUser> others = {{"the service ctf", 27911},
                                          {"the listed server LAN", 27910}};
    EXPECT_EQ(Check("map q2dm1\n", {"ffa.cfg", "skarrow", 27912, others}),
              std::vector<ConfigFinding>{});
    EXPECT_EQ(Check("map q2dm1\n", {"ffa.cfg", "skarrow", 27910, others}),
              (std::vector<ConfigFinding>{
                  {1, "port",
                   "port 27910 is the port of the listed server LAN too: both servers open it "
                   "(the game opens its port for reuse), and only the one that opened it last "
                   "gets the players and the questions: the other runs unreachable"}}));
}

}  // namespace
