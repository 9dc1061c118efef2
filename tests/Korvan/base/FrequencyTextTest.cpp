// Frequency texts: reading them into calendars, writing calendars back,
// day spans and default date formats.
#include "FrequencyText.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

constexpr int kHour = 3600000;
constexpr int kLastMs = 86399999;

bool ReadText(Calendar& c, const char* text, int* endPos = nullptr)
{
    return ReadFrequency(c, text, static_cast<int>(std::strlen(text)), endPos, 2, false);
}

std::string WriteText(const Calendar& c, bool names = true, bool startFlag = true)
{
    char buffer[64];
    int length = -1;
    if (!FrequencyText(c, buffer, sizeof buffer, &length, names, startFlag))
        return "<failed>";
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
    return buffer;
}

} // namespace

TEST(FrequencyTextTest, ReadFrequencyCases)
{
    struct Case {
        const char* text;
        int unit, multiple, alignment;
        int innerCount, innerLength, outerCount, outerLength;
    };
    const Case cases[] = {
        {"Q", 3, 1, 2, 0, 0, 0, 0},
        {" 5 ", 10, 1, 2, 0, 0, 0, 0},
        {"7", 11, 1, 2, 0, 0, 0, 0},
        {"F(Mon2)", 8, 1, 207, 0, 0, 0, 0},
        {"F(Mon1)", 8, 1, 200, 0, 0, 0, 0},
        {"W(Wed)", 9, 1, 202, 0, 0, 0, 0},
        {"w ( wednesday )", 9, 1, 202, 0, 0, 0, 0},
        {"A(Jul)", 1, 1, 106, 0, 0, 0, 0},
        {"Q (Feb)", 3, 1, 101, 0, 0, 0, 0},
        {"H(Mon-Fri)", 12, 1, 2, 120, 168, 0, 0},
        {"H(Mon-Fri, 9:00-17:00)", 12, 1, 2, 9, 24, 120, 168},
        {"H(Mon-Fri,9-16)", 12, 1, 2, 8, 24, 120, 168},
        {"5Min", 13, 5, 2, 0, 0, 0, 0},
        {"D5", 10, 1, 2, 0, 0, 0, 0},
        {"2W", 9, 2, 2, 0, 0, 0, 0},
        {"Bi-Weekly", 8, 1, 2, 0, 0, 0, 0},
        {"D(Mon-Fri)", 11, 1, 2, 5, 7, 0, 0},
        {"15Min(Sat-Sun)", 13, 15, 2, 192, 672, 0, 0},
        {"U", 17, 1, 2, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Calendar cal;
        ASSERT_TRUE(ReadText(cal, c.text)) << c.text;
        EXPECT_EQ(cal.unit, c.unit) << c.text;
        EXPECT_EQ(cal.multiple, c.multiple) << c.text;
        EXPECT_EQ(cal.alignment, c.alignment) << c.text;
        EXPECT_EQ(cal.innerCount, c.innerCount) << c.text;
        EXPECT_EQ(cal.innerLength, c.innerLength) << c.text;
        EXPECT_EQ(cal.outerCount, c.outerCount) << c.text;
        EXPECT_EQ(cal.outerLength, c.outerLength) << c.text;
        EXPECT_EQ(cal.explicitStart, c.unit == 17) << c.text;
    }
    // The start: raw position 1 for undated calendars, else the period
    // holding 1 January 2001.
    Calendar cal;
    ASSERT_TRUE(ReadText(cal, "U"));
    EXPECT_EQ(cal.ObsToDate(0, false), DateTimeVal::Raw(1));
    ASSERT_TRUE(ReadText(cal, "Q(Feb)"));
    EXPECT_EQ(cal.ObsToDate(0, false).day, DateTimeVal::Date(730485 - 61).day);  // 1 November 2000

    const char* bad[] = {"6", "", "   ", "XYZ", "Q(Xyz)", "Q(Feb", "M(Jan)", "W(Mon1)", "W()", "H(Mon-Fri",
                         "H(Mon-Xyz)", "D5(Sat)x", "M extra", "0M", "-1M", "M(", "H(Mon,25:00)"};
    for (const char* text : bad) {
        cal = Calendar{};
        cal.unit = 4;
        EXPECT_FALSE(ReadText(cal, text)) << text;
        EXPECT_EQ(cal.unit, 0) << text;
        EXPECT_EQ(cal.innerLength, 0) << text;
    }
    int end = -1;
    ASSERT_TRUE(ReadText(cal, "M  2020M1", &end));
    EXPECT_EQ(end, 3);
    ASSERT_TRUE(ReadText(cal, "H(Mon-Fri) 1/1/2024", &end));
    EXPECT_EQ(end, 11);
}

TEST(FrequencyTextTest, WriteAndReadBack)
{
    struct Case {
        const char* text;
        const char* withNames;
        const char* withNumbers;
    };
    const Case cases[] = {
        {"M", "M", "M"},
        {"2W", "2W", "2W"},
        {"5", "D5", "D5"},
        {"7", "D7", "D7"},
        {"Q(Feb)", "Q(Feb)", "Q(Feb)"},
        {"A(Jul)", "A(Jul)", "A(Jul)"},
        {"F(Mon2)", "F(Mon2)", "F(Mon2)"},
        {"F(Thu1)", "F(Thu1)", "F(Thu1)"},
        {"W(Wed)", "W(Wed)", "W(Wed)"},
        {"W(Mon)", "W", "W"},
        {"H(Mon-Fri)", "H(Mon-Fri)", "H(1-5)"},
        {"H(Mon-Fri,9-16)", "H(Mon-Fri,9:00-16:59:59)", "H(1-5,9:00-16:59:59)"},
        {"30Min(Fri-Mon,22:00-01:59)", "30Min(Fri-Mon,22:00-1:59:59)", "30Min(5-1,22:00-1:59:59)"},
        {"D(Sat-Sun)", "D(Sat-Sun)", "D(6-7)"},
        {"5Min", "5Min", "5Min"},
        {"10Sec", "10Sec", "10Sec"},
        {"U", "U", "U"},
        {"2A", "2A", "2A"},
    };
    for (const Case& c : cases) {
        Calendar cal;
        ASSERT_TRUE(ReadText(cal, c.text)) << c.text;
        const std::string written = WriteText(cal, true);
        EXPECT_EQ(written, c.withNames) << c.text;
        EXPECT_EQ(WriteText(cal, false), c.withNumbers) << c.text;
        Calendar again;
        ASSERT_TRUE(ReadText(again, written.c_str())) << written;
        EXPECT_EQ(again.unit, cal.unit) << written;
        EXPECT_EQ(again.multiple, cal.multiple) << written;
        EXPECT_EQ(again.innerCount * 1000 + again.innerLength, cal.innerCount * 1000 + cal.innerLength) << written;
        EXPECT_EQ(again.start, cal.start) << written;
    }
    // Without the start flag a start that is not natural is not written.
    Calendar cal;
    ASSERT_TRUE(ReadText(cal, "Q(Feb)"));
    EXPECT_EQ(WriteText(cal, true, false), "Q");
    // Too little room fails; exactly enough writes no terminating zero.
    char small[4] = {'x', 'x', 'x', 'x'};
    int length = 0;
    EXPECT_FALSE(FrequencyText(cal, small, 3, &length, true, true));
    std::memset(small, 'x', sizeof small);
    EXPECT_TRUE(FrequencyText(cal, small, 1, &length, true, false));
    EXPECT_EQ(small[0], 'Q');
    EXPECT_EQ(small[1], 'x');
}

TEST(FrequencyTextTest, DaySpans)
{
    struct Case {
        const char* text;
        DayTimeSpan expect;
    };
    const Case cases[] = {
        {"Mon-Fri", {1, 5, 0, kLastMs}},
        {"1,5", {1, 5, 0, kLastMs}},
        {"Mon", {1, 1, 0, kLastMs}},
        {"monday - FRIDAY", {1, 5, 0, kLastMs}},
        {"Fri-Mon, 22:00-2:00", {5, 1, 22 * kHour, 2 * kHour}},
        {"Mon-Fri,9-17", {1, 5, 9 * kHour, 18 * kHour - 1}},
        {"Mon-Fri,9,17", {1, 5, 9 * kHour, 18 * kHour - 1}},
        {"Sat,12:30", {6, 6, 12 * kHour + kHour / 2, 12 * kHour + kHour / 2}},
        {"Mon,9", {1, 1, 9 * kHour, 9 * kHour}},
        {"Sun,0:00:01.5-23:59:59.999", {7, 7, 1500, kLastMs}},
    };
    for (const Case& c : cases) {
        DayTimeSpan span;
        ASSERT_TRUE(ReadDaySpan(span, c.text, static_cast<int>(std::strlen(c.text)), nullptr)) << c.text;
        EXPECT_EQ(span, c.expect) << c.text;
    }
    const char* bad[] = {"Mo-Fr", "Mon-Fri extra", "8", "0-5", "Mon-Fri,25:00", "Mon-Fri,9:60", "Mon-", "",
                         "Mon-Fri,9:00-", "Mon-Fri,9:00:00.", "Mondays"};
    for (const char* text : bad) {
        DayTimeSpan span;
        EXPECT_FALSE(ReadDaySpan(span, text, static_cast<int>(std::strlen(text)), nullptr)) << text;
    }
    int end = 0;
    DayTimeSpan span;
    ASSERT_TRUE(ReadDaySpan(span, "Tue-Thu) rest", 13, &end));
    EXPECT_EQ(end, 7);

    char text[64];
    int length = 0;
    ASSERT_TRUE(DaySpanText(DayTimeSpan{}, text, sizeof text, &length, true));
    EXPECT_EQ(length, 0);
    EXPECT_STREQ(text, "");
    ASSERT_TRUE(DaySpanText({1, 7, 9 * kHour + 1500, 17 * kHour + 30999}, text, sizeof text, &length, true));
    EXPECT_STREQ(text, "Mon-Sun,9:00:01.500-17:00:30");
    EXPECT_FALSE(DaySpanText({0, 7, 0, 5}, text, sizeof text, &length, true));

    ASSERT_TRUE(DaySpanFromTexts(span, 1, 5, "9:00", "17:30"));
    EXPECT_EQ(span, (DayTimeSpan{1, 5, 9 * kHour, 17 * kHour + kHour / 2}));
    EXPECT_FALSE(DaySpanFromTexts(span, 1, 5, "9:00", "noon"));
    EXPECT_EQ(span.lastMs, -1);
    EXPECT_FALSE(DaySpanFromTexts(span, 0, 5, "9:00", "17:00"));
    EXPECT_FALSE(DaySpanFromTexts(span, 1, 5, nullptr, "17:00"));
}

TEST(FrequencyTextTest, DefaultDateFormats)
{
    struct Case {
        const char* frequency;
        int style;
        bool dayFirst;
        const char* expect;
    };
    const Case cases[] = {
        {"A", 0, false, "YYYY"},     {"A", 6, false, ""},           {"Q", 0, false, "YYYYFP"},
        {"S", 6, false, "P"},        {"M", 1, false, "YYFPP"},      {"Q(Feb)", 0, false, "mm/DD/YYYY"},
        {"Q(Feb)", 0, true, "dd/MM/YYYY"}, {"5", 4, false, "mm/YYYY"}, {"W", 6, true, "dd/MM"},
        {"H", 0, false, "mm/DD/YYYY HH:MI"}, {"5Min", 3, false, "YY HH:MI"}, {"Sec", 6, true, "dd/MM HH:MI:SS"},
        {"Sec", 1, false, "mm/DD/YY HH:MI:SS"}, {"U", 5, false, "p"}, {"M", 7, false, ""},
    };
    for (const Case& c : cases) {
        Calendar cal;
        ASSERT_TRUE(ReadText(cal, c.frequency)) << c.frequency;
        EXPECT_STREQ(DefaultDateFormat(cal, c.style, c.dayFirst), c.expect) << c.frequency << " " << c.style;
    }
    EXPECT_STREQ(DefaultDateFormat(Calendar(), 0, false), "");
}
