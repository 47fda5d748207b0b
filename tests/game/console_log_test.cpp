// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/console_log.h"

#include <gtest/gtest.h>

#include "game/file_names.h"

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(ConsoleLogTest, EachEngineWritesItsLogInItsOwnPlace) {
    namespace fs = std::filesystem;
    const ConsoleLogFolders linux{"/srv/quake2", "skarrow", "/home/q2"};
    const std::vector<ConsoleLogPlace> places = ConsoleLogPlaces(linux, false);
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(places[0].file, fs::path("/home/q2/.yq2/skarrow/qconsole.log"));
    EXPECT_EQ(places[0].engines, "Yamagi Quake II");
    EXPECT_EQ(places[1].file, fs::path("/srv/quake2/skarrow/qconsole.log"));
    EXPECT_EQ(places[2].file, fs::path("/home/q2/.q2pro/skarrow/logs/console.log"));
    EXPECT_EQ(places[3].file, fs::path("/srv/quake2/skarrow/logs/console.log"));

    const ConsoleLogFolders windows{"C:/Quake2", "", "C:/Users/q2/Documents"};
    const std::vector<ConsoleLogPlace> onWindows = ConsoleLogPlaces(windows, true);
    ASSERT_EQ(onWindows.size(), 3u);
    EXPECT_EQ(onWindows[0].file, fs::path("C:/Users/q2/Documents/YamagiQ2/baseq2/qconsole.log"));
    EXPECT_NE(onWindows[1].engines.find("-portable"), std::string::npos);
    EXPECT_EQ(onWindows[2].file, fs::path("C:/Quake2/baseq2/logs/console.log"));

    // Without a known home only the Quake II directory's places are left.
    EXPECT_EQ(ConsoleLogPlaces({"/srv/quake2", "skarrow", {}}, false).size(), 2u);

    // The mod's logs start from the Quake II directory unless named by a full path.
    const fs::path full = fs::current_path() / "frags.log";
    EXPECT_EQ(ModLogFile("/srv/quake2", "skarrow/log.log"),
              fs::path("/srv/quake2/skarrow/log.log"));
    EXPECT_EQ(ModLogFile("/srv/quake2", PathToUtf8(full)), full);
}

TEST(ConsoleLogTest, TheLogfileValueIsReadAsANumber) {
    const struct {
        const char* value;
        ConsoleLogMode mode;
    } cases[] = {
        {"0", ConsoleLogMode::kOff},        {"", ConsoleLogMode::kOff},
        {"yes", ConsoleLogMode::kOff},      {"1", ConsoleLogMode::kBuffered},
        {"-1", ConsoleLogMode::kBuffered},  {"2", ConsoleLogMode::kFlushed},
        {" 1.5", ConsoleLogMode::kFlushed}, {"2.0", ConsoleLogMode::kFlushed},
        {"3", ConsoleLogMode::kAppended},   {"0x3", ConsoleLogMode::kAppended},
        {"2x", ConsoleLogMode::kFlushed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(YamagiConsoleLogMode(c.value), c.mode) << c.value;
    }
}

TEST(ConsoleLogTest, TextIsShownAsTheConsoleDrawsIt) {
    EXPECT_EQ(ShownLogText("\xc7reen and plain"), "Green and plain");
    EXPECT_EQ(ShownLogText("\x10"
                           "x\x11 \x1d\x1e\x1f \x90\x91"),
              "[x] -=- []");
    EXPECT_EQ(ShownLogText("a\tb\x1b[2J\x9b\r\x7f"), "a\tb\\x1b[2J\\x1b\\x0d\\x7f");
}

// Lines read in order, each with how it is shown.
struct Shown {
    std::string line;
    std::string text;
};

void ExpectShown(const std::vector<Shown>& lines) {
    CConsoleLogReader reader;
    for (const Shown& line : lines) {
        EXPECT_EQ(reader.Read(line.line).text, line.text) << line.line;
    }
}

TEST(ConsoleLogTest, EveryRemoteConsolePasswordIsMasked) {
    const std::vector<std::vector<Shown>> cases = {
        // As Yamagi Quake II prints a packet from Cfgwright, and one from the game's client.
        {{"Rcon from [127.0.0.1]:42561:", "Rcon from [127.0.0.1]:42561:"},
         {"rcon \"pw word\" echo hi", "rcon \"********\" echo hi"},
         {"Bad rcon from [127.0.0.1]:51493:", "Bad rcon from [127.0.0.1]:51493:"},
         {"rcon guess status ", "rcon ******** status "}},
        // The game's words: any case, quotes, blanks and control characters between them,
        // a quote never closed, bytes the servers read as blanks or as letters.
        {{"RCON Secret status", "RCON ******** status"},
         {"  \"rcon\"\tsecret map q2dm1", "  \"rcon\"\t******** map q2dm1"},
         {"rcon\x01secret status", "rcon\\x01******** status"},
         {"rcon \"never closed", "rcon \"********"},
         {"rcon pass\xe1word\xa0x status", "rcon ******** status"},
         {"rcon \xe1pw status", "rcon ******** status"},
         {"rcon \"\" status", "rcon \"********\" status"},
         {"rcon", "rcon"}},
        // After a time stamp of r1q2 or q2pro.
        {{"[2024-05-01 20:15] rcon secret map q2dm1",
          "[2024-05-01 20:15] rcon ******** map q2dm1"}},
        // A new password set over the console, and a variable's value printed.
        {{"rcon old set rcon_password new", "rcon ******** set rcon_password ********"},
         {"\"rcon_password\" is \"xyz\"", "\"rcon_password\" is \"********\""},
         {"  S  rcon_password \"abc def\"", "  S  rcon_password \"********\""},
         {"Bad rcon_password.", "Bad rcon_password."}},
        // A password once seen is masked where it comes again (a server prints bytes of an
        // earlier packet after a shorter one); a short one only where the game reads it.
        {{"rcon longsecret status", "rcon ******** status"},
         {"rcon abc status", "rcon ******** status"},
         {"x longsecret\" status", "x ********\" status"},
         {"abc", "abc"}},
        // q2pro prints the command without the password: its words stay.
        {{"Rcon from 10.0.0.2:27901:", "Rcon from 10.0.0.2:27901:"}, {"echo hello", "echo hello"}},
        // "rcon" elsewhere in a line is no command.
        {{"Bob: my rcon is broken", "Bob: my rcon is broken"}},
    };
    for (const std::vector<Shown>& lines : cases) {
        ExpectShown(lines);
    }
}

TEST(ConsoleLogTest, LinesAreToldByWhatTheyAreAbout) {
    const struct {
        std::string line;
        unsigned kinds;
    } log[] = {
        {"==== Yamagi Quake II Initialized ====", 0},
        {"couldn't exec server.cfg", kErrorLine},
        {"Bob: hello before Bob came", 0},
        {"Bob connected", kConnectLine},
        {"Bob entered the game", kConnectLine},
        {"Bob: hello: all", kChatLine},
        {"(Bob): to the team", kChatLine},
        {"[2024-05-01 20:15] Bob: with a time stamp", kChatLine},
        {"Carl: not a player", 0},
        {"Rcon from [127.0.0.1]:42561:", kRconLine},
        {"rcon \"pw\" kick Bob", kRconLine},
        {"Bob was kicked", kConnectLine},
        {"Bad rcon_password.", kRconLine | kErrorLine},
        {"Carl timed out", kConnectLine},
        {"WARNING: datagram overflowed for Bob", kErrorLine},
        {"********************", 0},
        {"ERROR: Couldn't load maps/x.bsp", kErrorLine},
        {"Loading library failed", kErrorLine},
        {"[127.0.0.1]:27901:reconnect", kConnectLine},
        {"Bob disconnected", kConnectLine},
    };
    CConsoleLogReader reader;
    for (const auto& line : log) {
        EXPECT_EQ(reader.Read(line.line).kinds, line.kinds) << line.line;
    }
    // A file read again from its start forgets the players.
    reader.Reset();
    EXPECT_EQ(reader.Read("Bob: hello").kinds, 0u);
}

}  // namespace
