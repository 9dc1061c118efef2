// The free-form date reader: numeric and named forms in both date orders,
// periods, packed numbers, times with AM/PM and zones, consumed counts and
// text that is no date.
#include "DateParser.h"

#include <string>

#include <gtest/gtest.h>

#include "CivilDays.h"
#include "DateFormat.h"
#include "FrequencyUnit.h"

namespace {

constexpr int kMonthFirst = 0x4000012;
constexpr int kDayFirst = 0x4000024;
constexpr int kTime = 0x8000000;
constexpr int kHour = 3600000;
constexpr int kMinute = 60000;
constexpr int kNoTime = -1;

struct Parsed {
    bool ok;
    DateTimeVal value;
    int unit;
    int step;
};

Parsed Free(const char* text, int flags, const Calendar* calendar = nullptr)
{
    Parsed p{};
    p.ok = ParseDateTimeFree(p.value, p.unit, p.step, text, -1, nullptr, true, calendar, flags);
    return p;
}

struct Case {
    const char* text;
    int flags;
    DateTimeVal expected;
    int unit;
};

TEST(DateParserTest, WrittenForms)
{
    const Case cases[] = {
        {"3/4/2024", kMonthFirst, At(2024, 3, 4, kNoTime), kUnitDay},
        {"3/4/2024", kDayFirst, At(2024, 4, 3, kNoTime), kUnitDay},
        {"3/4/24", kMonthFirst, At(2024, 3, 4, kNoTime), kUnitDay},
        {"3/4/24", kDayFirst, At(2024, 4, 3, kNoTime), kUnitDay},
        {"2024-03-04", kMonthFirst, At(2024, 3, 4, kNoTime), kUnitDay},
        {"2024-03-04", kDayFirst, At(2024, 3, 4, kNoTime), kUnitDay},
        {"24/03/04", 0, At(2024, 3, 4, kNoTime), kUnitDay},  // neither order flag: YY/MM/DD
        {"  Jan 5 2024  ", kMonthFirst, At(2024, 1, 5, kNoTime), kUnitDay},
        {"5 January, 2024", kMonthFirst, At(2024, 1, 5, kNoTime), kUnitDay},
        {"2024 Jan 5", kMonthFirst, At(2024, 1, 5, kNoTime), kUnitDay},
        {"January 5th 2024", kMonthFirst, At(2024, 1, 5, kNoTime), kUnitDay},
        {"22ND SEPT 2024", kDayFirst, At(2024, 9, 22, kNoTime), kUnitDay},
        {"05-mar-31", kMonthFirst, At(1931, 3, 5, kNoTime), kUnitDay},
        {"24 Mar 05", kMonthFirst | 0x8, At(2024, 3, 5, kNoTime), kUnitDay},
        {"Jan 2024", kMonthFirst, At(2024, 1, 1, kNoTime), kUnitMonth},
        {"2024 january", kMonthFirst, At(2024, 1, 1, kNoTime), kUnitMonth},
        {"2024Q3", kMonthFirst, At(2024, 7, 1, kNoTime), kUnitQuarter},
        {"2024M05", kMonthFirst, At(2024, 5, 1, kNoTime), kUnitMonth},
        {"2024S2", kMonthFirst, At(2024, 7, 1, kNoTime), kUnitHalfYear},
        {"2024:3", kMonthFirst | 0x80, At(2024, 7, 1, kNoTime), kUnitQuarter},
        {"2024.11", kMonthFirst | 0x100, At(2024, 11, 1, kNoTime), kUnitMonth},
        {"11/24", kMonthFirst | 0x100 | 0x800, At(2024, 11, 1, kNoTime), kUnitMonth},
        {"2024-2", kMonthFirst | 0x40, At(2024, 7, 1, kNoTime), kUnitHalfYear},
        {"2024-60", kMonthFirst | 0x400, At(2024, 2, 29, kNoTime), kUnitDay},
        {"20243", 0x80, At(2024, 7, 1, kNoTime), kUnitQuarter},
        {"202411", 0x100, At(2024, 11, 1, kNoTime), kUnitMonth},
        {"2024", kMonthFirst, At(2024, 1, 1, kNoTime), kUnitYear},
        {"24", kMonthFirst, At(2024, 1, 1, kNoTime), kUnitYear},
        {"31", kMonthFirst, At(1931, 1, 1, kNoTime), kUnitYear},
        {"03152024", kMonthFirst, At(2024, 3, 15, kNoTime), kUnitDay},
        {"031524", kMonthFirst, At(2024, 3, 15, kNoTime), kUnitDay},
        {"15032024", kDayFirst, At(2024, 3, 15, kNoTime), kUnitDay},
        {"240315", 0x8, At(2024, 3, 15, kNoTime), kUnitDay},
        {"20240315", kTime, At(2024, 3, 15, kNoTime), kUnitDay},
        {"2024-03-15T10:30:15.5", kMonthFirst, At(2024, 3, 15, 10 * kHour + 30 * kMinute + 15500), kUnitMillisecond},
        {"2024-03-15t10:30:15.12345", kMonthFirst, At(2024, 3, 15, 10 * kHour + 30 * kMinute + 15123),
         kUnitMillisecond},
        {"2024-03-15 10:30 PM", kMonthFirst, At(2024, 3, 15, 22 * kHour + 30 * kMinute), kUnitMinute},
        {"2024-03-15 12:05 am", kMonthFirst, At(2024, 3, 15, 5 * kMinute), kUnitMinute},
        {"2024-03-15 12 PM", kMonthFirst, At(2024, 3, 15, 12 * kHour), kUnitHour},
        {"2024-03-15T7", kMonthFirst, At(2024, 3, 15, 7 * kHour), kUnitHour},
        {"10:30", kTime, DateTimeVal::Date(0, 10 * kHour + 30 * kMinute), kUnitMinute},
        {"10:30:15", kTime, DateTimeVal::Date(0, 10 * kHour + 30 * kMinute + 15000), kUnitSecond},
        {"5pm", kTime, DateTimeVal::Date(0, 17 * kHour), kUnitHour},
        {"12AM", 0, DateTimeVal::Date(0, 0), kUnitHour},
        {"10:30pm", kMonthFirst, DateTimeVal::Date(0, 22 * kHour + 30 * kMinute), kUnitMinute},
        {"7", kTime, DateTimeVal::Date(0, 7 * kHour), kUnitHour},
        {"1 Jan 2014 17:00 PDT", kMonthFirst, At(2014, 1, 2, 0), kUnitMinute},
        {"1 Jan 2014 17:00 +02:00", kMonthFirst, At(2014, 1, 1, 15 * kHour), kUnitMinute},
        {"1 Jan 2014 17:00 -0130", kMonthFirst, At(2014, 1, 1, 18 * kHour + 30 * kMinute), kUnitMinute},
        {"2014-01-01 00:30 cest", kMonthFirst, At(2013, 12, 31, 22 * kHour + 30 * kMinute), kUnitMinute},
    };
    for (const Case& c : cases) {
        const Parsed p = Free(c.text, c.flags);
        EXPECT_TRUE(p.ok) << c.text;
        EXPECT_EQ(p.value, c.expected) << c.text;
        EXPECT_EQ(p.unit, c.unit) << c.text;
    }
}

TEST(DateParserTest, TextThatIsNoDateGivesNA)
{
    const std::pair<const char*, int> cases[] = {
        {nullptr, kMonthFirst},
        {"", kMonthFirst},
        {"   ", kMonthFirst},
        {"Jan", kMonthFirst},             // a month name alone
        {"Mayday 2024", kMonthFirst},     // the letter run goes past the name
        {"Ma 5 2024", kMonthFirst},       // too short for a name
        {"20240315", kMonthFirst},        // month 20
        {"240315", 0},                    // six digits need an order flag
        {"123456789", kMonthFirst},       // more than eight digits
        {"2/30/2024", kMonthFirst},       // no such day
        {"13/13/2024", kDayFirst},
        {"2024Q5", kMonthFirst},
        {"2024-7", kMonthFirst},          // a pair without period flag or calendar
        {"10:30 pm", kTime},              // a blank before the marker
        {"13pm", kTime},
        {"2024-03-15 13:00 AM", kMonthFirst},
        {"10:30:15", kMonthFirst},        // times only under the time flag
        {"3/4/2024 x", kMonthFirst},
        {"1 Jan 2014 17:00 XYZ", kMonthFirst},
        {"2024-03-15 25:00", kMonthFirst},
        {"99999999999999999999", kMonthFirst},
        {"Jan 5 Feb", kMonthFirst},
        {"2024/03-15", kMonthFirst},      // mixed separators
        {"15.03.2024", kDayFirst},        // a second "." is no period separator
    };
    for (const auto& [text, flags] : cases) {
        const Parsed p = Free(text, flags);
        EXPECT_FALSE(p.ok) << text;
        EXPECT_TRUE(p.value.IsNA()) << text;
        int day = 0, ms = 0;
        EXPECT_FALSE(ParseDateTimeText(day, ms, text, -1, nullptr, true, false, nullptr, flags)) << text;
        EXPECT_EQ(day, -1);
        EXPECT_EQ(ms, -1);
    }
}

TEST(DateParserTest, ConsumedCountAndBlankSkipping)
{
    struct Prefix {
        const char* text;
        bool skip;
        int used;
        DateTimeVal expected;
        int unit;
    };
    const Prefix cases[] = {
        {"5 Jan 2024", false, 1, At(2005, 1, 1, kNoTime), kUnitYear},
        {"5 Jan 2024", true, 10, At(2024, 1, 5, kNoTime), kUnitDay},
        {"March 15th", true, 10, At(2015, 3, 1, kNoTime), kUnitMonth},
        {"2024-03-15 and more", true, 10, At(2024, 3, 15, kNoTime), kUnitDay},
        {"2024-03-15 10 then", true, 10, At(2024, 3, 15, kNoTime), kUnitDay},  // a lone number is no hour
        {"2024-03-15 10:30 then", false, 10, At(2024, 3, 15, kNoTime), kUnitDay},
        {"2024-03-15 10:30 then", true, 16, At(2024, 3, 15, 10 * kHour + 30 * kMinute), kUnitMinute},
        {"1/2/2024,rest", true, 8, At(2024, 1, 2, kNoTime), kUnitDay},
    };
    for (const Prefix& c : cases) {
        DateTimeVal value;
        int unit = 0, step = 0, used = -1;
        EXPECT_TRUE(ParseDateTimeFree(value, unit, step, c.text, -1, &used, c.skip, nullptr, kMonthFirst)) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
        EXPECT_EQ(unit, c.unit) << c.text;
    }
    // The length bounds the text.
    int day = 0, ms = 0;
    EXPECT_TRUE(ParseDateTimeText(day, ms, "2024-03-15junk", 10, nullptr, false, false, nullptr, kMonthFirst));
    EXPECT_EQ(day, DayOf(2024, 3, 15));
    int used = 5;
    EXPECT_FALSE(ParseDateTimeText(day, ms, "nothing", -1, &used, true, false, nullptr, kMonthFirst));
    EXPECT_EQ(used, 0);
}

TEST(DateParserTest, EndOfPeriod)
{
    const std::pair<const char*, DateTimeVal> cases[] = {
        {"2024Q3", At(2024, 9, 30, 86399999)},
        {"2024", At(2024, 12, 31, 86399999)},
        {"Feb 2024", At(2024, 2, 29, 86399999)},
        {"3/4/2024", At(2024, 3, 4, 86399999)},
        {"2024-03-04 10:30", At(2024, 3, 4, 10 * kHour + 31 * kMinute - 1)},
    };
    for (const auto& [text, expected] : cases) {
        int day = 0, ms = 0;
        EXPECT_TRUE(ParseDateTimeText(day, ms, text, -1, nullptr, true, true, nullptr, kMonthFirst)) << text;
        EXPECT_EQ(DateTimeVal::Date(day, ms), expected) << text;
    }
}

TEST(DateParserTest, Calendars)
{
    Calendar undated;
    undated.SetPlain(kUnitUndated, 1, DateTimeVal::Raw(1), 0, false);
    const Parsed raw = Free("U42", 0, &undated);
    EXPECT_TRUE(raw.ok);
    EXPECT_EQ(raw.unit, kUnitUndated);
    EXPECT_EQ(raw.value.RawValue(), 42);
    const Parsed big = Free("90000000", 0, &undated);
    EXPECT_TRUE(big.ok);
    EXPECT_EQ(big.value.RawValue(), 90000000);
    int day = 0, ms = 0;
    EXPECT_TRUE(ParseDateTimeText(day, ms, "7", -1, nullptr, true, true, &undated, 0));  // no widening of raw values
    EXPECT_EQ(DateTimeVal(day, ms).RawValue(), 7);

    Calendar months;
    ASSERT_TRUE(months.Set(kUnitMonth, 1, nullptr, At(2000, 1, 1), 2, false));
    const Parsed pair = Free("2024:11", kMonthFirst, &months);
    EXPECT_TRUE(pair.ok);
    EXPECT_EQ(pair.value.day, DayOf(2024, 11, 1));
    EXPECT_EQ(pair.unit, kUnitMonth);
    EXPECT_EQ(pair.step, 1);
    EXPECT_FALSE(Free("2024:11", kMonthFirst, &undated).ok);
}

TEST(DateParserTest, NowReadsTheClock)
{
    const Parsed p = Free("  @now", kMonthFirst);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.unit, kUnitMillisecond);
    EXPECT_GT(p.value.day, DayOf(2020, 1, 1));
    EXPECT_GE(p.value.ms, 0);
    EXPECT_FALSE(Free("@nowhere", kMonthFirst).ok);
}

TEST(DateParserTest, NamesZonesAndDigits)
{
    struct Name {
        const char* text;
        int month;
        int used;
    };
    const Name months[] = {
        {"jan", 1, 3},  {"Janu", 1, 4},   {"September", 9, 9}, {"SEPT", 9, 4}, {"mAY", 5, 3},   {"Ma", -1, 0},
        {"Mayday", -1, 0}, {"Junk", -1, 0}, {"dec1", 12, 3},     {"", -1, 0},    {"Marc h", 3, 4},
    };
    for (const Name& n : months) {
        int used = -1;
        EXPECT_EQ(MatchMonthName(n.text, static_cast<int>(std::string(n.text).size()), &used), n.month) << n.text;
        EXPECT_EQ(used, n.used) << n.text;
    }
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(MatchMonthName(MonthName(m), 20, nullptr), m);
    for (int w = 1; w <= 7; ++w) {
        EXPECT_EQ(MatchWeekdayName(WeekdayName(w), 20, nullptr), w);
        EXPECT_EQ(MatchWeekdayName(WeekdayName(w), 3, nullptr), w);
    }
    EXPECT_EQ(MatchWeekdayName("Thurs", 5, nullptr), 4);
    EXPECT_EQ(MatchWeekdayName("Mondays", 7, nullptr), -1);

    struct Zone {
        const char* text;
        bool compact;
        int minutes;
        int used;
    };
    const Zone zones[] = {
        {"+02:00", false, 120, 6}, {"-05:30", false, -330, 6}, {"+0530", true, 330, 5}, {"+0530", false, kNoZone, 0},
        {"+02:00:00", false, kNoZone, 0}, {"pdt", false, -420, 3}, {"AEDT", false, 660, 4}, {"UTC+1", false, 0, 3},
        {"XY", false, kNoZone, 0}, {"ABC", false, kNoZone, 0},
    };
    for (const Zone& z : zones) {
        int used = -1;
        EXPECT_EQ(ParseZoneSuffix(z.text, -1, &used, z.compact), z.minutes) << z.text;
        EXPECT_EQ(used, z.used) << z.text;
    }

    int value = -1;
    EXPECT_EQ(ReadDigits(value, "20240315", 4), 4);
    EXPECT_EQ(value, 2024);
    EXPECT_EQ(ReadDigits(value, "7x", 3), 1);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(ReadDigits(value, "x7", 3), 0);
}

TEST(DateParserTest, Tokens)
{
    int count = 0, values[7], digits[3];
    bool month = false;
    char separator = 0;
    EXPECT_EQ(TokeniseDateText(count, values, digits, month, separator, "2024-03-15T10:30:15.5 x", -1, true), 21);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(separator, '-');
    EXPECT_FALSE(month);
    EXPECT_EQ(values[0], 2024);
    EXPECT_EQ(digits[0], 4);
    EXPECT_EQ(values[6], 500);
    EXPECT_EQ(TokeniseDateText(count, values, digits, month, separator, "Jan 5", -1, true), 5);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(month);
    EXPECT_EQ(digits[0], -1);
    EXPECT_EQ(separator, 0);
    EXPECT_EQ(TokeniseDateText(count, values, digits, month, separator, "2024Q3", -1, true), 6);
    EXPECT_EQ(separator, 'Q');
    EXPECT_EQ(TokeniseDateText(count, values, digits, month, separator, "/", -1, true), -1);
}

} // namespace
