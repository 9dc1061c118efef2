#include "DateFormInference.h"

#include <gtest/gtest.h>

#include <vector>

#include "DateColumnFromIdentifiers.h"
#include "krvcommon.h"

namespace {

struct Decision {
    bool decided = false;
    uint32_t flags = 0;
    int encoding = 0;
    int bad = 0;
    DateFieldStats stats;
};

Decision FromTexts(const std::vector<const char*>& texts, bool dayFirst = false, bool raw = false)
{
    Decision d;
    d.stats.dayFirst = dayFirst;
    for (const char* t : texts)
        d.stats.AddText(t, -1);
    d.decided = d.stats.DecideDateForm(raw, 0.95, &d.bad, &d.flags, &d.encoding);
    return d;
}

Decision FromNumbers(const std::vector<double>& values, bool raw = false, double threshold = 0.95)
{
    Decision d;
    for (double v : values)
        d.stats.AddNumbers(&v, 1);
    d.decided = d.stats.DecideDateForm(raw, threshold, &d.bad, &d.flags, &d.encoding);
    return d;
}

struct TextCase {
    std::vector<const char*> texts;
    bool dayFirst;
    bool decided;
    uint32_t flags; // expected flag word, masked to the order, form and time bits
    int encoding;
};

constexpr uint32_t kShown = 0x8FF7FFFE;

TEST(DateFormInference, DecidesFormOfTexts)
{
    const TextCase cases[] = {
        {{"2020-01-31", "2020-02-29", "2020-03-31"}, false, true, 0x4000008, 11},
        {{"31/01/2020", "29/02/2020"}, false, true, 0x4000004, 11},
        {{"01/31/2020", "02/29/2020"}, true, true, 0x4000002, 11},
        // Ambiguous: the fields change alike, so the date setting decides.
        {{"01/02/2020", "03/04/2020"}, false, true, 0x4000002, 11},
        {{"01/02/2020", "03/04/2020"}, true, true, 0x4000004, 11},
        // The first field never changes while the second does: it is the
        // day, whatever the setting.
        {{"01/02/2020", "01/03/2020", "01/04/2020"}, false, true, 0x4000004, 11},
        {{"Jan 5 2024", "Feb 7 2024"}, false, true, 0x4000002, 11},
        {{"2024Q1", "2024Q2"}, false, true, 0x4000000, 43},
        {{"2024:1", "2024:2", "2024:3", "2024:4"}, false, true, 0x4000080, 24},
        {{"2024:1", "2024:12"}, false, true, 0x4000100, 11},
        {{"12:30", "23:59"}, false, true, 0x8010000, 36},
        {{"1995", "2003", "2010"}, false, true, 0x4000000, 11},
        {{"2020-01-31 10:30", "2020-02-29 11:45"}, false, true, 0x4010008, 11},
        {{"2020-01-31 10:30:15", "2020-02-29 11:45:00"}, false, true, 0x4030008, 11},
        {{"1", "40"}, false, false, 0x80000000, 43},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.texts[0] << " .. " << c.texts.back() << " dayFirst " << c.dayFirst);
        const Decision d = FromTexts(c.texts, c.dayFirst);
        EXPECT_EQ(d.decided, c.decided);
        EXPECT_EQ(d.flags & kShown, c.flags);
        if (c.decided) {
            EXPECT_EQ(d.encoding, c.encoding);
        }
    }
}

TEST(DateFormInference, MinutesThatNeverReachTwelveAreNoTime)
{
    const Decision d = FromTexts({"10:05", "11:10"});
    EXPECT_NE(d.flags & kFormTimeOnly, kFormTimeOnly);
}

TEST(DateFormInference, PackedNumbers)
{
    const Decision ymd = FromNumbers({20240131, 20240229});
    EXPECT_TRUE(ymd.decided);
    EXPECT_EQ(ymd.stats.kind, kDateKindThreeFields);
    EXPECT_EQ(ymd.stats.packedCount, 2);
    EXPECT_EQ(ymd.encoding, 13);

    const Decision mdy = FromNumbers({1312024, 2292024});
    EXPECT_TRUE(mdy.decided);
    EXPECT_EQ(mdy.encoding, 15);
}

TEST(DateFormInference, YearsPeriodsAndRawIntegers)
{
    const Decision quarters = FromNumbers({1990.1, 1990.2, 1990.3, 1990.4, 1991.1});
    EXPECT_TRUE(quarters.decided);
    EXPECT_EQ(quarters.stats.scale, 10);
    EXPECT_EQ(quarters.flags & kFormQuarter, kFormQuarter);
    EXPECT_EQ(quarters.encoding, 28);

    // A later value that needs more digits rescales the periods seen.
    const Decision months = FromNumbers({1990.1, 1990.11, 1990.12});
    EXPECT_EQ(months.stats.scale, 100);
    EXPECT_EQ(months.stats.min[1], 10u);
    EXPECT_EQ(months.flags & kFormMonth, kFormMonth);
    EXPECT_EQ(months.encoding, 27);

    // A period of one half or more belongs to the year below it.
    const Decision weeks = FromNumbers({1990.51, 1990.52, 1991.01});
    EXPECT_EQ(weeks.stats.max[0], 1991u);
    EXPECT_EQ(weeks.flags & kFormWeek, kFormWeek);

    std::vector<double> years, small;
    for (int y = 1995; y <= 2010; ++y)
        years.push_back(y);
    for (int i = 1; i <= 40; ++i)
        small.push_back(i);
    const Decision y = FromNumbers(years);
    EXPECT_TRUE(y.decided);
    EXPECT_EQ(y.stats.kind, kDateKindOneNumber);
    EXPECT_EQ(y.encoding, 11);
    EXPECT_FALSE(FromNumbers(small).decided);
    const Decision raw = FromNumbers(small, true);
    EXPECT_TRUE(raw.decided);
    EXPECT_EQ(raw.flags, kFormRawIntegers);
    EXPECT_EQ(raw.encoding, 41);
}

TEST(DateFormInference, BrokenPackedDatesBecomeRawIntegersPastHalf)
{
    const Decision few = FromNumbers({20240131, 20240229, 20240331, 20249999}, true, 0.5);
    EXPECT_TRUE(few.decided);
    EXPECT_EQ(few.encoding, 13);
    const Decision many = FromNumbers({20240131, 20249999, 20249998, 20249997}, true, 0.5);
    EXPECT_TRUE(many.decided);
    EXPECT_EQ(many.flags, kFormRawIntegers);
}

TEST(DateFormInference, MissingLeadingNumbersAndEmptyTexts)
{
    DateFieldStats stats;
    const double allNA[2] = {dNA, dNA};
    const double someNA[2] = {dNA, 3};
    const double negative[2] = {2024, -1};
    stats.AddNumbers(allNA, 2);
    EXPECT_EQ(stats.count + stats.failures, 0);
    stats.AddNumbers(someNA, 2);
    stats.AddNumbers(negative, 2);
    EXPECT_EQ(stats.failures, 2);
    EXPECT_TRUE(stats.AddText("   ", -1));
    EXPECT_FALSE(stats.AddText("2020-01-01 trailing", -1));
    EXPECT_EQ(stats.failures, 3);
    EXPECT_EQ(stats.count, 0);
}

TEST(DateFormInference, EncodingAndDisplayForForms)
{
    DateFieldOrder order;
    EXPECT_EQ(DateEncodingForForm(kFormDate | kFormDayFirst, kDateKindThreeFields, 1, 0, order), 11);
    EXPECT_EQ(order.year, 2);
    EXPECT_EQ(order.period, 1);
    EXPECT_EQ(order.day, 0);
    EXPECT_EQ(DateEncodingForForm(kFormDate | kFormQuarter | kFormYearSecond, kDateKindYearPeriod, 1, 0, order), 24);
    EXPECT_EQ(order.year, 1);
    EXPECT_EQ(DateEncodingForForm(kFormDate | kFormHalfYear, kDateKindYearPeriod, 1, 3, order), 23);
    EXPECT_EQ(DateEncodingForForm(kFormDate | kFormWeek, kDateKindYearPeriod, 10, 0, order), 43);
    EXPECT_EQ(DateEncodingForForm(kFormDate | kFormDayOfYear, kDateKindOneNumber, 1000, 0, order), 26);

    const std::pair<uint32_t, DisplayFormatCode> displays[] = {
        {kFormDate | kFormTime | kFormMilliseconds, 0x98}, {kFormDate | kFormTime | kFormSeconds, 0x97},
        {kFormDate | kFormTime, 0x96}, {kFormDate, 0x83}, {kFormTimeOnly | kFormTime | kFormSeconds, 0xA1},
        {kFormRawIntegers, 0x83}, {kFormNotDate, 0x25},
    };
    for (const auto& [flags, expected] : displays) {
        DisplayFormatCode code = 0x25;
        SetDateDisplayFromFlags(flags, &code);
        EXPECT_EQ(code, expected) << std::hex << flags;
    }
}

TEST(DateFormInference, DateColumnFromIdentifierColumns)
{
    // Year and quarter in two numeric columns, one observation missing.
    const double years[] = {2024, 2024, dNA, 2024, 2025};
    const double quarters[] = {1, 2, 3, 4, 1};
    const IdentifierColumn pair[] = {{years, nullptr}, {quarters, nullptr}};
    std::vector<double> out;
    DisplayFormatCode display = 0;
    DateColumnOptions options;
    options.threshold = 0.7;
    ASSERT_TRUE(MakeDateColumn(pair, 2, 5, options, out, &display));
    ASSERT_EQ(out.size(), 5u);
    EXPECT_DOUBLE_EQ(out[0], 738885.0); // 2024-01-01
    EXPECT_DOUBLE_EQ(out[1], 738976.0); // 2024-04-01
    EXPECT_TRUE(ISNA(out[2]));
    EXPECT_DOUBLE_EQ(out[4], 739251.0); // 2025-01-01
    EXPECT_EQ(display, 0x83);

    // A year, a month name and a day.
    const double y3[] = {2020, 2020};
    const char* const monthNames[] = {"January", "feb"};
    const double days[] = {31, 29};
    const IdentifierColumn named[] = {{y3, nullptr}, {nullptr, monthNames}, {days, nullptr}};
    ASSERT_TRUE(MakeDateColumn(named, 3, 2, DateColumnOptions{}, out, nullptr));
    EXPECT_DOUBLE_EQ(out[0], 737454.0); // 2020-01-31
    EXPECT_DOUBLE_EQ(out[1], 737483.0); // 2020-02-29

    const char* const texts[] = {"31/01/2020", "29/02/2020", nullptr};
    const IdentifierColumn text[] = {{nullptr, texts}};
    ASSERT_TRUE(MakeDateColumn(text, 1, 3, DateColumnOptions{}, out, nullptr));
    EXPECT_DOUBLE_EQ(out[1], 737483.0);
    EXPECT_TRUE(ISNA(out[2]));

    const IdentifierColumn twoTexts[] = {{nullptr, texts}, {nullptr, texts}};
    EXPECT_FALSE(MakeDateColumn(twoTexts, 2, 3, DateColumnOptions{}, out, nullptr));
    DateColumnOptions test;
    test.testOnly = true;
    out.clear();
    EXPECT_TRUE(MakeDateColumn(text, 1, 3, test, out, nullptr));
    EXPECT_TRUE(out.empty());
}

} // namespace
