// SPDX-License-Identifier: GPL-2.0-or-later
// A stand-in for the game executable, for tests that start the server. Each run appends to the
// file named by the environment variable CFGWRIGHT_FAKE_GAME_LOG, or to "fake_game.log" in its
// working directory when that is not set:
//
//     <its working directory>
//     <first argument>
//     ...
//     <last argument>
//     --end--
//
// one line each, written as received. The "--end--" line tells a reader that the run is
// complete. An argument that holds a line end would read as two; tests pass none.
#include <cstdlib>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    const char* logName = std::getenv("CFGWRIGHT_FAKE_GAME_LOG");
    std::ofstream log(logName != nullptr ? logName : "fake_game.log",
                      std::ios::app | std::ios::binary);
    log << std::filesystem::current_path().string() << '\n';
    for (int i = 1; i < argc; ++i) {
        log << argv[i] << '\n';
    }
    log << "--end--\n";
    log.flush();
    return log.good() ? EXIT_SUCCESS : EXIT_FAILURE;
}
