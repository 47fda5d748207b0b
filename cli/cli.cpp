// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "net/server_console.h"
#include "net/server_protocol.h"
#include "settings/config_check.h"
#include "settings/server_compare.h"
#include "settings/setting_rules.h"
#include "store/atomic_file.h"
#include "store/config_file.h"
#include "store/constants.h"
#include "store/defaults_file.h"
#include "store/file_names.h"
#include "store/game_files.h"
#include "store/map_index.h"
#include "store/text_lines.h"

namespace {

constexpr std::string_view kUsage =
    "Usage:\n"
    "  cfgwright-cli [--defaults FILE] [--game-dir DIR] show [CONFIG...]\n"
    "      Loads the defaults, reads each CONFIG over them in order and prints the table,\n"
    "      one entry a line: the name, a tab, the value; then, under \"[Other commands]\", the\n"
    "      lines that no page edits, which a save keeps; then, under \"[Files it runs]\", each\n"
    "      file that exec ran (its name, a tab, where the game found it) and each that the\n"
    "      game doesn't find (its name, a tab, \"(not found)\").\n"
    "  cfgwright-cli [--defaults FILE] [--game-dir DIR] write OUT [--from CONFIG]...\n"
    "                [--set NAME=VALUE]... [--header TEXT]\n"
    "      Loads the defaults, reads each CONFIG in order, stores each --set value as typed,\n"
    "      and writes OUT as a server config file. A value the game can't read (a \" other than\n"
    "      an enclosing pair, a ; outside quotes, a line break) is refused. The lines of the\n"
    "      configs that no page edits are kept; a value that a file run by exec set, and that\n"
    "      no --set changes, stays in that file.\n"
    "  cfgwright-cli [--defaults FILE] [--game-dir DIR] check CONFIG...\n"
    "      Reads each CONFIG over the defaults and prints what the game or the pages would not\n"
    "      take as the file means it, one finding a line: FILE:LINE: NAME: message.\n"
    "  cfgwright-cli maps [--game-dir DIR] [--mod NAME]\n"
    "      Lists the maps the server finds in the Quake II directory DIR (the current one\n"
    "      without it) for the mod in its folder NAME (skarrow; baseq2 for the original\n"
    "      game), one a line by their names: the name, the kind (deathmatch, ctf, single\n"
    "      player or other), the title and where the server loads it from, by tabs. The files\n"
    "      the server can't use are told on stderr, one a line: WHERE: message.\n"
    "  cfgwright-cli status ADDRESS\n"
    "      Asks the server at ADDRESS (host[:port] or [IPv6]:port, port 27910 by default) for\n"
    "      its status and prints \"players\", a tab and their number, then its information\n"
    "      (KEY, a tab, VALUE), then a line a player (SCORE, PING, NAME, by tabs).\n"
    "  cfgwright-cli rcon [--password-file FILE] ADDRESS COMMAND...\n"
    "      Runs COMMAND (its words joined by blanks) on the server's remote console and prints\n"
    "      the answer. The password is the first line of FILE, else the environment variable\n"
    "      RCON_PASSWORD; it travels to the server in clear text.\n"
    "  cfgwright-cli [--defaults FILE] [--game-dir DIR] diff-server [--password-file FILE]\n"
    "                ADDRESS CONFIG\n"
    "      Reads CONFIG over the defaults, reads the server's variables over its remote console\n"
    "      and prints each setting that the server holds otherwise: TAB: LABEL (NAME): server\n"
    "      \"VALUE\", config \"VALUE\" (a \" or \\ in VALUE as \\\" or \\\\).\n"
    "  cfgwright-cli --help | --version\n"
    "\n"
    "Without --defaults, skarrow.ini is looked up in the current directory, then beside\n"
    "this program, then in its installed data folder (../share/cfgwright/ from this\n"
    "program's folder in the usual layout).\n"
    "With --game-dir, DIR is the Quake II directory, the folder that holds baseq2 and the\n"
    "mod's folder skarrow: each CONFIG is read as the server runs it, following exec (in\n"
    "skarrow, then in baseq2) and aliases, and check reports the maps the server won't find\n"
    "or load. Without it, exec can't be followed.\n"
    "Exit status: 0 success, 1 a file could not be read or written, 2 wrong usage;\n"
    "check: 0 no findings, 1 findings, 2 wrong usage or a file that can't be read;\n"
    "maps: 0 every file read, 1 files the server can't use, 2 wrong usage or no Quake II\n"
    "directory;\n"
    "status, rcon, diff-server: 0 answered (diff-server: no differences), 1 differences,\n"
    "2 wrong usage, a file that can't be read or a server that does not answer.\n"
    "What a server sends is printed with its control characters as escapes (\\x1b, \\t, \\r).\n";

struct Options {
    std::optional<std::filesystem::path> defaults;
    std::optional<std::filesystem::path> gameDirectory;
    std::string command;
    std::vector<std::filesystem::path> configs;
    std::optional<std::filesystem::path> output;
    std::vector<std::pair<std::string, std::string>> sets;
    std::string header = kDefaultHeaderText;
    std::string address;             // status, rcon, diff-server
    std::vector<std::string> words;  // rcon: the command
    std::optional<std::filesystem::path> passwordFile;
    std::string mod = kModFolder;  // maps
};

class UsageError {
public:
    explicit UsageError(std::string message) : m_strMessage(std::move(message)) {}
    const std::string& Message() const { return m_strMessage; }

private:
    std::string m_strMessage;
};

Options ParseArguments(const std::vector<std::string>& arguments) {
    Options options;
    std::size_t i = 0;
    auto value = [&](const std::string& flag) -> const std::string& {
        if (i + 1 >= arguments.size()) {
            throw UsageError(flag + " needs a value");
        }
        return arguments[++i];
    };
    // The options of every command that reads configs, before the command, in any order.
    while (i < arguments.size() && (arguments[i] == "--defaults" || arguments[i] == "--game-dir")) {
        const std::string& flag = arguments[i];
        std::optional<std::filesystem::path>& target =
            flag == "--defaults" ? options.defaults : options.gameDirectory;
        if (target) {
            throw UsageError(flag + " given twice");
        }
        target = PathFromUtf8(value(flag));
        ++i;
    }
    if (i >= arguments.size()) {
        throw UsageError("no command given");
    }
    options.command = arguments[i++];
    if (options.command == "show" || options.command == "check") {
        for (; i < arguments.size(); ++i) {
            if (arguments[i].starts_with("--")) {
                throw UsageError("unknown option for " + options.command + ": " + arguments[i]);
            }
            options.configs.push_back(PathFromUtf8(arguments[i]));
        }
        if (options.command == "check" && options.configs.empty()) {
            throw UsageError("check needs a config file");
        }
    } else if (options.command == "write") {
        for (; i < arguments.size(); ++i) {
            const std::string& argument = arguments[i];
            if (argument == "--from") {
                options.configs.push_back(PathFromUtf8(value(argument)));
            } else if (argument == "--set") {
                const std::string& assignment = value(argument);
                const std::size_t equals = assignment.find('=');
                if (equals == std::string::npos || equals == 0) {
                    throw UsageError("--set takes NAME=VALUE, not \"" + assignment + "\"");
                }
                options.sets.emplace_back(assignment.substr(0, equals),
                                          assignment.substr(equals + 1));
            } else if (argument == "--header") {
                options.header = value(argument);
            } else if (argument.starts_with("--") || options.output) {
                throw UsageError("unexpected argument for write: " + argument);
            } else {
                options.output = PathFromUtf8(argument);
            }
        }
        if (!options.output) {
            throw UsageError("write needs an output file");
        }
    } else if (options.command == "status" || options.command == "rcon" ||
               options.command == "diff-server") {
        std::vector<std::string> operands;
        for (; i < arguments.size(); ++i) {
            const std::string& argument = arguments[i];
            if (argument == "--password-file" && options.command != "status" && operands.empty()) {
                options.passwordFile = PathFromUtf8(value(argument));
            } else if (argument.starts_with("--") && operands.empty()) {
                throw UsageError("unknown option for " + options.command + ": " + argument);
            } else {
                operands.push_back(argument);
            }
        }
        const std::size_t needed = options.command == "status" ? 1 : 2;
        if (operands.size() < needed || (options.command != "rcon" && operands.size() > needed)) {
            throw UsageError(options.command + (options.command == "status" ? " takes one ADDRESS"
                                                : options.command == "rcon"
                                                    ? " needs an ADDRESS and a COMMAND"
                                                    : " takes an ADDRESS and a CONFIG"));
        }
        options.address = operands.front();
        if (options.command == "diff-server") {
            options.configs.push_back(PathFromUtf8(operands[1]));
        } else {
            options.words.assign(operands.begin() + 1, operands.end());
        }
    } else if (options.command == "maps") {
        for (; i < arguments.size(); ++i) {
            const std::string& argument = arguments[i];
            if (argument == "--game-dir") {
                if (options.gameDirectory) {
                    throw UsageError("--game-dir given twice");
                }
                options.gameDirectory = PathFromUtf8(value(argument));
            } else if (argument == "--mod") {
                options.mod = value(argument);
                // The game takes a bare folder name.
                if (options.mod.empty() || options.mod == "." ||
                    options.mod.find_first_of("/\\") != std::string::npos ||
                    options.mod.find("..") != std::string::npos) {
                    throw UsageError("--mod takes the name of a folder, not \"" + options.mod +
                                     "\"");
                }
            } else {
                throw UsageError("unexpected argument for maps: " + argument);
            }
        }
    } else {
        throw UsageError("unknown command: " + options.command);
    }
    return options;
}

// The server address of the options; an error on `err` when it is none.
std::optional<ServerAddress> Address(const Options& options, std::ostream& err) {
    const std::optional<ServerAddress> address = ParseServerAddress(options.address);
    if (!address) {
        err << "cfgwright-cli: \"" << options.address << "\" is no server address (host[:port])\n";
    }
    return address;
}

// The password of the file or the environment; nothing when the file can't be read or the
// password holds a character that would end the packet's line at the server.
std::optional<std::string> Password(const Options& options, const CliEnvironment& environment,
                                    std::ostream& err) {
    std::string password = environment.rconPassword;
    std::string source = "RCON_PASSWORD";
    if (options.passwordFile) {
        const std::optional<std::string> text = ReadWholeFile(*options.passwordFile);
        if (!text) {
            err << "cfgwright-cli: cannot read password file " << PathToUtf8(*options.passwordFile)
                << "\n";
            return std::nullopt;
        }
        password = text->substr(0, text->find_first_of("\r\n"));
        source = "the password file " + PathToUtf8(*options.passwordFile);
    }
    if (password.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) {
        err << "cfgwright-cli: the password in " << source
            << " holds a NUL character or a line break, which the server would cut it at\n";
        return std::nullopt;
    }
    return password;
}

// Whether the server answered; its error on `err` when not.
bool Answered(const ServerAnswer& answer, std::ostream& err) {
    if (!answer) {
        err << "cfgwright-cli: " << answer.error << "\n";
    }
    return static_cast<bool>(answer);
}

int ServerStatusCommand(const Options& options, std::ostream& out, std::ostream& err) {
    const std::optional<ServerAddress> address = Address(options, err);
    if (!address) {
        return kExitUsage;
    }
    const ServerAnswer answer = AskStatus(*address);
    if (!Answered(answer, err)) {
        return kExitUsage;
    }
    PrintServerStatus(ParseServerStatus(answer.text), out);
    return out ? kExitOk : kExitUsage;
}

int RconCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                std::ostream& err) {
    const std::optional<ServerAddress> address = Address(options, err);
    const std::optional<std::string> password = Password(options, environment, err);
    if (!address || !password) {
        return kExitUsage;
    }
    std::string command;
    for (const std::string& word : options.words) {
        command += (command.empty() ? "" : " ") + word;
    }
    const ServerAnswer answer = AskConsole(*address, *password, command);
    if (!Answered(answer, err)) {
        return kExitUsage;
    }
    PrintConsoleAnswer(answer.text, out);
    return out ? kExitOk : kExitUsage;
}

int DiffServerCommand(const Options& options, const CliEnvironment& environment,
                      const CGameFiles& files, SettingsTable& table, std::ostream& out,
                      std::ostream& err) {
    if (ReadConfigFile(options.configs.front(), table, nullptr, files) != 0) {
        err << "cfgwright-cli: cannot read config file " << PathToUtf8(options.configs.front())
            << "\n";
        return kExitUsage;
    }
    const std::optional<ServerAddress> address = Address(options, err);
    const std::optional<std::string> password = Password(options, environment, err);
    if (!address || !password) {
        return kExitUsage;
    }
    std::map<std::string, std::string> values;
    if (!Answered(AskVariables(*address, *password, values), err)) {
        return kExitUsage;
    }
    const std::vector<ServerDifference> differences = CompareWithServer(table, values);
    PrintServerDifferences(differences, out);
    if (!out) {
        return kExitUsage;
    }
    return differences.empty() ? kExitOk : kExitFileError;
}

// Each config over the defaults alone; every finding on a line of its own.
int CheckConfigs(const Options& options, const SettingsTable& defaults, const CGameFiles& files,
                 const CMapIndex* maps, std::ostream& out, std::ostream& err) {
    bool found = false;
    for (const std::filesystem::path& config : options.configs) {
        const std::optional<std::string> text = ReadWholeFile(config);
        if (!text) {
            err << "cfgwright-cli: cannot read config file " << PathToUtf8(config) << "\n";
            return kExitUsage;
        }
        for (const ConfigFinding& finding : CheckConfigText(*text, defaults, files, maps)) {
            out << FormatFinding(PathToUtf8(config), finding) << '\n';
            found = true;
        }
    }
    if (!out) {
        return kExitUsage;
    }
    return found ? kExitFileError : kExitOk;
}

// The table, the kept lines, and the files that exec ran or didn't find.
int ShowTable(const SettingsTable& table, const ConfigReading& reading, std::ostream& out) {
    for (const SettingEntry& entry : table.Entries()) {
        out << entry.name;
        if (!entry.IsSection()) {
            out << '\t' << entry.value;
        }
        out << '\n';
    }
    if (!reading.keptLines.empty()) {
        out << "[Other commands]\n";
        for (const std::string& line : reading.keptLines) {
            out << line << '\n';
        }
    }
    std::vector<std::string> notFound;
    for (const TreeProblem& problem : reading.problems) {
        if (problem.kind == TreeProblemKind::kNotFound &&
            std::find(notFound.begin(), notFound.end(), problem.name) == notFound.end()) {
            notFound.push_back(problem.name);
        }
    }
    if (!reading.files.empty() || !notFound.empty()) {
        out << "[Files it runs]\n";
        for (const TreeFile& file : reading.files) {
            out << file.name << '\t' << file.where << '\n';
        }
        for (const std::string& name : notFound) {
            out << name << "\t(not found)\n";
        }
    }
    return out ? kExitOk : kExitFileError;
}

// How `text` is printed: each control character as a visible escape (\t, \r, \n or \xHH; a C1
// control in UTF-8 as its two bytes), so that what a server sends can't move the cursor,
// retitle the terminal or write the clipboard; its line breaks kept where they are lines of
// the answer; and within quotes, a " or \ after a \.
enum class Shown { kField, kLines, kQuoted };
std::string Visible(std::string_view text, Shown as = Shown::kField) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string shown;
    auto hex = [&](unsigned char byte) {
        shown += "\\x";
        shown += kDigits[byte >> 4];
        shown += kDigits[byte & 0xf];
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (as == Shown::kQuoted && (c == '"' || c == '\\')) {
            shown += '\\';
            shown += c;
        } else if (c == '\n' && as == Shown::kLines) {
            shown += c;
        } else if (c == '\t' || c == '\r' || c == '\n') {
            shown += c == '\t' ? "\\t" : c == '\r' ? "\\r" : "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            hex(byte);
        } else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
            hex(byte);
            hex(next);
            ++i;
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace

void PrintServerStatus(const ServerStatus& status, std::ostream& out) {
    // The count first: an information key "players" comes after it and can't stand for it.
    out << "players\t" << status.players.size() << '\n';
    for (const auto& [key, value] : status.info) {
        out << Visible(key) << '\t' << Visible(value) << '\n';
    }
    for (const ServerPlayer& player : status.players) {
        out << player.score << '\t' << player.ping << '\t' << Visible(player.name) << '\n';
    }
}

void PrintConsoleAnswer(std::string_view answer, std::ostream& out) {
    out << Visible(answer, Shown::kLines);
}

void PrintServerDifferences(const std::vector<ServerDifference>& differences, std::ostream& out) {
    for (const ServerDifference& difference : differences) {
        out << Visible(difference.page->caption) << ": " << Visible(difference.setting->label)
            << " (" << Visible(difference.setting->name) << "): server "
            << (difference.missing ? std::string("(not set)")
                                   : '"' + Visible(difference.onServer, Shown::kQuoted) + '"')
            << ", config \"" << Visible(difference.inDocument, Shown::kQuoted) << "\"\n";
    }
}

namespace {

// Whether `directory` holds baseq2 or the mod's folder `mod`; an error on `err` when not.
bool IsGameDirectory(const std::filesystem::path& directory, std::string_view mod,
                     std::ostream& err) {
    std::error_code error;
    if (std::filesystem::is_directory(directory / PathFromUtf8(kBaseGameFolder), error) ||
        std::filesystem::is_directory(directory / PathFromUtf8(mod), error)) {
        return true;
    }
    err << "cfgwright-cli: " << PathToUtf8(directory)
        << " is no Quake II directory: it holds neither " << kBaseGameFolder << " nor " << mod
        << "\n";
    return false;
}

int MapsCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                std::ostream& err) {
    const std::filesystem::path directory =
        options.gameDirectory ? *options.gameDirectory : environment.startupDirectory;
    if (!IsGameDirectory(directory, options.mod, err)) {
        return kExitUsage;
    }
    const CMapIndex index = BuildMapIndex(directory, options.mod);
    for (const InstalledMap& map : index.Maps()) {
        out << Visible(map.name) << '\t' << MapKindName(map.kind) << '\t' << Visible(map.title)
            << '\t' << Visible(map.source.where) << '\n';
    }
    for (const MapIndexFinding& finding : index.Findings()) {
        err << "cfgwright-cli: " << Visible(finding.where) << ": " << Visible(finding.message)
            << '\n';
    }
    if (!out) {
        return kExitUsage;
    }
    return index.Findings().empty() ? kExitOk : kExitFileError;
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments, const CliEnvironment& environment,
           std::ostream& out, std::ostream& err) {
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            out << kUsage;
            return kExitOk;
        }
        if (argument == "--version") {
            out << "cfgwright-cli " CFGWRIGHT_VERSION "\n"
                << kCopyrightNotice << '\n'
                << kLicenseNotice << '\n';
            return kExitOk;
        }
    }
    Options options;
    try {
        options = ParseArguments(arguments);
    } catch (const UsageError& error) {
        err << "cfgwright-cli: " << error.Message() << "\n\n" << kUsage;
        return kExitUsage;
    }
    if (options.command == "status") {
        return ServerStatusCommand(options, out, err);
    }
    if (options.command == "rcon") {
        return RconCommand(options, environment, out, err);
    }
    if (options.command == "maps") {
        return MapsCommand(options, environment, out, err);
    }

    // check and diff-server tell their findings by status 1.
    const int fileError = options.command == "check" || options.command == "diff-server"
                              ? kExitUsage
                              : kExitFileError;
    CGameFiles files;
    std::optional<CMapIndex> maps;
    if (options.gameDirectory) {
        const std::filesystem::path& directory = *options.gameDirectory;
        if (!IsGameDirectory(directory, kModFolder, err)) {
            return fileError;
        }
        files = CGameFiles(directory, kModFolder);
        if (options.command == "check") {
            maps = BuildMapIndex(directory, kModFolder);
        }
    }
    const std::filesystem::path defaultsFile =
        options.defaults
            ? *options.defaults
            : FindDefaultsFile(environment.startupDirectory, environment.executableDirectory);
    SettingsTable table;
    const LoadResult loaded = LoadDefaults(defaultsFile, table);
    if (loaded != LoadResult::kOk) {
        err << "cfgwright-cli: " << DefaultsErrorText(loaded, defaultsFile) << " ("
            << PathToUtf8(defaultsFile) << ")\n";
        return fileError;
    }
    if (options.command == "check") {
        return CheckConfigs(options, table, files, maps ? &*maps : nullptr, out, err);
    }
    if (options.command == "diff-server") {
        return DiffServerCommand(options, environment, files, table, out, err);
    }
    ConfigReading reading;
    for (const std::filesystem::path& config : options.configs) {
        if (ReadConfigFile(config, table, &reading, files) != 0) {
            err << "cfgwright-cli: cannot read config file " << PathToUtf8(config) << "\n";
            return kExitFileError;
        }
    }
    for (const auto& [name, value] : options.sets) {
        // The value goes into the file as typed, so it must be one the game reads as one value.
        if (const std::optional<std::string> problem = UnreadableValueProblem(value)) {
            err << "cfgwright-cli: --set " << name << ": " << *problem << "\n";
            return kExitUsage;
        }
        if (table.SetSettingRaw(name, value) == 0) {
            err << "cfgwright-cli: the defaults hold no variable named \"" << name << "\"\n";
            return kExitUsage;
        }
    }

    if (options.command == "show") {
        return ShowTable(table, reading, out);
    }

    const std::string content = FormatConfigFile(table, reading, options.header, LocalTimeNow());
    const WriteResult written = WriteFileAtomically(*options.output, content);
    if (written != WriteResult::kOk) {
        err << "cfgwright-cli: cannot write " << PathToUtf8(*options.output) << ": "
            << WriteResultText(written) << "\n";
        return kExitFileError;
    }
    return kExitOk;
}
