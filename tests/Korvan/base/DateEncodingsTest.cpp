// Date encodings: every code that reads and writes round-trips at the edges
// of years, weeks and the day range; the main program's own rules; bad
// numbers; and the format texts that name an encoding.
#include "DateEncodings.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "CDateMin.h"
#include "CivilDays.h"
#include "DateFormat.h"
#include "ErrorState.h"
#include "krvcommon.h"

namespace {

constexpr int kHour = 3600000;
constexpr double kInf = std::numeric_limits<double>::infinity();

class DateEncodingsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

DateTimeVal Read(int code, int a, int b = 0, int c = 0, bool twoDigit = false, DateTimeVal start = DateTimeVal::NA())
{
    DateTimeVal v = start;
    DateTimeFromEncoded(v, code, a, b, c, twoDigit);
    return v;
}

DateTimeVal ReadDouble(int code, double x, double a = 1, double b = 1)
{
    DateTimeVal v;
    DateTimeFromEncodedDouble(v, code, x, a, b);
    return v;
}

// Days at the edges of the range, of years (leap and not), of simple and
// ISO weeks, and of the 1900 serial gap.
const int kEdgeDays[] = {
    0,                      DayOf(1, 12, 31),    DayOf(1899, 12, 30), DayOf(1900, 2, 28), DayOf(1900, 3, 1),
    DayOf(1960, 1, 1),      DayOf(1970, 1, 1),   DayOf(2000, 2, 29),  DayOf(2018, 12, 31), DayOf(2020, 12, 31),
    DayOf(2021, 1, 1),      DayOf(2021, 1, 3),   DayOf(2024, 2, 29),  DayOf(2024, 12, 30), DayOf(2024, 12, 31),
    DayOf(9999, 12, 31),
};

} // namespace

TEST_F(DateEncodingsTest, IntegerFormsRoundTripAtEdges)
{
    const int codes[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 16, 18, 19, 21};
    for (int code : codes)
        for (int day : kEdgeDays) {
            if (code == DF_OLE && day == 0)
                continue;  // day 0 is a bare time of day: its serial is 0
            // A Julian day number starts at noon: write the time it reads back.
            const int ms = code == DF_JULIAN_DAY ? 12 * kHour : 0;
            int a = -7, b = -7, c = -7;
            DateTimeToEncoded(day, ms, code, &a, &b, &c);
            const DateTimeVal back = Read(code, a, b, c);
            EXPECT_EQ(back.day, day) << "code " << code << " day " << day << " a " << a << " b " << b;
            EXPECT_EQ(back.ms, ms) << code;
        }
}

TEST_F(DateEncodingsTest, DoubleFormsRoundTripWithTime)
{
    const int codes[] = {0, 3, 4, 5, 6, 8, 30, 31, 32};  // Julian forms read whole days only
    const int times[] = {0, 1000, 12 * kHour + 34 * 60000 + 56000, DateTimeVal::kMsPerDay - 1000};
    for (int code : codes)
        for (int day : kEdgeDays)
            for (int ms : times) {
                if ((code == DF_SPREADSHEET_1900 && day < DayOf(1899, 12, 31)) || (code == DF_OLE && day == 0))
                    continue;  // negative serials have no double form; day 0 is a bare time
                const double x = DateTimeToEncodedDouble(day, ms, code);
                ASSERT_FALSE(ISNA(x)) << code << " " << day;
                const DateTimeVal back = ReadDouble(code, x);
                EXPECT_EQ(back, DateTimeVal::Date(day, ms)) << "code " << code << " x " << x;
            }
}

TEST_F(DateEncodingsTest, KnownValues)
{
    struct Case {
        const char* what;
        DateTimeVal got;
        DateTimeVal expected;
    };
    const Case cases[] = {
        {"serial 59", Read(6, 59), At(1900, 2, 28)},
        {"serial 60", Read(6, 60), At(1900, 2, 28)},
        {"serial 61", Read(6, 61), At(1900, 3, 1)},
        {"julian", Read(1, 2451545), At(2000, 1, 1, 12 * kHour)},
        {"ddmmyyyy", Read(14, 31122024), At(2024, 12, 31)},
        {"ddmmyy", Read(14, 311224), At(2024, 12, 31)},
        {"mmddyy", Read(15, 123129), At(2029, 12, 31)},
        {"mmddyy 30", Read(15, 123130), At(1930, 12, 31)},
        {"mmddyyyy", Read(15, 12312024), At(2024, 12, 31)},
        {"yyyymm day", Read(12, 202402, 29), At(2024, 2, 29)},
        {"yyyymmdd pivot", Read(13, 240229, 0, 0, true), At(2024, 2, 29)},
        {"day in year", Read(7, 59, 2024), At(2024, 2, 29)},
        {"simple week", Read(16, 2024, 53, 2), At(2024, 12, 31)},
        {"simple week pivot", Read(16, 24, 1, 5, true), At(2024, 1, 5)},
        {"packed simple week", Read(18, 2024015), At(2024, 1, 5)},
        {"yyyynn weekday", Read(17, 202401, 5), At(2024, 1, 5)},
        {"iso week 53", Read(19, 2020, 53, 5), At(2021, 1, 1)},
        {"iso yyyyww", Read(20, 202053, 5), At(2021, 1, 1)},
        {"half", Read(22, 2024, 2, 15), At(2024, 7, 15)},
        {"yyyyh", Read(23, 20242), At(2024, 7, 1)},
        {"quarter", Read(24, 2024, 4, 31), At(2024, 10, 31)},
        {"yyyyq", Read(25, 20243), At(2024, 7, 1)},
        {"yyyyq keeps a short year", Read(25, 243, 0, 0, true), At(24, 7, 1)},
        {"hms bare", Read(36, 10, 30, 5), DateTimeVal::Date(0, 10 * kHour + 30 * 60000 + 5000)},
        {"hhmm bare", Read(37, 1030, 5), DateTimeVal::Date(0, 10 * kHour + 30 * 60000 + 5000)},
        {"hhmmss bare", Read(38, 103005), DateTimeVal::Date(0, 10 * kHour + 30 * 60000 + 5000)},
        {"hhmmss keeps day", Read(38, 103005, 0, 0, false, At(2024, 1, 5, 1)), At(2024, 1, 5, 37805000)},
        {"second of day", Read(35, 3600, 0, 0, false, At(2024, 1, 5)), At(2024, 1, 5, kHour)},
        {"msec", Read(40, 250, 0, 0, false, At(2024, 1, 5, 5123)), At(2024, 1, 5, 5250)},
        {"raw", Read(41, 42), DateTimeVal::Raw(42)},
        {"yyyy.ddd", ReadDouble(26, 24.060), At(2024, 2, 29)},
        {"yyyy.mm", ReadDouble(27, 2024.02, 29), At(2024, 2, 29)},
        {"yyyy.q", ReadDouble(28, 2024.3), At(2024, 7, 1)},
        {"yyyy.h", ReadDouble(29, 2024.2), At(2024, 7, 1)},
        {"seconds in year", ReadDouble(34, 86400.5, 2024), At(2024, 1, 2, 500)},
        {"julian double", ReadDouble(1, 2451545.9), At(2000, 1, 1, 12 * kHour)},
        {"yyyymmdd double", ReadDouble(13, 20240229.7), At(2024, 2, 29)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what << ": got " << c.got.day << "/" << c.got.ms;

    int out = 0;
    DateTimeToEncoded(DayOf(1900, 3, 1), 0, 6, &out, nullptr, nullptr);
    EXPECT_EQ(out, 61);
    DateTimeToEncoded(DayOf(2000, 1, 1), 11 * kHour + 59 * 60000, 1, &out, nullptr, nullptr);
    EXPECT_EQ(out, 2451544);
    DateTimeToEncoded(DayOf(2000, 1, 1), 12 * kHour, 1, &out, nullptr, nullptr);
    EXPECT_EQ(out, 2451545);
    EXPECT_DOUBLE_EQ(DateTimeToEncodedDouble(DayOf(2000, 1, 1), 12 * kHour, 1), 2451545.0);
}

TEST_F(DateEncodingsTest, TimeFormsRoundTrip)
{
    const int times[] = {0, 1000, 10 * kHour + 30 * 60000 + 5000, DateTimeVal::kMsPerDay - 1};
    for (int code : {35, 36, 37, 38, 39, 40})
        for (int ms : times) {
            int a = 0, b = 0, c = 0;
            const DateTimeVal start = At(2024, 2, 29, 0);
            DateTimeToEncoded(start.day, ms, code, &a, &b, &c);
            const DateTimeVal back = Read(code, a, b, c, false, start);
            const int expected = code == DF_MSEC_OF_DAY ? ms : code == DF_MSEC ? ms % 1000 : ms / 1000 * 1000;
            EXPECT_EQ(back, DateTimeVal::Date(start.day, expected)) << code << " " << ms;
        }
}

TEST_F(DateEncodingsTest, BadNumbersGiveNA)
{
    struct Case {
        const char* what;
        DateTimeVal got;
    };
    const Case cases[] = {
        {"day past the range", Read(0, DateTimeVal::kMaxDay + 1)},
        {"negative day", Read(0, -1)},
        {"julian huge", Read(1, std::numeric_limits<int>::max())},
        {"day outside year", Read(7, 366, 2023)},
        {"simple week 0", Read(16, 2024, 0, 1)},
        {"weekday 8", Read(16, 2024, 1, 8)},
        {"simple week past year", Read(16, 2023, 53, 2)},
        {"iso week 53 of short year", Read(19, 2021, 53, 1)},
        {"feb 30", Read(11, 2023, 2, 29)},
        {"packed month 13", Read(13, 20241301)},
        {"year 0", Read(11, 0, 1, 1)},
        {"integer yyyy.mm", Read(27, 2024, 1)},
        {"time needs a date", Read(35, 3600)},
        {"msec needs a date", Read(39, 5)},
        {"bad hour bare", Read(36, 24, 0, 0)},
        {"invalid code", Read(43, 1)},
        {"unknown code", Read(46, 1)},
        {"negative code", Read(-1, 1)},
        {"nan", ReadDouble(0, std::nan(""))},
        {"inf", ReadDouble(13, kInf)},
        {"huge", ReadDouble(11, 1e12, 1, 1)},
        {"nan second", ReadDouble(11, 2024, std::nan(""), 1)},
        {"seconds past 9999", ReadDouble(30, 4e11)},
        {"negative seconds", ReadDouble(32, -62135596801.0)},
        {"serial past range", ReadDouble(6, 3e6)},
        {"clock too large", ReadDouble(33, 5e9)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.got.IsNA()) << c.what << ": got " << c.got.day << "/" << c.got.ms;

    // Time and millisecond codes out of range keep the day.
    EXPECT_EQ(Read(38, 246000, 0, 0, false, At(2024, 1, 5, 777)), At(2024, 1, 5, 0));
    EXPECT_EQ(Read(40, 1000, 0, 0, false, At(2024, 1, 5, 777)), At(2024, 1, 5, 777));
    EXPECT_EQ(Read(41, -1, 0, 0, false, At(2024, 1, 5, 777)), At(2024, 1, 5, 777));
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(DateEncodingsTest, WritingUndatedAndUnwrittenCodes)
{
    int a = 5, b = 5, c = 5;
    DateTimeToEncoded(-1, -1, 11, &a, &b, &c);
    EXPECT_EQ(a + b + c, 0);
    a = b = c = 5;
    DateTimeToEncoded(DayOf(2024, 1, 5), 0, 12, &a, &b, &c);  // no single reading: untouched
    EXPECT_EQ(a + b + c, 15);
    const DateTimeVal raw = DateTimeVal::Raw(1234);
    DateTimeToEncoded(raw.day, raw.ms, 41, &a, nullptr, nullptr);
    EXPECT_EQ(a, 1234);
    EXPECT_DOUBLE_EQ(DateTimeToEncodedDouble(raw.day, raw.ms, 41), 1234.0);
    EXPECT_TRUE(ISNA(DateTimeToEncodedDouble(raw.day, raw.ms, 0)));
    EXPECT_TRUE(ISNA(DateTimeToEncodedDouble(-1, -1, 41)));
    EXPECT_TRUE(ISNA(DateTimeToEncodedDouble(DayOf(1899, 12, 29), 0, 6)));
    EXPECT_TRUE(ISNA(DateTimeToEncodedDouble(DayOf(2024, 1, 5), 0, 42)));
    EXPECT_DOUBLE_EQ(DateTimeToEncodedDouble(DayOf(2024, 1, 5), 0, 13), 20240105.0);
    EXPECT_DOUBLE_EQ(DateTimeToEncodedDouble(DayOf(2024, 1, 5), 6 * kHour, 0), DayOf(2024, 1, 5) + 0.25);
}

TEST_F(DateEncodingsTest, ClockCodesGiveDates)
{
    const DateTimeVal local = Read(42, 0);
    const DateTimeVal utc = Read(45, 0);
    const DateTimeVal today = Read(44, 0);
    ASSERT_TRUE(local.IsDate());
    ASSERT_TRUE(utc.IsDate());
    EXPECT_EQ(today.ms, 0);
    EXPECT_LE(std::abs(local.day - today.day), 1);
    EXPECT_LE(std::abs(utc.day - today.day), 1);
}

TEST_F(DateEncodingsTest, EncodingFromFormatText)
{
    struct Case {
        const char* text;
        int codes[3];
        int isDate;
    };
    const Case cases[] = {
        {"yyyy", {11, 43, 43}, 1},          {" YY  ", {11, 43, 43}, 1},       {"yyyymm", {12, 11, 43}, 1},
        {"YYYY MM", {43, 11, 43}, 1},       {"YYYY.MM", {27, 11, 43}, 1},     {"YYYYMMDD", {13, 43, 11}, 1},
        {"YYYYMM DD", {12, 43, 11}, 1},     {"YYYY MMDD", {43, 43, 11}, 1},   {"YYYY MM DD", {43, 43, 11}, 1},
        {"YYYY.MMDD", {43, 27, 43}, 1},     {"YYDDD", {10, 9, 43}, 1},        {"YYYY DDD", {10, 9, 43}, 1},
        {"YYYY.DDD", {26, 43, 43}, 1},      {"YYYYQ", {25, 24, 43}, 1},       {"YYYY Q", {25, 24, 43}, 1},
        {"YYYY.Q", {28, 43, 43}, 1},        {"YYYYS", {23, 22, 43}, 1},       {"YYYY.S", {29, 43, 43}, 1},
        {"mmddyy", {15, 43, 43}, 1},        {"MMDDYYYY", {15, 43, 43}, 1},    {"DDMMYY", {14, 43, 43}, 1},
        {"hh", {36, 43, 43}, 0},            {"HHMI", {37, 36, 43}, 0},        {"HH MI", {37, 36, 43}, 0},
        {"hh mi ss", {38, 37, 36}, 0},      {"SECS", {43, 34, 43}, 1},        {"days", {43, 7, 43}, 1},
    };
    for (const Case& c : cases)
        for (int n = 1; n <= 3; ++n) {
            ClearError();
            int isDate = -1;
            EXPECT_EQ(DateEncodingFromFormat(c.text, n, &isDate), c.codes[n - 1]) << c.text << " n " << n;
            EXPECT_EQ(isDate, c.isDate) << c.text;
            EXPECT_EQ(ErrorCode(), c.codes[n - 1] == 43 ? kErrBadDateFormat : 0) << c.text << " n " << n;
        }

    for (const char* bad : {"", "YYY", "YYYYY", "YYYY.MM DD", "YYYY.", "HHSS", "MMDDYY X", "YYYY-MM"}) {
        ClearError();
        EXPECT_EQ(DateEncodingFromFormat(bad, 1, nullptr), 43) << bad;
        EXPECT_EQ(ErrorCode(), kErrBadDateFormat) << bad;
        EXPECT_STREQ(CurrentError().suffix.optr(), (std::string("'") + bad + "'").c_str());
    }
    ClearError();
    EXPECT_EQ(DateEncodingFromFormat("YYYY", 4, nullptr), 43);
    SetError(7);
    EXPECT_EQ(DateEncodingFromFormat("nonsense", 1, nullptr), 43);
    EXPECT_EQ(ErrorCode(), 7);
}

TEST_F(DateEncodingsTest, FormatCodeBuildsFromFewerNumbers)
{
    // A caller passes the is-date flag for the numbers it lacks.
    int isDate = 0;
    const int code = DateEncodingFromFormat("yyyymm", 1, &isDate);
    DateTimeVal v;
    ASSERT_TRUE(DateTimeFromEncodedDouble(v, code, 202403, isDate, isDate));
    EXPECT_EQ(v, At(2024, 3, 1));
    const int timeCode = DateEncodingFromFormat("hhmi", 1, &isDate);
    DateTimeVal t;
    ASSERT_TRUE(DateTimeFromEncodedDouble(t, timeCode, 1030, isDate, isDate));
    EXPECT_EQ(t, DateTimeVal::Date(0, 10 * kHour + 30 * 60000));
}
