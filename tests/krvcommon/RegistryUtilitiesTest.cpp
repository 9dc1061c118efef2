#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Registry.h"
#include "RegistryUtilities.h"
#include "TestSupport.h"
#include "TextUtilities.h"
#include "krvcommon.h"
#include "vstring.h"

namespace fs = std::filesystem;

namespace {

// Every test gets an empty registry of its own.
class RegistryUtilities : public testing::Test {
protected:
    void SetUp() override
    {
        krvcommon_initialize(nullptr);
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        const fs::path folder = TestHome() / ("registry-utilities-" + name);
        fs::create_directories(folder);
        setenv("KORVAN_HOME", folder.c_str(), 1);
    }
    void TearDown() override { setenv("KORVAN_HOME", TestHome().c_str(), 1); }

    static std::string Read(const char* path, const char* name, RegistryBitness view = RegistryDefault)
    {
        vstring value("stale");
        if (!GetRegKeyValue(vstring(path), vstring(name), value, view))
            return value.isNull() ? "failed" : "failed but not emptied";
        return value.optr();
    }

    // Writes a value of any type below HKEY_CURRENT_USER.
    static void Store(const char* subKey, const char* name, uint32_t type, const void* data, uint32_t size)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegistryCreateKey(HKEY_CURRENT_USER, subKey, KEY_ALL_ACCESS, &key), RegStatus::Ok);
        ASSERT_EQ(RegistrySetValue(key, name, type, data, size), RegStatus::Ok);
        RegistryCloseKey(key);
    }
};

TEST_F(RegistryUtilities, WritingCreatesMissingKeysAndBothRootSpellingsReachThem)
{
    ASSERT_EQ(SetRegKeyValue("HKCU\\Software", "x", "1", 2, RegistryDefault), 1);
    ASSERT_EQ(SetRegKeyValue(vstring("HKCU\\Software\\Korvan\\Deep\\Er"), vstring("IniPath"), vstring("/opt/k"),
                             RegistryDefault),
              1);
    EXPECT_EQ(Read("HKEY_CURRENT_USER\\Software\\Korvan\\Deep\\Er", "IniPath"), "/opt/k");
    EXPECT_EQ(Read("HKCU\\Software\\Korvan\\Deep\\Er", "IniPath"), "/opt/k");
    // Rewriting an existing value of an existing key.
    ASSERT_EQ(SetRegKeyValue("HKCU\\Software\\Korvan\\Deep\\Er", "IniPath", "/new", 5, RegistryDefault), 1);
    EXPECT_EQ(Read("HKCU\\Software\\Korvan\\Deep\\Er", "IniPath"), "/new");

    const struct {
        const char* path;
        int exists;
    } paths[] = {
        {"HKCU\\Software\\Korvan\\Deep", 1},
        {"HKEY_CURRENT_USER", 1},
        {"hkcu\\Software\\Korvan", 0},
        {"HKEY_NOWHERE\\Software", 0},
        {"HKLM\\Software\\Korvan", 0},
        {"HKCU\\Software\\Korvan\\Missing", 0},
    };
    for (const auto& p : paths)
        EXPECT_EQ(GetRegKeyValue(p.path, nullptr, nullptr, nullptr, RegistryDefault), p.exists) << p.path;
    EXPECT_EQ(Read("hkcu\\Software\\Korvan\\Deep\\Er", "IniPath"), "failed");
}

TEST_F(RegistryUtilities, PathLimitsAreCheckedBeforeTheRegistryIsTouched)
{
    const std::string name127(127, 'n'), name128(128, 'n');
    EXPECT_EQ(SetRegKeyValue(("HKCU\\" + name127).c_str(), "v", "1", 2, RegistryDefault), 1);
    EXPECT_EQ(SetRegKeyValue(("HKCU\\" + name128).c_str(), "v", "1", 2, RegistryDefault), 0);

    // Root plus 14 names can be read; writing and deleting allow one more.
    std::string path15 = "HKCU";
    for (int i = 1; i < 15; ++i)
        path15 += "\\k";
    const std::string path16 = path15 + "\\k", path17 = path16 + "\\k";
    EXPECT_EQ(SetRegKeyValue(path16.c_str(), "v", "16", 3, RegistryDefault), 1);
    EXPECT_EQ(SetRegKeyValue(path17.c_str(), "v", "17", 3, RegistryDefault), 0);
    EXPECT_EQ(GetRegKeyValue(path15.c_str(), nullptr, nullptr, nullptr, RegistryDefault), 1);
    EXPECT_EQ(GetRegKeyValue(path16.c_str(), nullptr, nullptr, nullptr, RegistryDefault), 0);
    EXPECT_EQ(DeleteRegKeyTree(path17.c_str(), RegistryDefault), 0);
    EXPECT_EQ(DeleteRegKeyTree(path16.c_str(), RegistryDefault), 1);
}

TEST_F(RegistryUtilities, ViewsAreKeptApart)
{
    ASSERT_EQ(SetRegKeyValue("HKLM\\Software\\Korvan", "v", "32", 3, Registry32Bit), 1);
    ASSERT_EQ(SetRegKeyValue("HKLM\\Software\\Korvan", "v", "64", 3, Registry64Bit), 1);
    EXPECT_EQ(Read("HKLM\\Software\\Korvan", "v", Registry32Bit), "32");
    EXPECT_EQ(Read("HKLM\\Software\\Korvan", "v", RegistryDefault), "64");
    EXPECT_EQ(Read("HKLM\\Software\\Korvan", "v", static_cast<RegistryBitness>(7)), "64");
}

TEST_F(RegistryUtilities, ReadsOnlyValuesOfTheirTypeThatFit)
{
    const uint32_t twelve = 12;
    Store("Software\\Korvan", "reserve_mem", REG_DWORD, &twelve, 4);
    Store("Software\\Korvan", "text", REG_SZ, "abc", 4);
    Store("Software\\Korvan", "expand", REG_EXPAND_SZ, "$HOME", 6);
    const std::string big(1500, 'b');
    Store("Software\\Korvan", "big", REG_SZ, big.c_str(), static_cast<uint32_t>(big.size() + 1));
    Store("Software\\Korvan", "short", REG_DWORD, "\x01\x02", 2);

    const char* key = "HKCU\\Software\\Korvan";
    EXPECT_EQ(Read(key, "text"), "abc");
    EXPECT_EQ(Read(key, "reserve_mem"), "failed");
    EXPECT_EQ(Read(key, "expand"), "failed");
    EXPECT_EQ(Read(key, "big"), "failed");
    EXPECT_EQ(Read(key, "none"), "failed");

    char small[3];
    int size = sizeof small;
    EXPECT_EQ(GetRegKeyValue(key, "text", small, &size, RegistryDefault), 0);
    char room[8];
    size = sizeof room;
    ASSERT_EQ(GetRegKeyValue(key, "text", room, &size, RegistryDefault), 1);
    EXPECT_EQ(size, 4);

    uint32_t value = 99;
    EXPECT_EQ(GetRegKeyDWordValue(key, "text", value, RegistryDefault), 0);
    EXPECT_EQ(GetRegKeyDWordValue(key, "short", value, RegistryDefault), 0);
    ASSERT_EQ(GetRegKeyDWordValue(key, "reserve_mem", value, RegistryDefault), 1);
    EXPECT_EQ(value, 12u);

    // Below an open key, a missing key or value gives the fallback.
    const struct {
        const char* subKey;
        const char* name;
        int result;
        uint32_t value;
    } cases[] = {
        {"Software\\Korvan", "reserve_mem", 1, 12},
        {"Software\\Korvan", "none", 1, 7},
        {"Software\\Missing", "reserve_mem", 1, 7},
        {"Software\\Korvan", "text", 0, 7},
        {"Software\\Korvan", "short", 0, 7},
    };
    for (const auto& c : cases) {
        value = 0;
        EXPECT_EQ(GetRegKeyDWord(HKEY_CURRENT_USER, c.subKey, c.name, value, 7, RegistryDefault), c.result)
            << c.subKey << " " << c.name;
        EXPECT_EQ(value, c.value) << c.subKey << " " << c.name;
    }
}

TEST_F(RegistryUtilities, DeletingATreeRemovesItAndReportsWhatCouldNotBeDeleted)
{
    ASSERT_EQ(SetRegKeyValue("HKCU\\Software\\Classes\\Korvan.Doc\\Shell", "", "open", 5, RegistryDefault), 1);
    ASSERT_EQ(SetRegKeyValue("HKCU\\Software\\Classes\\Other", "", "keep", 5, RegistryDefault), 1);
    EXPECT_EQ(DeleteRegKeyTree(vstring("HKCU\\Software\\Classes\\Korvan.Doc"), RegistryDefault), 1);
    EXPECT_EQ(GetRegKeyValue("HKCU\\Software\\Classes\\Korvan.Doc", nullptr, nullptr, nullptr, RegistryDefault), 0);
    EXPECT_EQ(Read("HKCU\\Software\\Classes\\Other", ""), "keep");
    EXPECT_EQ(DeleteRegKeyTree("HKCU\\Software\\Classes\\Korvan.Doc", RegistryDefault), 0);
    EXPECT_EQ(DeleteRegKeyTree("HKCU", RegistryDefault), 0);
    EXPECT_EQ(DeleteRegKeyTree("HKLM\\HARDWARE\\DESCRIPTION", RegistryDefault), 0);
}

TEST_F(RegistryUtilities, ProcessorKeysCanBeProbedByPath)
{
    const std::string base = "HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\";
    const unsigned count = RegistryProcessorCount();
    EXPECT_EQ(GetRegKeyValue((base + "0").c_str(), nullptr, nullptr, nullptr, RegistryDefault), 1);
    EXPECT_EQ(GetRegKeyValue((base + std::to_string(count - 1)).c_str(), nullptr, nullptr, nullptr, Registry32Bit),
              1);
    EXPECT_EQ(GetRegKeyValue((base + std::to_string(count)).c_str(), nullptr, nullptr, nullptr, RegistryDefault), 0);
}

TEST_F(RegistryUtilities, CheckDirExistsOnlyForFolders)
{
    const fs::path folder = TestHome() / "a folder";
    fs::create_directories(folder);
    std::ofstream(folder / "file.txt") << "x";
    const struct {
        std::string path;
        int expected;
    } cases[] = {
        {folder.string(), 1},
        {folder.string() + "/", 1},
        {(folder / "file.txt").string(), 0},
        {(folder / "missing").string(), 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        vstring path(c.path.c_str());
        EXPECT_EQ(CheckDirExists(path), c.expected) << c.path;
    }
    EXPECT_EQ(IsRunningOn64BitOS(), 1);
}

TEST_F(RegistryUtilities, StrFormatWritesFixedSixDecimalsCutTo31Characters)
{
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {dNA, "NA"},
        {1.5, "1.500000"},
        {-0.25, "-0.250000"},
        {0.0000004, "0.000000"},
        {123456789.125, "123456789.125000"},
        {1e300, "1000000000000000052504760255204"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(strFormat(c.x), c.text) << c.text;
    EXPECT_EQ(strFormat(1.0), NumberTextBuffer());
}

TEST_F(RegistryUtilities, RandomNamesHaveTheAskedLengthAndAlphabet)
{
    const struct {
        int minLen, maxLen, shortest, longest;
    } cases[] = {{8, 8, 8, 8}, {3, 5, 3, 5}, {5, 3, 5, 5}, {0, 5, 0, 0}, {-2, 5, 0, 0}};
    for (const auto& c : cases)
        for (int draw = 0; draw < 20; ++draw) {
            const vstring name = vstring::GetRandomAlphaNumericString(c.minLen, c.maxLen, draw > 0);
            EXPECT_GE(name.len(), c.shortest);
            EXPECT_LE(name.len(), c.longest);
            const std::string text = name.optr();
            EXPECT_EQ(text.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"), std::string::npos) << text;
        }
    // Kept seeds draw on: successive names differ.
    vstring::GetRandomAlphaNumericString(1, 1, false);
    const vstring a = vstring::GetRandomAlphaNumericString(12, 12, true);
    const vstring b = vstring::GetRandomAlphaNumericString(12, 12, true);
    EXPECT_NE(a, b);
}

TEST_F(RegistryUtilities, EscapedLineBreaksBecomeRealOnes)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a\\\\n", "a\\n"},
        {"a\\nb", "a\r\nb"},
        {"a\\n\\r", "a\r\n"},
        {"a\\r\\nb", "a\r\nb"},
        {"a\\n\\nb", "a\r\n\r\nb"},
        {"a\\r\\r", "a\r\n\r\n"},
        {"a\\n\\xb", "a\\n\\xb"},
        {"a\\n\\", "a\\n\\"},
        {"\\t\\", "\\t\\"},
        {"\\", "\\"},
        {"x\\n", "x\r\n"},
        {"\\\\\\\\", "\\\\"},
        {"", ""},
    };
    for (const auto& c : cases) {
        vstring s(c.text);
        EXPECT_STREQ(s.ConvertEscSequences().optr(), c.expected) << c.text;
    }
}

} // namespace
