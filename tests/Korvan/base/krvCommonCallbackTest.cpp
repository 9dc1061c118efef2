#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "ErrorState.h"
#include "ThreadState.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

namespace {

class KrvCommonCallbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        krvcommon_initialize(&host);
        ResetErrorRecord(CurrentError());
    }
    void TearDown() override { ResetErrorRecord(CurrentError()); }

    krvCommonCallback& host = TheKrvCommonCallback();
};

// Runs `body` on a thread of its own, so that it starts from fresh state.
template <typename Body>
void OnFreshThread(Body body)
{
    std::thread thread(body);
    thread.join();
}

TEST_F(KrvCommonCallbackTest, LibraryAndProgramShareOneRing)
{
    OnFreshThread([] {
        vstring* first = &::NextTempString(); // through the library
        for (int i = 1; i < kThreadRingSize; ++i) {
            vstring* slot = i % 2 ? &NextRingString() : &::NextTempString();
            EXPECT_NE(slot, first) << i;
        }
        EXPECT_EQ(&NextRingString(), first) << "the 97th temporary reuses the first slot";
    });
}

TEST_F(KrvCommonCallbackTest, ScratchGrowsByTheRule)
{
    OnFreshThread([] {
        EXPECT_EQ(_psTempBufLen2(), 131040);
        std::strcpy(_psTempBuf2(), "kept");
        EXPECT_EQ(EnsureScratch(1000), 1) << "already large enough";
        EXPECT_EQ(EnsureScratch(131040), 1);
        EXPECT_EQ(_psTempBufLen2(), 163800) << "a quarter of the length, more than the step";
        EXPECT_STREQ(_psTempBuf2(), "kept");
        EXPECT_EQ(TheKrvCommonCallback().EnsureTempBuffer(70000000, 8192), 0);
        EXPECT_EQ(_psTempBufLen2(), 163800) << "a refused request leaves the buffer";
        EXPECT_EQ(TheKrvCommonCallback().EnsureTempBuffer(200000, 0), 1);
        EXPECT_EQ(_psTempBufLen2(), 200000 + 163800 / 4);
        EXPECT_STREQ(_psTempBuf2(), "kept");
    });
}

TEST_F(KrvCommonCallbackTest, LibraryErrorsLandInTheThreadsRecord)
{
    HostSetErrorCode(2121);
    EXPECT_EQ(ErrorCode(), 2121);
    EXPECT_EQ(HostErrorCode(), 2121);
    EXPECT_EQ(std::string(FormatErrorMessage().optr()), "String too large");

    host.SetErrorText(415, "", "a/../..");
    EXPECT_EQ(std::string(FormatErrorMessage().optr()), "Illegal path specification a/../..");

    ResetErrorRecord(CurrentError());
    SetError(kErrSticky);
    host.SetErrorVText(5, vstring("x"), vstring("y"));
    host.SetErrorCode(6);
    EXPECT_EQ(ErrorCode(), kErrSticky);
    EXPECT_EQ(CurrentError().prefix, "");
}

TEST_F(KrvCommonCallbackTest, ExpressionsWithoutTheInterpreter)
{
    int refersToData = -1;
    EXPECT_DOUBLE_EQ(host.EvaluateExpression(vstring("12.5%"), &refersToData), 0.125);
    EXPECT_EQ(refersToData, 0);
    EXPECT_EQ(ErrorCode(), 0);

    EXPECT_TRUE(ISNA(host.EvaluateExpression(vstring(), nullptr)));
    EXPECT_EQ(ErrorCode(), 0) << "an empty text is NA without an error";

    EXPECT_TRUE(ISNA(host.EvaluateExpression(vstring("x+1"), nullptr)));
    EXPECT_EQ(ErrorCode(), 1343);
    EXPECT_EQ(std::string(FormatErrorMessage().optr()),
              "Not available for \"x+1\": expressions need the program interpreter.");

    EXPECT_TRUE(ISNA(host.EvaluateExpression(vstring("5%"), nullptr)))
        << "nothing is evaluated while an error is pending";
    EXPECT_EQ(ErrorCode(), 1343);
}

TEST_F(KrvCommonCallbackTest, TextComparison)
{
    struct {
        const char* a;
        const char* b;
        int expected;
    } const cases[] = {
        {"abc", "abd", 1}, {"a", "B", 1},  {"B", "a", 3},     {"abc", "ABC", 1},
        {"ABC", "abc", 3}, {"abc", "abc", 2}, {"ab", "abc", 1}, {"", "", 2},
        {"x\xc3\xa9", "x\xc3\xa8", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host.CompareText(c.a, -1, c.b, -1), c.expected) << c.a << " " << c.b;
        EXPECT_EQ(host.CompareText(c.a, static_cast<int>(std::strlen(c.a)), c.b, static_cast<int>(std::strlen(c.b))),
                  c.expected);
    }
    EXPECT_EQ(host.CompareText("abcX", 3, "abcY", 3), 2) << "only the given lengths count";
}

TEST_F(KrvCommonCallbackTest, PathCanonicalForm)
{
    struct {
        const char* path;
        const char* expected;
    } const cases[] = {
        {"/a/b/../c", "/a/c"}, {"/a/./b/", "/a/b/"}, {"/..", "/"},     {"/a/../../b", "/b"},
        {"a/../../b", "../b"}, {"./x", "x"},         {"a/..", "."},    {"//a//b", "/a/b"},
        {"/", "/"},
    };
    char out[260];
    for (const auto& c : cases) {
        ASSERT_EQ(host.CanonicalizePath(out, c.path), 1) << c.path;
        EXPECT_STREQ(out, c.expected) << c.path;
    }
    const std::string tooLong = "/" + std::string(300, 'x');
    EXPECT_EQ(host.CanonicalizePath(out, tooLong.c_str()), 0);
    const std::string fits = "/" + std::string(258, 'x');
    EXPECT_EQ(host.CanonicalizePath(out, fits.c_str()), 1);
}

TEST_F(KrvCommonCallbackTest, CaseAndClassesActOnAsciiOnly)
{
    char text[] = "Straße Ab";
    EXPECT_EQ(host.CharUpper(text), text);
    EXPECT_STREQ(text, "STRAßE AB");
    host.CharLower(text);
    EXPECT_STREQ(text, "straße ab");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(host.CharUpper(reinterpret_cast<char*>(uintptr_t{'q'}))),
              uintptr_t{'Q'});
    EXPECT_EQ(reinterpret_cast<uintptr_t>(host.CharLower(reinterpret_cast<char*>(uintptr_t{0xC9}))),
              uintptr_t{0xC9});
    EXPECT_EQ(host.IsCharAlpha('z'), 1);
    EXPECT_EQ(host.IsCharAlpha(0xE9), 0);
    EXPECT_EQ(host.IsCharUpper('Q'), 1);
    EXPECT_EQ(host.IsCharLower('Q'), 0);
}

} // namespace
