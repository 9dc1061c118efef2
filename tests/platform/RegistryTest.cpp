#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Registry.h"
#include "RegistryStore.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Every test gets a settings folder of its own below the test home.
class Registry : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        UseFolder(TestHome() / ("registry-" + name));
    }
    void TearDown() override
    {
        for (HKEY key : m_opened)
            RegistryCloseKey(key);
        setenv("KORVAN_HOME", TestHome().c_str(), 1);
    }

    void UseFolder(const fs::path& folder)
    {
        fs::create_directories(folder);
        m_folder = folder;
        setenv("KORVAN_HOME", folder.c_str(), 1);
    }

    HKEY Create(HKEY parent, const char* subKey, uint32_t access = KEY_ALL_ACCESS)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegistryCreateKey(parent, subKey, access, &key), RegStatus::Ok) << subKey;
        m_opened.push_back(key);
        return key;
    }

    RegStatus Open(HKEY parent, const char* subKey, uint32_t access, HKEY* key)
    {
        const RegStatus status = RegistryOpenKey(parent, subKey, access, key);
        if (status == RegStatus::Ok)
            m_opened.push_back(*key);
        return status;
    }

    // The value's type and bytes, or "missing".
    static std::string Read(HKEY key, const char* name, uint32_t* type = nullptr)
    {
        char buf[512];
        uint32_t size = sizeof buf;
        if (RegistryQueryValue(key, name, type, buf, &size) != RegStatus::Ok)
            return "missing";
        return std::string(buf, size);
    }

    static std::string FileText()
    {
        std::ifstream in(RegistryStore::FilePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_folder;
    std::vector<HKEY> m_opened;
};

TEST_F(Registry, ValuesOfEveryTypeAreReadBackFromTheFile)
{
    const std::string awkward("a b%c@d\\e\n\x01\xC3\xA9\x00z", 14);
    const struct {
        const char* name;
        uint32_t type;
        std::string bytes;
    } cases[] = {
        {"Text", REG_SZ, std::string("C:\\data", 8)},
        {"", REG_SZ, std::string("default", 8)},
        {"Count", REG_DWORD, std::string("\x0C\x00\x00\x00", 4)},
        {"Blob", REG_BINARY, awkward},
        {"Empty", REG_BINARY, ""},
        {"List", REG_MULTI_SZ, std::string("one\0two\0\0", 9)},
        {"odd name @%\\", 99, "x"},
    };
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Kor van\\b@d%name");
    for (const auto& c : cases)
        ASSERT_EQ(RegistrySetValue(key, c.name, c.type, c.bytes.data(), static_cast<uint32_t>(c.bytes.size())),
                  RegStatus::Ok);

    // A copy of the store in another folder is read afresh from its file.
    const fs::path original = m_folder;
    const fs::path copy = TestHome() / "registry-copy";
    fs::create_directories(copy);
    fs::copy_file(RegistryStore::FilePath(), copy / fs::path(RegistryStore::FilePath()).filename(),
                  fs::copy_options::overwrite_existing);
    UseFolder(copy);
    HKEY reread = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software\\Kor van\\b@d%name", KEY_READ, &reread), RegStatus::Ok);
    for (const auto& c : cases) {
        uint32_t type = 0;
        EXPECT_EQ(Read(reread, c.name, &type), c.bytes) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
    // Only the store and its lock file are left behind; no temporary files.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(original))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"registry.lock", "registry.txt"}));
}

TEST_F(Registry, ViewsAreSeparateAndTheDefaultIsThe64BitView)
{
    HKEY k32 = Create(HKEY_LOCAL_MACHINE, "Software\\Korvan", KEY_ALL_ACCESS | KEY_WOW64_32KEY);
    HKEY k64 = Create(HKEY_LOCAL_MACHINE, "Software\\Korvan", KEY_ALL_ACCESS | KEY_WOW64_64KEY);
    ASSERT_EQ(RegistrySetValue(k32, "v", REG_SZ, "32", 3), RegStatus::Ok);
    ASSERT_EQ(RegistrySetValue(k64, "v", REG_SZ, "64", 3), RegStatus::Ok);
    // A child opened from a 32-bit handle stays in the 32-bit view.
    HKEY child32 = Create(k32, "Child");

    HKEY plain = nullptr;
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, "Software\\Korvan", KEY_READ, &plain), RegStatus::Ok);
    EXPECT_EQ(Read(plain, "v"), std::string("64", 3));
    EXPECT_EQ(Read(k32, "v"), std::string("32", 3));
    HKEY probe = nullptr;
    EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, "Software\\Korvan\\Child", KEY_READ, &probe), RegStatus::NotFound);
    EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, "Software\\Korvan\\Child", KEY_READ | KEY_WOW64_32KEY, &probe),
              RegStatus::Ok);
    EXPECT_NE(child32, nullptr);
}

TEST_F(Registry, NamesIgnoreCaseKeepTheirCaseAndAreBounded)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\\\KorVan\\");
    ASSERT_EQ(RegistrySetValue(key, "Alpha", REG_SZ, "1", 2), RegStatus::Ok);
    ASSERT_EQ(RegistrySetValue(key, "ALPHA", REG_SZ, "2", 2), RegStatus::Ok);

    HKEY same = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "SOFTWARE\\korvan", KEY_READ, &same), RegStatus::Ok);
    EXPECT_EQ(Read(same, "alpha"), std::string("2", 2));
    HKEY software = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "software", KEY_READ, &software), RegStatus::Ok);
    std::string name;
    ASSERT_EQ(RegistryEnumKey(software, 0, name), RegStatus::Ok);
    EXPECT_EQ(name, "KorVan");
    EXPECT_EQ(RegistryEnumKey(software, 1, name), RegStatus::NoMoreItems);
    EXPECT_NE(FileText().find(" Alpha "), std::string::npos) << "the first spelling is kept";

    const std::string longest(kRegistryMaxKeyName, 'k');
    const std::string tooLong(kRegistryMaxKeyName + 1, 'k');
    HKEY other = nullptr;
    EXPECT_EQ(RegistryCreateKey(HKEY_CURRENT_USER, longest.c_str(), KEY_READ, &other), RegStatus::Ok);
    m_opened.push_back(other);
    EXPECT_EQ(RegistryCreateKey(HKEY_CURRENT_USER, tooLong.c_str(), KEY_READ, &other), RegStatus::InvalidArgument);
}

TEST_F(Registry, QueryAnswersTheSizeAndRefusesASmallBuffer)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Korvan");
    ASSERT_EQ(RegistrySetValue(key, "IniPath", REG_SZ, "/home/u/ini", 12), RegStatus::Ok);
    uint32_t type = 0, size = 0;
    ASSERT_EQ(RegistryQueryValue(key, "IniPath", &type, nullptr, &size), RegStatus::Ok);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(type, static_cast<uint32_t>(REG_SZ));
    char small[4];
    size = sizeof small;
    EXPECT_EQ(RegistryQueryValue(key, "IniPath", nullptr, small, &size), RegStatus::MoreData);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(RegistryQueryValue(key, "Other", nullptr, nullptr, &size), RegStatus::NotFound);
    EXPECT_EQ(RegistryDeleteValue(key, "iniPATH"), RegStatus::Ok);
    EXPECT_EQ(Read(key, "IniPath"), "missing");
}

TEST_F(Registry, HandlesOnlyDoWhatTheirRightsAllow)
{
    Create(HKEY_CURRENT_USER, "A\\B");
    HKEY reader = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "A", KEY_READ, &reader), RegStatus::Ok);
    EXPECT_EQ(RegistrySetValue(reader, "v", REG_SZ, "x", 2), RegStatus::AccessDenied);
    EXPECT_EQ(RegistryDeleteKeyTree(reader), RegStatus::AccessDenied);
    HKEY sub = nullptr;
    EXPECT_EQ(RegistryCreateKey(reader, "C", KEY_READ, &sub), RegStatus::AccessDenied);
    ASSERT_EQ(RegistryCreateKey(reader, "B", KEY_READ, &sub), RegStatus::Ok) << "an existing key just opens";
    m_opened.push_back(sub);
    HKEY writer = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "A", KEY_SET_VALUE, &writer), RegStatus::Ok);
    EXPECT_EQ(Read(writer, "v"), "missing");
    std::string name;
    EXPECT_EQ(RegistryEnumKey(writer, 0, name), RegStatus::AccessDenied);

    // Closed or made-up handles are refused, not followed.
    HKEY closed = nullptr;
    ASSERT_EQ(RegistryOpenKey(HKEY_CURRENT_USER, "A", KEY_READ, &closed), RegStatus::Ok);
    EXPECT_EQ(RegistryCloseKey(closed), RegStatus::Ok);
    EXPECT_EQ(RegistryCloseKey(closed), RegStatus::InvalidArgument);
    EXPECT_EQ(RegistryOpenKey(closed, "B", KEY_READ, &sub), RegStatus::InvalidArgument);
    EXPECT_EQ(RegistryCloseKey(HKEY_CURRENT_USER), RegStatus::Ok);
}

TEST_F(Registry, DeletingATreeTakesSubKeysAndValuesAndNothingElse)
{
    HKEY leaf = Create(HKEY_CURRENT_USER, "Software\\Korvan\\Classes\\Leaf");
    ASSERT_EQ(RegistrySetValue(leaf, "v", REG_SZ, "x", 2), RegStatus::Ok);
    HKEY sibling = Create(HKEY_CURRENT_USER, "Software\\Korvan\\Keep");
    ASSERT_EQ(RegistrySetValue(sibling, "v", REG_SZ, "y", 2), RegStatus::Ok);

    HKEY classes = nullptr;
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software\\Korvan\\Classes", KEY_ALL_ACCESS, &classes), RegStatus::Ok);
    ASSERT_EQ(RegistryDeleteKeyTree(classes), RegStatus::Ok);
    EXPECT_EQ(Read(leaf, "v"), "missing");
    EXPECT_EQ(RegistrySetValue(leaf, "v", REG_SZ, "x", 2), RegStatus::NotFound);
    EXPECT_EQ(RegistryDeleteKeyTree(classes), RegStatus::NotFound);
    HKEY probe = nullptr;
    EXPECT_EQ(Open(HKEY_CURRENT_USER, "Software\\Korvan\\Classes", KEY_READ, &probe), RegStatus::NotFound);
    EXPECT_EQ(Read(sibling, "v"), std::string("y", 2));
    EXPECT_EQ(RegistryDeleteKeyTree(HKEY_CURRENT_USER), RegStatus::AccessDenied);
}

TEST_F(Registry, HardwareBranchListsOneReadOnlyKeyPerProcessor)
{
    const unsigned processors = RegistryProcessorCount();
    EXPECT_GE(processors, 1u);
    for (uint32_t view : {0u, KEY_WOW64_32KEY}) {
        HKEY cpus = nullptr;
        ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, "hardware\\DESCRIPTION\\System\\CentralProcessor", KEY_READ | view, &cpus),
                  RegStatus::Ok);
        std::string name;
        unsigned count = 0;
        while (RegistryEnumKey(cpus, count, name) == RegStatus::Ok) {
            EXPECT_EQ(name, std::to_string(count));
            ++count;
        }
        EXPECT_EQ(count, processors);
    }
    const std::string base = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\";
    HKEY key = nullptr;
    EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, (base + "0").c_str(), KEY_READ, &key), RegStatus::Ok);
    EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, (base + std::to_string(processors)).c_str(), KEY_READ, &key),
              RegStatus::NotFound);
    EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, (base + "00").c_str(), KEY_READ, &key), RegStatus::NotFound);
    EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, (base + "0").c_str(), KEY_WRITE, &key), RegStatus::AccessDenied);
    EXPECT_EQ(RegistryCreateKey(HKEY_LOCAL_MACHINE, "HARDWARE\\Mine", KEY_WRITE, &key), RegStatus::AccessDenied);

    Create(HKEY_LOCAL_MACHINE, "SOFTWARE");
    HKEY machine = nullptr;
    ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, "", KEY_READ, &machine), RegStatus::Ok);
    std::string first, second, none;
    EXPECT_EQ(RegistryEnumKey(machine, 0, first), RegStatus::Ok);
    EXPECT_EQ(RegistryEnumKey(machine, 1, second), RegStatus::Ok);
    EXPECT_EQ(RegistryEnumKey(machine, 2, none), RegStatus::NoMoreItems);
    EXPECT_EQ(first + "," + second, "HARDWARE,SOFTWARE");
}

TEST_F(Registry, DamagedStoreReadsAsEmptyAndIsReplacedOnTheNextWrite)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Korvan");
    ASSERT_EQ(RegistrySetValue(key, "v", REG_SZ, "ok", 3), RegStatus::Ok);
    const std::string good = FileText();
    ASSERT_NE(good.find("END\n"), std::string::npos);

    const std::string damaged[] = {
        good.substr(0, good.size() / 2),                // torn write: no END
        good.substr(0, good.size() - 4),                // END missing
        good + "K 64 HKEY_CURRENT_USER X\n",            // records after END
        "garbage\n",
        "",
        std::string("KORVAN-REGISTRY 1\nV 64 HKEY_CURRENT_USER Software v 1 %G1\nEND\n"),
        std::string("KORVAN-REGISTRY 1\nK 64 HKEY_NOWHERE Software\nEND\n"),
        std::string("KORVAN-REGISTRY 1\nK 16 HKEY_CURRENT_USER Software\nEND\n"),
        std::string("KORVAN-REGISTRY 1\nV 64 HKEY_CURRENT_USER Software v x 1\nEND\n"),
        std::string("KORVAN-REGISTRY 1\nK 64 HKEY_CURRENT_USER a\\\\b\nEND\n"),
        std::string("KORVAN-REGISTRY 1\nK 64 HKEY_CURRENT_USER Software  \nEND\n"),
        std::string("KORVAN-REGISTRY 1\0\nEND\n", 23),
    };
    int n = 0;
    for (const std::string& text : damaged) {
        const fs::path folder = TestHome() / ("registry-damaged-" + std::to_string(++n));
        fs::create_directories(folder);
        std::ofstream(folder / fs::path(RegistryStore::FilePath()).filename(), std::ios::binary) << text;
        UseFolder(folder);
        HKEY probe = nullptr;
        EXPECT_EQ(RegistryOpenKey(HKEY_CURRENT_USER, "Software", KEY_READ, &probe), RegStatus::NotFound) << text;
        EXPECT_EQ(Read(key, "v"), "missing") << text;
    }
    HKEY fresh = Create(HKEY_CURRENT_USER, "Software\\New");
    ASSERT_EQ(RegistrySetValue(fresh, "w", REG_DWORD, "\x01\x00\x00\x00", 4), RegStatus::Ok);
    RegistryStore check;
    EXPECT_TRUE(check.Parse(FileText()));
    ASSERT_NE(check.Find(RegistryViewIndex::Bits64, RegistryRootIndex::CurrentUser, {"software", "new"}), nullptr);
}

TEST_F(Registry, AFailedWriteIsReportedAndLeavesNoTemporaryFile)
{
    // A folder where the store file should be: every replacement fails.
    fs::create_directories(RegistryStore::FilePath());
    HKEY key = nullptr;
    EXPECT_EQ(RegistryCreateKey(HKEY_CURRENT_USER, "Software", KEY_ALL_ACCESS, &key), RegStatus::StoreError);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegistryOpenKey(HKEY_CURRENT_USER, "Software", KEY_READ, &key), RegStatus::NotFound);
    EXPECT_EQ(RegistrySetValue(HKEY_CURRENT_USER, "v", REG_SZ, "x", 2), RegStatus::StoreError);
    for (const auto& entry : fs::directory_iterator(m_folder))
        EXPECT_TRUE(entry.path().filename() == "registry.txt" || entry.path().filename() == "registry.lock")
            << entry.path();

    // A settings folder that cannot be made.
    UseFolder(m_folder / "plain-file");
    fs::remove(m_folder);
    std::ofstream(m_folder) << "x";
    setenv("KORVAN_HOME", (m_folder / "sub").c_str(), 1);
    EXPECT_EQ(RegistrySetValue(HKEY_CURRENT_USER, "v", REG_SZ, "x", 2), RegStatus::StoreError);
}

TEST_F(Registry, ConcurrentWritersLoseNoValue)
{
    constexpr int kThreads = 8, kValues = 16;
    Create(HKEY_CURRENT_USER, "Software\\Korvan");
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &failures] {
            HKEY key = nullptr;
            if (RegistryOpenKey(HKEY_CURRENT_USER, "Software\\Korvan", KEY_ALL_ACCESS, &key) != RegStatus::Ok) {
                ++failures;
                return;
            }
            for (int i = 0; i < kValues; ++i) {
                const uint32_t value = static_cast<uint32_t>(t * 100 + i);
                const std::string name = std::to_string(t) + "-" + std::to_string(i);
                if (RegistrySetValue(key, name.c_str(), REG_DWORD, &value, 4) != RegStatus::Ok)
                    ++failures;
            }
            RegistryCloseKey(key);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);

    RegistryStore check;
    ASSERT_TRUE(check.Parse(FileText()));
    const RegistryNode* node =
        check.Find(RegistryViewIndex::Bits64, RegistryRootIndex::CurrentUser, {"Software", "Korvan"});
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->values.size(), static_cast<size_t>(kThreads * kValues));
}

} // namespace
