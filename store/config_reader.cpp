// SPDX-License-Identifier: GPL-2.0-or-later
#include "config_reader.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <span>
#include <sstream>
#include <unordered_map>

#include "constants.h"
#include "game/text_lines.h"

namespace {

bool IsRule(std::string_view text) {
    return text.size() == kRuleWidth && text.find_first_not_of('/') == std::string_view::npos;
}

// Whether line `number` (from 1) of a file whose header block has gone on so far is the
// header's line at that place.
bool IsHeaderLine(std::size_t number, std::string_view text) {
    switch (number) {
        case 1:
            return IsRule(text);
        case 2:
        case 5:
            return text == "//";
        case 3:
        case 4:
            return text.starts_with("//");
        case 6:
            return text == kGeneratedLine;
        case 7:
            return text == kDisclaimerLine;
        case 8:
            return text.starts_with(kBugsPrefix) &&
                   text.substr(kBugsPrefix.size()) == kBugReportAddress;
        default:
            return false;
    }
}

// Whether a line outside the header is one the writer writes for `table`: a section title, a
// commented-out password (its trailer goes back to its entry), the commented-out master (its
// address goes back to MASTER), the block title or the end marker.
bool ReadWrittenComment(std::string_view text, SettingsTable& table) {
    if (text == kEndMarker || text == kOtherCommandsTitle) {
        return true;
    }
    // A ';' outside quotes makes the rest of the line a command the game runs, and a quote
    // that is not closed one the game throws away: the writer writes neither.
    const std::vector<ScriptCommand> commands = SplitScriptLine(text);
    if (commands.size() != 1 || commands.front().refusal != CommandRefusal::kNone) {
        return false;
    }
    if (text.starts_with(kCommentedMaster) &&
        (text.size() == kCommentedMaster.size() || text[kCommentedMaster.size()] == ' ') &&
        table.Count() >= 2) {
        const std::string_view rest =
            text.substr(std::min(text.size(), kCommentedMaster.size() + 1));
        table.SetSettingRaw(table.At(table.Count() - 2).name, rest);
        table.SetSettingTrailer(table.At(table.Count() - 2).name, "");
        return true;
    }
    if (text.starts_with(kCommentedSet)) {
        const std::string_view rest = text.substr(kCommentedSet.size());
        const std::size_t none = rest.find(kCommentedNone);
        const std::string_view name = rest.substr(0, none);
        if (none != std::string_view::npos && IsPasswordVariable(name) &&
            table.FindSetting(name) >= 0 && name.find(' ') == std::string_view::npos) {
            const std::string_view trailer = rest.substr(none + kCommentedNone.size());
            if (trailer.empty() || trailer.front() == ' ' || trailer.front() == '\t') {
                table.SetSettingTrailer(name, trailer);
                return true;
            }
        }
        return false;
    }
    if (!text.starts_with("// ")) {
        return false;
    }
    const std::string_view rest = text.substr(3);
    for (const SettingEntry& entry : table.Entries()) {
        if (entry.IsSection() && std::string_view(entry.name).substr(1) == rest) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

// The engine's variables before the first map, and those among them that are server or user
// information, which refuse a value holding '\', '"' or ';'.
constexpr std::string_view kEngineVariables[] = {"allow_download",
                                                 "allow_download_maps",
                                                 "allow_download_models",
                                                 "allow_download_players",
                                                 "allow_download_sounds",
                                                 "basedir",
                                                 "cddir",
                                                 "cheats",
                                                 "cl_maxfps",
                                                 "colorterminal",
                                                 "coop",
                                                 "deathmatch",
                                                 "dedicated",
                                                 "developer",
                                                 "dmflags",
                                                 "fixedtime",
                                                 "fraglimit",
                                                 "fs_debug",
                                                 "game",
                                                 "hostname",
                                                 "logfile",
                                                 "maxclients",
                                                 "modder",
                                                 "paused",
                                                 "protocol",
                                                 "public",
                                                 "qport",
                                                 "rcon_password",
                                                 "showclamp",
                                                 "showdrop",
                                                 "showpackets",
                                                 "singleplayer",
                                                 "skill",
                                                 "sv_airaccelerate",
                                                 "sv_downloadserver",
                                                 "sv_enforcetime",
                                                 "sv_entfile",
                                                 "sv_noreload",
                                                 "timedemo",
                                                 "timelimit",
                                                 "timeout",
                                                 "timescale",
                                                 "zombietime"};
constexpr std::string_view kEngineInfoVariables[] = {
    "cheats",   "coop",       "deathmatch", "dmflags",      "fraglimit", "game",
    "hostname", "maxclients", "protocol",   "singleplayer", "timelimit"};

bool Contains(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsInfoValue(std::string_view text) {
    return text.find_first_of("\\\";") == std::string_view::npos;
}

// The text of `command` after `from`, without the blanks at its end: a flag and a comment. It
// starts with a blank, as "\"v\"//c" needs once its value is written without quotes.
std::string TrailerAfter(const ScriptCommand& command, std::size_t from) {
    std::string_view rest = command.text.substr(from);
    const std::size_t last = rest.find_last_not_of(" \t\r");
    if (last == std::string_view::npos) {
        return {};
    }
    rest = rest.substr(0, last + 1);
    return IsGameBlank(rest.front()) ? std::string(rest) : " " + std::string(rest);
}

bool OddQuotes(std::string_view text) {
    return std::count(text.begin(), text.end(), '"') % 2 != 0;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The commands of the engine, which come before aliases and variables of the same name.
constexpr std::string_view kEngineCommands[] = {
    "alias",    "cmdlist",    "cvarlist",     "dec",        "demomap",  "dir",
    "dumpuser", "echo",       "exec",         "gamemap",    "gamemode", "heartbeat",
    "inc",      "kick",       "killserver",   "link",       "listmaps", "load",
    "map",      "path",       "quit",         "reset",      "resetall", "save",
    "say",      "serverinfo", "serverrecord", "serverstop", "set",      "setmaster",
    "status",   "sv",         "toggle",       "vstr",       "wait",     "z_stats"};

bool IsEngineCommand(std::string_view word) {
    return std::any_of(std::begin(kEngineCommands), std::end(kEngineCommands),
                       [&](std::string_view command) { return EqualsIgnoringCase(word, command); });
}

// Past this many files and alias texts run in all, or this many aliases running inside each
// other, an alias or a file that runs itself more than once goes on until the server's command
// buffer overflows ("wait" or not); the reader stops there.
constexpr std::size_t kRunawayInserts = 20000;
constexpr std::size_t kRunawayAliasDepth = 64;

// The budget of following a tree that ran out.
enum class TreeLimit { kCommands, kRecords, kRecordBytes, kOpenFiles, kTime };

// 1000000 as "1,000,000".
std::string WithThousands(std::size_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

// What the reading says when `limit` of `budget` ran out.
std::string TreeLimitText(TreeLimit limit, const TreeBudget& budget) {
    std::string text = "Cfgwright stopped following this config ";
    switch (limit) {
        case TreeLimit::kCommands:
            text += "after " + WithThousands(budget.commands) + " commands";
            break;
        case TreeLimit::kRecords:
            text += "after keeping " + WithThousands(budget.records) + " of its commands";
            break;
        case TreeLimit::kRecordBytes:
            text += "after keeping " + WithThousands(budget.recordBytes / (1024 * 1024)) +
                    " MB of its commands' text";
            break;
        case TreeLimit::kOpenFiles:
            text += "at an \"exec\" " + WithThousands(budget.openFiles + 1) +
                    " files deep (it follows " + WithThousands(budget.openFiles) + ")";
            break;
        case TreeLimit::kTime:
            text += "after " + WithThousands(static_cast<std::size_t>(budget.time.count() / 1000)) +
                    " seconds";
            break;
    }
    return text + ": values that files and aliases set after that point are not shown";
}

// Where the command being run stands.
struct RunContext {
    std::string file;  // empty: the config itself
    std::size_t line = 0;
    std::string alias;
};

// Runs the commands of a config over the table, as the game runs them one after the other,
// with the files that "exec" runs and the aliases it defines and calls.
class ScriptRunner {
public:
    ScriptRunner(SettingsTable& table, const CGameFiles& files, ConfigReading* reading,
                 const TreeBudget& budget)
        : m_table(table),
          m_files(files),
          m_reading(reading),
          m_budget(budget),
          m_deadline(std::chrono::steady_clock::now() + budget.time) {}

    // Runs a command of the config itself: its `line`, its number `order`, and the bytes of
    // the config still queued behind it. `effect` gains what it may set when it is kept. Once
    // the budget has run out, the config's own commands still set what they set, but no file
    // or alias is followed.
    bool RunOwn(const ScriptCommand& command, ConfigCommand& record, std::size_t order,
                std::size_t queued, KeptEffect& effect) {
        m_order = order;
        m_context = {std::string(), record.line, std::string()};
        m_touched.clear();
        m_ownSets.clear();
        m_mayAny = false;
        Count();
        const bool read = Run(command, record, queued);
        effect.sets.insert(effect.sets.end(), m_touched.begin(), m_touched.end());
        effect.mayAny = effect.mayAny || m_mayAny;
        return read;
    }

    // The table entries that the config's own command last run set itself.
    const std::vector<std::string>& OwnSets() const { return m_ownSets; }

    // Keeps the record of a command with words, while the budget allows.
    void Keep(ConfigCommand&& record, const ScriptCommand& command) {
        if (m_reading != nullptr && !command.words.empty() &&
            Afford(record.name.size() + record.value.size() + record.file.size() +
                   record.alias.size())) {
            m_reading->commands.push_back(std::move(record));
        }
    }

private:
    struct Alias {
        std::string name;
        std::string text;
    };

    // Counts a command run against the budget: false when it ran out before it.
    bool Count() {
        if (m_stopped) {
            return false;
        }
        if (++m_run > m_budget.commands) {
            Stop(TreeLimit::kCommands);
        } else if (m_run % kTreeClockCommands == 0 &&
                   std::chrono::steady_clock::now() >= m_deadline) {
            Stop(TreeLimit::kTime);
        }
        return !m_stopped;
    }

    // Whether one more record with `bytes` of text fits the budget.
    bool Afford(std::size_t bytes) {
        m_recordBytes += bytes;
        if (m_reading->commands.size() + m_reading->problems.size() >= m_budget.records) {
            Stop(TreeLimit::kRecords);
            return false;
        }
        if (m_recordBytes > m_budget.recordBytes) {
            Stop(TreeLimit::kRecordBytes);
            return false;
        }
        return true;
    }

    // The budget ran out where the command being run stands: nothing more is followed, and
    // what the config's command may set is not known.
    void Stop(TreeLimit limit) {
        m_stopped = true;
        m_mayAny = true;
        if (m_spent) {
            return;
        }
        m_spent = true;
        if (m_reading != nullptr) {
            if (m_reading->limit.empty()) {
                m_reading->limit = TreeLimitText(limit, m_budget);
            }
            m_reading->problems.push_back({TreeProblemKind::kStopped, m_context.file,
                                           m_context.line, std::string(),
                                           m_reading->commands.size()});
        }
    }

    // Whether the command was read into the table; `record` tells what it does.
    bool Run(const ScriptCommand& command, ConfigCommand& record, std::size_t queued) {
        const bool read = Dispatch(command, record, queued);
        if (!read) {
            Touches(record);
        }
        return read;
    }

    // The command run by its first word, as the game does.
    bool Dispatch(const ScriptCommand& command, ConfigCommand& record, std::size_t queued) {
        record.refusal = command.refusal;
        record.inComment = command.inComment;
        const std::vector<ScriptWord>& words = command.words;
        if (words.empty()) {
            return false;
        }
        record.name = words[0].text;
        if (record.refusal == CommandRefusal::kNone) {
            const std::string& word = words[0].text;
            if (EqualsIgnoringCase(word, "sv")) {
                for (std::size_t i = 1; i < words.size(); ++i) {
                    record.value += (i > 1 ? " " : "") + words[i].text;
                }
            }
            if (EqualsIgnoringCase(word, "set")) {
                return Set(command, record);
            }
            if (EqualsIgnoringCase(word, "setmaster")) {
                return SetMaster(command, record);
            }
            if (EqualsIgnoringCase(word, "map")) {
                return Map(command, record);
            }
            if (EqualsIgnoringCase(word, "exec")) {
                Exec(command, queued);
                return false;
            }
            if (EqualsIgnoringCase(word, "alias")) {
                // Once nothing is followed, no alias is called.
                if (!m_stopped) {
                    DefineAlias(command);
                }
                return false;
            }
            if (IsEngineCommand(word)) {
                EngineCommand(command);
                return false;
            }
            if (const Alias* alias = FindAlias(word)) {
                CallAlias(*alias, queued);
                return false;
            }
            if (IsVariable(word) && words.size() >= 2) {
                return Bare(command, record);
            }
        } else if (words.size() >= 2 && EqualsIgnoringCase(words[0].text, "set")) {
            record.kind = ConfigCommandKind::kSet;
            record.name = words[1].text;
        } else if (IsVariable(words[0].text)) {
            record.kind = ConfigCommandKind::kBare;
        }
        return false;
    }

    // A command the game runs although the table can't hold what it sets still sets it on the
    // server.
    void Touches(const ConfigCommand& record) {
        const bool setting = record.kind == ConfigCommandKind::kSet ||
                             record.kind == ConfigCommandKind::kBare ||
                             record.kind == ConfigCommandKind::kMap;
        const bool runs =
            record.refusal == CommandRefusal::kNone || record.refusal == CommandRefusal::kMacro ||
            record.refusal == CommandRefusal::kCut || record.refusal == CommandRefusal::kSplitQuote;
        if (setting && runs && !record.known && m_table.FindSetting(record.name) >= 0 &&
            (record.kind == ConfigCommandKind::kMap || IsVariable(record.name))) {
            m_touched.insert(record.kind == ConfigCommandKind::kMap
                                 ? m_table.At(m_table.Count() - 1).name
                                 : record.name);
        }
    }

    // "inc", "dec", "toggle" and "reset" change the variable they name; "vstr" and "resetall"
    // may change any.
    void EngineCommand(const ScriptCommand& command) {
        const std::string& word = command.words[0].text;
        if (EqualsIgnoringCase(word, "vstr") || EqualsIgnoringCase(word, "resetall")) {
            m_mayAny = true;
        } else if (EqualsIgnoringCase(word, "wait")) {
            // The run of the command buffer ends here; the next one counts aliases anew.
            m_aliasCalls = 0;
        } else if ((EqualsIgnoringCase(word, "inc") || EqualsIgnoringCase(word, "dec") ||
                    EqualsIgnoringCase(word, "toggle") || EqualsIgnoringCase(word, "reset")) &&
                   command.words.size() >= 2 && IsVariable(command.words[1].text)) {
            m_touched.insert(command.words[1].text);
        }
    }

    void Problem(TreeProblemKind kind, const std::string& name) {
        if (m_reading != nullptr && Afford(name.size() + m_context.file.size())) {
            m_reading->problems.push_back(
                {kind, m_context.file, m_context.line, name, m_reading->commands.size()});
        }
    }

    // "exec NAME": the file's text, with a line end after it, runs before whatever was queued
    // behind the command.
    void Exec(const ScriptCommand& command, std::size_t queued) {
        if (command.words.size() != 2) {
            return;  // the game prints its usage
        }
        const std::string& name = command.words[1].text;
        if (m_stopped) {
            m_mayAny = true;
            return;
        }
        if (!m_files.HasDirectory()) {
            Problem(TreeProblemKind::kNoGameDirectory, name);
            m_mayAny = true;
            return;
        }
        std::optional<GameFile> found = m_files.Find(name, kCommandBufferBytes);
        if (!found) {
            Problem(TreeProblemKind::kNotFound, name);
            m_mayAny = true;
            return;
        }
        if (std::find(m_running.begin(), m_running.end(), found->where) != m_running.end()) {
            Problem(TreeProblemKind::kExecLoop, name);
            m_mayAny = true;
            return;
        }
        if (m_running.size() >= m_budget.openFiles) {
            Stop(TreeLimit::kOpenFiles);
            return;
        }
        if (found->outside) {
            Problem(TreeProblemKind::kOutside, name);
        }
        // The game reads a file up to its first NUL byte.
        std::string text = found->text.substr(0, found->text.find('\0'));
        if (text.empty()) {
            return;  // the game runs nothing ("couldn't exec")
        }
        text += '\n';
        // Find read no more than the buffer holds: a longer file fills it.
        if (text.size() >= kCommandBufferBytes) {
            Problem(TreeProblemKind::kTooBig, name);
            return;
        }
        if (!Insert(text, name, queued)) {
            return;
        }
        if (m_reading != nullptr && m_filesSeen.insert(found->where).second) {
            // The text of a file outside the game's folders (any file "..", climbs to) is not
            // shown.
            if (found->outside) {
                m_reading->files.push_back({name, found->where, std::string(), true});
            } else if (Afford(found->text.size())) {
                m_reading->files.push_back({name, found->where, found->text});
            }
        }
        m_running.push_back(found->where);
        RunText(text, {name, 0, std::string()}, queued);
        m_running.pop_back();
    }

    // Whether `text` fits before the `queued` bytes in the command buffer; when it doesn't, the
    // server stops with an error. The reader follows no file or alias from there on, but goes
    // on reading the config's own lines, so that they stay the config's (the check reports it).
    bool Insert(const std::string& text, const std::string& name, std::size_t queued) {
        if (text.size() + queued > kCommandBufferBytes || ++m_inserts > kRunawayInserts) {
            Problem(TreeProblemKind::kOverflow, name);
            m_stopped = true;
            return false;
        }
        return true;
    }

    // "alias NAME TEXT...": the words after the name, joined by blanks, with a line end.
    void DefineAlias(const ScriptCommand& command) {
        const std::vector<ScriptWord>& words = command.words;
        if (words.size() < 2) {
            return;  // the game lists its aliases
        }
        const std::string& name = words[1].text;
        if (name.size() > kMaxAliasName) {
            Problem(TreeProblemKind::kAliasName, name);
            return;
        }
        std::string text;
        for (std::size_t i = 2; i < words.size(); ++i) {
            text += (i > 2 ? " " : "") + words[i].text;
        }
        text += '\n';
        // The same name (in the same case) takes the new text; a new name goes first, and a
        // call finds the first whose name matches in any case.
        const auto [alias, added] = m_aliases.try_emplace(name, Alias{name, std::string()});
        alias->second.text = std::move(text);
        if (added) {
            m_aliasByLowerName[LowerCase(name)] = &alias->second;
        }
    }

    const Alias* FindAlias(std::string_view word) const {
        const auto found = m_aliasByLowerName.find(LowerCase(word));
        return found == m_aliasByLowerName.end() ? nullptr : found->second;
    }

    // A call of an alias runs its text before whatever was queued behind the call. The
    // server skips the 16th call of a run.
    void CallAlias(const Alias& called, std::size_t queued) {
        if (m_stopped) {
            m_mayAny = true;
            return;
        }
        const Alias alias = called;  // a redefinition while it runs must not reach this copy
        const bool looping = std::find(m_activeAliases.begin(), m_activeAliases.end(),
                                       alias.name) != m_activeAliases.end();
        if (looping && std::find(m_loopingAliases.begin(), m_loopingAliases.end(), alias.name) ==
                           m_loopingAliases.end()) {
            m_loopingAliases.push_back(alias.name);
            Problem(TreeProblemKind::kAliasLoop, alias.name);
        }
        if (++m_aliasCalls == kAliasLoopCount) {
            if (!looping) {
                Problem(TreeProblemKind::kAliasCount, alias.name);
            }
            return;
        }
        if (m_activeAliases.size() >= kRunawayAliasDepth) {
            Problem(TreeProblemKind::kOverflow, alias.name);
            m_stopped = true;
            return;
        }
        if (!Insert(alias.text, alias.name, queued)) {
            return;
        }
        m_activeAliases.push_back(alias.name);
        RunText(alias.text, {m_context.file, m_context.line, alias.name}, queued);
        m_activeAliases.pop_back();
    }

    // Runs the text that a file or an alias put before the `queued` bytes of the command
    // buffer: a file's commands stand on its lines, an alias's on the line of its call.
    void RunText(const std::string& text, const RunContext& context, std::size_t queued) {
        const RunContext outer = m_context;
        const bool isFile = context.alias.empty();
        std::size_t start = 0;
        std::size_t line = 0;
        while (start < text.size() && !m_stopped) {
            const std::size_t end = text.find('\n', start);
            ++line;
            const std::string_view physical(text.data() + start, end - start);
            for (const ScriptCommand& command : SplitScriptLine(physical)) {
                // Past its ';' or line end.
                const std::size_t after =
                    static_cast<std::size_t>(command.text.data() - text.data()) +
                    command.text.size() + 1;
                m_context = {context.file, isFile ? line : context.line, context.alias};
                if (!Count()) {
                    break;
                }
                ConfigCommand record;
                record.line = m_context.line;
                record.file = m_context.file;
                record.alias = m_context.alias;
                Run(command, record, queued + (text.size() - std::min(after, text.size())));
                Keep(std::move(record), command);
                if (m_stopped) {
                    break;
                }
            }
            start = end + 1;
        }
        m_context = outer;
    }

    // A variable of the table, the positional MASTER and MAP entries and section markers aside.
    bool IsVariable(std::string_view name) const {
        const int position = m_table.FindSetting(name);
        return position >= 0 && static_cast<std::size_t>(position) + 2 < m_table.Count() &&
               !m_table.At(static_cast<std::size_t>(position)).IsSection();
    }

    bool Exists(const std::string& name) const {
        return m_created.contains(name) || IsEngineVariable(name);
    }

    // A variable a plain "set" makes holds no information; one that exists keeps its kind.
    void Create(const std::string& name) {
        if (!Exists(name)) {
            m_created.emplace(name, false);
        }
    }

    bool IsInfo(const std::string& name) const {
        const auto created = m_created.find(name);
        return created != m_created.end() ? created->second : Contains(kEngineInfoVariables, name);
    }

    // The table entry `name` now holds `value`, set where the command being run stands.
    void Note(const std::string& name, const std::string& value) {
        // What the config's own line sets is read, so it is no kept line's effect.
        if (!m_context.file.empty() || !m_context.alias.empty()) {
            m_touched.insert(name);
        } else {
            m_ownSets.push_back(name);
        }
        if (m_reading != nullptr) {
            m_reading->origins[name] = {m_context.file, m_context.line, m_context.alias, m_order,
                                        value};
        }
    }

    bool Store(const std::string& name, const ScriptWord& value, std::string_view trailer,
               ConfigCommand& record) {
        record.known = IsVariable(name);
        record.value = WrittenWord(value);
        // A text the table holds in quotes stays in quotes, whichever way the line wrote it.
        std::string current;
        if (record.known && m_table.GetSettingString(name, current, StringForm::Raw) == 0 &&
            current.size() >= 2 && current.front() == '"' && current.back() == '"' &&
            value.text.find('"') == std::string::npos) {
            record.value = '"' + value.text + '"';
        }
        // A quote inside a bare word pairs with one further on the line: written without it,
        // the game would throw the line away.
        if (record.known && OddQuotes(record.value) != OddQuotes(trailer)) {
            record.known = false;
            record.refusal = CommandRefusal::kSplitQuote;
        }
        if (record.known) {
            m_table.SetSettingRaw(name, record.value);
            m_table.SetSettingTrailer(name, trailer);
            Note(name, record.value);
        }
        return record.known;
    }

    bool Set(const ScriptCommand& command, ConfigCommand& record) {
        const std::vector<ScriptWord>& words = command.words;
        record.kind = ConfigCommandKind::kSet;
        if (words.size() >= 2) {
            record.name = words[1].text;
        }
        const std::string& name = words[1].text;
        const std::string& value = words[2].text;
        if (words.size() == 4) {
            // With a flag the game sets an existing variable whatever its value; a new one
            // with a name and a value that an info string can hold.
            record.existed = Exists(name);
            if (!record.existed && (!IsInfoValue(name) || !IsInfoValue(value))) {
                record.refusal = CommandRefusal::kInfoValue;
                return false;
            }
            m_created[name] = true;
        } else if (IsInfo(name) && Exists(name) && !IsInfoValue(value)) {
            record.refusal = CommandRefusal::kInfoValue;
            return false;
        } else {
            Create(name);
        }
        return Store(name, words[2], TrailerAfter(command, words[2].end), record);
    }

    bool Bare(const ScriptCommand& command, ConfigCommand& record) {
        const std::vector<ScriptWord>& words = command.words;
        const std::string& name = words[0].text;
        record.kind = ConfigCommandKind::kBare;
        record.existed = Exists(name);
        record.extraWords = words.size() > 2;
        if (IsInfo(name) && !IsInfoValue(words[1].text)) {
            record.refusal = CommandRefusal::kInfoValue;
            return false;
        }
        Create(name);
        // A save writes it as a "set" line, which takes the comment but no further words.
        return Store(name, words[1],
                     command.commentAt == std::string_view::npos
                         ? std::string()
                         : TrailerAfter(command, command.commentAt),
                     record);
    }

    bool SetMaster(const ScriptCommand& command, ConfigCommand& record) {
        const std::vector<ScriptWord>& words = command.words;
        record.kind = ConfigCommandKind::kSetMaster;
        record.name = "MASTER";
        const std::size_t from = words.size() > 1 ? words[1].begin : command.text.size();
        const std::size_t to = words.back().end;
        record.value = words.size() > 1 ? std::string(command.text.substr(from, to - from)) : "";
        record.known = m_table.Count() >= 2;
        if (record.known) {
            const std::string& name = m_table.At(m_table.Count() - 2).name;
            m_table.SetSettingRaw(name, record.value);
            m_table.SetSettingTrailer(name, TrailerAfter(command, to));
            Note(name, record.value);
            // On a dedicated server "setmaster" makes the server public.
            if (m_table.SetSettingRaw("public", "1") != 0) {
                Note("public", "1");
            }
        }
        return record.known;
    }

    bool Map(const ScriptCommand& command, ConfigCommand& record) {
        const std::vector<ScriptWord>& words = command.words;
        record.kind = ConfigCommandKind::kMap;
        record.name = "MAP";
        record.value = words.size() > 1 ? WrittenWord(words[1]) : "";
        // The game takes the first word; the rest of the command stays as its trailer.
        const std::string trailer = TrailerAfter(command, words[words.size() > 1 ? 1 : 0].end);
        record.known = m_table.Count() >= 1;
        if (OddQuotes(record.value) != OddQuotes(trailer)) {
            record.known = false;
            record.refusal = CommandRefusal::kSplitQuote;
        }
        if (record.known) {
            const std::string& name = m_table.At(m_table.Count() - 1).name;
            m_table.SetSettingRaw(name, record.value);
            m_table.SetSettingTrailer(name, trailer);
            Note(name, record.value);
        }
        return record.known;
    }

    SettingsTable& m_table;
    const CGameFiles& m_files;
    ConfigReading* m_reading;
    // The variables the script made so far, and whether each holds server or user information.
    std::unordered_map<std::string, bool> m_created;
    // The aliases by their names, and by their names in lower case the newest of those names.
    std::unordered_map<std::string, Alias> m_aliases;
    std::unordered_map<std::string, const Alias*> m_aliasByLowerName;
    RunContext m_context;
    std::size_t m_order = 0;
    // What the config's command being run set in the table, and whether it ran what can't be
    // followed.
    std::set<std::string> m_touched;
    std::vector<std::string> m_ownSets;
    bool m_mayAny = false;
    std::vector<std::string> m_running;  // the files being run, as the game found them
    std::vector<std::string> m_activeAliases;
    std::vector<std::string> m_loopingAliases;
    std::size_t m_aliasCalls = 0;
    std::size_t m_inserts = 0;
    // The server stops with an error, or the budget ran out: nothing more is followed.
    bool m_stopped = false;
    const TreeBudget& m_budget;
    std::chrono::steady_clock::time_point m_deadline;
    std::size_t m_run = 0;          // commands run
    std::size_t m_recordBytes = 0;  // the text of the records kept
    bool m_spent = false;           // the budget ran out
    std::set<std::string> m_filesSeen;
};

}  // namespace

bool IsEngineVariable(std::string_view name) {
    return Contains(kEngineVariables, name);
}

std::string DescribeOrigin(const ValueOrigin& origin, std::string_view config) {
    const std::string where = std::string(origin.file.empty() ? config : origin.file) + ", line " +
                              std::to_string(origin.line);
    return origin.alias.empty() ? "set in " + where
                                : "set by alias " + origin.alias + " in " + where;
}

namespace {

// The config's own command that last set an entry: its text and its number.
struct OwnCommand {
    std::string_view text;
    std::size_t order = 0;
};

// The server runs the config's own command before the file or alias that sets the same later,
// so that command is kept in its place, among the kept lines by its number, and the entry stays
// in that file: a save neither writes the other file's value nor loses the config's own line.
void KeepOverridden(ConfigReading& reading,
                    const std::unordered_map<std::string, OwnCommand>& lastOwn) {
    std::vector<std::pair<OwnCommand, std::vector<std::string>>> kept;
    for (const auto& [name, own] : lastOwn) {
        const auto origin = reading.origins.find(name);
        if (origin == reading.origins.end() || origin->second.Own()) {
            continue;
        }
        // "setmaster" sets two entries.
        const std::size_t order = own.order;
        const auto same = std::find_if(kept.begin(), kept.end(), [order](const auto& command) {
            return command.first.order == order;
        });
        if (same != kept.end()) {
            same->second.push_back(name);
        } else {
            kept.push_back({own, {name}});
        }
    }
    // Kept lines read in without what each may change keep none.
    if (kept.empty() || reading.keptEffects.size() != reading.keptLines.size()) {
        return;
    }
    std::sort(kept.begin(), kept.end(),
              [](const auto& a, const auto& b) { return a.first.order < b.first.order; });
    std::vector<std::string> lines;
    std::vector<KeptEffect> effects;
    auto next = kept.begin();
    for (std::size_t i = 0; i <= reading.keptLines.size(); ++i) {
        for (; next != kept.end() &&
               (i == reading.keptLines.size() || next->first.order < reading.keptEffects[i].order);
             ++next) {
            lines.emplace_back(next->first.text);
            effects.push_back({next->first.order, std::move(next->second), false});
        }
        if (i < reading.keptLines.size()) {
            lines.push_back(std::move(reading.keptLines[i]));
            effects.push_back(std::move(reading.keptEffects[i]));
        }
    }
    reading.keptLines = std::move(lines);
    reading.keptEffects = std::move(effects);
}

}  // namespace

void ReadConfigText(std::istream& in, SettingsTable& table, ConfigReading* reading,
                    const CGameFiles& files, const TreeBudget& budget) {
    // The values before the config, for those it doesn't set.
    const SettingsTable before = reading != nullptr ? table : SettingsTable();
    ScriptRunner runner(table, files, reading, budget);
    // For each entry, the config's own command that set it last.
    std::unordered_map<std::string, OwnCommand> lastOwn;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string all = std::move(buffer).str();
    // The game runs the config up to its first NUL byte, with a line end after it; nothing is
    // queued behind it.
    const std::size_t runBytes = std::min(all.find('\0'), all.size()) + 1;
    std::size_t number = 0;
    // A config read after another runs after it.
    std::size_t order = 0;
    if (reading != nullptr) {
        for (const KeptEffect& effect : reading->keptEffects) {
            order = std::max(order, effect.order);
        }
        for (const auto& [name, origin] : reading->origins) {
            order = std::max(order, origin.order);
        }
    }
    bool inHeader = true;
    bool afterNul = false;
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view text(all.data() + start, end - start);
        start = end + 1;
        ++number;
        // A stray carriage return at the end would not survive the next save's line end, so
        // the line is kept, and told from the writer's own, without it.
        const std::string_view written = text.substr(0, text.find_last_not_of('\r') + 1);
        // A file written here begins with the header block, which the next save writes anew.
        // The game reads a script up to its first NUL byte: no line from there on is the
        // writer's own.
        afterNul = afterNul || text.find('\0') != std::string_view::npos;
        inHeader = inHeader && !afterNul && number <= kHeaderLines && IsHeaderLine(number, written);
        if (inHeader || Trimmed(written).empty() ||
            (!afterNul && ReadWrittenComment(written, table))) {
            continue;
        }
        std::vector<ScriptCommand> commands = SplitScriptLine(text);
        std::vector<bool> read(commands.size(), false);
        std::vector<KeptEffect> effects(commands.size());
        for (std::size_t c = 0; c < commands.size(); ++c) {
            if (afterNul) {
                commands[c].refusal = CommandRefusal::kAfterNul;
            }
            ConfigCommand record;
            record.line = number;
            effects[c].order = ++order;
            const std::size_t after =
                static_cast<std::size_t>(commands[c].text.data() - all.data()) +
                commands[c].text.size() + 1;
            read[c] = runner.RunOwn(commands[c], record, order,
                                    runBytes - std::min(after, runBytes), effects[c]);
            if (read[c] && reading != nullptr) {
                for (const std::string& name : runner.OwnSets()) {
                    lastOwn[name] = {commands.size() == 1 ? written : Trimmed(commands[c].text),
                                     order};
                }
            }
            runner.Keep(std::move(record), commands[c]);
        }
        if (reading == nullptr) {
            continue;
        }
        if (std::find(read.begin(), read.end(), true) == read.end()) {
            KeptEffect whole = effects.front();
            for (std::size_t c = 1; c < effects.size(); ++c) {
                whole.sets.insert(whole.sets.end(), effects[c].sets.begin(), effects[c].sets.end());
                whole.mayAny = whole.mayAny || effects[c].mayAny;
            }
            reading->keptLines.emplace_back(written);
            reading->keptEffects.push_back(std::move(whole));
            continue;
        }
        // Each other command of the line goes on a line of its own, which the writer's own
        // comments ("; // General") are not.
        for (std::size_t c = 0; c < commands.size(); ++c) {
            const std::string_view kept = Trimmed(commands[c].text);
            if (!read[c] && !kept.empty() && !ReadWrittenComment(kept, table)) {
                reading->keptLines.emplace_back(kept);
                reading->keptEffects.push_back(std::move(effects[c]));
            }
        }
    }
    if (reading != nullptr) {
        KeepOverridden(*reading, lastOwn);
        reading->lineCount = number;
        for (const SettingEntry& entry : before.Entries()) {
            if (!entry.IsSection() && !reading->origins.contains(entry.name)) {
                reading->unsetValues.emplace(entry.name, entry.value);
            } else {
                reading->unsetValues.erase(entry.name);
            }
        }
    }
}

int ReadConfigFile(const std::filesystem::path& file, SettingsTable& table, ConfigReading* reading,
                   const CGameFiles& files, std::string* problem) {
    const std::optional<std::string> text = ReadWholeFile(file, kMaxWholeFileBytes, problem);
    if (!text) {
        return -1;
    }
    std::istringstream in(*text);
    ReadConfigText(in, table, reading, files);
    return 0;
}
