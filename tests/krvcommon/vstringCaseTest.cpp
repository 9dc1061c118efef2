#include <gtest/gtest.h>

#include <string>

#include "FakeHost.h"
#include "krvcommon.h"
#include "vstring.h"

namespace {

class VStringCase : public testing::Test {
protected:
    void SetUp() override { krvcommon_initialize(nullptr); }
};

// A host whose locale maps the Latin-1 letters 0xE0-0xFE (not 0xF7) to
// 0xC0-0xDE, so tests can see where the host's mapping is used.
class Latin1Host : public FakeHost {
public:
    char* CharUpper(char* textOrChar) override { return Map(textOrChar, true); }
    char* CharLower(char* textOrChar) override { return Map(textOrChar, false); }

private:
    static unsigned char MapByte(unsigned char c, bool upper)
    {
        if (upper && ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)))
            return static_cast<unsigned char>(c - 32);
        if (!upper && ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)))
            return static_cast<unsigned char>(c + 32);
        return c;
    }
    static char* Map(char* textOrChar, bool upper)
    {
        const auto value = reinterpret_cast<uintptr_t>(textOrChar);
        if (value < 65536)
            return reinterpret_cast<char*>(static_cast<uintptr_t>(MapByte(static_cast<unsigned char>(value), upper)));
        for (char* p = textOrChar; *p; ++p)
            *p = static_cast<char>(MapByte(static_cast<unsigned char>(*p), upper));
        return textOrChar;
    }
};

class ScopedLatin1Host {
public:
    ScopedLatin1Host() { krvcommon_initialize(&host); }
    ~ScopedLatin1Host() { krvcommon_initialize(nullptr); }
    Latin1Host host;
};

TEST_F(VStringCase, WholeTextCaseKeepsUtf8WithoutHost)
{
    vstring s("Gr\xC3\xBC\xC3\x9F" "e x");
    EXPECT_STREQ(s.upr().optr(), "GR\xC3\xBC\xC3\x9F" "E X");
    EXPECT_STREQ(s.lwr().optr(), "gr\xC3\xBC\xC3\x9F" "e x");
    EXPECT_STREQ(s.MakeUpper().optr(), "GR\xC3\xBC\xC3\x9F" "E X");
    vstring empty;
    EXPECT_TRUE(empty.upr().isNull());
}

TEST_F(VStringCase, WholeTextCaseUsesHost)
{
    ScopedLatin1Host latin1;
    vstring s("caf\xE9");
    EXPECT_STREQ(s.upr().optr(), "CAF\xC9");
    char buf[8];
    EXPECT_STREQ(vstring("\xC9t\xC9").cpylwr(buf), "\xE9t\xE9");
    EXPECT_STREQ(vstring("\xE9t\xE9").cpyupr(buf), "\xC9T\xC9");
    vstring put;
    EXPECT_STREQ(put.putUpr("d\xE9j\xE0").optr(), "D\xC9J\xC0");
    // The quote-aware forms use the ASCII rule only.
    vstring nq("\xE9t\xE9");
    EXPECT_STREQ(nq.uprnq().optr(), "\xE9T\xE9");
}

TEST_F(VStringCase, CaseOutsideQuotes)
{
    struct Case {
        const char *text, *upper, *lower;
    };
    const Case cases[] = {
        {"a \"b\" c", "A \"b\" C", "a \"b\" c"},
        {"Ab \"Cd", "AB \"Cd", "ab \"Cd"},
        {"x\"\"y", "X\"\"Y", "x\"\"y"},
        {"\x93x\x94y", "\x93X\x94Y", "\x93x\x94y"}, // curly quotes are plain bytes here
    };
    for (const Case& c : cases) {
        vstring up(c.text), down(c.text);
        EXPECT_STREQ(up.uprnq().optr(), c.upper) << c.text;
        EXPECT_STREQ(down.lwrnq().optr(), c.lower) << c.text;
    }
    vstring putNq;
    EXPECT_STREQ(putNq.putUprnq("a\"b\"").optr(), "A\"b\"");
    char buf[16];
    EXPECT_STREQ(vstring("AB\"CD\"").cpylwrnq(buf), "ab\"CD\"");

    ScopedFakeHost fake;
    fake.host.codePage = 1252;
    vstring curly("\x93x\x94y");
    EXPECT_STREQ(curly.mbuprnq().optr(), "\x93x\x94Y");
}

TEST_F(VStringCase, DialogCaseFollowsHostSetting)
{
    char buf[16];
    vstring noHost("ab \"cd\"");
    EXPECT_STREQ(noHost.dlgCase(0).optr(), "AB \"cd\"");

    ScopedFakeHost fake;
    fake.host.hostValues["pKorvanIni->DlgLowerCase"] = "1";
    vstring lower("AB \"CD\"");
    EXPECT_STREQ(lower.dlgCase(0).optr(), "ab \"CD\"");
    EXPECT_STREQ(vstring("XY").cpyDlgCase(buf, 0), "xy");
    fake.host.hostValues["pKorvanIni->DlgLowerCase"] = "0";
    EXPECT_STREQ(vstring("xy").cpyDlgCase(buf, 0), "XY");

    vstring sheet("AbC");
    EXPECT_STREQ(sheet.sheetCase().optr(), "abc");
}

TEST_F(VStringCase, CapitalizeAndTitleCase)
{
    vstring cap("hELLO wORLD");
    EXPECT_STREQ(cap.capitalize().optr(), "Hello world");

    struct Case {
        const char* text;
        int firstWordOnly, lowerRest;
        const char* expected;
    };
    const Case cases[] = {
        {"hELLO wORLD", 0, 0, "HELLO WORLD"},
        {"hELLO wORLD", 0, 1, "Hello World"},
        {"  hELLO wORLD", 1, 1, "  Hello wORLD"},
        {"a\tb\nc", 0, 0, "A\tB\nC"},
        {"\xE9t\xE9 x", 0, 1, "\xC9t\xE9 X"},
    };
    ScopedLatin1Host latin1;
    for (const Case& c : cases) {
        vstring s(c.text);
        EXPECT_STREQ(s.titleCase(c.firstWordOnly, c.lowerRest).optr(), c.expected) << c.text;
    }
}

TEST_F(VStringCase, MixedCaseAndCopies)
{
    EXPECT_EQ(vstring("aB").isMixedCase(), 1);
    EXPECT_EQ(vstring("ab1").isMixedCase(), 0);
    EXPECT_EQ(vstring("AB").isMixedCase(), 0);
    EXPECT_EQ(vstring("12").isMixedCase(), 0);
    EXPECT_EQ(vstring().isMixedCase(), 0);

    char buf[8] = "zzzzzzz";
    vstring("abc").cpy(buf, 1);
    EXPECT_STREQ(buf, "abczzzz");
    EXPECT_STREQ(vstring("abc").cpy(buf), "abc");
    EXPECT_STREQ(vstring().cpy(buf), "");
}

} // namespace
