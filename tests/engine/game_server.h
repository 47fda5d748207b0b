// SPDX-License-Identifier: GPL-2.0-or-later
// The real dedicated Quake II server, run on the configs a test writes, as an unprivileged user
// (it refuses to run as root). It runs in the test program's own network (see
// private_network.h), so that no config ("setmaster", "public 1") can make it send a packet off
// this machine; outside one it does not run at all.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "net/server_protocol.h"
#include "net/udp_exchange.h"
#include "store/settings_table.h"
#include "support/private_network.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "support/test_map.h"

extern char** environ;

// The variables that a "cvarlist" listed, by name.
using CvarValues = std::map<std::string, std::string>;

class GameServer {
public:
    GameServer() {
        namespace fs = std::filesystem;
        fs::create_directories(m_data / "skarrow" / "maps");
        fs::create_directories(m_data / "baseq2");
        fs::create_directories(m_data / "home");
        // The server's own user reads the data folder and writes below its home.
        for (const fs::path& folder :
             {m_data.Path(), m_data / "skarrow", m_data / "skarrow" / "maps", m_data / "baseq2",
              m_data / "home"}) {
            fs::permissions(folder, fs::perms::all, fs::perm_options::replace);
        }
        // The game library of the original game comes with the server; a map is made here.
        fs::create_symlink(fs::path(CFGWRIGHT_GAME_SERVER).parent_path() / "baseq2" / "game.so",
                           m_data / "baseq2" / "game.so");
        AddConfig("maps/cfgwright.bsp", SmallestMap());
    }
    ~GameServer() { Stop(); }
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // A config in the mod folder, where "exec NAME" finds it ("configs/ctf.cfg" in a folder of
    // its own).
    void AddConfig(const std::string& name, std::string_view text) {
        AddDataFile("skarrow/" + name, text);
    }

    // A file below the data folder: "baseq2/pak0.pak", "skarrow/common.cfg". The server's own
    // user reads it and looks into the folders it makes.
    void AddDataFile(const std::string& name, std::string_view content) {
        namespace fs = std::filesystem;
        const fs::path file = m_data / name;
        fs::path folder = m_data.Path();
        for (const fs::path& part : fs::path(name).parent_path()) {
            folder /= part;
            if (fs::create_directory(folder)) {
                fs::permissions(folder, fs::perms::all, fs::perm_options::replace);
            }
        }
        WriteFile(file, content);
        fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read,
                        fs::perm_options::replace);
    }

    // The folder the server takes its game data from, with "skarrow" and "baseq2" below it.
    const std::filesystem::path& DataDir() const { return m_data.Path(); }

    // Starts the server with the mod, runs `script` as the config it execs at start, and stops
    // it. Returns, for each "echo ==== NAME" in the script, the variables that the "cvarlist"
    // after it listed.
    std::map<std::string, CvarValues> Run(std::string_view script) {
        const ProgramRun run = RunScript(script);
        std::map<std::string, CvarValues> sections = Sections(run.out);
        if (run.status != 0 || sections.empty()) {
            ADD_FAILURE() << "the game server did not run (status " << run.status << ")\n"
                          << run.err << run.out;
        }
        return sections;
    }

    // Starts the server with the mod, runs `script` as the config it execs at start, and stops
    // it; gives back how it ended and what it printed, however it ended.
    ProgramRun RunScript(std::string_view script) {
        AddConfig("cfgwright_master.cfg", std::string(script) + "quit\n");
        if (!Isolated()) {
            return {-1, "", ""};
        }
        std::vector<std::string> arguments = {"60"};
        const std::vector<std::string> server = ServerCommand({"+exec", "cfgwright_master.cfg"});
        arguments.insert(arguments.end(), server.begin(), server.end());
        ProgramRun run = RunProgram("timeout", arguments, m_data.Path(), {Home()});
        m_output = run.out;
        return run;
    }

    // Starts the server on the small map, listening on `port` of 127.0.0.1 with `password` for
    // its remote console, after it ran `config`; returns once it answers a status query.
    bool Start(int port, std::string_view password, std::string_view config = "") {
        // The config sets the password: the command line would lose the quotes of one with a
        // blank.
        AddConfig("cfgwright_start.cfg",
                  "set rcon_password \"" + std::string(password) + "\"\n" + std::string(config));
        if (!Isolated()) {
            return false;
        }
        // clang-format off
        const std::vector<std::string> command = ServerCommand({
            "+set", "port", std::to_string(port), "+set", "ip", "127.0.0.1",
            "+set", "public", "0", "+set", "deathmatch", "1", "+set", "maxclients", "8",
            "+exec", "cfgwright_start.cfg", "+map", "cfgwright"});
        // clang-format on
        std::vector<char*> argv;
        for (const std::string& word : command) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<std::string> environment = {Home()};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (!std::string_view(*variable).starts_with("HOME=")) {
                environment.emplace_back(*variable);
            }
        }
        std::vector<char*> envp;
        for (std::string& variable : environment) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        const std::string log = (m_data / "server.log").string();
        posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        const int spawned =
            posix_spawnp(&m_pid, argv[0], &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0) {
            m_pid = 0;
            ADD_FAILURE() << "the game server could not be started";
            return false;
        }
        // The first map takes a moment to load.
        for (int attempt = 0; attempt < 50; ++attempt) {
            const UdpExchangeResult answer =
                ExchangePackets({"127.0.0.1", port}, OutOfBandPacket("status"),
                                {std::chrono::milliseconds(200), std::chrono::milliseconds(50)});
            if (!answer.packets.empty()) {
                return true;
            }
            // Until the server listens, its port refuses the question at once.
            if (answer.outcome == UdpOutcome::kRefused) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        }
        ADD_FAILURE() << "the game server does not answer:\n" << ReadFile(m_data / "server.log");
        return false;
    }

    void Stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = 0;
        }
    }

    // What the server printed in its last run.
    const std::string& Output() const { return m_output; }

private:
    std::string Home() const { return "HOME=" + (m_data / "home").string(); }

    // The server's command line, as its own unprivileged user when this program is root.
    std::vector<std::string> ServerCommand(const std::vector<std::string>& more) const {
        std::vector<std::string> command;
        if (geteuid() == 0) {
            command = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        }
        command.insert(command.end(), {CFGWRIGHT_GAME_SERVER, "-datadir", m_data.Path().string(),
                                       "+set", "game", "skarrow"});
        command.insert(command.end(), more.begin(), more.end());
        return command;
    }

    // The server runs only in a network of the program's own.
    static bool Isolated() {
        if (!InPrivateNetwork()) {
            ADD_FAILURE() << "this test program has no network of its own, so the game server "
                             "does not run (it could reach the internet)";
            return false;
        }
        return true;
    }

    static std::map<std::string, CvarValues> Sections(const std::string& output) {
        std::map<std::string, CvarValues> sections;
        std::string_view rest = output;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (line.starts_with("==== ") && !line.ends_with("====")) {
                // "echo" puts a blank after each word.
                const std::string_view name = line.substr(5);
                const std::string key(name.substr(0, name.find_last_not_of(' ') + 1));
                // The lines up to the next mark are the cvarlist's.
                const std::size_t next = rest.find("\n==== ");
                sections[key] = ParseCvarList(rest.substr(0, next));
            }
        }
        return sections;
    }

    TempDir m_data;
    std::string m_output;
    pid_t m_pid = 0;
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

// The table's variables that a config sets on the server: all entries but the section titles,
// the launch option "dedicated" (the command line makes the server dedicated and protects the
// variable from a config), the empty ones, and MASTER and MAP, which are no variables.
inline std::vector<const SettingEntry*> ServerVariables(const SettingsTable& table) {
    std::vector<const SettingEntry*> variables;
    for (std::size_t i = 0; i + 2 < table.Count(); ++i) {
        const SettingEntry& entry = table.At(i);
        if (!entry.IsSection() && entry.name != "dedicated" && !entry.value.empty()) {
            variables.push_back(&entry);
        }
    }
    return variables;
}

// A config that sets each of those variables to the table's value: run between the configs
// of one server run, it makes each start from the same state.
inline std::string ResetConfig(const SettingsTable& table) {
    std::string reset;
    for (const SettingEntry* entry : ServerVariables(table)) {
        reset += "set " + entry->name + " " + entry->value + "\n";
    }
    return reset;
}
