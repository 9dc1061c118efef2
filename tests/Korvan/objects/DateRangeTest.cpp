#include <gtest/gtest.h>

#include "AxisDateParsing.h"
#include "DateFormat.h"
#include "DateRange.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "krvcommon.h"

namespace {

class DateRangeTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

DateTimeVal Ymd(int y, int m, int d)
{
    int day = -1;
    YmdToDay(y, m, d, false, day);
    return DateTimeVal::Date(day, 0);
}

basedate Axis(int code, const char* start)
{
    basedate axis;
    EXPECT_TRUE(axis.SetFromText(code, start, nullptr)) << code << " " << start;
    return axis;
}

TEST_F(DateRangeTest, FrequencyCodeTablesBothWays)
{
    EXPECT_STREQ(FreqCodeName(0), "20Y");
    EXPECT_STREQ(FreqCodeName(18), "D5");
    EXPECT_STREQ(FreqCodeName(38), "SEC");
    EXPECT_STREQ(FreqCodeName(39), "U");
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_STREQ(FreqCodeName(40), "");
    EXPECT_EQ(ErrorCode(), kErrInternal);
    ClearError();
    // Every name reads back as its own code.
    for (int code = 0; code < kFreqCodeCount; ++code)
        EXPECT_EQ(ParseFreqCode(FreqCodeName(code), nullptr), code) << FreqCodeName(code);

    for (int index : {0, 1, 2, 3, 4, 5, 7, 50})
        EXPECT_EQ(FreqIndexFromCode(FreqCodeFromIndex(index)), index);
    EXPECT_EQ(FreqCodeFromIndex(6), kFreqUndated);
    EXPECT_EQ(FreqCodeFromIndex(8), kFreqUndated);
    EXPECT_EQ(FreqIndexFromCode(26), 6);

    const int seasonal[][3] = {{11, 2, 2}, {12, 4, 4}, {13, 12, 12}, {17, 5, 52}, {18, 5, 261}, {19, 7, 365}, {10, 1, 1}, {26, 1, 1}};
    for (const auto& row : seasonal) {
        EXPECT_EQ(SeasonalPeriods(row[0]), row[1]) << row[0];
        EXPECT_EQ(PeriodsPerYear(row[0]), row[2]) << row[0];
    }
}

TEST_F(DateRangeTest, BareDailyCodeIsItsOwnError)
{
    DayTimeSpan span;
    EXPECT_EQ(ParseFreqCode(" d ", &span), kNoFrequencyCode);
    EXPECT_EQ(ErrorCode(), kErrBareDailyCode);
    ClearError();
    EXPECT_EQ(ParseFreqCode("D(1,5)", &span), kFreqDaily7);
    EXPECT_EQ(span.lastWeekday, 5);
    Calendar record;
    EXPECT_EQ(ParseCalendarRecord(record, "D"), kNoFrequencyCode);
    EXPECT_EQ(record.unit, kUnitNone);
    ClearError();
    EXPECT_EQ(ParseCalendarRecord(record, "nonsense"), kNoFrequencyCode);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ParseCalendarRecord(record, "Q"), kFreqQuarterly);
    EXPECT_EQ(record.unit, kUnitQuarter);
}

// Observations to dates and back across year and week edges.
TEST_F(DateRangeTest, ObservationsAndDatesRoundTrip)
{
    struct Case {
        int code;
        const char* start;
        int obs;
        DateTimeVal date;
        const char* text;
    };
    const Case cases[] = {
        {kFreqAnnual, "1999", 1, Ymd(2000, 1, 1), "2000"},
        {kFreqQuarterly, "1999Q3", 2, Ymd(2000, 1, 1), "2000Q1"},
        {kFreqMonthly, "1999M11", 2, Ymd(2000, 1, 1), "2000M01"},
        {kFreqWeekly, "12/27/1999", 1, Ymd(2000, 1, 3), "1/03/2000"},
        {kFreqDaily5, "12/31/1999", 1, Ymd(2000, 1, 3), "1/03/2000"},
        {kFreqDaily7, "12/31/1999", 1, Ymd(2000, 1, 1), "1/01/2000"},
    };
    for (const Case& c : cases) {
        const basedate axis = Axis(c.code, c.start);
        DateTimeVal date;
        axis.DateOfObs(date, c.obs);
        EXPECT_EQ(date, c.date) << c.start;
        EXPECT_EQ(axis.calendar.DateToObs(c.date, false, nullptr), c.obs) << c.start;
        EXPECT_STREQ(axis.ObsText(c.obs, 0, false, false, true), c.text) << c.start;
        EXPECT_EQ(ParseObsOnAxis(axis, c.text, true, false), c.obs) << c.text;
        EXPECT_EQ(ErrorCode(), 0) << c.text;
    }
    // A weekend date on a five-day axis belongs to the Monday after it.
    const basedate days5 = Axis(kFreqDaily5, "12/31/1999");
    EXPECT_EQ(ParseObsOnAxis(days5, "\"1/1/2000\"", true, false), 1);
    // The end of a period reads as that period.
    const basedate quarters = Axis(kFreqQuarterly, "1999Q3");
    DateTimeVal end;
    quarters.DateOfObs(end, 1, true);
    EXPECT_EQ(end.day, Ymd(1999, 12, 31).day);
    EXPECT_EQ(end.ms, DateTimeVal::kMsPerDay - 1);
}

TEST_F(DateRangeTest, IntradayAndUndatedAxes)
{
    const basedate hours = Axis(26, "12/31/1999 23:00");
    DateTimeVal date;
    hours.DateOfObs(date, 1);
    EXPECT_EQ(date, Ymd(2000, 1, 1));
    EXPECT_EQ(hours.calendar.DateToObs(DateTimeVal::Date(Ymd(2000, 1, 1).day, 30 * 60000), false, nullptr), 1);

    const vsample range(10);
    EXPECT_EQ(range.freq, kFreqUndated);
    EXPECT_EQ(range.first, 0);
    EXPECT_EQ(range.last, 9);
    EXPECT_STREQ(range.ObsText(0, 0, false, false, true), "1");
    EXPECT_STREQ(range.ObsText(-1, 0, false, false, true), "0");
    EXPECT_STREQ(range.ObsText(-2, 0, false, false, true), "-1");
    range.DateOfObs(date, 4);
    EXPECT_TRUE(date.IsRaw());
    EXPECT_EQ(date.RawValue(), 5);
    EXPECT_EQ(ParseObsOnAxis(range, "5", true, false), 4);
}

TEST_F(DateRangeTest, RangeFromDatePairs)
{
    Calendar monthly;
    ASSERT_EQ(ParseCalendarRecord(monthly, "M"), kFreqMonthly);
    const vsample months(monthly, Ymd(1999, 11, 15), Ymd(2000, 2, 10));
    EXPECT_EQ(months.freq, kFreqMonthly);
    EXPECT_EQ(months.obsCount, 4);
    EXPECT_EQ(months.included, 4);
    EXPECT_EQ(months.last, 3);
    DateTimeVal date;
    months.DateOfObs(date, 0);
    EXPECT_EQ(date, Ymd(1999, 11, 1));

    // An end on a weekend falls between five-day periods: the Friday is last.
    vsample days;
    EXPECT_EQ(days.SetRangeFrom(kFreqDaily5, Ymd(1999, 12, 27), Ymd(2000, 1, 1), nullptr), 5);
    EXPECT_EQ(days.last, 4);

    // The same dates on a coarser axis: from the period of the first date
    // up to, not including, the period that holds the start of March 2000.
    const vsample quarters(kFreqQuarterly, months);
    EXPECT_EQ(quarters.freq, kFreqQuarterly);
    EXPECT_EQ(quarters.obsCount, 1);
    quarters.DateOfObs(date, 0);
    EXPECT_EQ(date, Ymd(1999, 10, 1));

    const vsample copy(months);
    EXPECT_EQ(copy.Covers(months), 1);
    EXPECT_EQ(quarters.Covers(months), 0);
    vsample shorter(months);
    shorter.SetCount(2);
    EXPECT_EQ(months.Covers(shorter), 1);
    EXPECT_EQ(shorter.Covers(months), 0);
}

TEST_F(DateRangeTest, EndPointKeywordsAndTexts)
{
    vsample range(10);
    vstring text("\"@last-2\"");
    EXPECT_EQ(range.ParseObsKeyword(text, false, false), 7);
    EXPECT_STREQ(text, "8");
    text = "@FIRST";
    EXPECT_EQ(range.ParseObsKeyword(text, false, true), 0);
    EXPECT_STREQ(text, "1");
    text = "@firstall+3";
    EXPECT_EQ(range.ParseObsKeyword(text, false, true), 3);

    vsample quarters;
    ASSERT_EQ(quarters.SetRangeFrom(kFreqQuarterly, Ymd(2000, 1, 1), Ymd(2002, 12, 31), nullptr), 12);
    text = "2001q2";
    EXPECT_EQ(quarters.ParseObsKeyword(text, false, true), 5);
    text = "@LAST";
    EXPECT_EQ(quarters.ParseObsKeyword(text, false, false), 11);
    EXPECT_STREQ(text, "2002Q4");

    // Bad text is an illegal date with the text after the message, and a
    // pending error makes later parses do nothing.
    text = "2001x7";
    EXPECT_EQ(quarters.ParseObsKeyword(text, false, true), 0);
    EXPECT_EQ(ErrorCode(), kErrIllegalDate);
    EXPECT_STREQ(CurrentError().suffix, "2001X7");
    text = "2001q2";
    EXPECT_EQ(quarters.ParseObsKeyword(text, false, true), 0);
    ClearError();
    text = "@LAST+x";
    EXPECT_EQ(quarters.ParseObsKeyword(text, false, true), 11);
    EXPECT_EQ(ErrorCode(), kErrIllegalDate);
}

TEST_F(DateRangeTest, DatePartsAndStartParts)
{
    vsample quarters;
    quarters.SetRangeFrom(kFreqQuarterly, Ymd(2000, 1, 1), Ymd(2002, 12, 31), nullptr);
    int out[3] = {0, 0, 0};
    quarters.DateParts(5, out);
    EXPECT_EQ(out[0], 2001);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(quarters.CalendarClass(), 1);
    EXPECT_STREQ(quarters.ObsTextFormatted(5, "YYYY[Q]Q", false), "2001Q2");

    EXPECT_TRUE(quarters.SetStartParts(1999, 4, 0));
    DateTimeVal date;
    quarters.DateOfObs(date, 0);
    EXPECT_EQ(date, Ymd(1999, 10, 1));
    EXPECT_EQ(quarters.DaysFromStart(DateParts{2000, 1, 0}), 92.0);

    basedate days = Axis(kFreqDaily7, "1/1/2000");
    EXPECT_TRUE(days.SetStartParts(2000, 2, 28));
    days.DateOfObs(date, 2);
    EXPECT_EQ(date, Ymd(2000, 3, 1));

    basedate undated;
    EXPECT_TRUE(undated.SetStartParts(5, 0, 0));
    EXPECT_STREQ(undated.ObsText(0, 0, false, false, true), "5");
    basedate hours = Axis(26, "1/1/2000");
    EXPECT_FALSE(hours.SetStartParts(2000, 1, 1));
    hours.DateOfObs(date, 0);
    EXPECT_TRUE(date.IsNA());
    EXPECT_TRUE(ISNA(hours.DaysFromStart(DateParts{2000, 1, 1})));
}

TEST_F(DateRangeTest, ShiftedCopyAndPlainRangeOperations)
{
    const basedate months = Axis(kFreqMonthly, "1999M11");
    basedate shifted;
    months.ShiftedCopy(shifted, 2);
    EXPECT_STREQ(shifted.ObsText(0, 0, false, false, true), "2000M01");
    EXPECT_EQ(shifted.PeriodsPerYearReal(), 12.0);
    EXPECT_EQ(Axis(26, "1/1/2000").PeriodsPerYearReal(), 365.0 * 24.0 + 6.0) ;

    vsample range(5);
    EXPECT_EQ(range.InRange(4, 0), 1);
    EXPECT_EQ(range.InRange(4, 1), 0);
    EXPECT_EQ(range.InRange(0, -1), 0);
    EXPECT_EQ(*range.InclusionByte(3), 1);
    EXPECT_EQ(AnyIncludedInRange(range, -1), 1);
    EXPECT_EQ(AnyIncludedInRange(vsample(), -1), 0);
    EXPECT_EQ(range.SetCount(3), 2);
    EXPECT_EQ(range.included, 3);
}

} // namespace
