// SPDX-License-Identifier: GPL-2.0-or-later
// The directories that file names are built from, owned by the application object and read
// by the document and the pages.
#pragma once

#include <string>
#include <utility>

#include "game/server_command.h"
#include "platform/platform.h"
#include "platform/profile_keys.h"
#include "store/constants.h"

struct CDirectories {
    // The working directory at start-up.
    std::string StartupDirectory;
    // The Quake II installation directory (profile Quake2Dir), without a trailing separator.
    std::string GameDirectory;
    // GameDirectory followed by the separator, "skarrow" and the separator.
    std::string ModDirectory;
    // The game executable's file name (profile Quake2Exe).
    std::string GameExecutable = kDefaultGameExecutable;
    // The platform's path separator.
    char Separator = kNativeSeparator;
    // The user's home folder, on Windows their Documents folder: where Yamagi Quake II keeps
    // its write folder. Empty when unknown.
    std::string HomeDirectory;

    void SetGameDirectory(std::string directory) {
        GameDirectory = std::move(directory);
        ModDirectory = GameDirectory + Separator + kModFolder + Separator;
    }
};

// The game executable named in the profile. An empty name could start nothing: it means the
// usual executable, like an absent one.
inline std::string ReadGameExecutable(Platform& platform) {
    std::string name = ReadProfileText(platform, kProfileQuake2Exe);
    return name.empty() ? std::string(kDefaultGameExecutable) : name;
}
