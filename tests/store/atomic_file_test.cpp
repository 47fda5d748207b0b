// SPDX-License-Identifier: GPL-2.0-or-later
#include "store/atomic_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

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
    // Windows keeps only a read-only flag, so the permissions compare with what it made of them.
    fs::permissions(dir / "server.cfg", fs::perms::owner_read | fs::perms::owner_write);
    const fs::perms permissions = fs::status(dir / "server.cfg").permissions();
    ASSERT_EQ(WriteFileAtomically(dir / "server.cfg", "second"), WriteResult::kOk);
    EXPECT_EQ(ReadFile(dir / "server.cfg"), "second");
    EXPECT_EQ(fs::status(dir / "server.cfg").permissions(), permissions);
    EXPECT_TRUE(OnlyFileIn(dir.Path(), "server.cfg"));
}

// Symbolic links need a privilege on Windows that a user seldom holds.
#ifndef _WIN32
TEST(AtomicFileTest, ALinkedTargetHasItsFileReplacedAndStaysALink) {
    TempDir dir;
    WriteFile(dir / "real.cfg", "old");
    fs::create_symlink(dir / "real.cfg", dir / "link.cfg");
    ASSERT_EQ(WriteFileAtomically(dir / "link.cfg", "new"), WriteResult::kOk);
    EXPECT_TRUE(fs::is_symlink(dir / "link.cfg"));
    EXPECT_EQ(ReadFile(dir / "real.cfg"), "new");
}
#endif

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

#ifndef _WIN32
// The saves a user who may write the file but not its folder makes. Root may write anywhere,
// so a test run as root makes them as the unprivileged user "nobody", which it gives the file.
WriteResult SaveWithoutFolderRights(const fs::path& file, std::string_view content) {
    if (geteuid() != 0) {
        return WriteFileAtomically(file, content);
    }
    constexpr uid_t kNobody = 65534;
    if (fs::exists(file) && chown(file.c_str(), kNobody, kNobody) != 0) {
        return WriteResult::kWriteFailed;
    }
    const pid_t child = fork();
    if (child == 0) {
        const bool dropped = setgid(kNobody) == 0 && setuid(kNobody) == 0;
        _exit(dropped ? static_cast<int>(WriteFileAtomically(file, content)) : 99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != 99
               ? static_cast<WriteResult>(WEXITSTATUS(status))
               : WriteResult::kWriteFailed;
}

TEST(AtomicFileTest, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms(0755));
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    WriteFile(shared / "server.cfg", "old and longer");
    fs::permissions(shared / "server.cfg", fs::perms(0644));
    fs::permissions(shared, fs::perms(0555));

    ASSERT_EQ(SaveWithoutFolderRights(shared / "server.cfg", "new"), WriteResult::kOk);
    EXPECT_EQ(ReadFile(shared / "server.cfg"), "new");
    EXPECT_EQ(fs::status(shared / "server.cfg").permissions(), fs::perms(0644));
    // A new file can't be made there at all.
    EXPECT_EQ(SaveWithoutFolderRights(shared / "other.cfg", "new"), WriteResult::kCannotCreate);
    EXPECT_TRUE(OnlyFileIn(shared, "server.cfg"));
}
#endif

}  // namespace
