// SPDX-License-Identifier: GPL-2.0-or-later
#include "server_command.h"

// Builds the command in a fixed order: program, game and basedir settings, the optional dedicated
// switch, then the config file. Each step extends the argument vector and the display text
// together, so a change to one needs the same change in the other.
ServerCommand BuildServerCommand(const ServerLaunch& launch) {
    ServerCommand command;
    command.program = launch.gameDirectory + launch.separator + launch.executableName;
    command.arguments = {"+set", "game", kModFolder, "+set", "basedir", launch.gameDirectory};
    command.text =
        command.program + " +set game skarrow +set basedir \"" + launch.gameDirectory + "\"";
    if (launch.dedicated == 1) {
        command.arguments.insert(command.arguments.end(), {"+set", "dedicated", "1"});
        command.text += " +set dedicated 1";
    }
    command.arguments.insert(command.arguments.end(), {"+exec", launch.title});
    command.text += " +exec " + launch.title;
    command.workingDirectory = launch.gameDirectory;
    return command;
}
