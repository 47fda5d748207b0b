// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli.h"

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "cli/ban_commands.h"
#include "cli/file_commands.h"
#include "cli/log_commands.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/server_commands.h"
#include "cli/service_commands.h"
#include "store/constants.h"
#include "store/settings_table.h"

namespace {

// Turns the arguments into one command's exit status: RunCli is the outer guard against
// exceptions, RunCommand parses and dispatches, and the command functions do the work. Only
// diff-server and push have their configs read here first; the other commands get the parsed
// options alone. This text serves both --help, on the normal output with status 0, and a usage
// error, on the error output with status 2. Its limits, default port and exit statuses are plain
// words, not built from the constants the code uses, so a change to one of those must be made here
// by hand too.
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
    "  cfgwright-cli status [--group NAME | ADDRESS...]\n"
    "      Asks the server at ADDRESS (host[:port] or [IPv6]:port, port 27910 by default) for\n"
    "      its status and prints \"players\", a tab and their number, then its information\n"
    "      (\"info\", KEY, VALUE, by tabs), then a line a player (SCORE, PING, NAME, by tabs).\n"
    "  cfgwright-cli rcon [--password-file FILE] ADDRESS COMMAND...\n"
    "  cfgwright-cli rcon [--password-file FILE] [--group NAME | ADDRESS...] -- COMMAND...\n"
    "      Runs COMMAND (its words joined by blanks) on the server's remote console and prints\n"
    "      the answer. The password is the first line of FILE (64 KiB at most; a UTF-8 byte\n"
    "      order mark dropped), else the environment variable RCON_PASSWORD, else the one\n"
    "      remembered for the server's address in the desktop's secret store (waited for 25\n"
    "      seconds at most); it travels to the server in clear text.\n"
    "  cfgwright-cli [--defaults FILE] [--game-dir DIR] diff-server [--password-file FILE]\n"
    "                [--group NAME | ADDRESS...] CONFIG\n"
    "      Reads CONFIG over the defaults, reads the server's variables over its remote console\n"
    "      and prints each setting that the server holds otherwise: TAB: LABEL (NAME): server\n"
    "      \"VALUE\", config \"VALUE\" (a \" or \\ in VALUE as \\\" or \\\\).\n"
    "  cfgwright-cli [--defaults FILE] [--game-dir DIR] push [--password-file FILE]\n"
    "                [--group NAME | ADDRESS...] CONFIG\n"
    "      Reads CONFIG over the defaults and sets on each server, over its remote console, the\n"
    "      values of CONFIG that it holds otherwise, printing a line a value sent: TAB: LABEL\n"
    "      (NAME): \"VALUE\": what the server did (set; will be changed for next game: a map\n"
    "      change is needed; write protected; refused and why; no answer).\n"
    "  cfgwright-cli servers [--group NAME]\n"
    "      Lists the servers of the list (of the group NAME) with their state, asked of all at\n"
    "      once, one a line: the name, the address, the groups (separated by blanks), then the\n"
    "      host name, the map, the players/the most players and the round trip in ms, or\n"
    "      \"No answer\", by tabs.\n"
    "  cfgwright-cli servers add NAME ADDRESS [--group GROUP]...\n"
    "  cfgwright-cli servers remove NAME\n"
    "      Adds a server to the list, in the groups given (each a word of 64 characters at\n"
    "      most, 32 groups at most), or removes one. The list holds 1000 servers at most; when\n"
    "      the profile claims more, the first 1000 are read and a warning says so.\n"
    "  cfgwright-cli bans FILE\n"
    "      Lists the ban list FILE, a listip.cfg as the game's \"sv writeip\" writes it: first\n"
    "      \"filterban\", a tab, 1, a tab and \"refuses the listed addresses\" (or 0 and \"admits\n"
    "      only the listed addresses\"), then one entry a line: the mask, what the game's\n"
    "      filter of it matches (\"every address 192.168.*.*\") and the comment line above it,\n"
    "      by tabs. The problems of the entries are told on stderr, one a line:\n"
    "      FILE:LINE: MASK: message (a mask the game refuses or reads otherwise than it\n"
    "      looks, a filter listed twice, an entry past the game's 1024).\n"
    "  cfgwright-cli bans add FILE MASK [--comment TEXT]\n"
    "  cfgwright-cli bans remove FILE MASK\n"
    "      Adds MASK (up to four numbers from 0 to 255 with dots between them; a 0 or a\n"
    "      missing number matches any) as the last entry of FILE, under the comment line TEXT;\n"
    "      a missing FILE is made, starting with \"set filterban 1\". A mask whose filter FILE\n"
    "      lists already is refused. Or removes every entry whose filter MASK makes, whatever\n"
    "      its spelling (192.168 is 192.168.0.0); a mask that the game refuses goes by its\n"
    "      spelling. FILE is written atomically.\n"
    "  cfgwright-cli bans diff FILE [--password-file FILE] [--group NAME | ADDRESS...]\n"
    "  cfgwright-cli bans push FILE [--password-file FILE] [--group NAME | ADDRESS...]\n"
    "      Reads each server's filter list with \"sv listip\" over its remote console, the\n"
    "      password as for rcon, and prints a line a filter that only one of them holds:\n"
    "      FILTER, a tab and \"in the list, not on the server\", \"on the server, not in the\n"
    "      list\" or \"on the server N times, not in the list\". push sends the difference\n"
    "      (\"sv addip\", \"sv removeip\"), printing a line a filter sent: FILTER, a tab and\n"
    "      \"added\", \"removed\", \"not added: ANSWER\" or \"not removed: ANSWER\"; then reads "
    "the\n"
    "      list back and prints \"holds the list\" or \"does not hold the list: ...\". On a\n"
    "      server whose version says that its engine keeps the game's filter from matching\n"
    "      any address (Yamagi Quake II), a warning on stderr says so: a ban by address does\n"
    "      not keep the player out there.\n"
    "  cfgwright-cli log FILE [--follow] [--filter chat|connects|rcon|errors]\n"
    "      Prints the log FILE, a server's console log (qconsole.log) or one of the mod's,\n"
    "      a line a line as the console shows it, with the password after each rcon and\n"
    "      each rcon_password value as ********. --filter keeps the lines of one kind: chat\n"
    "      (of the players seen connecting), players connecting and leaving, remote commands,\n"
    "      or errors and warnings. --follow goes on printing what the server adds, and reads\n"
    "      the file from its start again when it is emptied or replaced, until the tool is\n"
    "      stopped (Ctrl+C). Of a file over 32 MB the last 32 MB are read.\n"
    "  cfgwright-cli [--game-dir DIR] service install NAME --config FILE [--port N]\n"
    "                [--restart-at HH:MM [--warn SECONDS]] [--no-crash-restart]\n"
    "      Installs the server that runs FILE (in skarrow or baseq2 of the Quake II\n"
    "      directory, DIR or the profile's Quake2Dir, with its Quake2Exe) as the service NAME\n"
    "      (letters, digits, - and _) of the user's own service manager: a systemd user unit\n"
    "      in $XDG_CONFIG_HOME/systemd/user (~/.config/systemd/user) that starts the server\n"
    "      as Run Quake2 does, dedicated, on port N (27910), whenever the manager starts, and\n"
    "      again after a crash; with --restart-at, every day at HH:MM too, after telling the\n"
    "      players SECONDS before over the remote console. It prints the files written.\n"
    "      What would stop the server (FILE not found by +exec, no map it can start, the\n"
    "      port of another server of this machine) is told as check tells it, and nothing\n"
    "      is installed.\n"
    "  cfgwright-cli service remove|start|stop|status NAME\n"
    "  cfgwright-cli service restart NAME [--warn SECONDS]\n"
    "  cfgwright-cli service list\n"
    "      Removes, starts, stops or restarts (telling the players first) the service, or\n"
    "      prints its state: KEY, a tab and the value a line (state, answer: the server's\n"
    "      own status answer on this machine, pid, restarts after a crash, started, next\n"
    "      restart, config, port, a note when the config changed since the server started,\n"
    "      and the check's findings when it does not answer); list prints a line a service:\n"
    "      the name, the state, the port and the config, by tabs.\n"
    "  cfgwright-cli --help | --version\n"
    "\n"
    "Without --defaults, skarrow.ini is looked up in the current directory, then beside\n"
    "this program, then in its installed data folder (../share/cfgwright/ from this\n"
    "program's folder in the usual layout).\n"
    "With --game-dir, DIR is the Quake II directory, the folder that holds baseq2 and the\n"
    "mod's folder skarrow: each CONFIG is read as the server runs it, following exec (in\n"
    "skarrow, then in baseq2) and aliases, and check reports the maps the server won't find\n"
    "or load. Without it, exec can't be followed.\n"
    "--defaults and --game-dir go before the command or among its options (for status,\n"
    "rcon, diff-server, push, bans diff and bans push, before the servers), in either order;\n"
    "a command that has no use for one takes it all the same.\n"
    "The server commands ask every server at once, 32 at a time. --group NAME stands for the\n"
    "servers of the list in that group, in the list's order. With a group or several\n"
    "addresses, each line printed starts with the server (its name in the list, else its\n"
    "address) and a tab, and the servers come in the order given. The server list is the\n"
    "desktop program's, in its profile: $XDG_CONFIG_HOME/Vandreth/Cfgwright.conf\n"
    "(~/.config/Vandreth/ without XDG_CONFIG_HOME), on Windows the registry key\n"
    "HKEY_CURRENT_USER\\Software\\Vandreth\\Cfgwright.\n"
    "Exit status: 0 success, 1 a file could not be read or written, 2 wrong usage;\n"
    "check: 0 no findings, 1 findings, 2 wrong usage or a file that can't be read;\n"
    "maps: 0 every file read, 1 files the server can't use, 2 wrong usage or no Quake II\n"
    "directory;\n"
    "status, rcon, diff-server, push: 0 every server answered (diff-server: no differences;\n"
    "push: every value set, or none to set), 1 differences (push: values that the server\n"
    "latched, protects, refused or that can't be sent), 2 wrong usage, a file that can't be\n"
    "read, a server without a password or one that does not answer; the others are still\n"
    "asked and printed;\n"
    "servers: 0 success, 1 the profile can't be read or written, 2 wrong usage, a bad name\n"
    "or address, a name already listed (add), a full list (add) or not listed (remove);\n"
    "bans: 0 no problems, 1 problems, 2 wrong usage or a file that can't be read;\n"
    "bans add, bans remove: 0 success, 1 the file can't be read or written, 2 wrong usage, a\n"
    "mask refused, a filter listed already or a full list (add), or not listed (remove);\n"
    "bans diff, bans push: 0 every server answered (diff: and holds the list's filters and\n"
    "no other; push: and holds them after it), 1 differences (push: a server that does not\n"
    "hold the list after it), 2 wrong usage, a file that can't be read, a server without a\n"
    "password or one that does not answer; the others are still asked and printed; the\n"
    "warning about an engine changes none of these;\n"
    "service: 0 success (status: the server runs and answers), 1 the manager failed or a\n"
    "file can't be written (status: the server doesn't run or answer), 2 wrong usage, no\n"
    "such service or a config its server wouldn't run, 4 no user service manager answers\n"
    "(install: the files are written all the same);\n"
    "any command: 3 stopped by what no limit foresaw (memory ran out, an unforeseen error).\n"
    "What a server sends, and the file names, values, titles and findings printed, come\n"
    "with their control characters as escapes (\\x1b, \\t, \\r; a byte 0x80 to 0x9f outside\n"
    "a UTF-8 character as \\x9b).\n";

// Works in three steps: the two arguments that need no parsing, then ParseArguments, then the
// branch for the command's name. Each command function's status is returned unchanged, so the
// meaning of 1 and 2 differs between commands, as the usage text lists. Only UsageError is handled
// here; whatever else is thrown, by the parser or by a command, goes on to RunCli and ends as
// kExitFailure.
int RunCommand(const std::vector<std::string>& arguments, const CliEnvironment& environment,
               std::ostream& out, std::ostream& err) {
    // This scan comes before the parsing so that help and version work with an otherwise
    // incomplete or wrong command line: "write --help" prints the usage though OUT is missing. It
    // looks at every argument, whatever its position, including the words of a remote command:
    // "rcon HOST say -h" prints the usage and sends nothing. The first match in order decides, so
    // "--version --help" prints the version. With no arguments at all the loop does nothing and
    // the empty list goes to ParseArguments.
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            out << kUsage;
            return kExitOk;
        }
        if (argument == "--version") {
            // CFGWRIGHT_VERSION has to be a macro that expands to a string literal, since it is
            // joined to its neighbours by placing them side by side; a number or a variable would
            // not compile here.
            out << "cfgwright-cli " CFGWRIGHT_VERSION "\n"
                << kCopyrightNotice << '\n'
                << kLicenseNotice << '\n';
            return kExitOk;
        }
    }
    // Declared outside the try block because every branch below reads it. The block covers the
    // parsing alone, so a UsageError thrown later by a command would not be answered with the
    // usage text but would reach RunCli.
    Options options;
    try {
        options = ParseArguments(arguments);
    } catch (const UsageError& error) {
        // The particular message comes first and the whole usage after a blank line. Both go to
        // the error output, so a script that captures the normal output gets nothing from a
        // mistyped command.
        err << "cfgwright-cli: " << error.Message() << "\n\n" << kUsage;
        return kExitUsage;
    }
    // From here on the name picks one function. The comparisons are exact and a name equals at
    // most one of them, so the order of these branches has no effect; what matters is that they
    // all stand before the reading of configs below, which these commands either don't need or do
    // for themselves with their own exit status.
    if (options.command == "status") {
        return ServerStatusCommand(options, environment, out, err);
    }
    if (options.command == "servers") {
        return ServersCommand(options, environment, out, err);
    }
    if (options.command == "service") {
        return ServiceCommand(options, environment, out, err);
    }
    if (options.command == "rcon") {
        return RconCommand(options, environment, out, err);
    }
    if (options.command == "maps") {
        return MapsCommand(options, environment, out, err);
    }
    // check, show and write read their configs inside their own functions. They can't share the
    // reading below, because check tests each config apart over the defaults, and show and write
    // need the kept lines as well as the table and end with status 1 when a config can't be read.
    if (options.command == "check") {
        return CheckCommand(options, environment, out, err);
    }
    if (options.command == "show") {
        return ShowCommand(options, environment, out, err);
    }
    // The one command function here that isn't given the normal output: its result is the file it
    // writes, and it has only errors to print.
    if (options.command == "write") {
        return WriteCommand(options, environment, err);
    }
    // All the bans actions come through this one branch; BansCommand tells them apart by the
    // action in the options, so a new action needs no line here.
    if (options.command == "bans") {
        return BansCommand(options, environment, out, err);
    }
    // LogCommand gets no environment, so it can't use the profile, the stored passwords or the
    // startup directory; what it works on has to come from the options.
    if (options.command == "log") {
        return LogCommand(options, out, err);
    }
    // diff-server and push tell differences by status 1, and a config they can't read by 2.
    const std::optional<SettingsTable> table = ReadConfigs(options, environment, nullptr, err);
    // ReadConfigs has already printed the reason, so only the status is chosen here. It is 2 where
    // show and write answer the same failure with 1: a script that runs diff-server must be able
    // to tell "the server differs" (1) from "nothing was compared" (2). The null pointer passed
    // above means that the lines kept and the files run by the configs are not collected, since
    // only the table is compared or sent.
    if (!table) {
        return kExitUsage;
    }
    // Everything that isn't push ends as diff-server. A new command therefore needs its own branch
    // above; without one, its name would get here once the parser lets it through, have its
    // configs read and be run as a comparison with the servers. The table is passed as const, so
    // neither command can change the values it compares or sends.
    return options.command == "push" ? PushCommand(options, environment, *table, out, err)
                                     : DiffServerCommand(options, environment, *table, out, err);
}

}  // namespace

// The handlers go from the narrowest type to the widest. std::bad_alloc derives from
// std::exception, so its handler must come first, or the general one would take it and the plain
// message about memory would never be printed. Each handler only prints and then falls through to
// the single return at the end. What a command printed before it was stopped stays printed, so a
// caller has to look at the status, not at whether there was output.
int RunCli(const std::vector<std::string>& arguments, const CliEnvironment& environment,
           std::ostream& out, std::ostream& err) {
    // The budgets of each command keep its work in bounds; what still escapes one ends it here
    // with a message, not the program with an abort.
    try {
        // The call stands inside the try block together with its return, so a normal end leaves
        // the function here with the command's own status and never reaches the last line.
        return RunCommand(arguments, environment, out, err);
    } catch (const std::bad_alloc&) {
        // A fixed text streamed directly, with no string put together for it, since memory has
        // just run out.
        err << "cfgwright-cli: out of memory: the command was stopped\n";
    } catch (const std::exception& error) {
        // The text of an exception may quote a file name or other outside text, so its control
        // characters are turned into escapes before they reach the terminal.
        err << "cfgwright-cli: the command failed: " << Visible(error.what()) << "\n";
    } catch (...) {
        // Takes what doesn't derive from std::exception, such as a thrown number. There is no
        // object to ask for a reason, hence the wording.
        err << "cfgwright-cli: the command failed for a reason unknown\n";
    }
    // Reached only after one of the handlers. Status 3 is kept apart from 1 and 2 because those
    // can be ordinary answers, such as findings or differences.
    return kExitFailure;
}
