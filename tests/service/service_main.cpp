// SPDX-License-Identifier: GPL-2.0-or-later
// Entry point of the tests against a systemd user manager: the program runs them beside a
// manager of its own (see user_manager.h); listing them needs none.
#include <gtest/gtest.h>

#include "support/user_manager.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    return RunBesideUserManager([] { return RUN_ALL_TESTS(); });
}
