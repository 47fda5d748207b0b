// SPDX-License-Identifier: GPL-2.0-or-later
#include "options.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "cli/log_commands.h"
#include "cli/service_commands.h"
#include "game/file_names.h"

namespace {

// The value after the option at `i`, which moves on to it.
const std::string& OptionValue(const std::vector<std::string>& arguments, std::size_t& i) {
    // Only the end of the arguments counts as a missing value. The next argument is taken whatever
    // it looks like: in "--group --defaults" the group is named "--defaults".
    if (i + 1 >= arguments.size()) {
        throw UsageError(arguments[i] + " needs a value");
    }
    // The reference points into `arguments`, so it holds only as long as that vector lives
    // unchanged. `i` stays on the value, and the caller's loop steps past it.
    return arguments[++i];
}

// Takes the option at `i`, and moves on to its value, when it is one that every command shares:
// --defaults FILE or --game-dir DIR; whether it was. A command that has no use for one takes it
// all the same, before its name as after it.
bool TakeSharedOption(const std::vector<std::string>& arguments, std::size_t& i, Options& options) {
    // A reference to the argument itself, not to position `i`, so it still names the option after
    // OptionValue has moved `i` on.
    const std::string& flag = arguments[i];
    if (flag != "--defaults" && flag != "--game-dir") {
        return false;
    }
    std::optional<std::filesystem::path>& target =
        flag == "--defaults" ? options.defaults : options.gameDirectory;
    // The same Options is filled before and after the command name, so an option given once on
    // each side of it is refused too.
    if (target) {
        throw UsageError(flag + " given twice");
    }
    target = PathFromUtf8(OptionValue(arguments, i));
    return true;
}

// status, rcon, diff-server, push, bans diff and bans push: their options and the shared ones,
// then the servers (some addresses, or --group before them) and what the command needs after
// them. rcon's several addresses end at "--", which one address needs not. The ban list comes
// before the servers, and the options may stand before it or after it.
void ParseServerCommand(const std::vector<std::string>& arguments, std::size_t i,
                        Options& options) {
    const bool bans = options.command == "bans";
    const std::string command = bans ? "bans " + options.action : options.command;
    std::vector<std::string> operands;
    std::optional<std::size_t> separator;  // rcon: the operands before "--"
    for (; i < arguments.size(); ++i) {
        // The first operand ends the options, except for bans, whose first operand is the ban
        // list: "bans push FILE --group eu" still reads --group. From then on an argument that
        // starts with "--" is an operand like any other, which lets the words of an rcon command
        // start with dashes.
        const bool optionsEnded = operands.size() > (bans ? 1u : 0u) || separator;
        if (!optionsEnded && TakeSharedOption(arguments, i, options)) {
            continue;
        }
        const std::string& argument = arguments[i];
        // The status command sends no password, so there this option falls through to the unknown
        // option error.
        if (argument == "--password-file" && command != "status" && !optionsEnded) {
            if (options.passwordFile) {
                throw UsageError("--password-file given twice");
            }
            options.passwordFile = PathFromUtf8(OptionValue(arguments, i));
        } else if (argument == "--group" && !optionsEnded) {
            if (options.group) {
                throw UsageError("--group given twice");
            }
            options.group = OptionValue(arguments, i);
        } else if (argument == "--" && command == "rcon" && !separator) {
            // Keeps how many operands stood before the "--", not the "--" itself: "rcon a b --
            // status" gives the operands a, b and status, and the separator 2. Only the first one
            // separates; a later "--" is a word of the command.
            separator = operands.size();
        } else if (argument.starts_with("--") && !optionsEnded) {
            throw UsageError("unknown option for " + command + ": " + argument);
        } else {
            operands.push_back(argument);
        }
    }
    // The operands that name servers.
    std::size_t servers = operands.size();
    if (command == "rcon") {
        // With "--" the servers are the operands before it; with --group alone there are none, and
        // every operand is a word; otherwise the first operand is the one address. The min keeps
        // the count at 0 when there are no operands, as the iterators below must not pass the end.
        servers = separator ? *separator : options.group ? 0 : std::min<std::size_t>(1, servers);
        options.words.assign(operands.begin() + static_cast<std::ptrdiff_t>(servers),
                             operands.end());
    } else if (bans) {
        if (operands.empty()) {
            throw UsageError(command + " needs a FILE");
        }
        // The ban list is taken off the front, so that what remains is addresses only and the
        // common steps below can treat it as for the other commands.
        options.banList = PathFromUtf8(operands.front());
        operands.erase(operands.begin());
        servers = operands.size();
    } else if (command != "status") {
        if (operands.empty()) {
            throw UsageError(command + " needs a CONFIG");
        }
        // The config is the last operand: "push a b server.cfg" gives the addresses a and b. With
        // a single operand that operand is the config, so "push a" fails below for want of an
        // address.
        options.configs.push_back(PathFromUtf8(operands.back()));
        servers = operands.size() - 1;
    }
    options.addresses.assign(operands.begin(),
                             operands.begin() + static_cast<std::ptrdiff_t>(servers));
    // Checked only now, because which operands are addresses is known only after the split above.
    // It also refuses "rcon --group eu a -- status", where a stands before the separator.
    if (options.group && !options.addresses.empty()) {
        throw UsageError(command + " takes --group or addresses, not both");
    }
    if (!options.group && options.addresses.empty()) {
        throw UsageError(command + " needs an ADDRESS or --group NAME");
    }
    if (command == "rcon" && options.words.empty()) {
        throw UsageError("rcon needs a COMMAND");
    }
}

// servers [--group NAME], servers add NAME ADDRESS [--group G]..., servers remove NAME.
void ParseServersCommand(const std::vector<std::string>& arguments, std::size_t i,
                         Options& options) {
    // The action counts only directly after "servers". In "servers --group eu add" the word add is
    // an operand, which a listing refuses below.
    if (i < arguments.size() && (arguments[i] == "add" || arguments[i] == "remove")) {
        options.action = arguments[i++];
    }
    std::vector<std::string> operands;
    for (; i < arguments.size(); ++i) {
        if (TakeSharedOption(arguments, i, options)) {
            continue;
        }
        const std::string& argument = arguments[i];
        // Removal goes by name alone, so with "remove" a --group ends in the unknown option error.
        if (argument == "--group" && options.action != "remove") {
            const std::string& group = OptionValue(arguments, i);
            // A listing shows one group at most, while "servers add" may repeat the option to put
            // the server in several.
            if (options.action.empty() && options.group) {
                throw UsageError("--group given twice");
            }
            options.group = group;
            // Each group is kept once, in the order first given: "--group a --group b --group a"
            // gives a, b. A listing fills this too, but it reads options.group.
            if (std::find(options.server.groups.begin(), options.server.groups.end(), group) ==
                options.server.groups.end()) {
                options.server.groups.push_back(group);
            }
        } else if (argument.starts_with("--")) {
            throw UsageError("unknown option for servers: " + argument);
        } else {
            operands.push_back(argument);
        }
    }
    // The operands must match this count exactly. For a listing it is 0, so a mismatch means there
    // is at least one operand, and the message below can take operands.front().
    const std::size_t needed = options.action == "add" ? 2 : options.action == "remove" ? 1 : 0;
    if (operands.size() != needed) {
        throw UsageError(options.action == "add" ? "servers add takes a NAME and an ADDRESS"
                         : options.action == "remove"
                             ? "servers remove takes a NAME"
                             : "unexpected argument for servers: " + operands.front());
    }
    if (needed > 0) {
        options.server.name = operands[0];
    }
    if (needed > 1) {
        options.server.address = operands[1];
    }
}

// bans FILE, bans add FILE MASK [--comment TEXT], bans remove FILE MASK; bans diff and bans push
// are server commands.
void ParseBansCommand(const std::vector<std::string>& arguments, std::size_t i, Options& options) {
    constexpr std::string_view kActions[] = {"add", "remove", "diff", "push"};
    // The action must directly follow "bans". A ban list that is itself called add or push
    // therefore needs another spelling as the FILE, such as ./add.
    if (i < arguments.size() &&
        std::find(std::begin(kActions), std::end(kActions), arguments[i]) != std::end(kActions)) {
        options.action = arguments[i++];
    }
    // From here ParseServerCommand reads everything that is left. It rebuilds the two-word name
    // from options.action, which has to be set before the call.
    if (options.action == "diff" || options.action == "push") {
        ParseServerCommand(arguments, i, options);
        return;
    }
    const std::string command = options.action.empty() ? "bans" : "bans " + options.action;
    std::vector<std::string> operands;
    // A flag of its own, since an empty comment is a value that can be given and options.comment
    // alone couldn't tell it from none.
    bool commented = false;
    for (; i < arguments.size(); ++i) {
        if (TakeSharedOption(arguments, i, options)) {
            continue;
        }
        const std::string& argument = arguments[i];
        if (argument == "--comment" && options.action == "add") {
            if (commented) {
                throw UsageError("--comment given twice");
            }
            options.comment = OptionValue(arguments, i);
            commented = true;
        } else if (argument.starts_with("--")) {
            throw UsageError("unknown option for " + command + ": " + argument);
        } else {
            operands.push_back(argument);
        }
    }
    // A listing takes just the FILE, add and remove the FILE and a MASK; more operands are refused
    // as well as fewer.
    if (options.action.empty() ? operands.size() != 1 : operands.size() != 2) {
        throw UsageError(options.action.empty()
                             ? "bans takes one FILE, or add, remove, diff or push before it"
                             : command + " takes a FILE and a MASK");
    }
    options.banList = PathFromUtf8(operands[0]);
    if (operands.size() > 1) {
        options.mask = operands[1];
    }
}

// log FILE [--follow] [--filter KIND].
void ParseLogCommand(const std::vector<std::string>& arguments, std::size_t i, Options& options) {
    for (; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (TakeSharedOption(arguments, i, options)) {
            continue;
        }
        if (argument == "--follow") {
            options.follow = true;
        } else if (argument == "--filter" && options.filter.empty()) {
            // An empty filter stands for none given yet. That works because a value outside
            // kLogFilters, the empty one included, throws below; a second --filter thus ends in
            // the unexpected argument error.
            options.filter = OptionValue(arguments, i);
            if (std::find(std::begin(kLogFilters), std::end(kLogFilters), options.filter) ==
                std::end(kLogFilters)) {
                throw UsageError("--filter takes chat, connects, rcon or errors, not \"" +
                                 options.filter + "\"");
            }
        } else if (argument.starts_with("--") || options.logFile) {
            // Reached by an unknown option, by a second --filter and by a second FILE, as the
            // command reads one log.
            throw UsageError("unexpected argument for log: " + argument);
        } else {
            options.logFile = PathFromUtf8(argument);
        }
    }
    if (!options.logFile) {
        throw UsageError("log needs a FILE");
    }
}

}  // namespace

// One index walks all the arguments. OptionValue and TakeSharedOption move it by reference, while
// the parser of a command gets a copy, since it reads to the end and nothing is left to read after
// it.
Options ParseArguments(const std::vector<std::string>& arguments) {
    Options options;
    std::size_t i = 0;
    // The shared options before the command, in any order; each command takes them among its own
    // options too.
    while (i < arguments.size() && TakeSharedOption(arguments, i, options)) {
        ++i;
    }
    if (i >= arguments.size()) {
        throw UsageError("no command given");
    }
    // Whatever stands here is taken as the command, so an option that isn't shared, put before the
    // command, is reported as an unknown command.
    options.command = arguments[i++];
    if (options.command == "show" || options.command == "check") {
        for (; i < arguments.size(); ++i) {
            if (TakeSharedOption(arguments, i, options)) {
                continue;
            }
            if (arguments[i].starts_with("--")) {
                throw UsageError("unknown option for " + options.command + ": " + arguments[i]);
            }
            options.configs.push_back(PathFromUtf8(arguments[i]));
        }
        // "show" may go without a config; "check" has nothing to work on without one.
        if (options.command == "check" && options.configs.empty()) {
            throw UsageError("check needs a config file");
        }
    } else if (options.command == "write") {
        for (; i < arguments.size(); ++i) {
            if (TakeSharedOption(arguments, i, options)) {
                continue;
            }
            const std::string& argument = arguments[i];
            if (argument == "--from") {
                // May be given several times; the files stay in the order of the command line.
                options.configs.push_back(PathFromUtf8(OptionValue(arguments, i)));
            } else if (argument == "--set") {
                const std::string& assignment = OptionValue(arguments, i);
                // Split at the first '=', so the value may hold more of them: "a=b=c" sets a to
                // "b=c". "a=" sets an empty value, and "=b" is refused for want of a name.
                const std::size_t equals = assignment.find('=');
                if (equals == std::string::npos || equals == 0) {
                    throw UsageError("--set takes NAME=VALUE, not \"" + assignment + "\"");
                }
                options.sets.emplace_back(assignment.substr(0, equals),
                                          assignment.substr(equals + 1));
            } else if (argument == "--header") {
                // Of several headers the last one stands.
                options.header = OptionValue(arguments, i);
            } else if (argument.starts_with("--") || options.output) {
                // A second output file is refused here too, since a write has one target.
                throw UsageError("unexpected argument for write: " + argument);
            } else {
                options.output = PathFromUtf8(argument);
            }
        }
        if (!options.output) {
            throw UsageError("write needs an output file");
        }
    } else if (options.command == "status" || options.command == "rcon" ||
               options.command == "diff-server" || options.command == "push") {
        ParseServerCommand(arguments, i, options);
    } else if (options.command == "servers") {
        ParseServersCommand(arguments, i, options);
    } else if (options.command == "bans") {
        ParseBansCommand(arguments, i, options);
    } else if (options.command == "log") {
        ParseLogCommand(arguments, i, options);
    } else if (options.command == "service") {
        // Shared options are taken out wherever they stand; everything else, other options
        // included, goes in its order to ParseServiceWords, so no option is refused in this loop.
        for (; i < arguments.size(); ++i) {
            if (!TakeSharedOption(arguments, i, options)) {
                options.words.push_back(arguments[i]);
            }
        }
        ParseServiceWords(options.words);
    } else if (options.command == "maps") {
        for (; i < arguments.size(); ++i) {
            if (TakeSharedOption(arguments, i, options)) {
                continue;
            }
            const std::string& argument = arguments[i];
            if (argument == "--mod") {
                options.mod = OptionValue(arguments, i);
                // The game takes a bare folder name.
                if (options.mod.empty() || options.mod == "." ||
                    options.mod.find_first_of("/\\") != std::string::npos ||
                    options.mod.find("..") != std::string::npos) {
                    // The test for ".." looks at the whole name, so a folder called "a..b" is
                    // refused as well as "..".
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
