#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "FakeHost.h"
#include "krvcommon.h"
#include "vstring.h"

namespace {

class PathsWithoutHost : public testing::Test {
protected:
    void SetUp() override { krvcommon_initialize(nullptr); }
};

// A host whose default data path is /data, running a program in /progs,
// with add-ins in /opt/addins, resolving "." and ".." lexically.
class PathsWithHost : public testing::Test {
protected:
    void SetUp() override
    {
        host().hostValues = {
            {"pKorvanIni->DefPath()", "/data"},
            {"pExecutionHandler->GetCurrentLinePath().GetPath()", "/progs"},
            {"pKRVProgReg->mAddinPath", "/opt/addins"},
        };
        host().canonicalize = [this](char* out, const char* path) {
            ++canonicalCalls;
            const std::string normal = std::filesystem::path(path).lexically_normal().string();
            std::strcpy(out, normal.c_str());
            return 1;
        };
    }
    FakeHost& host() { return scoped.host; }

    ScopedFakeHost scoped;
    int canonicalCalls = 0;
};

std::string Completed(const char* name, vstring* defaultPath = nullptr)
{
    vstring s(name);
    return s.addPathIfNone(defaultPath).optr();
}

TEST_F(PathsWithHost, AddPathIfNoneCompletesRelativeNamesOnly)
{
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"x.kwf", "/data/x.kwf"},
        {"\"my file.kwf\"", "/data/my file.kwf"},
        {"sub\\x.kwf", "/data/sub\\x.kwf"}, // a backslash is an ordinary byte
        {"/x.kwf", "/x.kwf"},
        {"/y/x.kwf", "/y/x.kwf"},
        {"//srv/s/x.kwf", "//srv/s/x.kwf"},
        {"D:x.kwf", "D:x.kwf"},
        {"https://host/a.csv", "https://host/a.csv"},
        {"./sub/a.prg", "/progs/sub/a.prg"},
        {"../x.kwf", "/x.kwf"},
        {".hidden", "/data/.hidden"},
        {"<addins>/tool/t.prg", "/opt/addins/tool/t.prg"},
        {"<ADD-INS>/tool/t.prg", "/opt/addins/tool/t.prg"},
        {"<other>/x", "/data/<other>/x"},
        {"./a/../b.prg", "/progs/b.prg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Completed(c.name), c.expected) << c.name;

    vstring other("/w/");
    EXPECT_EQ(Completed("x.kwf", &other), "/w/x.kwf");
    host().hostValues["pExecutionHandler->GetCurrentLinePath().GetPath()"] = "/progs/";
    EXPECT_EQ(Completed("./a.prg"), "/progs/a.prg");
}

TEST_F(PathsWithHost, CanonicalFormIsAskedOnlyForNamesThatFitTheHostsRoom)
{
    const std::string longName = "./" + std::string(300, 'd') + "/../x.prg";
    host().canonicalize = [this](char* out, const char* path) {
        ++canonicalCalls;
        std::strncpy(out, path, 259); // a host can only answer 260 bytes
        out[259] = 0;
        return 1;
    };
    EXPECT_EQ(Completed(longName.c_str()), "/progs/" + longName.substr(2));
    EXPECT_EQ(canonicalCalls, 0);
    EXPECT_EQ(Completed("./a/../b"), "/progs/a/../b");
    EXPECT_EQ(canonicalCalls, 1);
}

TEST_F(PathsWithHost, PendingErrorStopsEveryPathMember)
{
    host().errorCode = 7;
    vstring s("\"x\"");
    EXPECT_STREQ(s.addPathIfNone().optr(), "\"x\"");
    EXPECT_STREQ(s.addPathAndExt("kwf").optr(), "\"x\"");
    EXPECT_STREQ(vstring("/d/f.txt").GetExt().optr(), "");
    EXPECT_STREQ(vstring("/d/f.txt").GetPath().optr(), "");
    vstring bare("/d/f.txt");
    EXPECT_STREQ(bare.stripPathAndExt(nullptr, 0).optr(), "/d/f.txt");
    EXPECT_STREQ(bare.stripExt().optr(), "/d/f.txt");
    EXPECT_STREQ(bare.stripPath().optr(), "/d/f.txt");
}

TEST_F(PathsWithHost, ParentStepsClimbTheBaseOrReportError415)
{
    const struct {
        const char* name;
        const char* base;
        const char* expected;
        int error;
    } cases[] = {
        {"../x", "/a/b", "/a/x", 0},
        {"../x", "/a/b/", "/a/x", 0},
        {"../../x", "/a/b", "/x", 0},
        {"../../../x", "/a/b", "../../../x", 415},
        {"../x", nullptr, "/x", 0},         // the host's default data path
        {"..\\x", "/a/b", "..\\x", 0},      // not a step
        {"x/../y", "/a/b", "x/../y", 0},    // only leading steps
    };
    for (const auto& c : cases) {
        host().errorCode = 0;
        vstring base(c.base);
        vstring s(c.name);
        EXPECT_STREQ(s.replaceDotDot(c.base ? &base : nullptr).optr(), c.expected) << c.name;
        EXPECT_EQ(host().errorCode, c.error) << c.name;
        if (c.error) {
            EXPECT_EQ(host().errorBefore, "");
            EXPECT_EQ(host().errorAfter, c.name);
        }
    }
    // A failed step leaves the derived names alone, with the error pending.
    host().errorCode = 0;
    vstring deep("../../../../f.txt");
    EXPECT_STREQ(deep.stripExt().optr(), "../../../../f.txt");
    EXPECT_EQ(host().errorCode, 415);
}

TEST_F(PathsWithoutHost, AddPathIfNoneWithoutHostUsesOnlyTheGivenFolder)
{
    vstring w("/w");
    EXPECT_EQ(Completed("./sub/a.prg"), "sub/a.prg");
    EXPECT_EQ(Completed("./sub/a.prg", &w), "/w/sub/a.prg");
    EXPECT_EQ(Completed("x"), "x");
    EXPECT_EQ(Completed("../x"), "../x");
    EXPECT_EQ(Completed("<addins>/t.prg"), "/t.prg");

    vstring s("x");
    EXPECT_STREQ(s.addPathAndExt("kwf", &w).optr(), "/w/x.kwf");
    vstring ext("csv");
    EXPECT_STREQ(s.addPathAndExt(ext, &w).optr(), "/w/x.kwf.csv");
}

TEST_F(PathsWithoutHost, ExtensionsFollowTheLengthRuleAndTheLastComponent)
{
    const struct {
        const char* name;
        const char* ext;      // GetExt
        const char* bare;     // stripPathAndExt (null, 0)
        const char* noPath;   // stripPath
        const char* noExt;    // stripExt
    } cases[] = {
        {"a.csv", ".csv", "a", "a.csv", "a"},
        {"/d/f.txt", ".txt", "f", "f.txt", "/d/f"},
        {"t.SAS7BDAT", ".SAS7BDAT", "t", "t.SAS7BDAT", "t"},
        {"/d/w.rdata", ".rdata", "w", "w.rdata", "/d/w"},
        {"x.accdb", ".accdb", "x", "x.accdb", "x"},
        {"/d/f.backup", "", "f.backup", "f.backup", "/d/f.backup"},
        {".profile", "", ".profile", ".profile", ".profile"},
        {"/d/.rc", "", ".rc", ".rc", "/d/.rc"},
        {"/a.b/c", "", "c", "c", "/a.b/c"},
        {"a.b.c", ".c", "a.b", "a.b.c", "a.b"},
        {"C:f.txt", ".txt", "f", "f.txt", "C:f"},
        {"db::obj", "", "db::obj", "db::obj", "db::obj"},
        {"\"/d/my f.txt\"", ".txt", "my f", "\"my f.txt\"", "\"/d/my f\""},
    };
    for (const auto& c : cases) {
        const vstring name(c.name);
        EXPECT_STREQ(name.GetExt().optr(), c.ext) << c.name;
        vstring bare(c.name), noPath(c.name), noExt(c.name);
        EXPECT_STREQ(bare.stripPathAndExt(nullptr, 0).optr(), c.bare) << c.name;
        EXPECT_STREQ(noPath.stripPath().optr(), c.noPath) << c.name;
        EXPECT_STREQ(noExt.stripExt().optr(), c.noExt) << c.name;
    }
}

TEST_F(PathsWithoutHost, GetPathGivesTheFolderOrAPrefix)
{
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"/d/f.txt", "/d/"}, {"/f", "/"}, {"f.txt", ""}, {"C:f.txt", "C:"},
        {"db::obj", ""},     {"\"/d/e/\"", "/d/e/"},      {"https://h/a.csv", "https://h/"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(vstring(c.name).GetPath().optr(), c.path) << c.name;
    vstring base("/a/b");
    EXPECT_STREQ(vstring("../f.txt").GetPath(&base).optr(), "/a/");
}

TEST_F(PathsWithoutHost, InsureExtAppendsOnlyAMissingExtension)
{
    const struct {
        const char* name;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"a.KWF", "kwf", "a.KWF"},      {"a", "kwf", "a.kwf"},
        {"a", ".kwf", "a.kwf"},         {"data.txt", "csv", "data.txt.csv"},
        {"\"a\"", "kwf", "a.kwf"},      {"a", "", "a"},
        {"t.sas7bdat", "SAS7BDAT", "t.sas7bdat"},
        {"dir.kwf/a", "kwf", "dir.kwf/a.kwf"},
    };
    for (const auto& c : cases) {
        vstring s(c.name);
        s.insureExt(c.ext);
        EXPECT_STREQ(s.optr(), c.expected) << c.name << " + " << c.ext;
    }
}

TEST_F(PathsWithoutHost, SplitsObjectsFromDatabasesAndNamesFromFolders)
{
    const struct {
        const char* text;
        const char* object;
        const char* database;
    } objects[] = {
        {"mydb::\"gdp\"", "gdp", "mydb"},
        {"gdp", "gdp", ""},
        {"::gdp", "gdp", ""},
        {"a::b::c", "b::c", "a"},
    };
    for (const auto& c : objects) {
        vstring object("old"), database("old");
        vstring(c.text).splitObDB(object, database);
        EXPECT_STREQ(object.optr(), c.object) << c.text;
        EXPECT_STREQ(database.optr(), c.database) << c.text;
    }
    const struct {
        const char* text;
        const char* name;
        const char* folder;
    } names[] = {{"a/b/c", "c", "a/b"}, {"/c", "c", ""}, {"c", "c", ""}, {"a\\b", "a\\b", ""}};
    for (const auto& c : names) {
        vstring name("old"), folder("old");
        vstring(c.text).splitObSubdir(name, folder);
        EXPECT_STREQ(name.optr(), c.name) << c.text;
        EXPECT_STREQ(folder.optr(), c.folder) << c.text;
    }
    // The source may be one of the targets.
    vstring s("db::obj"), database;
    s.splitObDB(s, database);
    EXPECT_STREQ(s.optr(), "obj");
    EXPECT_STREQ(database.optr(), "db");
}

} // namespace
