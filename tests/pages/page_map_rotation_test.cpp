// SPDX-License-Identifier: GPL-2.0-or-later
// The Map Rotation page on its real form.
#include "pages/page_map_rotation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCompleter>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <memory>
#include <sstream>

#include "game/map_index.h"
#include "game/server_command.h"
#include "page_fixture.h"
#include "support/map_installation.h"

namespace {

// The tests drive the page's real widgets and check what reaches the document, the saved script
// and the recording platform. The first fixture seeds the document with the defaults here, and
// Open loads them into the controls. A test then types or clicks, stores with SyncWithDocument and
// reads the result back with Value or SavedLines. The second fixture adds map files on disk and a
// map index, and checks the offers, the marks and the list that a thread reads. Expected messages
// and dialog answers are queued before the action that needs them, because the box opens while
// that action still runs.
constexpr std::string_view kMapDefaults =
    "[Map Rotation]\n"
    "map_file \"mapcfg/maps.txt\"\n"
    "map_halt 0\n"
    "map_nocount 1\n"
    "map_once 0\n"
    "map_queue 1\n"
    "map_random 0\n"
    "[Master Server and Start Map]\n"
    "MASTER master.q2servers.com\n"
    "MAP q2dm1\n";

constexpr const char* kEmptyMapFileMessage = "Map File must be specified!";

class MapRotationPageTest : public PageTest<CPage10> {
protected:
    // The defaults go in during construction, so they are there before a test calls Open, also in
    // the fixture derived from this one.
    MapRotationPageTest() { UseDefaults(kMapDefaults); }

    // A second page on the same document, opened as the sheet opens it.
    using PageTest::Open;
    // An Open declared in this class hides the inherited one by name, so the using declaration
    // above keeps Open() callable. A failing ASSERT_TRUE leaves just this function; the calling
    // test runs on.
    static void Open(CPage10& page, CCfgwrightDoc& doc) {
        page.AttachDocument(&doc);
        page.show();
        ASSERT_TRUE(page.IsInitialized());
    }

    // The lines of the config file that a save writes now.
    std::vector<std::string> SavedLines() {
        // Nothing here stores the page, so a test syncs with Store first, or the file would show
        // the document as it was before the edits.
        const std::filesystem::path file = m_dir / "server.cfg";
        m_doc.SetPathName(file.string(), false);
        EXPECT_TRUE(m_doc.WriteConfigFile());
        std::vector<std::string> lines;
        std::istringstream text(ReadTextFile(file));
        // getline drops the line end, so a test can compare whole lines such as "map q2dm8"
        // without it.
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(MapRotationPageTest, TheFormHasTheControlsAndTextsOfTheTemplateInTabOrder) {
    Open();
    EXPECT_EQ(m_page.TemplateId(), 136);
    EXPECT_EQ(m_page.Caption(), "Map Rotation");
    EXPECT_EQ(TabOrder(Edit("map_file")),
              (QStringList{"map_file", "map_fileBrowse", "map_fileEdit", "map_queue", "map_random",
                           "map_once", "map_halt", "map_nocount", "MAP", "mapList"}));
    const struct {
        std::string_view control;
        int id;
    } ids[] = {{"map_file", 1140},  {"map_fileBrowse", 1141}, {"map_fileEdit", 1179},
               {"map_queue", 1135}, {"map_nocount", 1139},    {"MAP", 1175}};
    for (const auto& c : ids) {
        EXPECT_EQ(m_page.Control(c.control)->property("controlId").toInt(), c.id) << c.control;
    }
    EXPECT_EQ(Button("map_fileBrowse")->text(), "...");
    EXPECT_EQ(TextOf(Button("map_fileEdit")), "Edit");
    EXPECT_EQ(TextOf(Box("map_queue")),
              "Use map-file list of maps, instead of info found in current map to cycle to the "
              "next map");
    EXPECT_EQ(TextOf(Box("map_random")), "Randomly cycle through the maps found in the mapfile");
    EXPECT_EQ(TextOf(Box("map_once")),
              "Use each map exactly one time before recycling through the map queue again");
    EXPECT_EQ(TextOf(Box("map_halt")), "Halt the progress of the game at the end of a level");
    EXPECT_EQ(TextOf(Box("map_nocount")),
              "Ignore map player counts when determining next map to load");
    EXPECT_EQ(TextOf(ControlOf<QLabel>(m_page, "map_fileLabel")), "Map File:");
    EXPECT_EQ(TextOf(ControlOf<QLabel>(m_page, "MAPLabel")), "Starting Map:");
    EXPECT_EQ(ControlOf<QLabel>(m_page, "MAPLabel")->buddy(), Edit("MAP"));
    EXPECT_EQ(ControlOf<QLabel>(m_page, "mapNote")->text(), "(without trailing .bsp)");
    // The map file takes no more than 70 characters, the starting map no more than 10.
    Type(Edit("map_file"), QString(75, 'm'));
    EXPECT_EQ(Edit("map_file")->text().size(), 70);
    // The name has 11 characters, so the final 7 is lost. The limit holds for input in the field;
    // a longer name loaded from the document is shown whole, as the test with q2dm_longname relies
    // on.
    Type(Edit("MAP"), "q2dm1234567");
    EXPECT_EQ(Edit("MAP")->text(), "q2dm123456");
}

TEST_F(MapRotationPageTest, TheMapFileIsStoredQuotedAndTheStartingMapRawAsTheMapLine) {
    Open();
    EXPECT_EQ(Edit("map_file")->text(), "mapcfg/maps.txt");
    EXPECT_TRUE(Box("map_queue")->isChecked());
    EXPECT_TRUE(Box("map_nocount")->isChecked());
    EXPECT_FALSE(Box("map_random")->isChecked());
    EXPECT_EQ(Edit("MAP")->text(), "q2dm1");

    Type(Edit("map_file"), "mapcfg/duel.txt");
    // One click flips a box, so the stored values must be the opposite of the defaults: map_halt
    // goes from 0 to 1, map_nocount from 1 to 0. A box that was not stored would keep its default
    // and fail.
    for (const char* box : {"map_halt", "map_nocount", "map_once", "map_queue", "map_random"}) {
        Box(box)->click();
    }
    Type(Edit("MAP"), "q2dm8");
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    // Value gives the document's text with its quotes, while the edit field shows the same name
    // without them.
    EXPECT_EQ(Value("map_file"), "\"mapcfg/duel.txt\"");
    EXPECT_EQ(Value("map_halt"), "1");
    EXPECT_EQ(Value("map_nocount"), "0");
    EXPECT_EQ(Value("map_once"), "1");
    EXPECT_EQ(Value("map_queue"), "0");
    EXPECT_EQ(Value("map_random"), "1");
    EXPECT_EQ(Value("MAP"), "q2dm8");
    std::vector<std::string> lines = SavedLines();
    // The map file is written as a set line with its quotes, the starting map as a bare map
    // command in lower case.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "set map_file \"mapcfg/duel.txt\""),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "map q2dm8"), lines.end());
    // The comparison is case-sensitive, so lines such as "set map_file" don't count. It would
    // catch the starting map being written as a variable as well as a command.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("set MAP"); }),
              0);

    // No starting map: the script has no map command.
    Type(Edit("MAP"), "");
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("MAP"), "");
    lines = SavedLines();
    // Lines for the map_ settings begin with "set", so this counts map commands alone.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("map"); }),
              0);
}

TEST_F(MapRotationPageTest, TheMapLineOfAnOpenedScriptShowsAsTheStartingMap) {
    Open();
    const std::filesystem::path file = m_dir / "duel.cfg";
    // Both values differ from the defaults, q2dm1 and 0, so the checks below can't pass on what
    // Open loaded.
    WriteFile(file, "set map_random 1\nmap q2dm3\n");
    ASSERT_TRUE(m_doc.OpenDocumentFile(file.string()));
    // The page was opened before the script, so a Load has to bring the new values into its
    // controls.
    m_page.SyncWithDocument(SyncDirection::Load);
    EXPECT_EQ(Edit("MAP")->text(), "q2dm3");
    EXPECT_TRUE(Box("map_random")->isChecked());
}

TEST_F(MapRotationPageTest, ALongStartingMapStopsEveryReadOfThePageUntilItIsShortened) {
    // The name has 13 characters, 3 over the limit. It must be in the table before Open, because
    // typing would cut it to 10.
    SetTable("MAP", "q2dm_longname");
    Open();
    EXPECT_EQ(Edit("MAP")->text(), "q2dm_longname");
    // Each change of the map file reads the page, which stops at the starting map.
    for (const char* key : {"a", "b"}) {
        // The answer is queued anew for each key, since each read of the page shows the message
        // again.
        m_platform.ExpectMessage("Please enter no more than 10 characters.",
                                 Mb::Ok | Mb::IconExclamation, Id::Ok);
        QTest::keyClicks(Edit("map_file"), key);
        EXPECT_TRUE(m_platform.AllAnswered());
    }
    // The map file is taken before the read stops at the starting map, so the page already holds
    // both keys although the read failed.
    EXPECT_EQ(std::get<std::string>(m_page.Value("map_file")), "mapcfg/maps.txtab");
    m_platform.ExpectMessage("Please enter no more than 10 characters.",
                             Mb::Ok | Mb::IconExclamation, Id::Ok);
    // A refused store leaves the long name in the document as it was.
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Refused);
    EXPECT_EQ(Value("MAP"), "q2dm_longname");

    // With 9 characters the name fits, so the next key and the store run without a message. None
    // is queued here.
    Type(Edit("MAP"), "q2dm_long");
    QTest::keyClicks(Edit("map_file"), "c");
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("MAP"), "q2dm_long");
    EXPECT_EQ(Value("map_file"), "\"mapcfg/maps.txtabc\"");
}

TEST_F(MapRotationPageTest, AnEmptyMapFileIsToldAtOnceAndKeptLikeAnyOtherValue) {
    Open();
    Type(Edit("map_file"), "mapcfg/ffa.txt");
    EXPECT_TRUE(m_platform.messages.empty());
    // Clearing the flag and storing first means that the dirty and modified states checked below
    // come from emptying the field, not from typing ffa.txt.
    m_doc.SetModifiedFlag(false);
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);

    m_platform.ExpectMessage(kEmptyMapFileMessage, Mb::Ok, Id::Ok);
    Type(Edit("map_file"), "");
    EXPECT_TRUE(m_platform.AllAnswered());
    EXPECT_TRUE(m_page.IsDirty());
    EXPECT_TRUE(m_doc.IsModified());
    // The message is a notice and no refusal: the store succeeds and keeps the empty name as a
    // pair of quotes.
    EXPECT_EQ(m_page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
    EXPECT_EQ(Value("map_file"), "\"\"");
}

TEST_F(MapRotationPageTest, BrowseKeepsTheChosenListRelativeToTheModDirectoryWithSlashes) {
    // The separator belongs to the case and not to the host, so both path styles are tested on any
    // platform.
    const struct {
        char separator;
        const char* game;
        const char* chosen;
        const char* field;
    } cases[] = {
        {'\\', "C:\\Quake2", "C:\\Quake2\\skarrow\\mapcfg\\maps.txt", "mapcfg/maps.txt"},
        {'\\', "C:\\Quake2", "D:\\lists\\maps.txt", "D:/lists/maps.txt"},
        {'/', "/opt/quake2", "/opt/quake2/skarrow/mapcfg/maps.txt", "mapcfg/maps.txt"},
        {'/', "/opt/quake2", "/srv/lists/maps.txt", "/srv/lists/maps.txt"},
    };
    for (const auto& c : cases) {
        CDirectories directories;
        directories.Separator = c.separator;
        directories.SetGameDirectory(c.game);
        CPage10 page(m_platform, directories);
        // The case before stored its own choice in the shared document. Without this reset the
        // page would open with that name, and the dialog's initial file name would not be empty.
        SetTable("map_file", "\"\"");
        Open(page, m_doc);
        m_platform.AnswerFileDialog(std::filesystem::path(c.chosen));
        ControlOf<QAbstractButton>(page, "map_fileBrowse")->click();
        EXPECT_EQ(ControlOf(page, "map_file")->text().toStdString(), c.field);
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_EQ(page.SyncWithDocument(SyncDirection::Store), SyncResult::Done);
        EXPECT_EQ(Value("map_file"), "\"" + std::string(c.field) + "\"");

        const FileDialogRequest& request = m_platform.dialogs.back();
        EXPECT_TRUE(request.open);
        EXPECT_EQ(request.flags, 0x1406u);
        EXPECT_EQ(request.initialFileName, "");
        // No separator is added before "mapcfg", so this relies on ModDirectory ending with one.
        EXPECT_EQ(request.initialDirectory, directories.ModDirectory + "mapcfg");
        EXPECT_EQ(request.filters, (std::vector<FileFilter>{{"Text Files (*.txt)", "*.txt"},
                                                            {"All Files (*.*)", "*.*"}}));
    }
    // Cancelled: nothing changes.
    Open();
    m_platform.AnswerFileDialog(std::nullopt);
    Button("map_fileBrowse")->click();
    // The fixture's own page shares the document with the pages of the loop, so it opens with the
    // name that the last case stored.
    EXPECT_EQ(Edit("map_file")->text(), "/srv/lists/maps.txt");
    EXPECT_FALSE(m_page.IsDirty());
}

TEST_F(MapRotationPageTest, EditOpensTheMapListBelowTheModDirectoryUnlessItHoldsIt) {
    CDirectories windows;
    windows.Separator = '\\';
    windows.SetGameDirectory("C:\\Quake2");
    CPage10 page(m_platform, windows);
    Open(page, m_doc);
    QAbstractButton* edit = ControlOf<QAbstractButton>(page, "map_fileEdit");
    // The field still holds the default mapcfg/maps.txt. It is joined to the mod directory as it
    // stands, which is why the first expected path mixes both kinds of slash.
    edit->click();
    // This value already starts with the mod directory, so it must reach the editor unchanged and
    // not get the directory a second time.
    Type(ControlOf(page, "map_file"), "C:\\Quake2\\skarrow\\lists\\duel.txt");
    edit->click();
    EXPECT_EQ(m_platform.editorFiles,
              (std::vector<std::string>{"C:\\Quake2\\skarrow\\mapcfg/maps.txt",
                                        "C:\\Quake2\\skarrow\\lists\\duel.txt"}));

    // From here the platform reports that the editor didn't start, and the page has to tell the
    // user.
    m_platform.processesStart = false;
    m_platform.ExpectMessage("Couldn't run notepad", Mb::Ok, Id::Ok);
    edit->click();
}

}  // namespace

// The maps of a small installation: one in baseq2, one of another version, and one whose name
// the field can't hold.
class MapRotationMapsTest : public MapRotationPageTest {
protected:
    MapRotationMapsTest() {
        const std::filesystem::path game = m_directories.GameDirectory;
        std::filesystem::create_directories(game / "baseq2" / "maps");
        std::filesystem::create_directories(game / "skarrow" / "maps");
        std::filesystem::create_directories(game / "skarrow" / "mapcfg");
        const char* dm = "info_player_deathmatch";
        WriteFile(game / "baseq2" / "maps" / "base1.bsp",
                  SmallestMap(MapEntities("Base One", dm, 800)));
        // The last argument gives the map version 37, so the file exists but the server won't
        // start it.
        WriteFile(game / "baseq2" / "maps" / "oldver.bsp",
                  SmallestMap(MapEntities("Old", dm, 800), 37));
        // The name has 15 characters, more than the 10 that the starting map field takes.
        WriteFile(game / "skarrow" / "maps" / "longer_than_ten.bsp",
                  SmallestMap(MapEntities("Long", dm, 800)));
        WriteFile(game / "skarrow" / "mapcfg" / "maps.txt",
                  "# the rotation\nbase1 extra words\n\n// none\nnosuch\n");
    }

    // The map file is read on a thread of its own.
    void WaitForMapList() {
        // qWaitFor runs the event loop while it waits, so the page can take the thread's result.
        // Blocking here instead would keep it from arriving.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_page.ReadingMapFile(); }, 20000));
    }

    void ReadMaps() {
        // The index goes into the document first, because the call that tells the page about it
        // carries no index itself.
        m_doc.SetMapIndex(std::make_shared<const CMapIndex>(
            BuildMapIndex(m_directories.GameDirectory, kModFolder)));
        m_page.OnMapIndexChanged();
    }

    // Where the marks say Cfgwright looked.
    QString Folder(const char* name) const {
        // make_preferred gives the platform's own separators, to match the folders as the tooltips
        // print them.
        return QString::fromStdString(
            (std::filesystem::path(m_directories.GameDirectory) / name).make_preferred().string());
    }
};

TEST_F(MapRotationMapsTest, TheStartingMapOffersTheInstalledMapsAndMarksOneTheServerWontStart) {
    Open();
    QLineEdit* field = Edit("MAP");
    EXPECT_EQ(m_page.StartingMapCompleter()->model()->rowCount(), 0) << "no maps read yet";
    Type(field, "nosuch");
    EXPECT_FALSE(m_page.StartingMapMark()->isVisible()) << "nothing is known to be missing";

    ReadMaps();
    // Column 0 of the model is the map name and column 1 its title, joined here with a bar so that
    // one list compares both.
    QAbstractItemModel* offers = m_page.StartingMapCompleter()->model();
    QStringList offered;
    for (int row = 0; row < offers->rowCount(); ++row) {
        offered << offers->index(row, 0).data().toString() + "|" +
                       offers->index(row, 1).data().toString();
    }
    EXPECT_EQ(offered, (QStringList{"base1|Base One", "oldver|"}))
        << "a name longer than the field's 10 characters is no offer; a map of another version "
           "has no title";

    const struct {
        const char* typed;
        const char* problem;  // in the mark's tooltip; null: no mark
    } cases[] = {
        {"nosuch", "The server finds no maps/nosuch.bsp in skarrow or baseq2"},
        {"base1", nullptr},
        {"BASE1", nullptr},  // the server tries a loose map's name in lower case too
        {"oldver", "but it is a map of version 37"},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        Type(field, c.typed);
        QAction* mark = m_page.StartingMapMark();
        // The mark must also vanish again: base1 follows a marked name, and so does the empty
        // field at the end.
        EXPECT_EQ(mark->isVisible(), c.problem != nullptr) << c.typed;
        if (c.problem != nullptr) {
            EXPECT_TRUE(mark->toolTip().contains(QString::fromLatin1(c.problem)))
                << c.typed << ": " << mark->toolTip().toStdString();
            EXPECT_TRUE(mark->toolTip().contains(Folder("skarrow") + " and " + Folder("baseq2")))
                << mark->toolTip().toStdString();
            // Screen readers get the same text as the tooltip, as the mark itself is just an icon.
            EXPECT_EQ(field->accessibleDescription(), mark->toolTip());
        }
    }
}

TEST_F(MapRotationMapsTest, TheMapFileShowsItsMapsEachMarkedWhenTheServerWontFindIt) {
    Open();
    ReadMaps();
    WaitForMapList();
    const auto* list = m_page.findChild<QTreeWidget*>("mapList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QTreeWidgetItem* base = list->topLevelItem(0);
    // The columns are the line number in the file, the map name, the rest of the line with its
    // leading blank, and the title.
    EXPECT_EQ(QStringList({base->text(0), base->text(1), base->text(2), base->text(3)}),
              (QStringList{"2", "base1", " extra words", "Base One"}));
    EXPECT_TRUE(base->icon(1).isNull());
    const QTreeWidgetItem* missing = list->topLevelItem(1);
    EXPECT_EQ(missing->text(0), "5");
    EXPECT_FALSE(missing->icon(1).isNull());
    // For a map that isn't found, the last column holds the problem in place of a title.
    EXPECT_TRUE(missing->text(3).startsWith("The server finds no maps/nosuch.bsp"))
        << missing->text(3).toStdString();
    EXPECT_TRUE(missing->toolTip(1).contains(Folder("baseq2")));

    Type(Edit("map_file"), "mapcfg/none.txt");
    // ReadingMapFile is already true during the pause after typing, so WaitForMapList covers both
    // the delay and the read.
    EXPECT_TRUE(m_page.ReadingMapFile()) << "the file is read once typing pauses";
    // The old rows stay until the new read has ended, then the missing file empties the list.
    EXPECT_EQ(list->topLevelItemCount(), 2);
    WaitForMapList();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(list->toolTip().contains("doesn't exist")) << list->toolTip().toStdString();
}

// A map file that would never end, or end the program, is refused with its reason, and the page
// stays responsive: reading /dev/zero or a FIFO without a writer never returns.
TEST_F(MapRotationMapsTest, AMapFileThatIsNoRegularFileOrTooLargeIsRefusedWithItsReason) {
    const std::filesystem::path mapcfg =
        std::filesystem::path(m_directories.GameDirectory) / "skarrow" / "mapcfg";
    std::filesystem::create_directories(mapcfg / "folder.txt");
    // One byte more than the limit of 1048576, so the test fails if the limit is raised even
    // slightly.
    WriteFile(mapcfg / "huge.txt", std::string(1024 * 1024 + 1, 'a'));
    Open();
    ReadMaps();
    const struct {
        std::string name;
        const char* reason;
    } cases[] = {
        {"mapcfg/folder.txt", "it is a folder"},
        {"mapcfg/huge.txt", "it is larger than 1048576 bytes"},
#ifndef _WIN32
        {"/dev/zero", "it is no regular file"},
        {"mapcfg/fifo.txt", "it is no regular file"},
#endif
    };
#ifndef _WIN32
    // The FIFO gets no writer, so a page that tried to read it would hang until WaitForMapList
    // gives up.
    ASSERT_EQ(mkfifo((mapcfg / "fifo.txt").c_str(), 0600), 0);
#endif
    const auto* list = m_page.findChild<QTreeWidget*>("mapList");
    for (const auto& c : cases) {
        QLineEdit* field = Edit("map_file");
        field->setText(QString::fromStdString(c.name));
        // setText doesn't send editingFinished, so the test sends it by hand.
        emit field->editingFinished();  // the focus leaves: read at once
        // Waiting within the loop lets one read end before the next name is set, so the reason
        // checked belongs to its own case.
        WaitForMapList();
        EXPECT_EQ(list->topLevelItemCount(), 0) << c.name;
        EXPECT_TRUE(list->toolTip().startsWith("The map file "));
        EXPECT_TRUE(list->toolTip().contains(QString(" can't be read: ") + c.reason))
            << c.name << ": " << list->toolTip().toStdString();
    }
}
