// SPDX-License-Identifier: GPL-2.0-or-later
// Entry point of the widget tests: the offscreen platform, and a profile that lives in a
// temporary XDG_CONFIG_HOME so that no test sees or changes the user's own settings (on Windows,
// under Wine, a registry that starts empty). The tests of the Service window run beside a
// systemd user manager of their own instead, in its XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <iostream>

#ifdef CFGWRIGHT_PRIVATE_NETWORK
#include "support/private_network.h"
#endif
#ifdef CFGWRIGHT_USER_MANAGER
#include "support/user_manager.h"
#endif

namespace {

int RunTests(int argc, char** argv) {
#ifndef CFGWRIGHT_USER_MANAGER
    QTemporaryDir configHome;
    if (!configHome.isValid()) {
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
#endif
#ifdef _WIN32
    // On Windows the profile is in the registry, which the test programs share (ctest runs them
    // one at a time there): each starts with none.
    QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Vandreth"), QSettings::NativeFormat)
        .clear();
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#ifdef CFGWRIGHT_PRIVATE_NETWORK
    // The game servers that these tests start share the program's own network.
    if (!EnterPrivateNetwork()) {
        std::cerr << "No network namespace of its own could be made: every test that runs the "
                     "game server fails.\n";
    }
#endif
#ifdef CFGWRIGHT_USER_MANAGER
    // Beside a systemd user manager of the program's own, whose XDG_CONFIG_HOME holds the
    // profile too; listing the tests needs none.
    if (!::testing::GTEST_FLAG(list_tests)) {
        return RunBesideUserManager([&] { return RunTests(argc, argv); });
    }
#endif
    return RunTests(argc, argv);
}
