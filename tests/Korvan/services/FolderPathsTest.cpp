#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FolderPaths.h"
#include "FreshSettingsFolder.h"

namespace {

using FolderPathsTest = FreshSettingsFolder;

TEST_F(FolderPathsTest, CreatesEveryMissingLevel)
{
    const std::filesystem::path deep = Home() / "a" / "b" / "c";
    EXPECT_TRUE(CreateFolderPath(vstring(deep.c_str())));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(CreateFolderPath(vstring(deep.c_str())));
    EXPECT_TRUE(CreateFolderPath(vstring((Home() / "d" / "").c_str())));
    EXPECT_TRUE(std::filesystem::is_directory(Home() / "d"));

    std::ofstream(Home() / "file") << "x";
    EXPECT_FALSE(CreateFolderPath(vstring((Home() / "file" / "sub").c_str()))) << "a file stands in the way";
    EXPECT_FALSE(CreateFolderPath(vstring("")));
}

TEST_F(FolderPathsTest, LocalPaths)
{
    EXPECT_TRUE(IsLocalDrivePath(vstring(Home().c_str())));
    EXPECT_TRUE(IsLocalDrivePath(vstring((Home() / "not" / "yet").c_str()))) << "judged by its existing parent";
    EXPECT_FALSE(IsLocalDrivePath(vstring("relative/path")));
    EXPECT_FALSE(IsLocalDrivePath(vstring("")));
}

} // namespace
