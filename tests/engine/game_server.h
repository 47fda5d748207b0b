// SPDX-License-Identifier: GPL-2.0-or-later
// The real dedicated Quake II server, run on the configs a test writes. It runs in a network
// namespace of its own, whose only interface is the loopback one and down, so that no config
// ("setmaster", "public 1") can make it send a packet off this machine; and as an unprivileged
// user, since it refuses to run as root.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

// The variables that a "cvarlist" listed, by name.
using CvarValues = std::map<std::string, std::string>;

class GameServer {
public:
    GameServer() {
        std::filesystem::create_directories(m_data / "skarrow");
        std::filesystem::create_directories(m_data / "home");
        // The server's own user reads the data folder and writes below its home.
        namespace fs = std::filesystem;
        fs::permissions(m_data.Path(), fs::perms::all, fs::perm_options::replace);
        fs::permissions(m_data / "skarrow", fs::perms::all, fs::perm_options::replace);
        fs::permissions(m_data / "home", fs::perms::all, fs::perm_options::replace);
    }

    // A config in the mod folder, where "exec NAME" finds it.
    void AddConfig(const std::string& name, std::string_view text) {
        WriteFile(m_data / "skarrow" / name, text);
        std::filesystem::permissions(m_data / "skarrow" / name,
                                     std::filesystem::perms::owner_all |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read,
                                     std::filesystem::perm_options::replace);
    }

    // Starts the server with the mod, runs `script` as the config it execs at start, and stops
    // it. Returns, for each "echo ==== NAME" in the script, the variables that the "cvarlist"
    // after it listed. A server that can't start, or that starts outside a namespace of its
    // own, fails the test.
    std::map<std::string, CvarValues> Run(std::string_view script) {
        AddConfig("cfgwright_master.cfg", std::string(script) + "quit\n");
        std::vector<std::string> arguments = {"60", "unshare"};
        if (geteuid() == 0) {
            arguments.insert(arguments.end(), {"--net", "--", "setpriv", "--reuid=65534",
                                               "--regid=65534", "--clear-groups", "--"});
        } else {
            arguments.insert(arguments.end(), {"--user", "--net", "--"});
        }
        arguments.insert(arguments.end(),
                         {CFGWRIGHT_GAME_SERVER, "-datadir", m_data.Path().string(), "+set", "game",
                          "skarrow", "+exec", "cfgwright_master.cfg"});
        const ProgramRun run =
            RunProgram("timeout", arguments, m_data.Path(), {"HOME=" + (m_data / "home").string()});
        m_output = run.out;
        std::map<std::string, CvarValues> sections = Sections(run.out);
        if (run.status != 0 || sections.empty()) {
            ADD_FAILURE() << "the game server did not run in a network namespace of its own "
                             "(status "
                          << run.status << ")\n"
                          << run.err << run.out;
        }
        return sections;
    }

    // What the server printed in its last run.
    const std::string& Output() const { return m_output; }

private:
    static std::map<std::string, CvarValues> Sections(const std::string& output) {
        std::map<std::string, CvarValues> sections;
        CvarValues* section = nullptr;
        std::size_t start = 0;
        while (start < output.size()) {
            std::size_t end = output.find('\n', start);
            if (end == std::string::npos) {
                end = output.size();
            }
            const std::string_view line(output.data() + start, end - start);
            start = end + 1;
            if (line.starts_with("==== ") && !line.ends_with("====")) {
                // "echo" puts a blank after each word.
                const std::string_view name = line.substr(5);
                section = &sections[std::string(name.substr(0, name.find_last_not_of(' ') + 1))];
                continue;
            }
            // A cvarlist line: four flag columns, a blank, the name and the value in quotes.
            const std::size_t quote = line.find(" \"", 5);
            if (section == nullptr || line.size() < 8 || line[4] != ' ' || line.back() != '"' ||
                quote == std::string_view::npos) {
                continue;
            }
            (*section)[std::string(line.substr(5, quote - 5))] =
                std::string(line.substr(quote + 2, line.size() - quote - 3));
        }
        return sections;
    }

    TempDir m_data;
    std::string m_output;
};

// The word the game holds for a table value: without the double quotes that the table keeps
// around a text, and with the bytes 0x80-0xFF as the server's console prints them, as blanks.
inline std::string GameWord(std::string_view tableValue) {
    std::string word(tableValue.size() >= 2 && tableValue.front() == '"' && tableValue.back() == '"'
                         ? tableValue.substr(1, tableValue.size() - 2)
                         : tableValue);
    for (char& c : word) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            c = ' ';
        }
    }
    return word;
}
