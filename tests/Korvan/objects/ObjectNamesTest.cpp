#include "ObjectNames.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectPage.h"

namespace {

struct NameCase {
    const char* name;
    int maxLength;
    int illegal;
    const char* prefix; // text before the message when reported
};

TEST(ObjectNames, CheckObjectNameTable)
{
    const std::string longName(301, 'A');
    const std::string fullName(300, 'A');
    const NameCase cases[] = {
        {"X1", 300, 0, ""},
        {"A$B", 300, 0, ""},
        {"_X", 300, 0, ""},
        {"C", 300, 0, ""},
        {"RESID", 300, 0, ""},
        {fullName.c_str(), 300, 0, ""},
        {longName.c_str(), 300, 1, longName.c_str()},
        {"ABCDE", 4, 1, "ABCDE"},
        {"1X", 300, 1, "1X"},
        {"$X", 300, 1, "$X"},
        {"X-1", 300, 1, "X-1"},
        {"x1", 300, 1, "x1"},
        {"Exp", 300, 1, "Exp"},
        {"EXP", 300, 1, "EXP"},
        {"UNTITLED", 300, 1, "UNTITLED"},
        {"CAF\xC3\x89", 300, 1, "CAF\xC3\x89"},
        {"", 300, 1, "An empty string"},
        {"   ", 300, 1, "An empty string"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckObjectName(c.name, 0, c.maxLength), c.illegal);
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_EQ(CheckObjectName(c.name, 1, c.maxLength), c.illegal);
        EXPECT_EQ(ErrorCode(), c.illegal ? kErrIllegalName : 0);
        EXPECT_STREQ(CurrentError().prefix.optr(), c.prefix);
        ClearError();
    }
}

TEST(ObjectNames, ReservedWordsMatchOnlyUpperCaseAndDefaultsOnRequest)
{
    EXPECT_EQ(IsReservedName("EXP", 0), 1);
    EXPECT_EQ(IsReservedName(vstring("AND"), 0), 1);
    EXPECT_EQ(IsReservedName("exp", 0), 0);
    EXPECT_EQ(IsReservedName("Exp", 1), 0);
    EXPECT_EQ(IsReservedName("C", 0), 0);
    EXPECT_EQ(IsReservedName("RESID", 0), 0);
    EXPECT_EQ(IsReservedName("C", 1), 1);
    EXPECT_EQ(IsReservedName(vstring("RESID"), 1), 1);
    EXPECT_EQ(IsReservedName(static_cast<const char*>(nullptr), 1), 0);
}

TEST(ObjectNames, FileBaseNamesThatNameDevices)
{
    struct Case {
        const char* path;
        int reserved;
        const char* prefix;
    };
    const Case cases[] = {
        {"com3", 1, "\"COM3\""},
        {"/data/work/nul.kwf", 1, "\"NUL\""},
        {"\"/tmp/Com3.txt\"", 1, "\"COM3\""},
        {"clocks", 1, "\"CLOCKS\""},
        {"/data/console.kwf", 0, ""},
        {"/data/com10", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CheckFileBaseName(c.path, 0), c.reserved);
        EXPECT_EQ(CheckFileBaseName(c.path, 1), c.reserved);
        EXPECT_EQ(ErrorCode(), c.reserved ? kErrReservedDeviceName : 0);
        EXPECT_STREQ(CurrentError().prefix.optr(), c.prefix);
        ClearError();
    }
    EXPECT_EQ(IsReservedDeviceName(nullptr), 0);
    EXPECT_EQ(IsReservedDeviceName("lpt9"), 1);
}

TEST(ObjectNames, FetchNamesUnderTheFetchLimit)
{
    EXPECT_EQ(IsUnusableFetchName("GDP"), 0);
    EXPECT_EQ(IsUnusableFetchName("C"), 1);
    EXPECT_EQ(IsUnusableFetchName("RESID"), 1);
    EXPECT_EQ(IsUnusableFetchName("ABCDEFGHIJKLMNOPQRSTUVWXY", 24), 1);
    EXPECT_EQ(IsUnusableFetchName("ABCDEFGHIJKLMNOPQRSTUVWX", 24), 0);
    EXPECT_EQ(ErrorCode(), 0);
}

// A page that knows only which names it holds.
class NamesPage : public ObjectPage, public PageDirectory {
public:
    explicit NamesPage(std::set<std::string> names) : m_names(std::move(names)) { InstallPageDirectory(this); }
    ~NamesPage() { InstallPageDirectory(nullptr); }

    nobject& PageObject() override { return m_holder; }
    ObjectPage* ActivePage() override { return this; }
    bool ContainsObject(const nobject&) override { return false; }
    bool IsLoading() const override { return false; }
    void MarkWindowForRefresh() override {}
    void SetChanged() override {}
    void ContentsChanged() override {}
    nobject* SampleObject() override { return nullptr; }
    nobject* CoefVector() override { return nullptr; }
    nobject* ResidSeries() override { return nullptr; }
    nobject* ConstSeries() override { return nullptr; }
    nobject* FindObject(const char* name) override { return m_names.count(name) ? &m_holder : nullptr; }
    bool RemoveEntry(nobject&, PageList) override { return false; }
    bool AddEntry(nobject&, PageList) override { return false; }
    void DetachObject(nobject&) override {}

    ObjectPage* CurrentPage() override { return this; }
    bool IsLoadingWorkfile() override { return false; }
    bool IsActivePageSpecial(const nobject&) override { return false; }
    bool IsRefreshSuspended() override { return false; }

private:
    std::set<std::string> m_names;
    nobject m_holder{8};
};

struct RepairCase {
    const char* text;
    const char* result;
};

void ExpectRepairs(const RepairCase* cases, size_t count, int skipPageCheck, int allowDefaults, int maxLength = 300)
{
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].text);
        vstring text(cases[i].text);
        MakeValidName(text, skipPageCheck, allowDefaults, maxLength);
        EXPECT_STREQ(text.optr(), cases[i].result);
        EXPECT_EQ(ErrorCode(), 0);
    }
}

TEST(ObjectNames, MakeValidNameWithoutPage)
{
    const RepairCase cases[] = {
        {"123", "NUM123"},
        {"-5", "NUM_5"},
        {"1st quarter", "_1ST_QUARTER"},
        {"caf\xC3\xA9 au lait", "CAFE_AU_LAIT"},
        {"Stra\xC3\x9F" "e", "STRASE"},
        {"\xC5\xA0koda", "SKODA"},
        {"\xE2\x82\xAC" "rate", "_RATE"},
        {"gdp-real", "GDP_REAL"},
        {"  gdp$  ", "GDP$"},
        {"$x", "_X"},
        {"and", "AND01"},
        {"resid", "RESID01"},
        {"", ""},
        {"   ", ""},
    };
    ExpectRepairs(cases, std::size(cases), 0, 0);

    const RepairCase defaultsAllowed[] = {{"resid", "RESID"}, {"c", "C"}};
    ExpectRepairs(defaultsAllowed, std::size(defaultsAllowed), 0, 1);

    const RepairCase cut[] = {{"abcdef", "ABCD"}, {"1abc", "_1AB"}};
    ExpectRepairs(cut, std::size(cut), 0, 0, 4);
}

TEST(ObjectNames, MakeValidNameAvoidsNamesTakenInThePage)
{
    NamesPage page({"GDP", "AND01", "GDP01"});
    const RepairCase cases[] = {
        {"gdp", "GDP02"},
        {"and", "AND02"},
        {"cpi", "CPI"},
    };
    ExpectRepairs(cases, std::size(cases), 0, 0);
    // The page is not consulted for free names, but still for reserved ones.
    const RepairCase skipped[] = {{"gdp", "GDP"}, {"and", "AND02"}};
    ExpectRepairs(skipped, std::size(skipped), 1, 0);
    EXPECT_STREQ(UniqueNameInPage(page, "").optr(), "VAR01");
}

TEST(ObjectNames, RepairedNamesPassTheCheck)
{
    const char* texts[] = {"x y", "9", "\xC3\x9F", "\xC3\xBF\xC3\xA0", "a\xFF\xFE", "\xC3", "NA", "e-mail@home"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        vstring text(t);
        MakeValidName(text, 1, 0);
        EXPECT_EQ(CheckObjectName(text, 0), 0) << text.optr();
    }
}

TEST(ObjectNames, ConversionMethodNames)
{
    EXPECT_STREQ(ConvertHiLoName(0x0103), "first");
    EXPECT_STREQ(ConvertLoHiName(0x0103), "const_a");
    EXPECT_STREQ(ConvertLoHiName(0x1700), "none");
    EXPECT_STREQ(ConvertHiLoName(0x0009), "splitlast");
    EXPECT_STREQ(ConvertHiLoName(0x000A), "");
    EXPECT_STREQ(ConvertLoHiName(0x1200), "chowlin_s");
    EXPECT_STREQ(ConvertLoHiName(0x1300), "");
    EXPECT_STREQ(ConvertLoHiName(0xFF00), "");
}

} // namespace
