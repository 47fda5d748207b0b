// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli.h"

#include <optional>
#include <string_view>
#include <utility>

#include "settings/config_check.h"
#include "settings/setting_rules.h"
#include "store/atomic_file.h"
#include "store/config_file.h"
#include "store/constants.h"
#include "store/defaults_file.h"
#include "store/text_lines.h"

namespace {

constexpr std::string_view kUsage =
    "Usage:\n"
    "  cfgwright-cli [--defaults FILE] show [CONFIG...]\n"
    "      Loads the defaults, reads each CONFIG over them in order and prints the table,\n"
    "      one entry a line: the name, a tab, the value; then, under \"[Other commands]\", the\n"
    "      lines that no page edits, which a save keeps.\n"
    "  cfgwright-cli [--defaults FILE] write OUT [--from CONFIG]... [--set NAME=VALUE]...\n"
    "                [--header TEXT]\n"
    "      Loads the defaults, reads each CONFIG in order, stores each --set value as typed,\n"
    "      and writes OUT as a server config file. A value the game can't read (a \" other than\n"
    "      an enclosing pair, a ; outside quotes, a line break) is refused. The lines of the\n"
    "      configs that no page edits are kept.\n"
    "  cfgwright-cli [--defaults FILE] check CONFIG...\n"
    "      Reads each CONFIG over the defaults and prints what the game or the pages would not\n"
    "      take as the file means it, one finding a line: FILE:LINE: NAME: message.\n"
    "  cfgwright-cli --help | --version\n"
    "\n"
    "Without --defaults, skarrow.ini is looked up in the current directory, then beside\n"
    "this program, then in its installed data folder (../share/cfgwright/ from this\n"
    "program's folder in the usual layout).\n"
    "Exit status: 0 success, 1 a file could not be read or written, 2 wrong usage;\n"
    "check: 0 no findings, 1 findings, 2 wrong usage or a file that can't be read.\n";

struct Options {
    std::optional<std::filesystem::path> defaults;
    std::string command;
    std::vector<std::filesystem::path> configs;
    std::optional<std::filesystem::path> output;
    std::vector<std::pair<std::string, std::string>> sets;
    std::string header = kDefaultHeaderText;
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
    if (i < arguments.size() && arguments[i] == "--defaults") {
        options.defaults = value("--defaults");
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
            options.configs.emplace_back(arguments[i]);
        }
        if (options.command == "check" && options.configs.empty()) {
            throw UsageError("check needs a config file");
        }
    } else if (options.command == "write") {
        for (; i < arguments.size(); ++i) {
            const std::string& argument = arguments[i];
            if (argument == "--from") {
                options.configs.emplace_back(value(argument));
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
                options.output = argument;
            }
        }
        if (!options.output) {
            throw UsageError("write needs an output file");
        }
    } else {
        throw UsageError("unknown command: " + options.command);
    }
    return options;
}

// Each config over the defaults alone; every finding on a line of its own.
int CheckConfigs(const Options& options, const SettingsTable& defaults, std::ostream& out,
                 std::ostream& err) {
    bool found = false;
    for (const std::filesystem::path& config : options.configs) {
        const std::optional<std::string> text = ReadWholeFile(config);
        if (!text) {
            err << "cfgwright-cli: cannot read config file " << config.string() << "\n";
            return kExitUsage;
        }
        for (const ConfigFinding& finding : CheckConfigText(*text, defaults)) {
            out << FormatFinding(config.string(), finding) << '\n';
            found = true;
        }
    }
    if (!out) {
        return kExitUsage;
    }
    return found ? kExitFileError : kExitOk;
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

    const std::filesystem::path defaultsFile =
        options.defaults
            ? *options.defaults
            : FindDefaultsFile(environment.startupDirectory, environment.executableDirectory);
    SettingsTable table;
    const LoadResult loaded = LoadDefaults(defaultsFile, table);
    if (loaded != LoadResult::kOk) {
        err << "cfgwright-cli: " << DefaultsErrorText(loaded, defaultsFile) << " ("
            << defaultsFile.string() << ")\n";
        return options.command == "check" ? kExitUsage : kExitFileError;
    }
    if (options.command == "check") {
        return CheckConfigs(options, table, out, err);
    }
    ConfigReading reading;
    for (const std::filesystem::path& config : options.configs) {
        if (ReadConfigFile(config, table, &reading) != 0) {
            err << "cfgwright-cli: cannot read config file " << config.string() << "\n";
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
        return out ? kExitOk : kExitFileError;
    }

    const std::string content =
        FormatConfigFile(table, reading.keptLines, options.header, LocalTimeNow());
    const WriteResult written = WriteFileAtomically(*options.output, content);
    if (written != WriteResult::kOk) {
        err << "cfgwright-cli: cannot write " << options.output->string() << ": "
            << WriteResultText(written) << "\n";
        return kExitFileError;
    }
    return kExitOk;
}
