// SPDX-License-Identifier: GPL-2.0-or-later
// The profile in the user's real QSettings file, under the tests' own XDG_CONFIG_HOME; on
// Windows, in the registry (of the tests' Wine prefix).
#include <gtest/gtest.h>

#include <QSettings>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/qt_platform.h"
#include "platform/server_list_profile.h"
#include "support/temp_dir.h"
#include "support/test_profile.h"

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { ClearProfile(); }
    void TearDown() override { ClearProfile(); }

    static std::filesystem::path File() { return ProfileFolder() / "Cfgwright.conf"; }
    static void PutFile(std::string_view content) {
        std::filesystem::create_directories(ProfileFolder());
        WriteFile(File(), content);
    }

    QtPlatform platform;
};

TEST_F(ProfileTest, WritesReachTheUsersProfile) {
    EXPECT_TRUE(platform.WriteProfileString(kSettingsSection, "Quake2Dir", "/usr/games/quake2"));
    EXPECT_TRUE(platform.WriteProfileInt(kSettingsSection, "Autoload", 0));
    EXPECT_TRUE(platform.WriteProfileString(kRecentFileSection, "File1", "/srv/q2/server.cfg"));

#ifdef _WIN32
    // HKEY_CURRENT_USER\Software\Vandreth\Cfgwright, a key a section.
    EXPECT_EQ(platform.ProfileLocation(),
              QStringLiteral("\\HKEY_CURRENT_USER\\Software\\Vandreth\\Cfgwright"));
    const QSettings registry(QStringLiteral("HKEY_CURRENT_USER\\Software\\Vandreth\\Cfgwright"),
                             QSettings::NativeFormat);
    EXPECT_EQ(registry.value(QStringLiteral("Settings/Quake2Dir")).toString(),
              QStringLiteral("/usr/games/quake2"));
    EXPECT_EQ(registry.value(QStringLiteral("Settings/Autoload")).toInt(), 0);
#else
    EXPECT_EQ(platform.ProfileLocation().toStdString(), File().string());
    const std::string content = ReadFile(File());
    EXPECT_NE(content.find("[Settings]\n"), std::string::npos) << content;
    EXPECT_NE(content.find("\nQuake2Dir=/usr/games/quake2\n"), std::string::npos) << content;
    EXPECT_NE(content.find("\nAutoload=0\n"), std::string::npos) << content;
#endif

    EXPECT_EQ(platform.GetProfileString(kSettingsSection, "Quake2Dir", ""), "/usr/games/quake2");
    EXPECT_EQ(platform.GetProfileInt(kSettingsSection, "Autoload", 1), 0);
    EXPECT_EQ(platform.GetProfileString(kRecentFileSection, "File1", ""), "/srv/q2/server.cfg");
    // Sections keep their keys apart.
    EXPECT_FALSE(platform.HasProfileValue(kRecentFileSection, "Quake2Dir"));
}

TEST_F(ProfileTest, StringsComeBackAsWritten) {
    const char* const values[] = {
        "C:\\Games\\Quake 2",  // backslashes and a blank
        "a, b; c = d",         // list and comment characters of the file format
        "  padded  ",          // blanks at both ends
        "John Doe's \"Best\" Server",
        "J\xC3\xB6rg's Server",  // UTF-8
        "http://www.example.net/q2/version.txt?x=1#top",
        "",
    };
    for (const char* value : values) {
        ASSERT_TRUE(platform.WriteProfileString(kSettingsSection, "Header", value)) << value;
        EXPECT_TRUE(platform.HasProfileValue(kSettingsSection, "Header")) << value;
        EXPECT_EQ(platform.GetProfileString(kSettingsSection, "Header", "default"), value);
    }
}

TEST_F(ProfileTest, AbsentValuesGiveTheDefault) {
    EXPECT_FALSE(platform.HasProfileValue(kSettingsSection, "Height"));
    EXPECT_EQ(platform.GetProfileString(kSettingsSection, "Header", "John Doe's Server"),
              "John Doe's Server");
    EXPECT_EQ(platform.GetProfileInt(kSettingsSection, "Height", 0), 0);
    EXPECT_EQ(platform.GetProfileInt(kSettingsSection, "Width", 600), 600);

    // Text where a number is expected reads like an absent number.
    ASSERT_TRUE(platform.WriteProfileString(kSettingsSection, "Width", "wide"));
    EXPECT_EQ(platform.GetProfileInt(kSettingsSection, "Width", 600), 600);

    ASSERT_TRUE(platform.WriteProfileInt(kSettingsSection, "Height", -480));
    EXPECT_EQ(platform.GetProfileInt(kSettingsSection, "Height", 0), -480);
    EXPECT_TRUE(platform.RemoveProfileValue(kSettingsSection, "Height"));
    EXPECT_FALSE(platform.HasProfileValue(kSettingsSection, "Height"));
    EXPECT_EQ(platform.GetProfileInt(kSettingsSection, "Height", 500), 500);
}

// A hand-edited server list: a count no loop may trust, entries past the most the list holds,
// and group words by the hundred thousand. Each is read within a bound, and says what it left.
TEST_F(ProfileTest, TheServerListReadsAtMostItsLimitWhateverTheCountClaims) {
    using namespace std::chrono_literals;
    std::string manyWords;
    for (int word = 0; word < 100000; ++word) {
        manyWords += "g" + std::to_string(word) + " ";
    }
    const struct {
        const char* what;
        int count;    // the profile's Count
        int entries;  // servers written into the profile, from 1
        std::size_t read;
        long long ignored;
        const char* message;
    } cases[] = {
        {"the largest int", 2147483647, 3, 3, 2147483647LL - 1000, "claims 2147483647 servers"},
        {"a negative count", -5, 3, 0, 0, ""},
        {"one past the most", 1001, 1001, 1000, 1, "only the first 1000 are read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearProfile();
        {
            QSettings profile(QStringLiteral("Vandreth"), QStringLiteral("Cfgwright"));
            profile.beginGroup(QStringLiteral("Servers"));
            profile.setValue(QStringLiteral("Count"), c.count);
            for (int n = 1; n <= c.entries; ++n) {
                const QString number = QString::number(n);
                profile.setValue(QStringLiteral("Name") + number, QStringLiteral("S") + number);
                profile.setValue(QStringLiteral("Address") + number,
                                 QStringLiteral("127.0.0.1:%1").arg(20000 + n));
                profile.setValue(QStringLiteral("Groups") + number, QStringLiteral("ctf eu"));
            }
            // A server in more groups than one may be is no server of the list.
            profile.setValue(QStringLiteral("Groups2"), QString::fromStdString(manyWords));
        }
        const auto start = std::chrono::steady_clock::now();
        const ServerListReading reading = ReadServerListOf(platform);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
        const std::size_t expected = c.read > 0 ? c.read - 1 : 0;
        ASSERT_EQ(reading.servers.size(), expected);
        EXPECT_EQ(reading.ignored, c.ignored);
        EXPECT_EQ(reading.message.empty(), c.message[0] == '\0') << reading.message;
        EXPECT_NE(reading.message.find(c.message), std::string::npos) << reading.message;
        if (!reading.servers.empty()) {
            EXPECT_EQ(reading.servers.front(),
                      (ListedServer{"S1", "127.0.0.1:20001", {"ctf", "eu"}}));
            EXPECT_EQ(reading.servers.back().name, "S" + std::to_string(c.read));
        }
        if (c.count != 2147483647) {
            continue;
        }
        // Writing the list back ends the claim, and touches no entry past the most.
        ASSERT_TRUE(WriteServerList(platform, reading.servers));
        EXPECT_EQ(platform.GetProfileInt(kServersSection, "Count", -1),
                  static_cast<int>(reading.servers.size()));
        EXPECT_EQ(ReadServerListOf(platform).servers, reading.servers);
    }
}

#ifndef _WIN32
// A profile file can be damaged or stand where nothing can write it; the registry can't.
TEST_F(ProfileTest, DamagedProfileIsReportedEveryTime) {
    EXPECT_TRUE(platform.ProfileReadable()) << "no profile yet";
    PutFile("[Settings]\nQuake2Dir=/usr/games/quake2\n");
    EXPECT_TRUE(platform.ProfileReadable());

    const char* const damaged[] = {
        "[Settings\nQuake2Dir=/usr/games/quake2\n",  // section without its bracket
        "\x01\x02\xFF\xFE\x7F garbage\n",
        "[Settings]\nQuake2Dir\n",  // a line without "="
    };
    for (const char* content : damaged) {
        PutFile(content);
        EXPECT_FALSE(platform.ProfileReadable()) << content;
        // Qt keeps a file it has parsed: asking again, and after a read, still tells.
        platform.GetProfileString(kSettingsSection, "Quake2Dir", "");
        EXPECT_FALSE(platform.ProfileReadable()) << content;
    }

    std::filesystem::remove(File());
    std::filesystem::create_directories(File());
    EXPECT_FALSE(platform.ProfileReadable()) << "a folder in the file's place";
}

TEST_F(ProfileTest, UnwritableProfileFailsEveryWrite) {
    // A folder in the file's place: the only thing that stops root from writing.
    std::filesystem::create_directories(File());

    EXPECT_FALSE(platform.WriteProfileString(kSettingsSection, "Header", "New"));
    EXPECT_FALSE(platform.WriteProfileInt(kSettingsSection, "Autoload", 0));
    EXPECT_FALSE(platform.RemoveProfileValue(kSettingsSection, "Header"));
}

TEST_F(ProfileTest, DamagedProfileIsWrittenAnew) {
    PutFile("[Settings\nHeader=Old\n");
    EXPECT_TRUE(platform.WriteProfileString(kSettingsSection, "Header", "New"));
    EXPECT_EQ(platform.GetProfileString(kSettingsSection, "Header", ""), "New");
    EXPECT_TRUE(platform.ProfileReadable());
}

#endif

}  // namespace
