// SPDX-License-Identifier: GPL-2.0-or-later
// The installed tree: `cmake --install` into a prefix of the test's own; the installed programs
// run from there as a user's would, and the desktop files go through the validators that the
// desktops' own tools use.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Installs the build into a temporary prefix for each test and checks the result from outside: the
// list of files, their contents, the programs when run, and the verdicts of external checkers. The
// constants join install folders given by the build to file names at compile time, and they stay
// relative to the prefix. The fixture turns them into real paths, and the tests start other
// programs through RunProgram, judging them by exit status and output. No test relies on another,
// since each has its own prefix.
const std::string kApplicationsFile =
    CFGWRIGHT_DATADIR "/applications/" CFGWRIGHT_APP_ID ".desktop";
const std::string kMetainfoFile = CFGWRIGHT_DATADIR "/metainfo/" CFGWRIGHT_APP_ID ".metainfo.xml";
const std::string kIconFolder = CFGWRIGHT_DATADIR "/icons/hicolor/";
const std::string kManFolder = CFGWRIGHT_MANDIR "/man1/";
const std::string kDocFolder = CFGWRIGHT_DATADIR "/doc/cfgwright/";

class InstallTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on to examine a
    // half-installed tree.
    void SetUp() override {
        const ProgramRun run = RunProgram(
            CFGWRIGHT_CMAKE, {"--install", CFGWRIGHT_BUILD_DIR, "--prefix", m_prefix.Path()},
            m_prefix.Path());
        ASSERT_EQ(run.status, 0) << run.out << run.err;
    }

    fs::path Installed(const std::string& file) const { return m_prefix / file; }

    // As a member it is constructed before SetUp runs, so the folder exists when the install
    // writes into it.
    const TempDir m_prefix;
};

// The text of a gzip file.
std::string Gunzipped(const fs::path& file) {
    // With -dc gzip writes the text to standard output and leaves the installed file as it was.
    // The status check is an EXPECT because a fatal assertion cannot be used in a function that
    // returns a value.
    const ProgramRun run = RunProgram("gzip", {"-dc", file.string()}, file.parent_path());
    EXPECT_EQ(run.status, 0) << file << "\n" << run.err;
    return run.out;
}

// The width and height that a PNG file's header gives.
std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& file) {
    const std::string png = ReadFile(file);
    // The size ends at byte 24: 8 signature bytes, 4 of chunk length, 4 of chunk type, then 4 each
    // for width and height. A shorter file or one without the letters gives 0 by 0, which matches
    // no expected icon size.
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) {
        return {0, 0};
    }
    auto number = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            // PNG numbers have the highest byte first. The bytes 0, 0, 1, 0 make value go 0, 0, 1,
            // 256. The cast keeps a byte above 0x7f from being sign-extended and setting the
            // higher bits.
            value = value << 8 | static_cast<unsigned char>(png[i]);
        }
        return value;
    };
    return {number(16), number(20)};
}

TEST_F(InstallTest, EachFileLiesInItsPlaceAndNothingElseIsInstalled) {
    // The comparison works both ways: a missing file and an unexpected one each fail the test. A
    // newly installed file therefore has to be added here.
    const std::set<std::string> expected = {
        CFGWRIGHT_BINDIR "/cfgwright",
        CFGWRIGHT_BINDIR "/cfgwright-cli",
        CFGWRIGHT_MODULE_INSTALL_DIR "/" CFGWRIGHT_MODULE_FILE,
        CFGWRIGHT_DATA_INSTALL_DIR "/skarrow.ini",
        kApplicationsFile,
        kMetainfoFile,
        kIconFolder + "48x48/apps/" CFGWRIGHT_APP_ID ".png",
        kIconFolder + "256x256/apps/" CFGWRIGHT_APP_ID ".png",
        kManFolder + "cfgwright.1.gz",
        kManFolder + "cfgwright-cli.1.gz",
        kDocFolder + "copyright",
        kDocFolder + "changelog.gz",
    };
    std::set<std::string> installed;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_prefix.Path())) {
        if (!entry.is_directory()) {
            // Paths are made relative to the prefix, with forward slashes, to have the same form
            // as the expected strings.
            installed.insert(entry.path().lexically_relative(m_prefix.Path()).generic_string());
        }
    }
    EXPECT_EQ(installed, expected);
}

TEST_F(InstallTest, TheFilesHoldWhatTheirReadersExpect) {
    for (const char* program : {"cfgwright", "cfgwright-cli"}) {
        const fs::perms perms =
            fs::status(Installed(CFGWRIGHT_BINDIR "/" + std::string(program))).permissions();
        EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << program;
    }
    EXPECT_EQ(ReadFile(Installed(CFGWRIGHT_DATA_INSTALL_DIR "/skarrow.ini")),
              ReadFile(CFGWRIGHT_SHIPPED_DEFAULTS));
    EXPECT_NE(ReadFile(Installed(kMetainfoFile)).find("version=\"" CFGWRIGHT_VERSION "\""),
              std::string::npos)
        << "the release is the project's version";
    for (const char* page : {"cfgwright.1.gz", "cfgwright-cli.1.gz"}) {
        // The closing quote is part of the search, so a version that merely begins with the
        // expected one, such as 1.20 for 1.2, does not match.
        EXPECT_NE(
            Gunzipped(Installed(kManFolder + page)).find("\"Cfgwright " CFGWRIGHT_VERSION "\""),
            std::string::npos)
            << page;
    }
    EXPECT_TRUE(Gunzipped(Installed(kDocFolder + "changelog.gz"))
                    .starts_with("cfgwright (" CFGWRIGHT_VERSION ") "))
        << "the changelog's newest entry is this version";
    for (const std::uint32_t size : {48u, 256u}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(PngSize(Installed(kIconFolder + folder + "/apps/" CFGWRIGHT_APP_ID ".png")),
                  std::make_pair(size, size))
            << folder;
    }
}

// From a folder without skarrow.ini, the installed programs run with what was installed.
TEST_F(InstallTest, TheInstalledProgramsRunFromAnyFolder) {
    const TempDir elsewhere;
    const fs::path cli = Installed(CFGWRIGHT_BINDIR "/cfgwright-cli");
    const ProgramRun shown = RunProgram(cli, {"show"}, elsewhere.Path());
    ASSERT_EQ(shown.status, 0) << shown.err;
    // The second run names the shipped defaults explicitly, which gives the output that the first
    // run must reach without any option.
    const ProgramRun shipped =
        RunProgram(cli, {"--defaults", CFGWRIGHT_SHIPPED_DEFAULTS, "show"}, elsewhere.Path());
    // Two empty outputs would also be equal, so a known key must appear before the comparison
    // means anything.
    EXPECT_NE(shown.out.find("MASTER\t"), std::string::npos);
    EXPECT_EQ(shown.out, shipped.out) << "the installed defaults are the shipped ones";

    // The configuration folder is pointed at the temporary one, to keep the settings of whoever
    // runs the tests out of the result.
    const ProgramRun version =
        RunProgram(Installed(CFGWRIGHT_BINDIR "/cfgwright"), {"--version"}, elsewhere.Path(),
                   {"XDG_CONFIG_HOME=" + elsewhere.Path().string()});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_TRUE(version.out.starts_with("Cfgwright " CFGWRIGHT_VERSION "\n")) << version.out;
}

// The version check's module is found in the installed module folder, not in the build.
TEST_F(InstallTest, TheInstalledProgramFindsItsModule) {
    const fs::path probe = Installed(CFGWRIGHT_BINDIR "/module_probe");
    // The probe has to lie beside the installed program, because the module is looked for from the
    // folder of the running executable. The extra file does not disturb the check of the file
    // list, which has a prefix of its own.
    fs::copy_file(CFGWRIGHT_MODULE_PROBE, probe);
    const TempDir elsewhere;
    const ProgramRun run = RunProgram(probe, {}, elsewhere.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The probe prints the path from the kernel's memory map, where symbolic links are already
    // resolved, so the expected path must be made canonical too.
    EXPECT_EQ(
        run.out,
        fs::canonical(Installed(CFGWRIGHT_MODULE_INSTALL_DIR "/" CFGWRIGHT_MODULE_FILE)).string() +
            "\n");
}

TEST_F(InstallTest, DesktopEntryMetadataAndManualPagesPassTheirCheckers) {
    // The first argument after the script of sh -c becomes $0, which is how the page's path gets
    // in without being quoted into the script. With -ww groff gives all its warnings, and with -z
    // it prints no formatted page.
    const std::string groff = "gzip -dc \"$0\" | groff -man -ww -z";
    const struct {
        std::string program;
        std::vector<std::string> arguments;
    } checks[] = {
        {"desktop-file-validate", {Installed(kApplicationsFile)}},
        {"appstreamcli", {"validate", "--no-net", "--pedantic", Installed(kMetainfoFile)}},
        {"sh", {"-c", groff, Installed(kManFolder + "cfgwright.1.gz")}},
        {"sh", {"-c", groff, Installed(kManFolder + "cfgwright-cli.1.gz")}},
    };
    for (const auto& check : checks) {
        const ProgramRun run = RunProgram(check.program, check.arguments, m_prefix.Path());
        EXPECT_EQ(run.status, 0) << check.program << "\n" << run.out << run.err;
        // appstreamcli reports on success as well, so its status alone decides. For the others any
        // output counts as a failure; this also catches a complaint from gzip, whose status the
        // pipeline hides behind groff's.
        if (check.program != "appstreamcli") {
            EXPECT_EQ(run.out + run.err, "") << check.program << ": no warnings";
        }
    }
}

}  // namespace
