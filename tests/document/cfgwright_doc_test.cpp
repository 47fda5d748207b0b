// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/cfgwright_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/console_log.h"
#include "game/file_names.h"
#include "game/server_command.h"
#include "store/constants.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "support/test_map.h"

namespace fs = std::filesystem;

namespace {

// The game executable below the game directory, as the run command names it.
const std::string kSlashExe = std::string(1, kNativeSeparator) + "quake2";

// Tests that expect a value to fall back to its default read it from here: 20 for timelimit and
// fraglimit, "none" for rcon_password. A change to one of these numbers has to be followed in the
// expectations below.
constexpr const char* kDefaults =
    "[General]\nhostname \"Skarrow DM\"\ntimelimit 20\nfraglimit 20\ndedicated 0\n"
    "rcon_password none\nMASTER master.q2servers.com\nMAP q2dm1\n";

// A written config without its header's date, the fourth line.
std::string WithoutDate(std::string text) {
    std::size_t start = 0;
    for (int line = 1; line < 4; ++line) {
        start = text.find('\n', start) + 1;
    }
    return text.erase(start, text.find('\n', start) - start);
}

// Records the hints; on a commit it stores what a page holds in its controls.
class FakeView : public CDocumentObserver {
public:
    // The view registers itself for its whole lifetime and keeps a reference to the document, so
    // the document has to outlive it. The destructor takes the pointer out again before it
    // dangles.
    explicit FakeView(CCfgwrightDoc& doc) : m_doc(doc) { doc.AddObserver(this); }
    ~FakeView() override { m_doc.RemoveObserver(this); }
    // The hint is recorded before the refusal is decided, so a refused commit appears in hints
    // too. Returning false on HINT_COMMIT is how a page stops a save; the other hints are answered
    // with true.
    bool OnUpdate(UpdateHint hint) override {
        hints.push_back(hint);
        if (hint == HINT_COMMIT && refuseCommit) {
            return false;
        }
        // The pending value moves into the document on the first commit and is then cleared, so a
        // later commit can't write it again over a newer value.
        if (hint == HINT_COMMIT && pendingTimelimit) {
            m_doc.SetSettingInt("timelimit", *pendingTimelimit);
            pendingTimelimit.reset();
        }
        return true;
    }
    // An edit on a page: the page is dirty and the document modified.
    void Edit(int timelimit) {
        // The table keeps its old value here; the new one reaches it when the document sends
        // HINT_COMMIT. A test that finds the edited number in a saved file has therefore also
        // shown that the save asked the pages first.
        pendingTimelimit = timelimit;
        m_doc.SetModifiedFlag(true);
    }
    // Hints in the order they arrived. Some tests compare the whole list, so an additional
    // notification from the document makes them fail as well as a lost one.
    std::vector<UpdateHint> hints;
    std::optional<int> pendingTimelimit;
    bool refuseCommit = false;  // a page holds a value that fails its check

private:
    CCfgwrightDoc& m_doc;
};

// Gives each test a new temporary directory with a defaults file, a game directory with a mod
// folder, and a document with the defaults loaded and one view attached. The document starts
// without a file name, so its title is "Untitled" and its first save has to ask for a name.
class DocTest : public ::testing::Test {
protected:
    DocTest() {
        // The defaults file has to be on disk before LoadDefaults below reads it. The document
        // received its path earlier, when the members were built, at which time the file didn't
        // exist yet.
        WriteFile(m_dir / "skarrow.ini", kDefaults);
        fs::create_directories(m_dir / "quake2" / "skarrow");
        m_directories.SetGameDirectory((m_dir / "quake2").string());
        m_directories.GameExecutable = "quake2";
        // An EXPECT, because the ASSERT macros return from the function on failure and can't be
        // used in a constructor.
        EXPECT_EQ(m_doc.LoadDefaults(), LoadResult::kOk);
    }

    std::string Cfg(const std::string& name) const { return (m_dir / name).string(); }

    // Saves the document under `name` through Save As.
    void SaveAs(const std::string& name) {
        // The answer is queued before the call, since the dialog is answered from the script while
        // OnFileSaveAs runs. A failing ASSERT leaves this helper but not the test that called it.
        m_platform.AnswerFileDialog(m_dir / name);
        ASSERT_TRUE(m_doc.OnFileSaveAs());
    }

    // The order of the members matters. The document is built from the three before it and the
    // view from the document; destruction runs in reverse, so the view unregisters while the
    // document still exists and the temporary directory outlives both.
    TempDir m_dir;
    ScriptedPlatform m_platform;
    CDirectories m_directories;
    // The fixture's constructor body sets the game directory and executable after this member is
    // built. The Run tests expect those values in the command, so the document has to look at
    // m_directories when it needs them.
    CCfgwrightDoc m_doc{m_platform, m_directories, m_dir / "skarrow.ini"};
    FakeView m_view{m_doc};
};

// The 35 is still pending on the view when the dialog opens, so finding it in the file shows that
// Save As commits the pages before it writes. Title and path then follow the chosen file, and the
// name enters the recent list.
TEST_F(DocTest, SaveAsWritesTheFileAndNamesTheDocumentAfterIt) {
    m_view.Edit(35);
    SaveAs("server.cfg");
    const std::string text = ReadTextFile(Cfg("server.cfg"));
    EXPECT_NE(text.find("\nset timelimit 35\n"), std::string::npos);
    EXPECT_NE(text.find("// John Doe's Server\n"), std::string::npos);
    EXPECT_EQ(m_doc.GetTitle(), "server.cfg");
    EXPECT_EQ(m_doc.CfgFile(), Cfg("server.cfg"));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.RecentFiles(), std::vector<std::string>{Cfg("server.cfg")});
    const FileDialogRequest& dialog = m_platform.dialogs.at(0);
    EXPECT_FALSE(dialog.open);
    EXPECT_EQ(dialog.defaultExtension, "cfg");
    EXPECT_EQ(dialog.flags, 0x406u);
    EXPECT_EQ(dialog.initialDirectory, m_directories.ModDirectory);
    EXPECT_EQ(dialog.filters, (std::vector<FileFilter>{{"Config Files (*.cfg)", "*.cfg"},
                                                       {"All Files (*.*)", "*.*"}}));
}

// The profile entry is set after the document was constructed, so the header has to be read at the
// time of the save. The newlines around the text make the search match a whole line of the file.
TEST_F(DocTest, SaveUsesTheHeaderFromTheProfile) {
    m_platform.profile["Settings/Header"] = "Clan Arena";
    SaveAs("server.cfg");
    EXPECT_NE(ReadTextFile(Cfg("server.cfg")).find("\n// Clan Arena\n"), std::string::npos);
}

TEST_F(DocTest, SaveOfANewDocumentAsksForANameAndCancellingChangesNothing) {
    m_view.Edit(35);
    m_platform.AnswerFileDialog(std::nullopt);
    EXPECT_FALSE(m_doc.WriteConfigFile());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.CfgFile(), "");
    EXPECT_EQ(m_doc.GetTitle(), "Untitled");
    // No hint at all, not even a commit: the name is asked for first, so a cancelled dialog leaves
    // the edit pending on its page and the table untouched.
    EXPECT_TRUE(m_view.hints.empty());
}

TEST_F(DocTest, SaveGoesToTheOpenedFileWhateverTheCurrentDirectory) {
    WriteFile(Cfg("ffa.cfg"), "set timelimit 30\n");
    m_platform.AnswerFileDialog(m_dir / "ffa.cfg");
    m_doc.OnFileOpen();
    // Moves the current directory away from the opened file. If the document kept just the name
    // ffa.cfg, the save would land in the game directory, which the last check rules out.
    m_platform.ChangeDirectory(m_directories.GameDirectory);
    m_view.Edit(45);
    ASSERT_TRUE(m_doc.WriteConfigFile());
    EXPECT_NE(ReadTextFile(Cfg("ffa.cfg")).find("set timelimit 45"), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::path(m_directories.GameDirectory) / "ffa.cfg"));
}

// Three ways for a write to fail: a file without write permission, a directory in the file's
// place, and a parent directory that doesn't exist. In each case the user gets the same message,
// Save As returns false and the edit still counts as unsaved.
TEST_F(DocTest, FailedSavesKeepTheOldFileAndTheModifiedFlag) {
    const struct {
        const char* name;
        void (*prepare)(const fs::path&);
    } cases[] = {
        {"readonly.cfg",
         [](const fs::path& file) {
             // The content has to be written before the write permission is taken away.
             WriteFile(file, "old");
             fs::permissions(file, fs::perms::owner_read);
         }},
        {"folder.cfg", [](const fs::path& file) { fs::create_directory(file); }},
        {"missing/dir.cfg", [](const fs::path&) {}},
    };
    for (const auto& c : cases) {
        const fs::path file = m_dir / c.name;
        c.prepare(file);
        // Empty for the directory and for the missing path, where there is no content to compare;
        // the check below is skipped for them by the same is_regular_file test.
        const std::string before = fs::is_regular_file(file) ? ReadFile(file) : "";
        m_view.Edit(50);
        m_platform.AnswerFileDialog(file);
        m_platform.ExpectMessage("Couldn't write to file!", Mb::Ok | Mb::IconStop, Id::Ok);
        EXPECT_FALSE(m_doc.OnFileSaveAs()) << c.name;
        EXPECT_TRUE(m_doc.IsModified()) << c.name;
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(ReadFile(file), before) << c.name;
        }
        // The name is taken even so, and the next Save tries it again.
        EXPECT_EQ(m_doc.GetTitle(), file.filename().string());
    }
}

// The document's file names are UTF-8; Windows keeps them in UTF-16, which the ANSI code page
// that a path's narrow string uses there can't hold.
TEST_F(DocTest, AFileNamedWithAnyCharactersOpensAndSaves) {
    const fs::path folder = m_dir.Path() / PathFromUtf8("Σέρβερ ünï");
    fs::create_directory(folder);
    const fs::path file = folder / PathFromUtf8("κάρτα.cfg");
    WriteFile(file, "set timelimit 30\n");
    const std::string path = PathToUtf8(file);
    ASSERT_TRUE(m_doc.OpenDocumentFile(path));
    EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 30);
    EXPECT_EQ(m_doc.GetTitle(), "κάρτα.cfg");
    // The comparison with the disk has to find the file by the same non-ASCII name that opened it.
    // A lookup that failed on the name would look like a deleted file and report a change.
    EXPECT_FALSE(m_doc.ChangedOnDisk());
    m_view.Edit(44);
    ASSERT_TRUE(m_doc.WriteConfigFile());
    EXPECT_NE(ReadTextFile(file).find("set timelimit 44\n"), std::string::npos);
    EXPECT_FALSE(m_doc.ChangedOnDisk());
}

// Another program changes, replaces or deletes the open file: Save asks before it overwrites
// that, Keep Mine takes the file as it is now, and a reload reads it.
TEST_F(DocTest, AFileChangedOnDiskIsNotOverwrittenWithoutAWord) {
    const std::string path = Cfg("server.cfg");
    WriteFile(path, "set timelimit 30\n");
    ASSERT_TRUE(m_doc.OpenDocumentFile(path));
    EXPECT_FALSE(m_doc.ChangedOnDisk());
    const std::string question =
        "server.cfg was changed by another program since Cfgwright read it.\n\nOverwrite it "
        "with the settings shown here?";

    // Written to a temporary file and renamed over it, as editors do.
    WriteFile(path + ".tmp", "set timelimit 40\n");
    fs::rename(path + ".tmp", path);
    EXPECT_TRUE(m_doc.ChangedOnDisk());
    m_view.Edit(50);
    m_platform.ExpectMessage(question, Mb::YesNo | Mb::IconExclamation, Id::No);
    // Answering No makes the save return false, leaves the other program's content in place and
    // keeps the document modified, so the next save puts the same question again. Yes overwrites,
    // and from then on the written file is the one that later checks compare with.
    EXPECT_FALSE(m_doc.WriteConfigFile());
    EXPECT_EQ(ReadFile(path), "set timelimit 40\n");
    EXPECT_TRUE(m_doc.IsModified());
    m_platform.ExpectMessage(question, Mb::YesNo | Mb::IconExclamation, Id::Yes);
    EXPECT_TRUE(m_doc.WriteConfigFile());
    EXPECT_FALSE(m_doc.ChangedOnDisk()) << "the saved file is the one the document knows";

    // A deleted file counts as changed too. After KeepMine its absence is the known state, so the
    // save writes the file again without a question.
    fs::remove(path);
    EXPECT_TRUE(m_doc.ChangedOnDisk());
    m_doc.KeepMine();
    EXPECT_FALSE(m_doc.ChangedOnDisk());
    EXPECT_TRUE(m_doc.WriteConfigFile()) << "no question once the user kept the settings";

    WriteFile(path, "set timelimit 55\n");
    // The reload takes 55 from the disk and clears both the modified flag and the changed state,
    // since table and file agree again.
    EXPECT_TRUE(m_doc.ReloadFromDisk());
    EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 55);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_FALSE(m_doc.ChangedOnDisk());
}

// The page that refused a value has told the user and holds the focus; nothing else is said.
TEST_F(DocTest, ASaveThatAPageRefusesWritesNothing) {
    SaveAs("server.cfg");
    const std::string before = ReadTextFile(Cfg("server.cfg"));
    m_view.Edit(55);
    m_view.refuseCommit = true;
    EXPECT_FALSE(m_doc.WriteConfigFile());
    EXPECT_EQ(ReadTextFile(Cfg("server.cfg")), before);
    EXPECT_TRUE(m_doc.IsModified());

    m_platform.AnswerFileDialog(m_dir / "new.cfg");
    // The dialog is answered before the page refuses, so the document already carries the name
    // new.cfg although nothing was written under it. That is why the question below names new.cfg
    // and not server.cfg.
    EXPECT_FALSE(m_doc.OnFileSaveAs());
    EXPECT_FALSE(fs::exists(Cfg("new.cfg")));
    m_platform.ExpectMessage("Save changes to " + Cfg("new.cfg") + "?", Mb::YesNoCancel, Id::Yes);
    EXPECT_FALSE(m_doc.SaveModified()) << "the program must stay open";
    EXPECT_TRUE(m_doc.IsModified());
    // The one message is the question itself. A refused commit must not be reported as a failed
    // write, because the page has already spoken to the user.
    EXPECT_EQ(m_platform.messages.size(), 1u) << "no \"Couldn't write to file!\"";
}

TEST_F(DocTest, NewAnsweredNoLoadsTheDefaultsAndForgetsTheName) {
    SaveAs("server.cfg");
    // The same 99 stands in the table and, after the next line, pending on the page. The 20
    // expected after New shows that neither of them outlives the answer No.
    m_doc.SetSettingInt("timelimit", 99);
    m_view.Edit(99);
    m_platform.ExpectMessage("Save changes to server.cfg?", Mb::YesNo, Id::No);
    m_doc.OnFileNew();
    EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 20);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetTitle(), "Untitled");
    EXPECT_EQ(m_doc.CfgFile(), "");
    EXPECT_EQ(m_doc.GetPathName(), "");
    // The reload comes last, so the pages read the table after the defaults are in it. The recent
    // list is untouched: New drops the name from the document, not from the list.
    EXPECT_EQ(m_view.hints.back(), HINT_RELOAD);
    EXPECT_EQ(m_doc.RecentFiles(), std::vector<std::string>{Cfg("server.cfg")});
    m_platform.AnswerFileDialog(std::nullopt);  // the next Save asks for a name
    m_doc.WriteConfigFile();
}

// New asks with Yes and No alone, so the way to back out after a Yes is to cancel the file dialog.
// New then has to stop before it loads the defaults, or the changes would be lost.
TEST_F(DocTest, NewAnsweredYesSavesFirstAndStopsWhenTheSaveDoesNotHappen) {
    m_view.Edit(33);
    m_platform.ExpectMessage("Save changes to Untitled?", Mb::YesNo, Id::Yes);
    m_platform.AnswerFileDialog(std::nullopt);
    m_doc.OnFileNew();
    EXPECT_TRUE(m_doc.IsModified()) << "a cancelled save must not drop the changes";

    m_platform.ExpectMessage("Save changes to Untitled?", Mb::YesNo, Id::Yes);
    // No second Edit is needed: the 33 stayed pending through the cancelled attempt and is
    // committed by this save. Once it is in kept.cfg, New loads the defaults and the table shows
    // 20 again.
    m_platform.AnswerFileDialog(m_dir / "kept.cfg");
    m_doc.OnFileNew();
    EXPECT_NE(ReadTextFile(Cfg("kept.cfg")).find("set timelimit 33"), std::string::npos);
    EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 20);
    EXPECT_EQ(m_doc.GetTitle(), "Untitled");
}

TEST_F(DocTest, OpenReadsTheFileOverTheDefaultsAndRemembersIt) {
    // One line ends in CRLF and the last has no line end at all; both have to be read. The file
    // doesn't mention fraglimit, so the 77 set next must give way to the default 20 instead of
    // surviving the open.
    WriteFile(Cfg("tl.cfg"), "set timelimit 30\r\nmap base1");
    m_doc.SetSettingInt("fraglimit", 77);
    m_view.Edit(10);
    m_platform.AnswerFileDialog(m_dir / "tl.cfg");
    m_doc.OnFileOpen();
    EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 30);
    EXPECT_EQ(m_doc.GetSettingInt("fraglimit"), 20);
    std::string map;
    // The config wrote "map" in lower case while the defaults and this lookup use "MAP", so names
    // have to match without regard to case.
    m_doc.GetSettingString("MAP", map, StringForm::Raw);
    EXPECT_EQ(map, "base1");
    // File > Open puts no save question and leaves the modified flag as it was. The list of hints
    // holds a single reload and no commit, so the pending 10 never reaches the table and the
    // file's 30 stands.
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetTitle(), "tl.cfg");
    EXPECT_EQ(m_view.hints, std::vector<UpdateHint>{HINT_RELOAD});
    EXPECT_EQ(m_platform.profile["Settings/LastEdited"], Cfg("tl.cfg"));
    EXPECT_EQ(m_platform.dialogs.at(0).flags, 0x1406u);
    EXPECT_TRUE(m_platform.dialogs.at(0).open);
}

// Each way of opening has to start from the defaults and not from the table as the previous file
// left it. Otherwise the password of a.cfg would be saved into b.cfg, which never set one.
TEST_F(DocTest, NoValuePassesFromOneOpenedFileIntoTheNext) {
    const struct {
        const char* way;
        std::function<void(const std::string&)> open;
    } ways[] = {
        {"File > Open",
         [this](const std::string& name) {
             m_platform.AnswerFileDialog(m_dir / name);
             m_doc.OnFileOpen();
         }},
        {"a recent file or the command line",
         [this](const std::string& name) { m_doc.OpenDocumentFile(Cfg(name)); }},
        {"the last edited file at start-up",
         [this](const std::string& name) { m_doc.LoadLastEdited(Cfg(name)); }},
    };
    WriteFile(Cfg("a.cfg"), "set rcon_password secret\nset timelimit 30\n");
    for (const auto& w : ways) {
        // Written anew in each round, because the save at the end of a round fills b.cfg with the
        // document's settings. With a password line of its own the file would hide a value carried
        // over from a.cfg.
        WriteFile(Cfg("b.cfg"), "set timelimit 40\n");
        w.open("a.cfg");
        // Makes sure that a.cfg was really read. Without that, the checks on b.cfg would pass even
        // if nothing had been there to carry over.
        ASSERT_EQ(m_doc.GetSettingInt("timelimit"), 30) << w.way;
        w.open("b.cfg");
        std::string password;
        m_doc.GetSettingString("rcon_password", password, StringForm::Raw);
        EXPECT_EQ(password, "none") << w.way;
        EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 40) << w.way;
        ASSERT_TRUE(m_doc.WriteConfigFile()) << w.way;
        const std::string saved = ReadTextFile(Cfg("b.cfg"));
        EXPECT_EQ(saved.find("secret"), std::string::npos) << w.way;
        EXPECT_NE(saved.find("set timelimit 40"), std::string::npos) << w.way;
    }
}

TEST_F(DocTest, TheCheckAfterAnOpenKnowsTheInstalledMapsOnceTheyAreRead) {
    fs::create_directories(m_dir / "quake2" / "baseq2" / "maps");
    WriteFile(m_dir / "quake2" / "baseq2" / "maps" / "q2dm1.bsp", SmallestMap());
    WriteFile(Cfg("start.cfg"), "map q2dm9\n");
    // The map q2dm9 isn't installed, but without an index the check can't know that and reports no
    // findings. The second open reads the same file, so the one finding it reports comes from the
    // index alone.
    ASSERT_TRUE(m_doc.OpenDocumentFile(Cfg("start.cfg")));
    EXPECT_NE(m_platform.statusLine.find(", no findings."), std::string::npos)
        << m_platform.statusLine;
    m_doc.SetMapIndex(
        std::make_shared<const CMapIndex>(BuildMapIndex(m_dir / "quake2", kModFolder)));
    ASSERT_TRUE(m_doc.OpenDocumentFile(Cfg("start.cfg")));
    EXPECT_NE(m_platform.statusLine.find(", 1 finding (View > Check Configuration)."),
              std::string::npos)
        << m_platform.statusLine;
    ASSERT_TRUE(m_doc.MapIndex());
    EXPECT_TRUE(m_doc.MapIndex()->Find("q2dm1"));
}

TEST_F(DocTest, LinesNoPageEditsSurviveASaveAndNewOrResetDropsThem) {
    // The two commands that must forget the kept lines. Reset puts its question to the user; New
    // has nothing to ask here, because the save just before cleared the modified flag.
    const std::function<void(CCfgwrightDoc&, ScriptedPlatform&)> drops[] = {
        [](CCfgwrightDoc& doc, ScriptedPlatform&) { doc.OnFileNew(); },
        [](CCfgwrightDoc& doc, ScriptedPlatform& platform) {
            platform.ExpectMessage("Scrap current settings and revert\nto defaults?",
                                   Mb::YesNo | Mb::IconQuestion, Id::Yes);
            doc.OnResetDefaults();
        },
    };
    for (const auto& drop : drops) {
        // Written again in each round, since the save replaces the hand-made text with the
        // document's own layout. The timelimit appears twice, 30 before the exec and 99999 after
        // it; the later one is the value the table holds.
        WriteFile(Cfg("hand.cfg"),
                  "set allow_download 1\nset timelimit 30\nexec maps.cfg\nset timelimit 99999\n");
        ASSERT_TRUE(m_doc.OpenDocumentFile(Cfg("hand.cfg")));
        EXPECT_EQ(m_platform.statusLine,
                  "Opened hand.cfg: 2 lines that no page edits kept, 2 findings (View > Check "
                  "Configuration). Values may come from maps.cfg, which isn't in the mod's folder "
                  "or baseq2.");
        ASSERT_TRUE(m_doc.WriteConfigFile());
        const std::string saved = ReadTextFile(Cfg("hand.cfg"));
        // The timelimit that ran after the exec stays after it.
        EXPECT_NE(saved.find("\nset allow_download 1\nexec maps.cfg\n\n// General\n"
                             "set timelimit 99999\nsetmaster "),
                  std::string::npos)
            << saved;
        // The date in the header is made anew for each text, so both sides drop it before they are
        // compared.
        EXPECT_EQ(WithoutDate(m_doc.ScriptText(m_doc.Table())),
                  WithoutDate(ReadFile(Cfg("hand.cfg"))))
            << "the script shown is the one saved";

        drop(m_doc, m_platform);
        EXPECT_TRUE(m_doc.KeptLines().empty());
        SaveAs("fresh.cfg");
        // "Other commands" belongs to the part of a saved file that holds the kept lines, so its
        // absence shows that nothing was carried into the new file.
        EXPECT_EQ(ReadTextFile(Cfg("fresh.cfg")).find("Other commands"), std::string::npos);
    }
}

// A config in the mod's folder that runs another: the document holds what the server ends
// with and where it was set, a save keeps the other file's values there, and an edit of one of
// them is written after the exec, where it wins.
TEST_F(DocTest, AConfigThatRunsAnotherFileKeepsItsValuesThere) {
    const fs::path mod = m_dir / "quake2" / "skarrow";
    // Neither value stands in server.cfg itself. The table has to show the 10, yet a save must not
    // copy the password into the config that runs this file.
    WriteFile(mod / "common.cfg", "set timelimit 10\nset rcon_password secret\n");
    WriteFile(mod / "server.cfg", "set hostname \"Mine\"\nexec common.cfg\nexec gone.cfg\n");
    ASSERT_TRUE(m_doc.OpenDocumentFile((mod / "server.cfg").string()));
    EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 10);
    EXPECT_EQ(m_doc.OriginText("timelimit"), "set in common.cfg, line 1");
    EXPECT_EQ(m_doc.OriginText("hostname"), "set in server.cfg, line 1");
    EXPECT_EQ(m_doc.OriginText("fraglimit"), "") << "the config doesn't set it";
    // A file counts here if it was found and read. The missing gone.cfg isn't in the list and
    // shows up in the status line instead, as a place that values may come from.
    ASSERT_EQ(m_doc.TreeFiles().size(), 1u);
    EXPECT_EQ(m_doc.TreeFiles()[0].where, "skarrow/common.cfg");
    EXPECT_NE(m_platform.statusLine.find("with 1 file that it runs"), std::string::npos)
        << m_platform.statusLine;
    EXPECT_NE(m_platform.statusLine.find("Values may come from gone.cfg"), std::string::npos);

    m_view.Edit(45);  // the timelimit, stored by the save's commit
    ASSERT_TRUE(m_doc.WriteConfigFile());
    const std::string saved = ReadTextFile(mod / "server.cfg");
    EXPECT_EQ(saved.find("secret"), std::string::npos) << saved;
    EXPECT_GT(saved.find("\nset timelimit 45\n"), saved.find("\nexec gone.cfg\n")) << saved;
    // The saved file is read anew: the value is the config's own now.
    EXPECT_EQ(m_doc.OriginText("timelimit").rfind("set in server.cfg, line ", 0), 0u);

    // Undo of Reset to Defaults brings back the files the config runs.
    m_platform.ExpectMessage("Scrap current settings and revert\nto defaults?",
                             Mb::YesNo | Mb::IconQuestion, Id::Yes);
    m_doc.OnResetDefaults();
    EXPECT_TRUE(m_doc.TreeFiles().empty());
    // The step has to restore more than the table: the reset emptied the list of files that the
    // config runs, and the undo brings back its one entry together with the saved 45.
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(m_doc.TreeFiles().size(), 1u);
    EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 45);
}

TEST_F(DocTest, AnOpenWithoutUsableDefaultsKeepsEverythingAsItWas) {
    WriteFile(Cfg("other.cfg"), "set fraglimit 5\n");
    // Puts other.cfg on the recent list without opening it. The Save As below then puts server.cfg
    // in front, which makes other.cfg entry 1, counted from 0, for the OpenRecentFile call.
    m_doc.SetPathName(Cfg("other.cfg"), true);
    m_doc.SetSettingInt("timelimit", 90);
    SaveAs("server.cfg");
    // A copy taken before the failing opens. Comparing it afterwards shows that none of them sent
    // a hint, so the pages were never told to reload.
    const std::vector<UpdateHint> hints = m_view.hints;
    // The defaults go missing after the document is set up. All three ways to open have to load
    // them first and give up there: fraglimit stays at 20 although other.cfg says 5, and name,
    // profile and recent list stay as they were.
    fs::remove(m_dir / "skarrow.ini");

    m_platform.AnswerFileDialog(m_dir / "other.cfg");
    m_platform.ExpectMessage("Failed to load skarrow.ini", Mb::Ok | Mb::IconStop, Id::Ok);
    m_doc.OnFileOpen();
    m_platform.ExpectMessage("Failed to load skarrow.ini", Mb::Ok | Mb::IconStop, Id::Ok);
    EXPECT_FALSE(m_doc.OpenRecentFile(1));
    m_platform.ExpectMessage("Failed to load skarrow.ini", Mb::Ok | Mb::IconStop, Id::Ok);
    m_doc.LoadLastEdited(Cfg("other.cfg"));

    EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 90);
    EXPECT_EQ(m_doc.GetSettingInt("fraglimit"), 20);
    EXPECT_EQ(m_doc.CfgFile(), Cfg("server.cfg"));
    EXPECT_EQ(m_view.hints, hints);
    EXPECT_FALSE(m_platform.profile.contains("Settings/LastEdited"));
    EXPECT_EQ(m_doc.RecentFiles(), (std::vector<std::string>{Cfg("server.cfg"), Cfg("other.cfg")}))
        << "the file is not at fault";
}

TEST_F(DocTest, AFailedOpenKeepsThePreviousFileAndSaysWhy) {
    SaveAs("server.cfg");
    fs::create_directories(m_dir / "folder.cfg");
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"gone.cfg", "it doesn't exist"},
        {"folder.cfg", "it is a folder"},
#ifndef _WIN32
        {"/dev/zero", "it is no regular file (a pipe or a device, say)"},
#endif
    };
    for (const auto& c : cases) {
        const std::string path = fs::path(c.name).is_absolute() ? c.name : Cfg(c.name);
        m_platform.AnswerFileDialog(fs::path(path));
        m_platform.ExpectMessage(
            "Couldnt open file! Duh?\n\n" + path + " can't be read: " + c.why + ".", Mb::Ok,
            Id::Ok);
        m_doc.OnFileOpen();
        std::string sentence = c.why;
        sentence[0] = 'I';
        m_platform.ExpectMessage("Couldn't open the file\n" + path + "\n\n" + sentence + ".",
                                 Mb::Ok | Mb::IconStop, Id::Ok);
        EXPECT_FALSE(m_doc.OpenDocumentFile(path));
        EXPECT_EQ(m_doc.CfgFile(), Cfg("server.cfg"));
        EXPECT_EQ(m_doc.GetTitle(), "server.cfg");
    }
    EXPECT_FALSE(m_platform.profile.contains("Settings/LastEdited"));
}

// A config that the reader stopped following early opens with that said, and a save keeps
// every line of it: the lines after the stop are the config's own.
TEST_F(DocTest, AConfigFollowedOnlyInPartOpensWithAWarningAndASaveKeepsItsLines) {
    // An alias that calls another 500 times, which runs 500 commands, called on 100 lines:
    // 25 million commands, more than the reader follows.
    std::string text = "alias a \"y";
    for (int i = 1; i < 500; ++i) {
        text += ";y";
    }
    text += "\"\nalias b \"a";
    for (int i = 1; i < 500; ++i) {
        text += ";a";
    }
    text += "\"\n";
    for (int i = 0; i < 100; ++i) {
        text += "b\n";
    }
    text += "set timelimit 30\n";
    WriteFile(m_dir / "huge.cfg", text);
    m_platform.AnswerFileDialog(m_dir / "huge.cfg");
    const std::string limit =
        "Cfgwright stopped following this config after keeping 100,000 of its commands: values "
        "that files and aliases set after that point are not shown";
    m_platform.ExpectMessage(limit + ".\n\nA save keeps every line of the file.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    m_doc.OnFileOpen();
    EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 30) << "the config's own later line is read";
    EXPECT_EQ(m_doc.ReadingLimit(), limit);
    ASSERT_TRUE(m_platform.AllAnswered());

    m_doc.SetSettingInt("fraglimit", 7);
    ASSERT_TRUE(m_doc.WriteConfigFile());
    const std::string saved = ReadTextFile(m_dir / "huge.cfg");
    EXPECT_NE(saved.find("alias b"), std::string::npos);
    std::size_t calls = 0;
    for (std::size_t at = saved.find("\nb\n"); at != std::string::npos;
         at = saved.find("\nb\n", at + 2)) {
        ++calls;
    }
    EXPECT_EQ(calls, 100u) << "each call of the alias stays, once";
    EXPECT_NE(saved.find("set fraglimit 7"), std::string::npos);
    EXPECT_TRUE(m_platform.AllAnswered());
}

// What "exec" finds depends on the Quake II directory: after it changes, the values' origins
// and the files the config runs follow the new one, and the values stay as they are.
TEST_F(DocTest, TheLayoutFollowsTheQuakeIIDirectoryWhenItChanges) {
    WriteFile(m_dir / "server.cfg", "set hostname \"Mine\"\nexec common.cfg\n");
    const fs::path other = m_dir / "other" / "skarrow";
    fs::create_directories(other);
    WriteFile(other / "common.cfg", "set timelimit 10\n");
    ASSERT_TRUE(m_doc.OpenDocumentFile(Cfg("server.cfg")));
    EXPECT_TRUE(m_doc.TreeFiles().empty());
    m_doc.SetSettingInt("fraglimit", 7);

    m_directories.SetGameDirectory((m_dir / "other").string());
    m_doc.OnGameDirectoryChanged();
    ASSERT_EQ(m_doc.TreeFiles().size(), 1u);
    EXPECT_EQ(m_doc.TreeFiles()[0].where, "skarrow/common.cfg");
    EXPECT_EQ(m_doc.OriginText("hostname"), "set in server.cfg, line 1");
    EXPECT_EQ(m_doc.GetSettingInt("fraglimit"), 7) << "the values stay";
    EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 20) << "the values stay";

    m_platform.ExpectMessage("Scrap current settings and revert\nto defaults?",
                             Mb::YesNo | Mb::IconQuestion, Id::Yes);
    m_doc.OnResetDefaults();
    m_directories.SetGameDirectory((m_dir / "quake2").string());
    m_doc.OnGameDirectoryChanged();
    EXPECT_TRUE(m_doc.KeptLines().empty()) << "what Reset to Defaults dropped stays dropped";
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(m_doc.KeptLines(), (std::vector<std::string>{"exec common.cfg"}));
}

TEST_F(DocTest, ResetToDefaultsKeepsTheNameAndAskedFirst) {
    SaveAs("server.cfg");
    m_doc.SetSettingInt("timelimit", 90);
    m_platform.ExpectMessage("Scrap current settings and revert\nto defaults?",
                             Mb::YesNo | Mb::IconQuestion, Id::No);
    m_doc.OnResetDefaults();
    // Answered No, the reset leaves the 90 in place. Answered Yes, it loads the defaults but,
    // unlike New, keeps the file name, so the save below goes to server.cfg without a dialog.
    EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 90);

    m_platform.ExpectMessage("Scrap current settings and revert\nto defaults?",
                             Mb::YesNo | Mb::IconQuestion, Id::Yes);
    m_doc.OnResetDefaults();
    EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 20);
    EXPECT_EQ(m_doc.GetTitle(), "server.cfg");
    EXPECT_EQ(m_view.hints.back(), HINT_RELOAD);
    ASSERT_TRUE(m_doc.WriteConfigFile());
    EXPECT_NE(ReadTextFile(Cfg("server.cfg")).find("set timelimit 20"), std::string::npos);
}

TEST_F(DocTest, AMissingDefaultsFileOnNewOrResetKeepsTheTable) {
    m_doc.SetSettingInt("timelimit", 90);
    fs::remove(m_dir / "skarrow.ini");
    m_platform.ExpectMessage("Save changes to Untitled?", Mb::YesNo, Id::No);
    // Messages are scripted in the order they appear: the save question comes first and the
    // failure to load second. The answer No alone must not discard anything; the table can go once
    // the new defaults have been read.
    m_platform.ExpectMessage("Failed to load skarrow.ini", Mb::Ok | Mb::IconStop, Id::Ok);
    m_doc.OnFileNew();
    m_platform.ExpectMessage("Scrap current settings and revert\nto defaults?",
                             Mb::YesNo | Mb::IconQuestion, Id::Yes);
    m_platform.ExpectMessage("Failed to load skarrow.ini", Mb::Ok | Mb::IconStop, Id::Ok);
    m_doc.OnResetDefaults();
    EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 90);
    // No reload is sent, because the table didn't change. The document also stays modified,
    // although the user declined to save.
    EXPECT_EQ(std::count(m_view.hints.begin(), m_view.hints.end(), HINT_RELOAD), 0);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(DocTest, RecentFilesKeepFourNewestFirstAndOpenThroughTheSaveQuestion) {
    for (const char* name : {"a.cfg", "b.cfg", "c.cfg", "d.cfg", "e.cfg", "c.cfg"}) {
        WriteFile(Cfg(name), std::string("set hostname ") + name + "\n");
        m_doc.SetPathName(Cfg(name), true);
    }
    EXPECT_EQ(m_doc.RecentFiles(),
              (std::vector<std::string>{Cfg("c.cfg"), Cfg("e.cfg"), Cfg("d.cfg"), Cfg("b.cfg")}));

    m_view.Edit(12);
    m_platform.ExpectMessage("Save changes to " + Cfg("c.cfg") + "?", Mb::YesNoCancel, Id::Cancel);
    EXPECT_FALSE(m_doc.OpenRecentFile(1));
    m_platform.ExpectMessage("Save changes to " + Cfg("c.cfg") + "?", Mb::YesNoCancel, Id::No);
    ASSERT_TRUE(m_doc.OpenRecentFile(1));
    std::string host;
    m_doc.GetSettingString("hostname", host, StringForm::Quoted);
    EXPECT_EQ(host, "e.cfg");
    EXPECT_EQ(m_doc.CfgFile(), Cfg("e.cfg"));
    EXPECT_FALSE(m_doc.IsModified());

    fs::remove(Cfg("d.cfg"));
    m_platform.ExpectMessage("Couldn't open the file\n" + Cfg("d.cfg") + "\n\nIt doesn't exist.",
                             Mb::Ok | Mb::IconStop, Id::Ok);
    EXPECT_FALSE(m_doc.OpenRecentFile(2));
    EXPECT_EQ(m_doc.RecentFiles(),
              (std::vector<std::string>{Cfg("e.cfg"), Cfg("c.cfg"), Cfg("b.cfg")}));
}

TEST_F(DocTest, ClosingWithChangesSavesToTheDocumentsPath) {
    SaveAs("server.cfg");
    m_view.Edit(41);
    m_platform.ExpectMessage("Save changes to " + Cfg("server.cfg") + "?", Mb::YesNoCancel,
                             Id::Yes);
    // SaveModified returns true when the program may close. Here the Yes commits the pending 41,
    // writes it to the known path without a dialog and clears the flag, so the second call has
    // nothing to ask.
    EXPECT_TRUE(m_doc.SaveModified());
    EXPECT_NE(ReadTextFile(Cfg("server.cfg")).find("set timelimit 41"), std::string::npos);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.SaveModified()) << "nothing left to ask";

    m_view.Edit(42);
    fs::permissions(Cfg("server.cfg"), fs::perms::owner_read);
    m_platform.ExpectMessage("Save changes to " + Cfg("server.cfg") + "?", Mb::YesNoCancel,
                             Id::Yes);
    m_platform.ExpectMessage("Couldn't write to file!", Mb::Ok | Mb::IconStop, Id::Ok);
    EXPECT_FALSE(m_doc.SaveModified()) << "a failed save must keep the program open";
}

TEST_F(DocTest, LastEditedFileGivesNameAndTitleEvenWhenMissing) {
    WriteFile(Cfg("last.cfg"), "set timelimit 31\n");
    m_doc.LoadLastEdited(Cfg("last.cfg"));
    EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 31);
    EXPECT_EQ(m_doc.GetTitle(), "last.cfg");
    // Loading at start-up sends no reload hint, unlike File > Open.
    EXPECT_TRUE(m_view.hints.empty());

    // A missing file gives no message and no new values: the 31 stays, but the name is taken. The
    // following save can therefore create missing.cfg without asking where.
    m_doc.LoadLastEdited(Cfg("missing.cfg"));
    EXPECT_EQ(m_doc.GetTitle(), "missing.cfg");
    EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 31);
    ASSERT_TRUE(m_doc.WriteConfigFile());
    EXPECT_TRUE(fs::exists(Cfg("missing.cfg")));
}

// Run Quake2.

std::vector<std::string> ServerArguments(const std::string& gameDirectory, bool dedicated,
                                         const std::string& title) {
    // The game directory is one argument without quotes; the quotes in the question to the user
    // belong to the displayed command line. After +exec comes the document's title, the file name
    // without its directory.
    std::vector<std::string> arguments = {"+set", "game",    "skarrow",
                                          "+set", "basedir", gameDirectory};
    if (dedicated) {
        arguments.insert(arguments.end(), {"+set", "dedicated", "1"});
    }
    arguments.insert(arguments.end(), {"+exec", title});
    return arguments;
}

TEST_F(DocTest, RunOnANewDocumentSavesFirstThenConfirmsAndStarts) {
    // A dedicated setting other than 0 adds "+set dedicated 1" to the command. The tests that
    // leave the default 0 expect a command without it.
    m_doc.SetSettingInt("dedicated", 1);
    m_view.Edit(25);
    const std::string game = m_directories.GameDirectory;
    m_platform.ExpectMessage("Operation requires saving to file\n first. Save to file?",
                             Mb::YesNo | Mb::IconExclamation, Id::Yes);
    m_platform.AnswerFileDialog(m_dir / "server.cfg");
    m_platform.ExpectMessage("Run Quake2 with the following command?\n\n" + game + kSlashExe +
                                 " +set game skarrow +set basedir \"" + game +
                                 "\" +set dedicated 1 +exec server.cfg",
                             Mb::YesNo | Mb::IconQuestion, Id::Yes);
    // Three prompts in a fixed order: the offer to save, the file dialog and the confirmation of
    // the command. The name chosen in the dialog is already in the command, and the pending 25 is
    // in the file before the server starts.
    m_doc.RunServer();
    ASSERT_EQ(m_platform.processes.size(), 1u);
    EXPECT_EQ(m_platform.processes[0].program, game + kSlashExe);
    EXPECT_EQ(m_platform.processes[0].arguments, ServerArguments(game, true, "server.cfg"));
    EXPECT_EQ(m_platform.processes[0].workingDirectory, game);
    EXPECT_EQ(m_platform.currentDirectory, game);
    EXPECT_NE(ReadTextFile(Cfg("server.cfg")).find("set timelimit 25"), std::string::npos);
}

// Declining the offer to save and cancelling the dialog both end the run with no further message
// and no process.
TEST_F(DocTest, RunEndsQuietlyWhenNoFileIsChosen) {
    m_platform.ExpectMessage("Operation requires saving to file\n first. Save to file?",
                             Mb::YesNo | Mb::IconExclamation, Id::No);
    m_doc.RunServer();
    m_platform.ExpectMessage("Operation requires saving to file\n first. Save to file?",
                             Mb::YesNo | Mb::IconExclamation, Id::Yes);
    m_platform.AnswerFileDialog(std::nullopt);
    m_doc.RunServer();
    EXPECT_TRUE(m_platform.processes.empty());
}

TEST_F(DocTest, RunWithUnsavedChangesAsksAccordingToTheAnswer) {
    // Cancel stops the run. No goes on with the file as it is on disk. A question that fails is
    // reported and then treated like No, so the run is still offered but nothing is saved.
    const struct {
        int answer;
        bool saved;
        bool confirmed;
    } cases[] = {
        {Id::Cancel, false, false},
        {Id::Yes, true, true},
        {Id::No, false, true},
        {Id::Failed, false, true},
    };
    SaveAs("server.cfg");
    for (const auto& c : cases) {
        // Adding the answer gives each round its own timelimit, so a value found in the file can't
        // be one left over from an earlier round.
        m_view.Edit(60 + c.answer);
        m_platform.ExpectMessage("Save changes to server.cfg?", Mb::YesNoCancel, c.answer);
        if (c.answer == Id::Failed) {
            m_platform.ExpectMessage("unhandled exception.", Mb::Ok | Mb::IconStop, Id::Ok);
        }
        if (c.confirmed) {
            m_platform.ExpectMessage("Run Quake2 with the following command?\n\n" +
                                         m_directories.GameDirectory + kSlashExe +
                                         " +set game skarrow +set basedir \"" +
                                         m_directories.GameDirectory + "\" +exec server.cfg",
                                     Mb::YesNo | Mb::IconQuestion, Id::No);
        }
        m_doc.RunServer();
        EXPECT_EQ(
            ReadTextFile(Cfg("server.cfg"))
                    .find("set timelimit " + std::to_string(60 + c.answer)) != std::string::npos,
            c.saved)
            << "answer " << c.answer;
        // The run question is answered No in each round that reaches it, so the current directory
        // must still be the temporary one; it changes to the game directory when the server is
        // started.
        EXPECT_EQ(m_platform.currentDirectory, m_dir.Path().string()) << "No leaves it alone";
        m_doc.SetModifiedFlag(false);
    }
    EXPECT_TRUE(m_platform.processes.empty());
}

TEST_F(DocTest, RunStopsWhenTheSaveItAskedForDoesNotHappen) {
    // A page refuses a value, on a new document and then on one with a name.
    m_view.refuseCommit = true;
    m_view.Edit(25);
    m_platform.ExpectMessage("Operation requires saving to file\n first. Save to file?",
                             Mb::YesNo | Mb::IconExclamation, Id::Yes);
    m_platform.AnswerFileDialog(m_dir / "server.cfg");
    m_doc.RunServer();
    EXPECT_FALSE(fs::exists(Cfg("server.cfg")));
    // The name from the dialog was kept although the page refused the commit. The second run
    // therefore takes the path for a document with a name and asks about saving changes, not about
    // saving to a file first.
    m_platform.ExpectMessage("Save changes to server.cfg?", Mb::YesNoCancel, Id::Yes);
    m_doc.RunServer();

    // The write fails: the server must not start with the old file.
    m_view.refuseCommit = false;
    // No save has succeeded up to here, so the old file has to be made by hand. It is then closed
    // to writing, and the still pending 25 must not reach it.
    WriteFile(Cfg("server.cfg"), "old");
    fs::permissions(Cfg("server.cfg"), fs::perms::owner_read);
    m_platform.ExpectMessage("Save changes to server.cfg?", Mb::YesNoCancel, Id::Yes);
    m_platform.ExpectMessage("Couldn't write to file!", Mb::Ok | Mb::IconStop, Id::Ok);
    m_doc.RunServer();
    EXPECT_EQ(ReadFile(Cfg("server.cfg")), "old");
    EXPECT_TRUE(m_platform.processes.empty());
}

TEST_F(DocTest, RunOfAFileThatIsNotOnDiskOffersToSaveItFirst) {
    m_doc.LoadLastEdited(Cfg("SinglePlayer.cfg"));
    // The document has no changes, yet Run asks: the server would be told to execute a file that
    // doesn't exist. After the Yes, the save creates the file without a dialog, since the name is
    // known.
    m_platform.ExpectMessage("Save changes to SinglePlayer.cfg?", Mb::YesNoCancel, Id::Yes);
    m_platform.ExpectMessage("Run Quake2 with the following command?\n\n" +
                                 m_directories.GameDirectory + kSlashExe +
                                 " +set game skarrow +set basedir \"" +
                                 m_directories.GameDirectory + "\" +exec SinglePlayer.cfg",
                             Mb::YesNo | Mb::IconQuestion, Id::No);
    m_doc.RunServer();
    EXPECT_TRUE(fs::exists(Cfg("SinglePlayer.cfg")));
}

TEST_F(DocTest, ARunThatCannotStartTellsTheUser) {
    SaveAs("server.cfg");
    // Makes the scripted platform refuse to start a process. The run has been confirmed by then,
    // so without the second message the user would see nothing happen.
    m_platform.processesStart = false;
    m_platform.ExpectMessage("Run Quake2 with the following command?\n\n" +
                                 m_directories.GameDirectory + kSlashExe +
                                 " +set game skarrow +set basedir \"" +
                                 m_directories.GameDirectory + "\" +exec server.cfg",
                             Mb::YesNo | Mb::IconQuestion, Id::Yes);
    m_platform.ExpectMessage("Couldn't start the game server:\n" + m_directories.GameDirectory +
                                 kSlashExe +
                                 "\n\nCheck the Quake2 directory in Configuration > "
                                 "Settings.",
                             Mb::Ok | Mb::IconStop, Id::Ok);
    m_doc.RunServer();
}

TEST_F(DocTest, RunKeepsTheConsoleLogsOfTheRunBeforeWhenTheSettingsSaySo) {
    m_directories.HomeDirectory = (m_dir / "home").string();
    // Yamagi Quake II's write folder below the home.
    const fs::path yamagi =
        ConsoleLogPlaces({m_dir / "quake2", "skarrow", m_dir / "home"}).front().file.parent_path();
    const fs::path original = m_dir / "quake2" / "skarrow";
    fs::create_directories(yamagi);
    SaveAs("server.cfg");
    auto run = [&] {
        for (const fs::path& folder : {yamagi, original}) {
            WriteFile(folder / "qconsole.log", "the run before\n");
        }
        m_platform.ExpectMessage("Run Quake2 with the following command?\n\n" +
                                     m_directories.GameDirectory + kSlashExe +
                                     " +set game skarrow +set basedir \"" +
                                     m_directories.GameDirectory + "\" +exec server.cfg",
                                 Mb::YesNo | Mb::IconQuestion, Id::Yes);
        m_doc.RunServer();
    };
    const auto kept = [](const fs::path& folder) {
        std::vector<std::string> logs;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            logs.push_back(entry.path().filename().string());
        }
        return logs;
    };
    run();
    EXPECT_EQ(kept(yamagi), std::vector<std::string>{"qconsole.log"});
    m_platform.WriteProfileInt(kSettingsSection, "KeepConsoleLogs", 1);
    run();
    for (const fs::path& folder : {yamagi, original}) {
        const std::vector<std::string> logs = kept(folder);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_TRUE(logs[0].starts_with("qconsole-")) << logs[0];
        EXPECT_EQ(ReadFile(folder / logs[0]), "the run before\n");
    }
    EXPECT_EQ(m_platform.processes.size(), 2u);
}

// A starting map that the installation doesn't hold would leave the server without a level: Run
// Quake2 asks first, naming where Cfgwright looked.
TEST_F(DocTest, RunAsksBeforeItStartsAServerWhoseStartingMapIsNotInstalled) {
    const fs::path game = m_directories.GameDirectory;
    fs::create_directories(game / "baseq2" / "maps");
    WriteFile(game / "baseq2" / "maps" / "base1.bsp", SmallestMap());
    m_doc.SetMapIndex(std::make_shared<const CMapIndex>(BuildMapIndex(game, kModFolder)));
    const std::string runQuestion =
        "Run Quake2 with the following command?\n\n" + m_directories.GameDirectory + kSlashExe +
        " +set game skarrow +set basedir \"" + m_directories.GameDirectory + "\" +exec server.cfg";
    // Set before the save, so the document is unmodified when Run starts and the map question is
    // the first one to appear.
    m_doc.SetSettingRaw("MAP", "nosuch");
    SaveAs("server.cfg");
    // The mod's folder is named before baseq2. make_preferred gives the directories the platform's
    // own separators, while maps/nosuch.bsp keeps the forward slash on each platform.
    const std::string mapQuestion =
        "The starting map nosuch is not installed: Cfgwright looked for maps/nosuch.bsp in " +
        (game / "skarrow").make_preferred().string() + " and " +
        (game / "baseq2").make_preferred().string() +
        ". The server would run without a level.\n\nStart it anyway?";
    m_platform.ExpectMessage(mapQuestion, Mb::YesNo | Mb::IconExclamation, Id::No);
    // The map question comes before the confirmation of the command. No ends the run there; Yes
    // leads on to the usual confirmation.
    m_doc.RunServer();
    EXPECT_TRUE(m_platform.processes.empty());

    m_platform.ExpectMessage(mapQuestion, Mb::YesNo | Mb::IconExclamation, Id::Yes);
    m_platform.ExpectMessage(runQuestion, Mb::YesNo | Mb::IconQuestion, Id::Yes);
    m_doc.RunServer();
    EXPECT_EQ(m_platform.processes.size(), 1u);

    // An installed map, or no index of the installation: no question.
    m_doc.SetSettingRaw("MAP", "base1");
    // Saves the changed map first, because Run would otherwise ask about unsaved changes before it
    // got to the map.
    ASSERT_TRUE(m_doc.WriteConfigFile());
    m_platform.ExpectMessage(runQuestion, Mb::YesNo | Mb::IconQuestion, Id::No);
    m_doc.RunServer();
    m_doc.SetSettingRaw("MAP", "nosuch");
    ASSERT_TRUE(m_doc.WriteConfigFile());
    // Without an index the document can't tell whether nosuch is installed, so it asks nothing
    // about the map and goes straight to the confirmation.
    m_doc.SetMapIndex(nullptr);
    m_platform.ExpectMessage(runQuestion, Mb::YesNo | Mb::IconQuestion, Id::No);
    m_doc.RunServer();
}

// The names the Edit menu shows, and the state after each of a sequence of edits, undos and redos.
TEST_F(DocTest, EachChangeOfTheTableIsAStepThatUndoAndRedoTakeBackAndPutBack) {
    // The name of the step that Undo would take back next, or "-" when there is none. NextUndo
    // returns a null pointer for an empty history.
    const auto undoName = [this] {
        const HistoryStep* step = m_doc.History().NextUndo();
        return step == nullptr ? std::string("-") : step->name;
    };
    const auto values = [this] {
        return std::to_string(m_doc.GetSettingInt("timelimit")) + "/" +
               std::to_string(m_doc.GetSettingInt("fraglimit"));
    };
    m_doc.SetSettingInt("timelimit", 30);
    m_doc.SetSettingInt("timelimit", 30);  // no change, no step
    {
        // A Step object groups the changes made while it lives into one history entry, so its
        // scope decides what a single Undo takes back. The outer object gives the entry its name,
        // and the inner one adds no entry of its own.
        const CCfgwrightDoc::Step step(m_doc, "Reset Page to Defaults");
        m_doc.SetSettingInt("fraglimit", 5);
        const CCfgwrightDoc::Step inner(m_doc, "Reset of Fraglimit");  // joins the outer step
        m_doc.SetSettingInt("timelimit", 40);
    }
    {
        const CCfgwrightDoc::Step step(m_doc, "Change of 2 Settings");
        m_doc.SetSettingInt("fraglimit", 6);
        m_doc.SetSettingInt("fraglimit", 5);  // changed back: the step is not kept
    }
    m_doc.SetSettingRaw("dedicated", "1");
    // Three steps: the timelimit change to 30, the page reset and the dedicated change. The
    // repeated 30 and the fraglimit that went from 5 to 6 and back left nothing behind.
    EXPECT_EQ(m_doc.History().Size(), 3u);

    // The first undo takes back the dedicated change, so the values still read 40/5. The second
    // reverts both settings of the page reset at once, from 40/5 to 30/20. At 20/20 the history is
    // exhausted, and a further undo returns false and changes nothing.
    const struct {
        bool undo;
        bool taken;
        const char* values;
        const char* nextUndo;
    } sequence[] = {
        {true, true, "40/5", "Reset Page to Defaults"},
        {true, true, "30/20", "Change of Timelimit"},
        {false, true, "40/5", "Reset Page to Defaults"},
        {true, true, "30/20", "Change of Timelimit"},
        {true, true, "20/20", "-"},
        {true, false, "20/20", "-"},
        {false, true, "30/20", "Change of Timelimit"},
    };
    for (const auto& s : sequence) {
        EXPECT_EQ(s.undo ? m_doc.Undo() : m_doc.Redo(), s.taken);
        EXPECT_EQ(values(), s.values);
        EXPECT_EQ(undoName(), s.nextUndo);
    }
    EXPECT_EQ(m_doc.History().NextRedo()->name, "Reset Page to Defaults");
    EXPECT_EQ(m_view.hints.back(), HINT_SETTLE) << "pending edits are stored before a step";

    // A new edit ends what Redo could put back.
    m_doc.SetSettingInt("fraglimit", 9);
    // The sequence ended with two steps still open to Redo. The fraglimit edit drops them, because
    // they were recorded for a table that no longer exists.
    EXPECT_FALSE(m_doc.History().CanRedo());
    EXPECT_EQ(undoName(), "Change of Fraglimit");
    EXPECT_FALSE(m_doc.Redo());
}

// The modified flag follows the history: unmodified exactly in the state last saved or opened.
TEST_F(DocTest, UndoingBackToTheSavedStateLeavesTheDocumentUnmodified) {
    WriteFile(Cfg("server.cfg"), "set timelimit 30\n");
    ASSERT_TRUE(m_doc.OpenDocumentFile(Cfg("server.cfg")));
    m_doc.SetSettingInt("timelimit", 31);
    EXPECT_TRUE(m_doc.IsModified());
    m_doc.Undo();
    EXPECT_FALSE(m_doc.IsModified()) << "back to the state opened";
    m_doc.Redo();
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_TRUE(m_doc.WriteConfigFile());
    m_doc.Undo();
    EXPECT_TRUE(m_doc.IsModified()) << "the opened state is no longer the saved one";
    m_doc.Redo();
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.SaveModified()) << "no question";

    // The saved state taken back and replaced by another edit can't come back.
    m_doc.Undo();
    m_doc.SetSettingInt("fraglimit", 7);
    m_doc.Undo();
    EXPECT_TRUE(m_doc.IsModified());

    // An edit pending on a page keeps the document modified whatever the history says.
    struct PendingView : CDocumentObserver {
        bool OnUpdate(UpdateHint) override { return true; }
        bool HasPendingEdits() const override { return pending; }
        bool pending = true;
    } pending;
    m_doc.AddObserver(&pending);
    // Clearing the flag also makes the present state the clean one. The edit to 8 and its undo
    // return to that state, so the pending observer is the one reason left for the flag to stay
    // set.
    m_doc.SetModifiedFlag(false);
    m_doc.SetSettingInt("fraglimit", 8);
    m_doc.Undo();
    EXPECT_TRUE(m_doc.IsModified());
    pending.pending = false;
    // Nothing tells the document that the pending edit is gone, so the flag has to be worked out
    // again by this call.
    m_doc.UpdateModifiedFlag();
    EXPECT_FALSE(m_doc.IsModified());
    // The observer is a local object and the document holds its address, so it has to be removed
    // before the test returns.
    m_doc.RemoveObserver(&pending);

    // New and Open start a new history.
    m_doc.SetSettingInt("fraglimit", 9);
    m_platform.ExpectMessage("Save changes to server.cfg?", Mb::YesNo, Id::No);
    m_doc.OnFileNew();
    EXPECT_FALSE(m_doc.History().CanUndo());
    m_doc.SetSettingInt("fraglimit", 10);
    m_platform.AnswerFileDialog(m_dir / "server.cfg");
    m_doc.OnFileOpen();
    EXPECT_FALSE(m_doc.History().CanUndo());
    EXPECT_TRUE(m_doc.IsModified()) << "Open leaves the flag as it was";
    m_doc.SetSettingInt("fraglimit", 11);
    m_doc.Undo();
    // File > Open took over a modified document, so the newly opened state wasn't marked as clean.
    // Undoing the 11 returns to that state and still leaves the flag set.
    EXPECT_TRUE(m_doc.IsModified()) << "no state is the saved one until a save";
}

// File > Reset to Defaults is one step, the lines kept for no page and the flags after
// values included.
TEST_F(DocTest, ResetToDefaultsIsOneStepThatUndoTakesBackWhole) {
    WriteFile(Cfg("hand.cfg"), "set timelimit 30 s // short\nexec bots.cfg\nset fraglimit 5\n");
    ASSERT_TRUE(m_doc.OpenDocumentFile(Cfg("hand.cfg")));
    // A copy of the whole table, so the comparison after the undo covers more than the two limits:
    // the s and the comment after the timelimit belong to the opened state too.
    const SettingsTable opened = m_doc.Table();
    m_platform.ExpectMessage("Scrap current settings and revert\nto defaults?",
                             Mb::YesNo | Mb::IconQuestion, Id::Yes);
    m_doc.OnResetDefaults();
    EXPECT_EQ(m_doc.GetSettingInt("timelimit"), 20);
    EXPECT_TRUE(m_doc.KeptLines().empty());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.History().NextUndo()->name, "Reset to Defaults");

    m_view.hints.clear();
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(m_doc.Table(), opened);
    EXPECT_EQ(m_doc.KeptLines(), std::vector<std::string>{"exec bots.cfg"});
    EXPECT_FALSE(m_doc.IsModified());
    // Redo has to apply the reset as a whole again: the default 20 is back for fraglimit and the
    // exec line is gone once more.
    ASSERT_TRUE(m_doc.Redo());
    EXPECT_EQ(m_doc.GetSettingInt("fraglimit"), 20);
    EXPECT_TRUE(m_doc.KeptLines().empty());
}

// The history keeps its newest steps; the saved state, once dropped, is gone with them.
TEST(EditHistoryTest, TheOldestStepsGoPastTheLimit) {
    // With a limit of 3, adding five steps drops steps 1 and 2. The clean mark was set after step
    // 1, and the oldest state that Undo can still reach is the one after step 2, so IsClean stays
    // false all the way down.
    CEditHistory history(3);
    for (int i = 1; i <= 5; ++i) {
        history.Add({"Step " + std::to_string(i), {{"v", "", ""}}, nullptr, nullptr});
        if (i == 1) {
            history.MarkClean();
        }
    }
    EXPECT_EQ(history.Size(), 3u);
    std::vector<std::string> undone;
    while (history.CanUndo()) {
        undone.push_back(history.Undo().name);
        EXPECT_FALSE(history.IsClean());
    }
    EXPECT_EQ(undone, (std::vector<std::string>{"Step 5", "Step 4", "Step 3"}));
    // One redo leaves a step to undo and two to redo, so Clear has something to drop in both
    // directions. The argument true marks the emptied history as clean.
    history.Redo();
    history.Clear(true);
    EXPECT_TRUE(history.IsClean());
    EXPECT_FALSE(history.CanRedo());
}

}  // namespace
