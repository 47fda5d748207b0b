// SPDX-License-Identifier: GPL-2.0-or-later
// Remembered passwords in a real secret store: on Linux a keyring daemon on a D-Bus session of
// the test's own (tests/support/with_secret_store.sh), or none at all; on Windows the Credential
// Manager.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/secret_store.h"

namespace {

// Blanks, a quote and letters outside ASCII: the password comes back byte for byte.
const std::string kPassword = "open \"sesame\" \xc3\xa9t\xc3\xa9";

TEST(SecretStoreTest, KeepsReadsAndForgetsAPasswordByTheServersAddress) {
    const ServerAddress server{"Example.ORG", 27911};
    ASSERT_EQ(WriteServerPassword(server, "first").outcome, SecretOutcome::kOk);
    ASSERT_EQ(WriteServerPassword(server, kPassword).outcome, SecretOutcome::kOk) << "replaced";

    const SecretResult read = ReadServerPassword({"example.org", 27911});
    EXPECT_EQ(read.outcome, SecretOutcome::kOk) << "host names match without case";
    EXPECT_EQ(read.password, kPassword);
    EXPECT_EQ(ReadServerPassword({"example.org", 27910}).outcome, SecretOutcome::kNotFound)
        << "another port is another server";

    EXPECT_EQ(ForgetServerPassword(server).outcome, SecretOutcome::kOk);
    EXPECT_EQ(ReadServerPassword(server).outcome, SecretOutcome::kNotFound);
    EXPECT_EQ(ForgetServerPassword(server).outcome, SecretOutcome::kOk) << "nothing to forget";
}

#ifndef _WIN32
// The keyring keeps what it stores encrypted: no file below the home folder holds the password.
TEST(SecretStoreTest, NoFileHoldsThePasswordInTheClear) {
    const ServerAddress server{"127.0.0.1", 27920};
    ASSERT_EQ(WriteServerPassword(server, kPassword).outcome, SecretOutcome::kOk);
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        if (entry.is_regular_file()) {
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string content{std::istreambuf_iterator<char>(file), {}};
            EXPECT_EQ(content.find(kPassword), std::string::npos) << entry.path();
            ++files;
        }
    }
    EXPECT_GT(files, 0) << "the keyring was written below the home folder";
    EXPECT_EQ(ForgetServerPassword(server).outcome, SecretOutcome::kOk);
}

TEST(NoSecretStoreTest, EveryCallSaysThatNoStoreAnswered) {
    const ServerAddress server{"127.0.0.1", 27910};
    for (const SecretResult& result : {WriteServerPassword(server, kPassword),
                                       ReadServerPassword(server), ForgetServerPassword(server)}) {
        EXPECT_EQ(result.outcome, SecretOutcome::kNoStore);
        EXPECT_FALSE(result.error.empty());
        EXPECT_TRUE(result.password.empty());
    }
}
#endif

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
