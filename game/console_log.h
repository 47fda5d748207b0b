// SPDX-License-Identifier: GPL-2.0-or-later
// The engines' console logs: where each engine writes its log for a mod, what Yamagi Quake II's
// "logfile" does, and a log's lines as the console shows them, with every remote console
// password masked and each line told by what it is about.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The folders that decide where the engines write their console log.
struct ConsoleLogFolders {
    std::filesystem::path quake2Directory;  // the folder that holds baseq2 and the mod's folder
    std::string game;                       // the mod's folder, "skarrow"; empty for baseq2
    // The home folder of the user the server runs as ($HOME); on Windows that user's Documents
    // folder. Empty when unknown: then the places below it are left out.
    std::filesystem::path home;
};

// A place where an engine writes its console log.
struct ConsoleLogPlace {
    std::filesystem::path file;
    std::string engines;  // which engines write it there, for people
};

// Where the engines write the console log of the game in `folders`, the most used engine first:
// - Yamagi Quake II: qconsole.log in its write folder, ~/.yq2/GAME on Linux,
//   Documents\YamagiQ2\GAME on Windows (the server prints "Using '...' for writing.");
// - the original engine and r1q2 (whose logfile_name is qconsole.log unless set), and Yamagi
//   Quake II on Windows started with -portable: GAME/qconsole.log in the Quake II directory;
// - q2pro: logs/console.log (its logfile_name "console") in the game's folder, below
//   ~/.q2pro when it is installed for the whole system on Linux, else in the Quake II
//   directory.
// `windows`: the places of the Windows builds.
#ifdef _WIN32
inline constexpr bool kWindowsPlaces = true;
#else
inline constexpr bool kWindowsPlaces = false;
#endif
std::vector<ConsoleLogPlace> ConsoleLogPlaces(const ConsoleLogFolders& folders,
                                              bool windows = kWindowsPlaces);

// The file of a log that the mod writes under the name `name` as the Logging page sets it
// (nglog_logname, sl_filename: "skarrow/log.log"): a name that is no full path starts from the
// server's folder, the Quake II directory.
std::filesystem::path ModLogFile(const std::filesystem::path& quake2Directory,
                                 std::string_view name);

// What Yamagi Quake II does with its "logfile" value, which it reads as a number: 0 writes no
// log; other values open qconsole.log at the first line printed once the variable exists
// (before the configs that +exec runs), emptied unless the value is over 2, when it appends;
// values over 1 flush every line, the others write the file in blocks of some kilobytes and
// when the server quits.
enum class ConsoleLogMode { kOff, kBuffered, kFlushed, kAppended };
ConsoleLogMode YamagiConsoleLogMode(std::string_view value);

// What a line of a console log is about; a line may be of several kinds or of none.
enum LogLineKind : unsigned {
    kChatLine = 1,     // "NAME: text" or "(NAME): text" of a player seen connecting
    kConnectLine = 2,  // a player connecting, entering, leaving, timed out or kicked
    kRconLine = 4,     // a remote console command and the lines that tell of it
    kErrorLine = 8,    // an error or warning, a file or command the server didn't find
};

// A line as Cfgwright shows it.
struct ShownLogLine {
    std::string text;
    unsigned kinds = 0;  // LogLineKind bits
};

// The text of log bytes as the console shows it: the high bit ("green" text) cleared, the
// characters that the console's font draws as brackets and lines as those, a tab kept, and
// each other control character as a visible \xHH.
std::string ShownLogText(std::string_view bytes);

// Reads a console log line by line, in order, and shows each line with the passwords masked:
// the word after "rcon" (quoted or not) at the start of a line or after the "Rcon from ...:"
// line that the engine prints before it, the value after each rcon_password, and, once seen,
// each such password wherever it comes again. Masking goes by the game's own words (cut at
// blanks and control characters, a quoted word to its closing quote) and errs towards
// hiding. A time stamp in brackets that some engines put before each line is passed over.
class CConsoleLogReader {
public:
    // The most player names (for chat) and passwords it remembers.
    static constexpr std::size_t kMaxNames = 4096;
    static constexpr std::size_t kMaxPasswords = 16;
    // Shorter passwords are masked only where the game reads them as one, and so are longer
    // ones: each remembered password is looked for in every line.
    static constexpr std::size_t kShortestRememberedPassword = 4;
    static constexpr std::size_t kLongestRememberedPassword = 64;
    // The game keeps a player's name in 16 bytes: a longer "name" is none.
    static constexpr std::size_t kLongestName = 15;

    // The line `bytes`, without its line end, as it is shown.
    ShownLogLine Read(std::string_view bytes);
    // The file starts again: nothing read before counts.
    void Reset();

private:
    std::string Masked(std::string_view line, std::size_t start);
    unsigned Kinds(std::string_view line);

    bool m_bCommandFollows = false;  // the line before told of a remote command
    std::unordered_set<std::string> m_names;
    std::vector<std::string> m_passwords;  // the oldest first
};
