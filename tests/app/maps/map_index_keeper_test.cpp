// SPDX-License-Identifier: GPL-2.0-or-later
// The map index keeper on real installations: a change of the Quake II directory while the maps
// are read drops the old reading, and asking again about an unchanged installation gives no
// new index.
#include "app/maps/map_index_keeper.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <filesystem>

#include "document/cfgwright_doc.h"
#include "document/directories.h"
#include "game/file_names.h"
#include "support/map_installation.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "support/test_map.h"

namespace fs = std::filesystem;

namespace {

TEST(MapIndexKeeperTest, AChangeOfTheDirectoryWhileTheMapsAreReadDropsTheOldReading) {
    TempDir root;
    for (const auto& [path, content] : GeneratedMapInstallation().files) {
        fs::create_directories((root / "first" / path).parent_path());
        WriteFile(root / "first" / path, content);
    }
    fs::create_directories(root / "second" / "baseq2" / "maps");
    WriteFile(root / "second" / "baseq2" / "maps" / "only2.bsp", SmallestMap());
    ScriptedPlatform platform;
    CDirectories directories;
    directories.SetGameDirectory((root / "first").string());
    CCfgwrightDoc doc(platform, directories, root / "skarrow.ini");
    CMapIndexKeeper keeper(doc, directories, nullptr);
    QSignalSpy changed(&keeper, &CMapIndexKeeper::Changed);

    keeper.Refresh();
    ASSERT_TRUE(keeper.Busy());
    directories.SetGameDirectory((root / "second").string());
    keeper.Refresh();  // the first reading is cancelled; its result never comes
    ASSERT_TRUE(changed.wait(20000));
    QTest::qWait(200);  // time for a result of the first reading that would come back
    ASSERT_EQ(changed.count(), 1);
    ASSERT_NE(doc.MapIndex(), nullptr);
    EXPECT_EQ(doc.MapIndex(), keeper.Index().get());
    EXPECT_TRUE(doc.MapIndex()->Find("only2"));
    EXPECT_EQ(doc.MapIndex()->Maps().size(), 1u);
    EXPECT_TRUE(keeper.Problem().empty());

    // Whether the installation changed is asked off the window's thread; unchanged, it keeps
    // its index.
    keeper.Refresh();
    EXPECT_TRUE(keeper.Busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !keeper.Busy(); }, 20000));
    EXPECT_EQ(changed.count(), 1);

    // Without a directory there is no index.
    directories.SetGameDirectory("");
    keeper.Refresh();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(doc.MapIndex(), nullptr);
}

}  // namespace
