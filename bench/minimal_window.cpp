// SPDX-License-Identifier: GPL-2.0-or-later
// The minimal window as a program of its own, for start-up measured from outside the process
// (startup_under_wine.sh starts it and Cfgwright in turn).
#include <QApplication>

#include "bench/minimal_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    BuildMinimalWindow(window);
    window.show();
    return QApplication::exec();
}
