// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/page_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(PagePathsTest, BrowsedNamesAreKeptRelativeToTheBaseOnlyWhenTheyLieUnderIt) {
    const struct {
        const char* path;
        const char* base;
        char separator;
        const char* relative;
        const char* withSlashes;
    } cases[] = {
        // A file in a sub-folder of the mod directory.
        {R"(C:\Quake2\skarrow\motd\motd.txt)", R"(C:\Quake2\skarrow\)", '\\', R"(motd\motd.txt)",
         "motd/motd.txt"},
        {"/opt/quake2/skarrow/motd/motd.txt", "/opt/quake2/skarrow/", '/', "motd/motd.txt",
         "motd/motd.txt"},
        // A file elsewhere stays absolute.
        {R"(D:\logs\a.log)", R"(C:\Quake2\skarrow\)", '\\', R"(D:\logs\a.log)", "D:/logs/a.log"},
        {"/var/log/a.log", "/opt/quake2/skarrow/", '/', "/var/log/a.log", "/var/log/a.log"},
        // A base without a trailing separator drops the separator after it.
        {R"(C:\Quake2\skarrow\log.log)", R"(C:\Quake2)", '\\', R"(skarrow\log.log)",
         "skarrow/log.log"},
        {"/opt/quake2/skarrow/log.log", "/opt/quake2", '/', "skarrow/log.log", "skarrow/log.log"},
        // A folder whose name merely begins like the base is not under it.
        {R"(C:\Quake2x\a.log)", R"(C:\Quake2)", '\\', R"(C:\Quake2x\a.log)", "C:/Quake2x/a.log"},
        // The base must start the path: elsewhere it would cut the name at a random place.
        {"/mnt/copy/opt/quake2/skarrow/x.txt", "/opt/quake2/skarrow/", '/',
         "/mnt/copy/opt/quake2/skarrow/x.txt", "/mnt/copy/opt/quake2/skarrow/x.txt"},
        // The comparison is case-sensitive.
        {R"(c:\quake2\skarrow\x.txt)", R"(C:\Quake2\skarrow\)", '\\', R"(c:\quake2\skarrow\x.txt)",
         "c:/quake2/skarrow/x.txt"},
        // The base itself leaves an empty name.
        {"/opt/quake2/skarrow/", "/opt/quake2/skarrow/", '/', "", ""},
    };
    for (const auto& c : cases) {
        const std::string relative = RelativeToBase(c.path, c.base, c.separator);
        EXPECT_EQ(relative, c.relative) << c.path;
        EXPECT_EQ(ForwardSlashes(relative), c.withSlashes) << c.path;
    }
}

TEST(PagePathsTest, EditOpensTheValueBelowTheModDirectoryUnlessItIsAFullPath) {
    const struct {
        const char* value;
        const char* modDirectory;
        char separator;
        const char* path;
    } cases[] = {
        // An empty field opens the mod directory itself.
        {"", R"(C:\Quake2\skarrow\)", '\\', R"(C:\Quake2\skarrow\)"},
        {"", "/opt/quake2/skarrow/", '/', "/opt/quake2/skarrow/"},
        {R"(motd\motd.txt)", R"(C:\Quake2\skarrow\)", '\\', R"(C:\Quake2\skarrow\motd\motd.txt)"},
        {"motd/motd.txt", R"(C:\Quake2\skarrow\)", '\\', R"(C:\Quake2\skarrow\motd/motd.txt)"},
        {"motd/motd.txt", "/opt/quake2/skarrow/", '/', "/opt/quake2/skarrow/motd/motd.txt"},
        {R"(C:\Quake2\skarrow\players.txt)", R"(C:\Quake2\skarrow\)", '\\',
         R"(C:\Quake2\skarrow\players.txt)"},
        // A name the browse button kept absolute, outside the mod directory.
        {R"(D:\lists\players.txt)", R"(C:\Quake2\skarrow\)", '\\', R"(D:\lists\players.txt)"},
        {"D:/lists/players.txt", R"(C:\Quake2\skarrow\)", '\\', "D:/lists/players.txt"},
        {"/srv/lists/players.txt", "/opt/quake2/skarrow/", '/', "/srv/lists/players.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EditorPath(c.value, c.modDirectory, c.separator), c.path) << c.value;
    }
}

}  // namespace
