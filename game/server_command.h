// SPDX-License-Identifier: GPL-2.0-or-later
// The command line that starts the Quake II server with the Skarrow mod and a config file.
#pragma once

#include <string>
#include <vector>

// The mod's folder below the Quake II directory, which the game runs with "+set game".
inline constexpr const char* kModFolder = "skarrow";

struct ServerLaunch {
    std::string gameDirectory;   // the Quake II directory, without a trailing separator
    std::string executableName;  // the game executable's file name, "quake2.exe" say
    char separator = '/';        // the platform's path separator
    int dedicated = 0;           // the table's "dedicated"; only exactly 1 adds the switch
    std::string title;           // the config file's name as the server is to find it
};

struct ServerCommand {
    std::string text;     // the command line as the confirmation box shows it
    std::string program;  // the executable to start
    std::vector<std::string> arguments;
    std::string workingDirectory;
};

// Builds the command both as the text shown to the user and as an argument vector, so that
// blanks or quotes in a directory or file name never change what is run.
ServerCommand BuildServerCommand(const ServerLaunch& launch);

// The game executable a server starts when the user has not chosen one.
#ifdef _WIN32
inline constexpr const char* kDefaultGameExecutable = "quake2.exe";
inline constexpr char kNativeSeparator = '\\';
#else
inline constexpr const char* kDefaultGameExecutable = "quake2";
inline constexpr char kNativeSeparator = '/';
#endif
