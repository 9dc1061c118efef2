#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ErrorState.h"
#include "FreshSettingsFolder.h"
#include "KorvanIni.h"

namespace {

using RecentFilesTest = FreshSettingsFolder;

std::vector<std::string> Entries(const TKorvanIni& ini)
{
    std::vector<std::string> entries;
    for (const vstring& entry : ini.recentFiles)
        entries.push_back(entry.optr());
    return entries;
}

std::vector<std::string> Paths(std::initializer_list<const char*> paths)
{
    std::vector<std::string> out(paths.begin(), paths.end());
    out.resize(TKorvanIni::kRecentFiles);
    return out;
}

TEST_F(RecentFilesTest, NewestFirstWithoutDuplicates)
{
    const struct {
        const char* label;
        std::vector<const char*> added;
        std::vector<std::string> expected;
    } cases[] = {
        {"same path twice", {"/d/a.kwf", "/d/a.kwf"}, Paths({"/d/a.kwf"})},
        {"third of three again", {"/a", "/b", "/c", "/a"}, Paths({"/a", "/c", "/b"})},
        {"quotes removed, case kept", {"\"/D/Data.KWF\""}, Paths({"/D/Data.KWF"})},
        {"eleven distinct", {"/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10"},
         Paths({"/10", "/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2", "/1"})},
        {"tenth again", {"/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/0"},
         Paths({"/0", "/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2", "/1"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TKorvanIni ini;
        for (vstring& entry : ini.recentFiles)
            entry = "";
        for (const char* path : c.added)
            ini.AddRecentFile(vstring(path), false);
        EXPECT_EQ(Entries(ini), c.expected);
        TKorvanIni reloaded;
        reloaded.LoadRecentFiles();
        EXPECT_EQ(Entries(reloaded), c.expected) << "the list is stored as F0 to F9";
    }
}

TEST_F(RecentFilesTest, FilterAndPendingErrors)
{
    TKorvanIni ini;
    for (const char* path : {"/d/a.csv", "/d/noext", "/d.kwf/x"})
        ini.AddRecentFile(vstring(path), true);
    EXPECT_EQ(Entries(ini), Paths({}));
    for (const char* path : {"/d/a.KwF", "/d/b.prg", "/d/c.txt", "/d/d.wf"})
        ini.AddRecentFile(vstring(path), true);
    EXPECT_EQ(Entries(ini), Paths({"/d/d.wf", "/d/c.txt", "/d/b.prg", "/d/a.KwF"}));

    SetError(40);
    ini.AddRecentFile(vstring("/d/e.kwf"), false);
    ClearError();
    EXPECT_EQ(ini.recentFiles[0].optr(), std::string("/d/d.wf")) << "nothing changes while an error is pending";
}

TEST_F(RecentFilesTest, Enumeration)
{
    TKorvanIni ini;
    ini.AddRecentFile(vstring("/a b/one.kwf"), false);
    EXPECT_STREQ(ini.FirstRecentFile().optr(), "\"/a b/one.kwf\"");
    EXPECT_STREQ(ini.NextRecentFile().optr(), "\"\"");
    for (int i = 2; i < TKorvanIni::kRecentFiles; ++i)
        ini.NextRecentFile();
    EXPECT_STREQ(ini.NextRecentFile().optr(), "") << "past the tenth";
    EXPECT_STREQ(ini.FirstRecentFile().optr(), "\"/a b/one.kwf\"");
}

} // namespace
