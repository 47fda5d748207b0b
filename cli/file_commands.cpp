// SPDX-License-Identifier: GPL-2.0-or-later
#include "file_commands.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/output.h"
#include "game/file_names.h"
#include "game/game_archive.h"
#include "game/game_files.h"
#include "game/map_index.h"
#include "game/server_command.h"
#include "game/text_lines.h"
#include "settings/config_check.h"
#include "settings/setting_rules.h"
#include "store/atomic_file.h"
#include "store/defaults_file.h"

namespace {

// Whether `directory` holds baseq2 or the mod's folder `mod`; an error on `err` when not.
bool IsGameDirectory(const std::filesystem::path& directory, std::string_view mod,
                     std::ostream& err) {
    // The overloads with an error code don't throw: a path that is missing or can't be looked at
    // counts as no directory. The code itself isn't read, so both calls can share it. One of the
    // two folders is enough.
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

// What a command's configs are read through and over: the game's files of the Quake II
// directory (none without one, so that exec can't be followed) and the defaults.
struct ConfigBase {
    // Left as constructed when no Quake II directory is given; the table is filled by
    // LoadDefaults.
    CGameFiles files;
    SettingsTable table;
};

// Nothing, after an error on `err`, when the Quake II directory or the defaults can't be read.
std::optional<ConfigBase> LoadConfigBase(const Options& options, const CliEnvironment& environment,
                                         std::ostream& err) {
    ConfigBase base;
    // The directory is tested before the defaults are loaded, so when both are wrong only the
    // directory is told.
    if (options.gameDirectory) {
        if (!IsGameDirectory(*options.gameDirectory, kModFolder, err)) {
            return std::nullopt;
        }
        base.files = CGameFiles(*options.gameDirectory, kModFolder);
    }
    // A file named by --defaults is the only one tried; the search, first the startup directory
    // and then the program's, happens only without it.
    const std::filesystem::path defaultsFile =
        options.defaults
            ? *options.defaults
            : FindDefaultsFile(environment.startupDirectory, environment.executableDirectory);
    const LoadResult loaded = LoadDefaults(defaultsFile, base.table);
    if (loaded != LoadResult::kOk) {
        err << "cfgwright-cli: " << DefaultsErrorText(loaded, defaultsFile) << " ("
            << PathToUtf8(defaultsFile) << ")\n";
        return std::nullopt;
    }
    return base;
}

}  // namespace

bool PrintFindings(const std::filesystem::path& file, const std::vector<ConfigFinding>& findings,
                   std::ostream& out) {
    // The file name is the same for each finding, so it is escaped once, ahead of the loop.
    const std::string shown = Visible(PathToUtf8(file));
    // Taken by value, because the escaping overwrites the fields and the caller's findings are
    // const.
    for (ConfigFinding finding : findings) {
        finding.file = Visible(finding.file);
        finding.name = Visible(finding.name);
        finding.message = Visible(finding.message);
        out << FormatFinding(shown, finding) << '\n';
    }
    return !findings.empty();
}

std::optional<SettingsTable> ReadConfigs(const Options& options, const CliEnvironment& environment,
                                         ConfigReading* reading, std::ostream& err) {
    std::optional<ConfigBase> base = LoadConfigBase(options, environment, err);
    if (!base) {
        return std::nullopt;
    }
    // The configs share one table, so order counts: if the first sets a variable to 1 and the
    // second to 2, the table ends with 2. The first config that can't be read ends the whole
    // reading, and the partly filled table is dropped with it.
    for (const std::filesystem::path& config : options.configs) {
        if (ReadConfigFile(config, base->table, reading, base->files) != 0) {
            err << "cfgwright-cli: cannot read config file " << PathToUtf8(config) << "\n";
            return std::nullopt;
        }
    }
    // The table is a member of a local, which a plain return would copy; the move hands it over,
    // and the rest of the base ends here.
    return std::move(base->table);
}

int ShowCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                std::ostream& err) {
    ConfigReading reading;
    const std::optional<SettingsTable> table = ReadConfigs(options, environment, &reading, err);
    if (!table) {
        return kExitFileError;
    }
    for (const SettingEntry& entry : table->Entries()) {
        out << entry.name;
        // A section is printed as its name alone, with no tab, which tells it from a variable
        // whose value is empty.
        if (!entry.IsSection()) {
            out << '\t' << Visible(entry.value);
        }
        out << '\n';
    }
    if (!reading.keptLines.empty()) {
        out << "[Other commands]\n";
        for (const std::string& line : reading.keptLines) {
            out << Visible(line) << '\n';
        }
    }
    // A file may be missed at several exec lines but is listed once, in the order first met:
    // problems for a, b and a give a, b. Problems of other kinds are left to check.
    std::vector<std::string> notFound;
    for (const TreeProblem& problem : reading.problems) {
        if (problem.kind == TreeProblemKind::kNotFound &&
            std::find(notFound.begin(), notFound.end(), problem.name) == notFound.end()) {
            notFound.push_back(problem.name);
        }
    }
    // Either list alone is enough for the heading, so a config whose only exec failed still shows
    // it.
    if (!reading.files.empty() || !notFound.empty()) {
        out << "[Files it runs]\n";
        for (const TreeFile& file : reading.files) {
            out << Visible(file.name) << '\t' << Visible(file.where) << '\n';
        }
        for (const std::string& name : notFound) {
            out << Visible(name) << "\t(not found)\n";
        }
    }
    // A failed write leaves the stream in its failed state, so one test at the end covers all the
    // lines above.
    return out ? kExitOk : kExitFileError;
}

int WriteCommand(const Options& options, const CliEnvironment& environment, std::ostream& err) {
    ConfigReading reading;
    std::optional<SettingsTable> table = ReadConfigs(options, environment, &reading, err);
    if (!table) {
        return kExitFileError;
    }
    // Every --set is tested and stored before anything is written, so a refused one leaves the
    // output file as it was.
    for (const auto& [name, value] : options.sets) {
        // The value goes into the file as typed, so it must be one the game reads as one value.
        if (const std::optional<std::string> problem = UnreadableValueProblem(value)) {
            err << "cfgwright-cli: --set " << name << ": " << *problem << "\n";
            return kExitUsage;
        }
        // Zero means that no entry took the value: --set can change a variable of the defaults but
        // not add one.
        if (table->SetSettingRaw(name, value) == 0) {
            err << "cfgwright-cli: the defaults hold no variable named \"" << name << "\"\n";
            return kExitUsage;
        }
    }
    // The configs were read in full before this point, so the output may be one of the --from
    // files.
    const std::string content = FormatConfigFile(*table, reading, options.header, LocalTimeNow());
    const WriteResult written = WriteFileAtomically(*options.output, content);
    if (written != WriteResult::kOk) {
        err << "cfgwright-cli: cannot write " << PathToUtf8(*options.output) << ": "
            << WriteResultText(written) << "\n";
        return kExitFileError;
    }
    return kExitOk;
}

// Each config over the defaults alone; every finding on a line of its own, FILE:LINE: NAME:
// message, each part shown by Visible: a finding may quote a map's or a config's own text.
int CheckCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                 std::ostream& err) {
    // Const, and used afresh for each config, so the findings of one don't depend on those given
    // before it, unlike in ReadConfigs.
    const std::optional<ConfigBase> base = LoadConfigBase(options, environment, err);
    if (!base) {
        return kExitUsage;
    }
    // Built once for all the configs. Without a Quake II directory it stays empty and the check
    // gets a null pointer in its place.
    std::optional<CMapIndex> maps;
    if (options.gameDirectory) {
        maps = BuildMapIndex(*options.gameDirectory, kModFolder);
    }
    bool found = false;
    for (const std::filesystem::path& config : options.configs) {
        const std::optional<std::string> text = ReadWholeFile(config);
        if (!text) {
            err << "cfgwright-cli: cannot read config file " << Visible(PathToUtf8(config)) << "\n";
            return kExitUsage;
        }
        // PrintFindings must stand left of the ||: with found first, the findings of every config
        // after the first bad one would be skipped, not printed. With findings in the first config
        // and none in the second, this gives false || true, so found stays true.
        found =
            PrintFindings(config,
                          CheckConfigText(*text, base->table, base->files, maps ? &*maps : nullptr),
                          out) ||
            found;
    }
    // Status 1 already means findings here, so a failed output is told by 2.
    if (!out) {
        return kExitUsage;
    }
    return found ? kExitFileError : kExitOk;
}

int MapsCommand(const Options& options, const CliEnvironment& environment, std::ostream& out,
                std::ostream& err) {
    const std::filesystem::path directory =
        options.gameDirectory ? *options.gameDirectory : environment.startupDirectory;
    // Tested with the mod from --mod, where the config commands use the fixed mod folder.
    if (!IsGameDirectory(directory, options.mod, err)) {
        return kExitUsage;
    }
    const CMapIndex index = BuildMapIndex(directory, options.mod);
    for (const InstalledMap& map : index.Maps()) {
        out << Visible(map.name) << '\t' << MapKindName(map.kind) << '\t' << Visible(map.title)
            << '\t' << Visible(map.source.where) << '\n';
    }
    // These go to the error output, so that the normal output holds nothing but map lines.
    for (const MapIndexFinding& finding : index.Findings()) {
        err << "cfgwright-cli: " << Visible(finding.where) << ": " << Visible(finding.message)
            << '\n';
    }
    if (!out) {
        return kExitUsage;
    }
    // The kExitFileError value, 1, stands here for files the server can't use; the maps that could
    // be read are listed all the same.
    return index.Findings().empty() ? kExitOk : kExitFileError;
}
