// SPDX-License-Identifier: GPL-2.0-or-later
// Loads the version check's HTTP module as cfgwright does, from the folder this probe lies in,
// and prints the path of the module file that was loaded. Placed beside an installed cfgwright,
// it shows where that program finds its module.
#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

#include "app/help/version_fetcher.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QString error;
    if (CVersionFetcher::Create(std::chrono::milliseconds(1000), error) == nullptr) {
        std::cerr << "cannot load the module: " << error.toStdString() << "\n";
        return 1;
    }
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos &&
            line.find("libcfgwright_http", path) != std::string::npos) {
            std::cout << line.substr(path) << "\n";
            return 0;
        }
    }
    std::cerr << "the module is not mapped\n";
    return 1;
}
