#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "ErrorState.h"
#include "TextFormatting.h"
#include "ThreadState.h"
#include "krvcommon.h"

namespace {

class TextFormattingTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(TextFormattingTest, RingResultsStayValidFor95FurtherResults)
{
    vstring& firstResult = ZeroPaddedIntText(1, 3);
    const char* firstText = firstResult.optr();
    for (int i = 2; i <= kThreadRingSize; ++i)
        ZeroPaddedIntText(i, 3);
    EXPECT_STREQ(firstText, "001");
    EXPECT_STREQ(firstResult, "001");
    // The 97th result takes the first one's slot.
    vstring& next = ZeroPaddedIntText(97, 3);
    EXPECT_EQ(&next, &firstResult);
    EXPECT_STREQ(firstResult, "097");
}

TEST_F(TextFormattingTest, NumberByFormatText)
{
    EXPECT_STREQ(FormatNumberText(1234.5678, nullptr), "1234.5678");
    EXPECT_STREQ(FormatNumberText(1234.5678, "f.2"), "1234.57");
    EXPECT_STREQ(FormatNumberText(dNA, "f.2"), "NA");
    EXPECT_STREQ(FormatNumberTextLong(dNA, "f.2"), "");
    EXPECT_STREQ(FormatNumberTextLong(-2.5, "f.3"), "-2.500");
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(TextFormattingTest, BadNumberFormatSetsErrorWithTheText)
{
    EXPECT_STREQ(FormatNumberText(1.0, "junk"), "");
    EXPECT_EQ(ErrorCode(), kErrBadNumberFormat);
    EXPECT_STREQ(CurrentError().suffix, "junk");
    ClearError();
    EXPECT_STREQ(FormatNumberTextLong(1.0, "junk"), "");
    EXPECT_EQ(ErrorCode(), kErrBadNumberFormat);
}

TEST_F(TextFormattingTest, PrintfTakesOnlyOneDoubleConversion)
{
    EXPECT_STREQ(FormatNumberPrintf(3.14159, "%.2f"), "3.14");
    EXPECT_STREQ(FormatNumberPrintf(3.0, "x=%08.3e %%"), "x=3.000e+00 %");
    EXPECT_STREQ(FormatNumberPrintf(dNA, "%.2f"), "NA");
    // Formats that would read a missing or wrongly typed argument.
    for (const char* bad : {"%s", "%d", "%f %f", "%*f", "no conversion", "%Lf", "%"})
        EXPECT_STREQ(FormatNumberPrintf(1.0, bad), "") << bad;
}

TEST_F(TextFormattingTest, NumberDigitsTrimmed)
{
    EXPECT_STREQ(FormatNumberDigits(3.14159, 2), "3.14");
    EXPECT_STREQ(FormatNumberDigits(-3.14159, 20), "-3.141590000");
    EXPECT_STREQ(FormatNumberDigits(dNA, 2), "NA");
}

TEST_F(TextFormattingTest, NumberOrNA)
{
    for (const char* yes : {"  na  ", "NA", "1e5", "-3", " 2.5"})
        EXPECT_EQ(IsNumberOrNA(yes), 1) << yes;
    for (const char* no : {"NAN", "abc", "", "NA x", "inf", "1e999"})
        EXPECT_EQ(IsNumberOrNA(no), 0) << no;
}

TEST_F(TextFormattingTest, PaddedRepeatedAndTitleCase)
{
    EXPECT_STREQ(ZeroPaddedIntText(7, 3), "007");
    EXPECT_STREQ(ZeroPaddedIntText(1234, 2), "1234");
    EXPECT_STREQ(ZeroPaddedIntText(0, 2), "00");
    EXPECT_STREQ(RepeatCharText('-', 4), "----");
    EXPECT_STREQ(RepeatCharText('-', -1), "");
    EXPECT_STREQ(SpacesText(3), "   ");
    EXPECT_STREQ(TitleCaseText("hELLO wORLD\tand caf\xc3\xa9"), "Hello World\tAnd Caf\xc3\xa9");
}

// Time texts in a fixed zone, so the expected clock text is known.
class LocalTimeTest : public TextFormattingTest {
protected:
    void SetUp() override
    {
        TextFormattingTest::SetUp();
        const char* tz = std::getenv("TZ");
        hadZone_ = tz != nullptr;
        if (tz)
            savedZone_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        if (hadZone_)
            setenv("TZ", savedZone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        TextFormattingTest::TearDown();
    }

private:
    bool hadZone_ = false;
    std::string savedZone_;
};

TEST_F(LocalTimeTest, TimeTexts)
{
    const int64_t t = 946684741; // 1999-12-31 23:59:01 UTC
    EXPECT_STREQ(ShortDateText(t), "12/31/99");
    EXPECT_STREQ(TimeStampText(t), "Date: 12/31/99   Time: 23:59");
    EXPECT_STREQ(ClockText(t), "23:59");
    EXPECT_STREQ(ClockTextSeconds(t), "23:59:01");
    EXPECT_STREQ(LastUpdatedText(t), "Last updated: 12/31/99 - 23:59");
    EXPECT_STREQ(LastUpdatedText(INT64_MAX), "Last updated: unknown");
}

TEST_F(LocalTimeTest, ParseDateTimeTextReadsFiveNumbers)
{
    EXPECT_EQ(ParseDateTimeText("12/31/1999 23:59"), 946684741);
    EXPECT_EQ(ParseDateTimeText("12/31/99 23:59"), 946684741);
    EXPECT_EQ(ParseDateTimeText("13/31/1999 23:59"), -1);
    EXPECT_EQ(ParseDateTimeText("no numbers"), -1);
}

TEST_F(TextFormattingTest, NextNumberConsumesTheRunAndOneSeparator)
{
    vstring text("ab12/345x");
    EXPECT_EQ(NextNumberFromText(text), 12);
    EXPECT_STREQ(text, "345x");
    EXPECT_EQ(NextNumberFromText(text), 345);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(NextNumberFromText(text), 0);
    vstring huge("99999999999999");
    EXPECT_EQ(NextNumberFromText(huge), INT32_MAX);
}

TEST(ScratchBuffers, GrowthAddsAtLeastAQuarter)
{
    EXPECT_EQ(ReserveSharedScratch(1000, 0), 1);
    EXPECT_EQ(SharedScratchSize(), kThreadTextSize);
    SharedScratchBuffer()[0] = 'k';
    EXPECT_EQ(ReserveSharedScratch(200000, 0), 1);
    EXPECT_EQ(SharedScratchSize(), 200000 + 32760);
    EXPECT_EQ(SharedScratchBuffer()[0], 'k');
    EXPECT_EQ(ReserveSharedScratch(kThreadTextLimit, 0), 0);
    EXPECT_EQ(SharedScratchSize(), kThreadTextLimit);
}

} // namespace
