// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/config_check.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "game/console_log.h"
#include "game/file_names.h"
#include "game/ip_filter.h"
#include "game/text_lines.h"
#include "settings/setting.h"
#include "settings/setting_rules.h"
#include "store/config_file.h"

namespace {

// Every described setting by its variable, built once: a long script looks up each line.
const SettingDescription* Described(std::string_view name) {
    // The map holds views of the names and pointers to the settings, not copies, so the page
    // tables behind SettingsPages() must stay in place for as long as the program runs.
    static const std::unordered_map<std::string_view, const SettingDescription*> settings = [] {
        std::unordered_map<std::string_view, const SettingDescription*> map;
        for (const PageDescription* page : SettingsPages()) {
            for (const SettingDescription& setting : page->settings) {
                // emplace leaves an entry that is already there, so a variable described on two
                // pages is judged by the rule of the page that comes first.
                map.emplace(setting.name, &setting);
            }
        }
        return map;
    }();
    const auto found = settings.find(name);
    return found == settings.end() ? nullptr : found->second;
}

// What is wrong with the value of a command that the table took.
std::optional<std::string> ValueProblem(const ConfigCommand& command) {
    const std::string& value = command.value;
    // At most one problem comes back, and the order decides which: a value that can't be read is
    // not measured, and one that is too long is not held against its page's range.
    if (std::optional<std::string> problem = UnreadableValueProblem(value)) {
        return problem;
    }
    // The length leaves out the enclosing quotes. With the limit of 127, a value of 127 characters
    // passes and one of 128 is reported.
    const std::size_t length = Unquoted(value).size();
    if (length > kOriginalValueChars) {
        return "the value is " + std::to_string(length) +
               " characters long; the original engine cuts it after " +
               std::to_string(kOriginalValueChars) + " (today's ports take 1023)";
    }
    // A variable that no page describes has no range or item list to break, so it passes once the
    // two general tests are through.
    if (const SettingDescription* setting = Described(command.name)) {
        return SettingValueProblem(*setting, value);
    }
    return std::nullopt;
}

// Why the game, or the reader, does not take a command as written; `overridden`: a later
// line sets the value that the page shows.
std::string RefusalProblem(const ConfigCommand& command, const SettingsTable& defaults,
                           bool overridden) {
    // A save keeps a command that the game runs but the pages can't show in its place.
    const bool setsEntry = defaults.FindSetting(command.name) >= 0;
    // The ending says what the kept line does to the value shown. With no table entry there is no
    // shown value to speak of. With an entry, it depends on whether a later line sets the same
    // variable: if one does, that line wins over this one; if none does, this one wins over the
    // page.
    const std::string overrides =
        !setsEntry   ? "; the line is kept as written"
        : overridden ? "; kept as written in its place, it runs before the line whose value the "
                       "page shows"
                     : "; kept as written in its place, it runs after the page's own line and "
                       "overrides the value the page shows";
    // The ending goes only on refusals where the command may still act in some form, such as a
    // macro or a cut command. Where the game drops the line or keeps the old value, nothing is
    // overridden and the reason stands alone.
    switch (command.refusal) {
        case CommandRefusal::kUnmatchedQuote:
            return "a double quote is not closed, so the game throws the command away";
        case CommandRefusal::kMacro:
            return "the game puts the value of a variable in place of $NAME" + overrides;
        case CommandRefusal::kCut:
            return "the command is 1,024 bytes or longer, and the game runs only its first "
                   "1,023" +
                   overrides;
        case CommandRefusal::kAfterNul:
            return "the game stops reading the script at the NUL byte on this line";
        case CommandRefusal::kSetNoValue:
            return "the line has no value, so the game leaves the variable as it was";
        case CommandRefusal::kSetUsage:
            return "\"set\" takes a name, one value and an optional u or s, so the game sets "
                   "nothing: a value with blanks goes in double quotes";
        case CommandRefusal::kSetFlag:
            return "the game takes only u or s after the value, so it sets nothing: a value with "
                   "blanks goes in double quotes";
        case CommandRefusal::kInfoValue:
            // A flag makes a new variable only with such a value, but sets one that exists.
            if (!command.existed) {
                return "the game makes no variable with a flag and a \\, \" or ; in its name or "
                       "value" +
                       overrides;
            }
            return "the game refuses a value with \\, \" or ; for this server information "
                   "variable and keeps the one before";
        case CommandRefusal::kSplitQuote:
            return "the double quote in the value pairs with one further on the line, so the "
                   "pages can't keep the value on its own" +
                   overrides;
        // Callers ask only about refused commands, so the empty text below is never shown as a
        // finding.
        case CommandRefusal::kNone:
            break;
    }
    return {};
}

// The table variable that `name` most likely means: the same but for case, or one or two
// letters off; empty when none.
std::string_view NearName(std::string_view name, const SettingsTable& defaults) {
    // In a name of three letters or fewer, two edits would match almost anything. An engine
    // variable is a real name of its own, so it is not taken for a misspelling.
    if (name.size() < 4 || IsEngineVariable(name)) {
        return {};
    }
    std::string_view best;
    // Starting at 3 lets distances 0, 1 and 2 through. The same number is the cap for
    // EditDistance, which returns it for anything as far or farther, so the test below needs only
    // a strict comparison.
    std::size_t bestDistance = 3;
    for (const SettingEntry& entry : defaults.Entries()) {
        // The callers' message says that a page edits the name found, so section rows and entries
        // that no page describes must not be offered.
        if (entry.IsSection() || Described(entry.name) == nullptr) {
            continue;
        }
        const std::size_t distance = EditDistance(name, entry.name, bestDistance);
        // Only a strictly smaller distance replaces the best so far: of two names equally near,
        // the one earlier in the table stays. After a hit at 2, the cap drops to 2 and the next
        // must reach 1.
        if (distance < bestDistance) {
            best = entry.name;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

// This is the usual table of edit distances between all prefixes, kept as a single row that is
// overwritten once for each letter of `a`. A missing, an extra and a replaced letter each cost 1;
// two swapped neighbours cost 2.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t cap) {
    // Each edit changes the length by at most one, so the difference in length is a lower bound
    // and can settle the answer without the table. The larger size comes first in the subtraction
    // because unsigned values would wrap.
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) >= cap) {
        return cap;
    }
    // Letters that differ only in case cost nothing: the game treats them as other names, and
    // the check says so apart.
    const auto same = [](char x, char y) {
        // The cast matters for bytes above 127: where char is signed they are negative, and
        // std::tolower is undefined for negative values other than EOF.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    };
    // After round i, row[j] is the cost of turning the first i letters of `a` into the first j of
    // `b`. The start is i = 0, where j letters have to be inserted.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // The row is updated in place, so the upper left neighbour is saved before it is
        // overwritten; row[0] becomes i, the cost of deleting i letters.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // The three candidates are deleting a letter of `a`, inserting one of `b`, and keeping
            // or replacing the pair. For "timelimt" and "timelimit" the insertion wins once and
            // every other letter is kept, which gives 1.
            row[j] = std::min(
                {row[j] + 1, row[j - 1] + 1, diagonal + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            // What stood above column j is the upper left neighbour of column j + 1.
            diagonal = above;
        }
    }
    return std::min(row[b.size()], cap);
}

// What following the config's files and aliases found.
std::string TreeProblemText(const TreeProblem& problem) {
    switch (problem.kind) {
        case TreeProblemKind::kNoGameDirectory:
            return "no Quake II directory is set, so Cfgwright can't follow \"exec " +
                   problem.name + "\": values may come from that file";
        case TreeProblemKind::kNotFound:
            return "the game finds no " + problem.name +
                   " in the mod's folder or baseq2 (\"couldn't exec\"); where it exists, "
                   "values may come from that file";
        case TreeProblemKind::kExecLoop:
            return problem.name +
                   " is running already when this line runs it again: the server runs it "
                   "over and over and never ends starting";
        case TreeProblemKind::kTooBig:
            return problem.name + " is too big for the game's command buffer of " +
                   std::to_string(kCommandBufferBytes) +
                   " bytes: the server drops it whole (\"Cbuf_AddText: overflow\")";
        case TreeProblemKind::kOverflow:
            return "the game's command buffer overflows when " + problem.name +
                   " runs here: the server stops with an error, and nothing after runs";
        case TreeProblemKind::kAliasLoop:
            return "alias " + problem.name + " calls itself: the server goes on only up to the " +
                   std::to_string(kAliasLoopCount) +
                   "th alias call of its run, which it skips (\"ALIAS_LOOP_COUNT\")";
        case TreeProblemKind::kAliasCount:
            return "this is the " + std::to_string(kAliasLoopCount) + "th alias call (" +
                   problem.name + ") of one run: the server skips it (\"ALIAS_LOOP_COUNT\")";
        case TreeProblemKind::kAliasName:
            return "the server takes no alias name over " + std::to_string(kMaxAliasName) +
                   " characters (\"Alias name is too long\")";
        case TreeProblemKind::kOutside:
            return "the game runs " + problem.name +
                   " from outside the Quake II directory: \"..\" in the name climbs out of the "
                   "game's folders, which the game allows; Cfgwright follows it but doesn't show "
                   "its text";
        // CheckConfigText handles this kind before it asks for a text, and takes the message from
        // reading.limit instead.
        case TreeProblemKind::kStopped:
            break;  // the reading's own message
    }
    return {};
}

// Where a command stands, for a finding about another: "line 3", "common.cfg, line 1".
std::string Place(const ConfigCommand& command) {
    std::string place = command.file.empty() ? std::string() : command.file + ", ";
    place += "line " + std::to_string(command.line);
    return command.alias.empty() ? place : "alias " + command.alias + " called on " + place;
}

std::filesystem::path MapListPath(const CMapIndex& maps, std::string_view list) {
    const std::filesystem::path written = PathFromUtf8(list);
    // The test for no folders has to come before front(), which is undefined on an empty list. The
    // name is then returned as written.
    return written.is_absolute() || maps.Folders().empty() ? written
                                                           : maps.Folders().front() / written;
}

std::optional<std::string> MapProblem(const CMapIndex& maps, std::string_view name,
                                      std::string_view says, std::string_view follows) {
    // A leading * marks the end of a unit; a cinematic, a demo or a picture is no map.
    if (name.starts_with('*')) {
        name.remove_prefix(1);
    }
    // The star is gone by now, so a name of just "*" is empty here and brings no finding. The
    // endings are compared with case, so "intro.CIN" is looked up as a map.
    if (name.empty() || name.ends_with(".cin") || name.ends_with(".dm2") ||
        name.ends_with(".pcx")) {
        return std::nullopt;
    }
    const std::string file = "maps/" + std::string(name) + ".bsp";
    // A map that is found may still carry a problem of its own. Only an empty problem means that
    // the server can start it; otherwise the message names where the map was found.
    if (const std::optional<InstalledMap> map = maps.Find(name)) {
        if (map->problem.empty()) {
            return std::nullopt;
        }
        return "the server finds " + file + " in " + map->source.where + ", but " + map->problem;
    }
    // The last part of each folder's path is joined in search order: two folders ending in "mymod"
    // and "baseq2" read "mymod or baseq2".
    std::string folders;
    for (const std::filesystem::path& folder : maps.Folders()) {
        folders += (folders.empty() ? "" : " or ") + PathToUtf8(folder.filename());
    }
    // For q2dm1 on a "map" line this reads: the server finds no maps/q2dm1.bsp in mymod or baseq2
    // ("Can't find maps/q2dm1.bsp"): the server runs without a level.
    std::string problem = "the server finds no " + file + " in " + folders + " (\"" +
                          std::string(says) + " " + file + "\"): " + std::string(follows);
    // Find has already failed for the name as given, so a match that ignores case points to a map
    // whose name is spelled with other case. Maps() must return the same container at each call,
    // or the iterators would not belong together.
    const auto other = std::find_if(
        maps.Maps().begin(), maps.Maps().end(),
        [&](const InstalledMap& installed) { return EqualsIgnoringCase(installed.name, name); });
    if (other != maps.Maps().end()) {
        problem += "; the installed " + other->name +
                   " differs in case, and the server finds a loose map only by its name as "
                   "written or in lower case";
    }
    return problem;
}

// The map list file `list` as the mod finds it with the maps of `maps`: a finding through `add`
// when it doesn't exist, and one in `findings` for each map of it that the server can't start.
template <typename AddFinding>
void CheckMapList(std::string_view list, const CMapIndex& maps, AddFinding& add,
                  std::vector<ConfigFinding>& findings) {
    // An empty map_file names no list, and without folders there is nowhere to look for the list
    // or its maps, so neither case is a finding.
    if (list.empty() || maps.Folders().empty()) {
        return;
    }
    const std::filesystem::path file = MapListPath(maps, list);
    std::string why;
    const std::optional<std::string> text = ReadWholeFile(file, kMaxMapListBytes, &why);
    if (!text) {
        // With an error code, exists() returns false on failure instead of throwing, so the check
        // goes on to its next command.
        std::error_code error;
        add("the map list file " + PathToUtf8(file) +
            (std::filesystem::exists(file, error) ? " can't be read: " + why : " doesn't exist"));
        return;
    }
    for (const MapListEntry& entry : ReadMapList(*text)) {
        if (std::optional<std::string> problem = MapProblem(
                maps, entry.name, "Couldn't load",
                "the server ends its level with that error when the rotation comes to it")) {
            // This goes past `add`, which would put the finding on the config's own line: here the
            // line counts within the list and the file is the list, under the name the config
            // gives it.
            findings.push_back({entry.line, "map_file", std::move(*problem), std::string(list)});
        }
    }
}

// A command of the game library ("sv addip MASK"): before the first map the server has no game
// to run it, told once a file; a filter mask that the game reads otherwise than it looks.
template <typename AddFinding>
void CheckGameCommand(const ConfigCommand& command, bool mapRun, std::set<std::string>& told,
                      AddFinding& add) {
    // `at` carries the reading position from one NextWord call to the next: the first word is the
    // game command, the second its mask.
    std::size_t at = 0;
    const std::string_view what = NextWord(command.value, at);
    // insert reports true only for a file not yet in the set, which limits the message to one per
    // file; the script itself stands there under the empty name. A command after a map is never
    // inserted, since `mapRun` is tested first.
    if (!mapRun && told.insert(command.file).second) {
        add("sv " + std::string(what) +
            " runs before the first map, when the server has no game loaded (\"No game "
            "loaded.\"): it does nothing there; run it after the \"map\" line (the server runs "
            "the lines after \"map\" once the first player has entered)");
    }
    if (EqualsIgnoringCase(what, "addip") || EqualsIgnoringCase(what, "removeip")) {
        const std::string_view mask = NextWord(command.value, at);
        // The mask is judged whether or not a map has run. A command without a mask gets no
        // finding, whatever CheckFilterMask says of the empty text.
        if (std::string problem = CheckFilterMask(mask); !mask.empty() && !problem.empty()) {
            add("the mask " + std::string(mask) + ": " + problem);
        }
    }
}

// What the console log of Yamagi Quake II holds with the logfile value `value`, when it holds
// less than every line as it comes.
std::optional<std::string> ConsoleLogProblem(std::string_view value) {
    switch (YamagiConsoleLogMode(value)) {
        case ConsoleLogMode::kOff:
            return "with 0 the server writes no more to its console log (qconsole.log): what "
                   "players say, who connects and each remote command go unrecorded; 2 writes "
                   "each line as it comes";
        case ConsoleLogMode::kBuffered:
            return "with 1 Yamagi Quake II writes its console log (qconsole.log) in blocks of "
                   "some kilobytes and when the server quits: the log stays empty while the "
                   "server runs, and a server that is killed loses what it held; 2 writes each "
                   "line as it comes";
        case ConsoleLogMode::kAppended:
            return "Yamagi Quake II opens its console log (qconsole.log) before the configs "
                   "that +exec runs, and empties it as its default 1 says: set here, 3 writes "
                   "each line as it comes like 2, but appends nothing; to keep the log of the "
                   "runs before, start the server with +set logfile 3 (or set it in "
                   "autoexec.cfg)";
        // This is the one mode in which each line is written as it comes, so it needs no message.
        case ConsoleLogMode::kFlushed:
            break;
    }
    return std::nullopt;
}

// Whether the mod's log name `name`, which it takes from the Quake II directory
// ("skarrow/log.log"), leads outside it: a full path, or ".." that climbs out.
std::optional<std::string> LogNameProblem(std::string_view name) {
    // The tests look at the text alone and not at the host's path rules, so a drive letter or a
    // leading backslash counts as a full path on every platform.
    const bool drive =
        name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
    if (drive || name.starts_with('/') || name.starts_with('\\')) {
        return "the name is a full path: the mod writes this log outside the game's folders, "
               "wherever the server's user may write (the Logging page names the logs below "
               "the Quake II directory, \"skarrow/log.log\")";
    }
    // `depth` counts the folders below the Quake II directory. "logs/../../x.log" goes 1, 0, -1
    // and is reported at the second ".."; "logs/../x.log" goes 1, 0, 1 and passes.
    int depth = 0;
    for (std::size_t start = 0; start <= name.size();) {
        // After the last separator find_first_of returns npos, which min turns into the end of the
        // name. `start` then becomes size + 1, and the loop ends.
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        const std::string_view part = name.substr(start, end - start);
        depth += part == ".." ? -1 : part.empty() || part == "." ? 0 : 1;
        // The test stands inside the loop because a later folder would hide the climb:
        // "../logs/x.log" ends at depth 1 but has been at -1.
        if (depth < 0) {
            return "\"..\" climbs out of the Quake II directory, which the mod's log names "
                   "start from: the mod writes this log outside the game's folders";
        }
        start = end + 1;
    }
    return std::nullopt;
}

// For each command, whether a later one sets its variable into the table: one pass from the
// end.
std::vector<bool> SetLater(const std::vector<ConfigCommand>& commands) {
    std::vector<bool> later(commands.size(), false);
    std::unordered_set<std::string_view> set;
    // The index is unsigned, so it is compared first and lowered after; a plain >= 0 test would
    // never end the loop.
    for (std::size_t at = commands.size(); at-- > 0;) {
        // The flag is read before the command's own name goes in, so a command never counts as
        // later than itself. If a variable is set by commands 0 and 2, command 0 gets true and
        // command 2 false.
        later[at] = set.contains(commands[at].name);
        if (commands[at].known) {
            set.insert(commands[at].name);
        }
    }
    return later;
}

// The text is read once, and all findings are drawn from that reading. Two facts that need the
// whole script, which commands are overridden and which logfile line holds, are worked out first;
// then one pass in run order carries what depends on earlier commands: whether a map has run, and
// where each variable was last set.
std::vector<ConfigFinding> CheckConfigText(std::string_view text, const SettingsTable& defaults,
                                           const CGameFiles& files, const CMapIndex* maps) {
    // The reading writes values into this copy, so the caller's defaults stay as they were and
    // still serve below for the lookup of near names.
    SettingsTable table = defaults;
    ConfigReading reading;
    std::istringstream in{std::string(text)};
    ReadConfigText(in, table, &reading, files);

    std::vector<ConfigFinding> findings;
    if (text.size() > kOriginalScriptBytes) {
        findings.push_back(
            {1, "script",
             "the script is " + std::to_string(text.size()) +
                 " bytes; the original engine runs none over " +
                 std::to_string(kOriginalScriptBytes) +
                 " bytes (8 KB) and drops it whole (today's ports take 32 to 64 KB)"});
    }
    // Taken from the end, in one pass, so that the loop below need not search the rest of the
    // script for each command.
    const std::vector<bool> setLater = SetLater(reading.commands);
    // The logfile value that holds: the last one set.
    std::size_t logfileAt = reading.commands.size();
    // An index equal to the number of commands means that no logfile line was found, as the main
    // loop never reaches it. Refused lines are passed over, since they don't decide the value.
    for (std::size_t at = 0; at < reading.commands.size(); ++at) {
        const ConfigCommand& command = reading.commands[at];
        if (command.kind == ConfigCommandKind::kSet && command.name == "logfile" &&
            command.refusal == CommandRefusal::kNone) {
            logfileAt = at;
        }
    }
    bool mapRun = false;
    std::set<std::string> svBeforeMap;  // the files whose "sv" command before a map was told
    // Keys and pointers refer into reading.commands, which therefore must not change while the
    // loop runs.
    std::unordered_map<std::string_view, const ConfigCommand*> setAt;
    std::size_t problem = 0;
    // Merges the reading's exec and alias problems into the findings. `problem` only moves
    // forward, so each one is told once: those tied to command 2 come after the findings of
    // command 1 and before those of command 2 itself. This relies on reading.problems being in
    // command order.
    auto addProblems = [&](std::size_t upTo) {
        for (; problem < reading.problems.size() && reading.problems[problem].command <= upTo;
             ++problem) {
            const TreeProblem& found = reading.problems[problem];
            if (found.kind == TreeProblemKind::kStopped) {
                findings.push_back({found.line, "script", reading.limit, found.file});
                continue;
            }
            const bool isAlias = found.kind == TreeProblemKind::kAliasLoop ||
                                 found.kind == TreeProblemKind::kAliasCount ||
                                 found.kind == TreeProblemKind::kAliasName;
            findings.push_back(
                {found.line, isAlias ? "alias" : "exec", TreeProblemText(found), found.file});
        }
    };
    for (std::size_t at = 0; at < reading.commands.size(); ++at) {
        addProblems(at);
        const ConfigCommand& command = reading.commands[at];
        // The lambda is made anew for each command, since it takes the line, name, file and alias
        // from that command.
        auto add = [&](std::string message) {
            if (!command.alias.empty()) {
                message = "in alias " + command.alias + ": " + message;
            }
            findings.push_back({command.line, command.name, std::move(message), command.file});
        };
        // No `continue` here: the command does run, so the checks below apply to it as well.
        if (command.inComment) {
            add("this command stands after // but runs: the game ends a comment at ;");
        }
        // A refused command gets its reason and nothing more. It is not recorded in `setAt`, so a
        // later line is not called a second setting because of it.
        if (command.refusal != CommandRefusal::kNone) {
            add(RefusalProblem(command, defaults, setLater[at]));
            continue;
        }
        // An empty "map" starts nothing and leaves `mapRun` as it is, so an "sv" command after it
        // is still told that no game is loaded.
        if (command.kind == ConfigCommandKind::kMap && command.known && !command.value.empty()) {
            mapRun = true;
        }
        if (EqualsIgnoringCase(command.name, "sv")) {
            CheckGameCommand(command, mapRun, svBeforeMap, add);
        }
        if (maps != nullptr && command.known && command.kind == ConfigCommandKind::kMap) {
            if (std::optional<std::string> problem =
                    MapProblem(*maps, Unquoted(command.value), "Can't find",
                               "the server runs without a level")) {
                add(std::move(*problem));
            }
        }
        const bool setsVariable =
            command.kind == ConfigCommandKind::kSet || command.kind == ConfigCommandKind::kBare;
        // Only the last logfile line is judged: with "set logfile 1" followed by "set logfile 2",
        // the first has no lasting effect and brings no finding of this kind.
        if (at == logfileAt) {
            if (std::optional<std::string> problem = ConsoleLogProblem(Unquoted(command.value))) {
                add(std::move(*problem));
            }
        }
        if (setsVariable && command.known &&
            (command.name == "nglog_logname" || command.name == "sl_filename")) {
            if (std::optional<std::string> problem = LogNameProblem(Unquoted(command.value))) {
                add(std::move(*problem));
            }
        }
        // The table did not take this name. Only a line that sets a variable can be a misspelled
        // setting; other commands end here.
        if (!command.known) {
            if (!setsVariable) {
                continue;
            }
            const std::string_view near = NearName(command.name, defaults);
            if (near.empty()) {
                continue;
            }
            // A cap of 1 asks only whether the names are equal but for case. With bots_autoload in
            // the table, "Bots_Autoload" gives 0 and the message about case, while "bots_autolod"
            // gives 1 and the question.
            if (EditDistance(command.name, near, 1) == 0) {
                add("variable names are case-sensitive: this sets another variable than " +
                    std::string(near) + ", which a page edits");
            } else {
                add("no page edits this variable; did you mean " + std::string(near) + "?");
            }
            continue;
        }
        // try_emplace leaves an existing entry alone, and `first` tells whether this command is
        // the first for its name. If not, `earlier` still points to the previous one.
        const auto [earlier, first] = setAt.try_emplace(command.name, &command);
        if (!first) {
            // A line number alone is clear only when both commands stand directly in the same
            // file. Across files, or through an alias, Place adds the file or the alias.
            const bool sameFile = earlier->second->file == command.file &&
                                  earlier->second->alias.empty() && command.alias.empty();
            add(sameFile ? "set again after line " + std::to_string(earlier->second->line) +
                               "; the later value wins"
                         : "set again after " + Place(*earlier->second) +
                               "; this later value wins on the server, and the page shows it");
            earlier->second = &command;
        }
        if (command.kind == ConfigCommandKind::kBare && !command.existed) {
            add("without \"set\" the game sets a variable only once it exists, and the mod's "
                "exist from the first map on: run at start, this line sets nothing (a save "
                "writes it as a \"set\" line)");
        }
        if (command.extraWords) {
            add("the game takes the first word after the name and ignores the rest");
        }
        if (setsVariable) {
            if (std::optional<std::string> problem = ValueProblem(command)) {
                add(std::move(*problem));
            }
        }
        // Only the map_file value that holds is opened. A list that a later line replaces would
        // bring findings about maps the rotation never reaches.
        if (maps != nullptr && command.name == "map_file" && !setLater[at]) {
            CheckMapList(Unquoted(command.value), *maps, add, findings);
        }
    }
    // Problems tied to a position after the last command were not reached in the loop; the count
    // of commands as the bound lets them out. In a script with no commands at all, this call
    // reports them.
    addProblems(reading.commands.size());
    // The script's own finding stands on line 1, and the commands come in the order the
    // server runs them.
    return findings;
}

std::string FormatFinding(std::string_view file, const ConfigFinding& finding) {
    return std::string(finding.file.empty() ? file : std::string_view(finding.file)) + ":" +
           std::to_string(finding.line) + ": " + finding.name + ": " + finding.message;
}
