#include "store/atomic_file.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

bool OnlyFileIn(const fs::path& dir, const std::string& name) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename() != name) {
            return false;
        }
        ++count;
    }
    return count == 1;
}

TEST(AtomicFileTest, CreatesAndReplacesLeavingNoTemporaryFiles) {
    TempDir dir;
    ASSERT_EQ(WriteFileAtomically(dir / "server.cfg", "first"), WriteResult::kOk);
    EXPECT_EQ(ReadFile(dir / "server.cfg"), "first");
    fs::permissions(dir / "server.cfg", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(WriteFileAtomically(dir / "server.cfg", "second"), WriteResult::kOk);
    EXPECT_EQ(ReadFile(dir / "server.cfg"), "second");
    EXPECT_EQ(fs::status(dir / "server.cfg").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(OnlyFileIn(dir.Path(), "server.cfg"));
}

TEST(AtomicFileTest, ALinkedTargetHasItsFileReplacedAndStaysALink) {
    TempDir dir;
    WriteFile(dir / "real.cfg", "old");
    fs::create_symlink(dir / "real.cfg", dir / "link.cfg");
    ASSERT_EQ(WriteFileAtomically(dir / "link.cfg", "new"), WriteResult::kOk);
    EXPECT_TRUE(fs::is_symlink(dir / "link.cfg"));
    EXPECT_EQ(ReadFile(dir / "real.cfg"), "new");
}

TEST(AtomicFileTest, FailuresLeaveTheOldFileWhole) {
    TempDir dir;
    WriteFile(dir / "locked.cfg", "old");
    fs::permissions(dir / "locked.cfg", fs::perms::owner_read);
    fs::create_directory(dir / "folder.cfg");

    EXPECT_EQ(WriteFileAtomically(dir / "locked.cfg", "new"), WriteResult::kReadOnly);
    EXPECT_EQ(ReadFile(dir / "locked.cfg"), "old");
    EXPECT_EQ(WriteFileAtomically(dir / "folder.cfg", "new"), WriteResult::kIsDirectory);
    EXPECT_TRUE(fs::is_directory(dir / "folder.cfg"));
    EXPECT_EQ(WriteFileAtomically(dir / "no" / "such" / "dir.cfg", "new"),
              WriteResult::kCannotCreate);
}

}  // namespace
