// SPDX-License-Identifier: GPL-2.0-or-later
// Entry point of the tests that run the real game server: the program first makes a network
// of its own, which the servers it starts share with it.
#include <gtest/gtest.h>

#include <iostream>

#include "support/private_network.h"

int main(int argc, char** argv) {
    const bool isolated = EnterPrivateNetwork();
    ::testing::InitGoogleTest(&argc, argv);
    if (!isolated) {
        std::cerr << "No network namespace of its own could be made: every test that runs the "
                     "game server fails.\n";
    }
    return RUN_ALL_TESTS();
}
