#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "PrivateProfile.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

class PrivateProfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = TestHome() / "profile";
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_path = (m_folder / "test.ini").string();
    }

    // nullptr: no file.
    void Put(const char* text)
    {
        fs::remove(m_path);
        if (text)
            std::ofstream(m_path, std::ios::binary) << text;
    }

    std::string Contents() const
    {
        std::ifstream in(m_path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    std::string Read(const char* section, const char* key, const char* fallback = "dflt", uint32_t size = 256)
    {
        std::vector<char> buffer(size + 1, 'X');
        const uint32_t n = GetPrivateProfileStringA(section, key, fallback, buffer.data(), size, m_path.c_str());
        EXPECT_EQ(buffer[n], '\0');
        return std::string(buffer.data(), n);
    }

    // Files in the folder other than the profile itself.
    std::vector<std::string> Strays() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            if (entry.path().string() != m_path)
                names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path m_folder;
    std::string m_path;
};

struct ReadCase {
    const char* label;
    const char* file; // nullptr: no file
    const char* section;
    const char* key;
    const char* expected;
};

TEST_F(PrivateProfileTest, ReadsValuesOrTheDefault)
{
    const char* const kFile = "; note\n[Options]\nWarnMatrix=0\n  Popup Delay  =  250  \n"
                              "Spec=type(user=a,code=b)\nQuoted=\"  x \"\n;Hidden=1\nBare\n"
                              "[Options]\nLate=1\n[Empty]\n";
    const ReadCase cases[] = {
        {"missing file", nullptr, "Options", "WarnMatrix", "dflt"},
        {"missing section", kFile, "History", "WarnMatrix", "dflt"},
        {"missing key", kFile, "Options", "WarnList", "dflt"},
        {"plain", kFile, "Options", "WarnMatrix", "0"},
        {"names without case", kFile, "OPTIONS", "warnmatrix", "0"},
        {"blanks around name and value", kFile, "options", "popup delay", "250"},
        {"value holding =", kFile, "Options", "Spec", "type(user=a,code=b)"},
        {"enclosing quotes dropped", kFile, "Options", "Quoted", "  x "},
        {"comment is no key", kFile, "Options", ";Hidden", "dflt"},
        {"line without =", kFile, "Options", "Bare", "dflt"},
        {"first of two sections", kFile, "Options", "Late", "dflt"},
        {"CR LF lines", "[S]\r\nk=v\r\n", "S", "k", "v"},
        {"empty value", "[S]\nk=\n", "S", "k", ""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        Put(c.file);
        EXPECT_EQ(Read(c.section, c.key), c.expected);
    }
    Put(nullptr);
    EXPECT_EQ(Read("S", "k", "none  "), "none") << "trailing blanks of the default go";
    EXPECT_EQ(Read("S", "k", nullptr), "");
}

TEST_F(PrivateProfileTest, CutsWhatDoesNotFit)
{
    Put("[A]\nlong=abcdefgh\n[Bee]\none=1\ntwo=2\n");
    EXPECT_EQ(Read("A", "long", "", 5), "abcd");

    char list[64];
    uint32_t n = GetPrivateProfileStringA(nullptr, nullptr, "", list, sizeof list, m_path.c_str());
    EXPECT_EQ(std::string(list, n + 1), std::string("A\0Bee\0\0", 7));
    n = GetPrivateProfileStringA("bee", nullptr, "", list, sizeof list, m_path.c_str());
    EXPECT_EQ(std::string(list, n + 1), std::string("one\0two\0\0", 9));
    n = GetPrivateProfileStringA("bee", nullptr, "", list, 6, m_path.c_str());
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(std::string(list, 6), std::string("one\0\0\0", 6));

    n = GetPrivateProfileSectionA("BEE", list, sizeof list, m_path.c_str());
    EXPECT_EQ(std::string(list, n + 1), std::string("one=1\0two=2\0\0", 13));
    n = GetPrivateProfileSectionA("BEE", list, 9, m_path.c_str());
    EXPECT_EQ(n, 7u);
    EXPECT_EQ(std::string(list, 9), std::string("one=1\0t\0\0", 9));
    EXPECT_EQ(GetPrivateProfileSectionA("none", list, sizeof list, m_path.c_str()), 0u);
    EXPECT_EQ(list[0], '\0');
}

TEST_F(PrivateProfileTest, ReadsIntegers)
{
    struct {
        const char* value; // nullptr: no key
        int expected;
    } const cases[] = {
        {"42", 42}, {"-5", -5}, {"+7", 7}, {" 0x1F", 31}, {"12abc", 12}, {"abc", 0},
        {"", -111}, {nullptr, -111}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        Put(c.value ? (std::string("[S]\nk=") + c.value + "\n").c_str() : "[S]\n");
        EXPECT_EQ(GetPrivateProfileIntA("s", "K", -111, m_path.c_str()), c.expected);
    }
}

struct WriteCase {
    const char* label;
    const char* before; // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST_F(PrivateProfileTest, WritesOnlyWhatChanges)
{
    const WriteCase cases[] = {
        {"new file", nullptr, "S", "k", "v", "[S]\nk=v\n"},
        {"overwrite keeps the rest", "; c\n[S]\na=1\nk=old ; x\n[T]\nk=t\n", "S", "k", "new",
         "; c\n[S]\na=1\nk=new\n[T]\nk=t\n"},
        {"stored spelling kept", "[Sec]\n  Key = 1\n", "SEC", "key", "2", "[Sec]\nKey=2\n"},
        {"new key before blank lines", "[A]\nx=1\n\n[B]\ny=2\n", "A", "z", "3", "[A]\nx=1\nz=3\n\n[B]\ny=2\n"},
        {"new section at the end", "[A]\nx=1\n", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
        {"value with = and blanks", "[A]\n", "A", "k", "a = b  c", "[A]\nk=a = b  c\n"},
        {"delete key", "[A]\nx=1\ny=2\n", "A", "X", nullptr, "[A]\ny=2\n"},
        {"delete section", "[A]\nx=1\n; about A\n[B]\ny=2\n", "a", nullptr, nullptr, "[B]\ny=2\n"},
        {"delete missing key", "[A]\r\nx=1\r\n", "A", "q", nullptr, "[A]\r\nx=1\r\n"},
        {"delete missing section", "[A]\r\nx=1\r\n", "Q", nullptr, nullptr, "[A]\r\nx=1\r\n"},
        {"CR LF file rewritten with LF", "[A]\r\nx=1\r\n", "A", "x", "2", "[A]\nx=2\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.label);
        Put(c.before);
        EXPECT_NE(WritePrivateProfileStringA(c.section, c.key, c.value, m_path.c_str()), 0);
        EXPECT_EQ(Contents(), c.after);
        EXPECT_TRUE(Strays().empty());
    }
    Put(nullptr);
    WritePrivateProfileStringA("A", "k", "a = b  c", m_path.c_str());
    EXPECT_EQ(Read("a", "K"), "a = b  c");
}

TEST_F(PrivateProfileTest, RefusesTextsThatWouldNotReadBack)
{
    const char* const kBefore = "[A]\nx=1\n";
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A", "x", "1\n[Evil]\ny=2"}, {"A", "x", "1\r"},  {"A", "x=y", "1"},     {"A", "[x", "1"},
        {"A", ";x", "1"},             {"A]", "x", "1"},   {"A\nB", "x", "1"},    {"A", "x\ny", nullptr},
    };
    for (const auto& c : cases) {
        Put(kBefore);
        EXPECT_EQ(WritePrivateProfileStringA(c.section, c.key, c.value, m_path.c_str()), 0) << c.section << "/" << c.key;
        EXPECT_EQ(Contents(), kBefore);
    }
}

TEST_F(PrivateProfileTest, FailedWriteLeavesTheOldFile)
{
    const std::string before = "; settings\n[Options]\nWarnMatrix=0\n";
    Put(before.c_str());
    const std::string value(200, 'v');
    const size_t newSize = before.size() + std::string("Big=").size() + value.size() + 1;

    // Fail the new file's writing at every length it reaches.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    std::vector<int> results;
    for (rlim_t limit = 0; limit < newSize; limit += 7) {
        rlimit low = saved;
        low.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &low);
        results.push_back(WritePrivateProfileStringA("Options", "Big", value.c_str(), m_path.c_str()));
        setrlimit(RLIMIT_FSIZE, &saved);
        if (Contents() != before)
            results.back() = -1;
    }
    std::signal(SIGXFSZ, oldHandler);
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], 0) << "limit " << i * 7;
    EXPECT_TRUE(Strays().empty());
    EXPECT_NE(WritePrivateProfileStringA("Options", "Big", value.c_str(), m_path.c_str()), 0);
    EXPECT_EQ(Contents().size(), newSize);

    // A path that is a folder is never replaced.
    const std::string folderPath = (m_folder / "sub.ini").string();
    fs::create_directory(folderPath);
    EXPECT_EQ(WritePrivateProfileStringA("A", "k", "v", folderPath.c_str()), 0);
    EXPECT_TRUE(fs::is_directory(folderPath));
    // Nor can a file be made in a missing folder.
    EXPECT_EQ(WritePrivateProfileStringA("A", "k", "v", (m_folder / "no" / "x.ini").c_str()), 0);
}

TEST_F(PrivateProfileTest, WriteKeepsPermissionsAndFollowsLinks)
{
    Put("[A]\nx=1\n");
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string link = (m_folder / "link.ini").string();
    fs::create_symlink(m_path, link);
    EXPECT_NE(WritePrivateProfileStringA("A", "x", "2", link.c_str()), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(), "[A]\nx=2\n");
    EXPECT_EQ(fs::status(m_path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

} // namespace
