#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "CDateMin.h"
#include "FakeHost.h"
#include "LocalTime.h"
#include "krvcommon.h"

namespace {

using namespace std::chrono;

constexpr int kDay1970 = 719162;
constexpr int kNoon = 43200000;

int DayOf(int y, unsigned m, unsigned d) { return (sys_days{year{y} / month{m} / day{d}}.time_since_epoch()).count() + kDay1970; }

class CDateMinTest : public testing::Test {
protected:
    void SetUp() override { krvcommon_initialize(nullptr); }
};

TEST_F(CDateMinTest, DoubleConversionAtTheEdgesOfTheRange)
{
    struct Case {
        double x;
        int day, tics;
    };
    const Case cases[] = {
        {0.0, 0, 0},
        {3652058.5, 3652058, kNoon},
        {-0.5, -1, kNoon},                // a raw integer
        {-50.0, -50, 0},                  // the lowest value kept
        {5.25, 5, 21600000},
        {7.0 - 1e-10, 7, 0},              // a fraction that rounds to a whole day carries
        {3652059.0, -1, -1},
        {-50.5, -1, -1},
        {std::numeric_limits<double>::infinity(), -1, -1},
        {-std::numeric_limits<double>::infinity(), -1, -1},
        {dNA, -1, -1},
        {std::nan(""), -1, -1},
    };
    for (const Case& c : cases) {
        const CDateMin d(c.x);
        EXPECT_EQ(d.gregday, c.day) << c.x;
        EXPECT_EQ(d.tics, c.tics) << c.x;
    }
    EXPECT_TRUE(CDateMin(-0.5).is_rawint());
    EXPECT_EQ(static_cast<double>(CDateMin(-0.5)), -0.5);
    EXPECT_EQ(static_cast<double>(CDateMin(3652058.5)), 3652058.5);
    EXPECT_TRUE(ISNA(static_cast<double>(CDateMin())));
    EXPECT_FALSE(CDateMin(dNA).is_valid());
}

TEST_F(CDateMinTest, CalendarAgreesWithTheStandardLibraryOnEveryValidDay)
{
    int failures = 0;
    for (int day = 0; day <= CDateMin::GREGDAY_MAX && failures < 5; ++day) {
        const year_month_day expected{sys_days{days{day - kDay1970}}};
        int y = 0, m = 0, d = 0, yday = 0, back = -1, fromYday = -1;
        CDateMin::gregday_to_ymd(day, y, m, d);
        CDateMin::gregday_to_yddd(day, y, yday);
        const bool ok = y == static_cast<int>(expected.year()) && m == static_cast<int>(unsigned(expected.month())) &&
                        d == static_cast<int>(unsigned(expected.day())) && CDateMin::ymd_to_gregday(back, y, m, d, false) &&
                        back == day && CDateMin::yddd_to_gregday(fromYday, y, yday) && fromYday == day;
        if (!ok) {
            ++failures;
            ADD_FAILURE() << "day " << day << " gave " << y << "-" << m << "-" << d << " (day of year " << yday << ")";
        }
    }
    EXPECT_EQ(CDateMin::GREGDAY_1900, DayOf(1900, 1, 1));
    EXPECT_EQ(CDateMin::GREGDAY_1970, DayOf(1970, 1, 1));
    EXPECT_EQ(CDateMin::GREGDAY_MAX, DayOf(9999, 12, 31));
}

TEST_F(CDateMinTest, CalendarRoutinesRejectBadFields)
{
    int day = 12345;
    // Out of range: false and `day` untouched.
    const int bad[][3] = {{0, 1, 1}, {10000, 1, 1}, {2020, 0, 1}, {2020, 13, 1}, {2020, 1, 0}, {2020, 1, 32}};
    for (const auto& f : bad)
        EXPECT_FALSE(CDateMin::ymd_to_gregday(day, f[0], f[1], f[2], false)) << f[0] << "-" << f[1] << "-" << f[2];
    EXPECT_EQ(day, 12345);

    // Past the month's end: the month's last day, and false.
    EXPECT_FALSE(CDateMin::ymd_to_gregday(day, 2021, 4, 31, false));
    EXPECT_EQ(day, DayOf(2021, 4, 30));
    int yday = 0;
    EXPECT_FALSE(CDateMin::ymd_to_yddd(yday, 2021, 2, 30));
    EXPECT_EQ(yday, 59);
    EXPECT_FALSE(CDateMin::ymd_to_yddd(yday, 2021, 13, 1));
    EXPECT_EQ(yday, -1);
    EXPECT_FALSE(CDateMin::yddd_to_gregday(day, 2021, 366));
    EXPECT_EQ(day, -1);
    EXPECT_TRUE(CDateMin::yddd_to_gregday(day, 2020, 366));

    const int leap[] = {2000, 2004, 0, -4, 1600};
    const int common[] = {1900, 2100, 2001, -1, 1};
    for (int y : leap)
        EXPECT_TRUE(CDateMin::is_leap_year(y)) << y;
    for (int y : common)
        EXPECT_FALSE(CDateMin::is_leap_year(y)) << y;

    const int centuries[][2] = {{0, 2000}, {29, 2029}, {30, 1930}, {99, 1999}, {100, 100}, {2020, 2020}};
    for (const auto& c : centuries)
        EXPECT_EQ(CDateMin::add_century(c[0]), c[1]) << c[0];
}

TEST_F(CDateMinTest, OutOfRangeDayGoesToTheAssertionHookAndStillConverts)
{
    ScopedFakeHost host;
    int y = 0, m = 0, d = 0;
    CDateMin::gregday_to_ymd(CDateMin::GREGDAY_MAX, y, m, d);
    EXPECT_EQ(host.host.assertCount, 0);
    CDateMin::gregday_to_ymd(CDateMin::GREGDAY_MAX + 1, y, m, d);
    EXPECT_EQ(host.host.assertCount, 1);
    EXPECT_EQ(y, 10000);
    CDateMin::gregday_to_ymd(-1000000, y, m, d);
    EXPECT_EQ(host.host.assertCount, 2);
}

TEST_F(CDateMinTest, HoursMinutesSecondsAndMilliseconds)
{
    int h = -1, m = -1, s = -1, t = -1;
    EXPECT_TRUE(CDateMin::tics_to_hms(86399999, h, m, s));
    EXPECT_EQ(h * 10000 + m * 100 + s, 235959);
    EXPECT_TRUE(CDateMin::tics_to_hms(0, h, m, s));
    EXPECT_EQ(h + m + s, 0);
    for (int bad : {-1, 86400000}) {
        EXPECT_FALSE(CDateMin::tics_to_hms(bad, h, m, s)) << bad;
        EXPECT_EQ(h + m + s, 0);
    }
    EXPECT_TRUE(CDateMin::hms_to_tics(t, 23, 59, 59, 999));
    EXPECT_EQ(t, 86399999);
    const int bad[][3] = {{24, 0, 0}, {0, 60, 0}, {0, 0, 60}, {-1, 0, 0}};
    for (const auto& f : bad) {
        EXPECT_FALSE(CDateMin::hms_to_tics(t, f[0], f[1], f[2], 0));
        EXPECT_EQ(t, 0);
    }
}

// One date in every encoding that can name it, built from independent
// calendar arithmetic.
struct Encoded {
    int code;
    double a, b, c;
};

std::vector<Encoded> EncodingsOf(int day)
{
    const sys_days date{days{day - kDay1970}};
    const year_month_day ymd{date};
    const int y = static_cast<int>(ymd.year());
    const int m = static_cast<int>(unsigned(ymd.month()));
    const int d = static_cast<int>(unsigned(ymd.day()));
    const int yday = (date - sys_days{ymd.year() / January / 1}).count() + 1;
    const int w = static_cast<int>(weekday{date}.iso_encoding());
    const int n = (yday - 1) / 7 + 1;
    const sys_days thursday = date + days{4 - w};
    const int isoYear = static_cast<int>(year_month_day{thursday}.year());
    const int isoWeek = (thursday - sys_days{year{isoYear} / January / 1}).count() / 7 + 1;
    const double secs = day * 86400.0;

    std::vector<Encoded> rows = {
        {DF_GREGDAY, double(day), 0, 0},
        {DF_JULIAN_DAY, day + 1721426.0, 0, 0},
        {DF_MJD, day - 678575.0, 0, 0},
        {DF_DAYS_1900, day - 693595.0, 0, 0},
        {DF_DAYS_1960, day - 715509.0, 0, 0},
        {DF_DAYS_2001, day - 730485.0, 0, 0},
        {DF_DAYS_IN_YEAR, yday - 1.0, double(y), 0},
        {DF_OLE, day - 693593.0, 0, 0},
        {DF_YEAR_DAY, double(y), double(yday), 0},
        {DF_YYYYDDD, y * 1000.0 + yday, 0, 0},
        {DF_YMD, double(y), double(m), double(d)},
        {DF_YYYYMM_DAY, y * 100.0 + m, double(d), 0},
        {DF_YYYYMMDD, y * 10000.0 + m * 100 + d, 0, 0},
        {DF_DDMMYY, d * 1000000.0 + m * 10000 + y, 0, 0},
        {DF_MMDDYY, m * 1000000.0 + d * 10000 + y, 0, 0},
        {DF_YEAR_NTH_WEEKDAY, double(y), double(n), double(w)},
        {DF_YYYYNN_WEEKDAY, y * 100.0 + n, double(w), 0},
        {DF_YYYYNNW, y * 1000.0 + n * 10 + w, 0, 0},
        {DF_ISO_WEEK, double(isoYear), double(isoWeek), double(w)},
        {DF_ISO_YYYYWW_DAY, isoYear * 100.0 + isoWeek, double(w), 0},
        {DF_ISO_YYYYWWD, isoYear * 1000.0 + isoWeek * 10 + w, 0, 0},
        {DF_YYYY_DDD, y + yday / 1000.0, 0, 0},
        {DF_SECONDS, secs, 0, 0},
        {DF_SECONDS_1960, secs - 61819977600.0, 0, 0},
        {DF_UNIX_SECONDS, secs - 62135596800.0, 0, 0},
        {DF_SECONDS_IN_YEAR, (yday - 1) * 86400.0, double(y), 0},
    };
    if (day >= DayOf(1900, 3, 1))
        rows.push_back({DF_SPREADSHEET_1900, day - 693593.0, 0, 0});
    if (m % 6 == 1)
        rows.push_back({DF_YEAR_HALF_DAY, double(y), (m + 5) / 6.0, double(d)});
    if (m % 3 == 1)
        rows.push_back({DF_YEAR_QUARTER_DAY, double(y), (m + 2) / 3.0, double(d)});
    if (y >= 100) {  // the year-and-fraction codes always apply the two-digit rule
        rows.push_back({DF_YYYY_MM, y + m / 100.0, double(d), 0});
        if (d == 1 && m % 6 == 1) {
            rows.push_back({DF_YYYYH, y * 10.0 + (m + 5) / 6, 0, 0});
            rows.push_back({DF_YYYY_H, y + ((m + 5) / 6) / 10.0, 0, 0});
        }
        if (d == 1 && m % 3 == 1) {
            rows.push_back({DF_YYYYQ, y * 10.0 + (m + 2) / 3, 0, 0});
            rows.push_back({DF_YYYY_Q, y + ((m + 2) / 3) / 10.0, 0, 0});
        }
    }
    return rows;
}

bool ReadsDoubles(int code) { return code >= DF_YYYY_DDD && code <= DF_SECONDS_IN_YEAR; }

TEST_F(CDateMinTest, EveryEncodingNamesTheDateAndTakesItApartAgain)
{
    const int dates[] = {0, DayOf(1900, 3, 1), DayOf(2000, 2, 29), DayOf(2020, 7, 1), DayOf(2004, 12, 31),
                         CDateMin::GREGDAY_MAX};
    for (int day : dates) {
        for (const Encoded& e : EncodingsOf(day)) {
            int d = -1, t = -1;
            const bool ok = ReadsDoubles(e.code)
                                ? CDateMin::make_date_all(d, t, e.code, e.a, e.b, e.c)
                                : CDateMin::make_date_all(d, t, e.code, int(e.a), int(e.b), int(e.c), false);
            EXPECT_TRUE(ok) << "day " << day << " code " << e.code;
            EXPECT_EQ(d, day) << "code " << e.code << " a " << e.a;
            EXPECT_EQ(t, e.code == DF_JULIAN_DAY ? kNoon : 0) << "code " << e.code;

            // The exported encodings take the value apart into the same numbers.
            if (e.code == DF_SECONDS || e.code == DF_SECONDS_1960 || e.code == DF_UNIX_SECONDS) {
                double back = 0;
                EXPECT_TRUE(CDateMin::split_date(d, t, e.code, &back));
                EXPECT_EQ(back, e.a) << "code " << e.code;
            } else if (e.code == DF_GREGDAY || e.code == DF_DAYS_1900 || e.code == DF_OLE || e.code == DF_YEAR_DAY ||
                       e.code == DF_YYYYDDD || e.code == DF_YMD) {
                int a = -1, b = -1, c = -1;
                EXPECT_TRUE(CDateMin::split_date(d, t, e.code, &a, &b, &c));
                const double expectA = e.code == DF_OLE && day == 0 ? 0 : e.a;  // OLE day 0 is serial 0
                EXPECT_EQ(a, expectA) << "code " << e.code;
                if (e.code == DF_YEAR_DAY || e.code == DF_YMD) {
                    EXPECT_EQ(b, e.b) << "code " << e.code;
                }
                if (e.code == DF_YMD) {
                    EXPECT_EQ(c, e.c);
                }
            }
        }
    }
}

TEST_F(CDateMinTest, DateCodesKnownValues)
{
    struct Case {
        int code;
        double a, b, c;
        std::optional<int> day;  // none: the invalid value
    };
    const Case cases[] = {
        {DF_YMD, 1900, 2, 29, std::nullopt},
        {DF_YMD, 2000, 2, 29, DayOf(2000, 2, 29)},
        {DF_YMD, 2021, 4, 31, std::nullopt},
        {DF_YMD, 29, 1, 1, DayOf(2029, 1, 1)},
        {DF_YMD, 30, 1, 1, DayOf(1930, 1, 1)},
        {DF_YMD, 100, 1, 1, DayOf(100, 1, 1)},
        {DF_SPREADSHEET_1900, 59, 0, 0, DayOf(1900, 2, 28)},
        {DF_SPREADSHEET_1900, 60, 0, 0, DayOf(1900, 2, 28)},
        {DF_SPREADSHEET_1900, 61, 0, 0, DayOf(1900, 3, 1)},
        {DF_JULIAN_DAY, 2451545, 0, 0, DayOf(2000, 1, 1)},
        {DF_ISO_WEEK, 2004, 53, 5, DayOf(2004, 12, 31)},
        {DF_ISO_WEEK, 2005, 53, 1, std::nullopt},
        {DF_ISO_WEEK, 2020, 1, 8, std::nullopt},
        {DF_YEAR_NTH_WEEKDAY, 2020, 0, 1, DayOf(2019, 12, 30)},  // the week before the first Monday
        {DF_YEAR_NTH_WEEKDAY, 2020, 53, 1, std::nullopt},        // past the year's end
        {DF_YYYY_DDD, 1990.032, 0, 0, DayOf(1990, 2, 1)},
        {DF_DDMMYY, 10203, 0, 0, DayOf(2003, 2, 1)},
        {DF_MMDDYY, 10203, 0, 0, DayOf(2003, 1, 2)},
        {DF_YYYYQ, 20205, 0, 0, std::nullopt},
        {DF_GREGDAY, 3652059, 0, 0, std::nullopt},
        {DF_GREGDAY, -1, 0, 0, std::nullopt},
        {DF_GREGDAY, 3e9, 0, 0, std::nullopt},
        {DF_YMD, 2020, std::nan(""), 1, std::nullopt},
        {DF_YMD, 2020, 1, std::numeric_limits<double>::infinity(), std::nullopt},
        {DF_SECONDS, -1, 0, 0, std::nullopt},
        {DF_SECONDS, 315537897600.0, 0, 0, std::nullopt},
        {DF_SECONDS, std::nan(""), 0, 0, std::nullopt},
        {DF_SECONDS_IN_YEAR, 0, 10000, 0, std::nullopt},
        {DF_RAWINT, 86400000, 0, 0, std::nullopt},
        {DF_INVALID, 0, 0, 0, std::nullopt},
        {46, 0, 0, 0, std::nullopt},
        {-1, 0, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        int d = 77, t = 5;
        const bool ok = CDateMin::make_date_all(d, t, c.code, c.a, c.b, c.c);
        EXPECT_EQ(ok, c.day.has_value()) << "code " << c.code << " a " << c.a;
        EXPECT_EQ(d, c.day.value_or(-1)) << "code " << c.code << " a " << c.a;
        if (!c.day) {
            EXPECT_EQ(t, -1);
        }
    }
}

TEST_F(CDateMinTest, FractionsOfDayCodesAndSecondCountsGiveTheTime)
{
    int d = -1, t = -1;
    EXPECT_TRUE(CDateMin::make_date_all(d, t, DF_OLE, 43831.75, 0, 0));
    EXPECT_EQ(d, DayOf(2020, 1, 1));
    EXPECT_EQ(t, 64800000);
    d = t = -1;
    EXPECT_TRUE(CDateMin::make_date_all(d, t, DF_UNIX_SECONDS, 1577880000.25, 0, 0));
    EXPECT_EQ(d, DayOf(2020, 1, 1));
    EXPECT_EQ(t, kNoon + 250);
    d = t = -1;
    EXPECT_TRUE(CDateMin::make_date_all(d, t, DF_SECONDS, CDateMin::GREGSEC_MAX, 0, 0));
    EXPECT_EQ(d, CDateMin::GREGDAY_MAX);
    EXPECT_EQ(t, 86399000);

    // A date code keeps the time already held.
    CDateMin value;
    ASSERT_TRUE(value.set(DF_HMS, 4, 5, 6));
    ASSERT_TRUE(value.set(DF_YMD, 2020, 2, 3));
    EXPECT_EQ(value.gregday, DayOf(2020, 2, 3));
    EXPECT_EQ(value.tics, 14706000);
}

TEST_F(CDateMinTest, ExportedFormsTreatSerialZeroAsDayZero)
{
    CDateMin ole(DF_OLE, 0.5, 0, 0);
    EXPECT_EQ(ole.gregday, 0);
    EXPECT_EQ(ole.tics, kNoon);
    CDateMin serial(DF_SPREADSHEET_1900, 0.25, 0, 0);
    EXPECT_EQ(serial.gregday, 0);
    double back = -1;
    EXPECT_TRUE(ole.split(DF_OLE, &back));
    EXPECT_EQ(back, 0.5);
    // The full set reads serial 0 as a day near 1900.
    int d = -1, t = -1;
    ASSERT_TRUE(CDateMin::make_date_all(d, t, DF_OLE, 0.5, 0, 0));
    EXPECT_EQ(d, DayOf(1899, 12, 30));
}

TEST_F(CDateMinTest, ExportedFormsReportOtherCodesAndKeepTheValue)
{
    ScopedFakeHost host;
    CDateMin value(DF_YMD, 2020, 1, 2);
    ASSERT_TRUE(value.is_valid());
    EXPECT_FALSE(value.set(DF_YEAR_DAY, 2020, 5, 0));
    EXPECT_EQ(host.host.assertCount, 1);
    EXPECT_EQ(value.gregday, DayOf(2020, 1, 2));

    int d = DayOf(2020, 1, 2), t = 0;
    EXPECT_FALSE(CDateMin::make_date(d, t, DF_SPREADSHEET_1900, 100, 0, 0, true));  // doubles only
    EXPECT_EQ(host.host.assertCount, 2);
    EXPECT_EQ(d, DayOf(2020, 1, 2));

    CDateMin raw(-0.5);
    EXPECT_FALSE(raw.set(DF_YYYYQ, 20201, 0, 0));
    EXPECT_FALSE(raw.is_valid());

    int a = 7;
    EXPECT_FALSE(value.split(DF_YYYYMMDD, &a, nullptr, nullptr));
    EXPECT_EQ(a, 7);
    EXPECT_EQ(host.host.assertCount, 4);
}

TEST_F(CDateMinTest, TimeOnlyCodesChangeTheTimeAndKeepTheDay)
{
    struct Case {
        int code;
        double a, b, c;
        int tics;  // -1: rejected
    };
    const Case cases[] = {
        {DF_SECOND_OF_DAY, 3723, 0, 0, 3723000},
        {DF_SECOND_OF_DAY, 86400, 0, 0, -1},
        {DF_HMS, 1, 2, 3, 3723000},
        {DF_HMS, 25, 0, 0, -1},
        {DF_HMS, 0, 60, 0, -1},
        {DF_HMS, 1, std::nan(""), 0, -1},
        {DF_HHMM_SECONDS, 102, 3, 0, 3723000},
        {DF_HHMM_SECONDS, 160, 0, 0, -1},
        {DF_HHMMSS, 10203, 0, 0, 3723000},
        {DF_HHMMSS, 240000, 0, 0, -1},
        {DF_MSEC_OF_DAY, 86399999, 0, 0, 86399999},
        {DF_MSEC_OF_DAY, 86400000, 0, 0, -1},
        {DF_MSEC_OF_DAY, -1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        int d = 5000, t = 1234567;
        const bool ok = CDateMin::make_date_all(d, t, c.code, c.a, c.b, c.c);
        EXPECT_EQ(ok, c.tics >= 0) << "code " << c.code << " a " << c.a;
        EXPECT_EQ(t, c.tics >= 0 ? c.tics : 0) << "code " << c.code << " a " << c.a;
        EXPECT_EQ(d, 5000);
    }

    // Milliseconds within the second; a bad count leaves the time alone.
    int d = 5000, t = 3723456;
    EXPECT_TRUE(CDateMin::make_date_all(d, t, DF_MSEC, 789, 0, 0));
    EXPECT_EQ(t, 3723789);
    EXPECT_FALSE(CDateMin::make_date_all(d, t, DF_MSEC, 1000, 0, 0));
    EXPECT_EQ(t, 3723789);

    // A time without a day lies on day 0; a failing time keeps the day.
    CDateMin value;
    EXPECT_TRUE(value.set(DF_HMS, 10, 0, 0));
    EXPECT_EQ(value.gregday, 0);
    value.set(DF_YMD, 2020, 2, 3);
    EXPECT_FALSE(value.set(DF_HMS, 25, 0, 0));
    EXPECT_EQ(value.gregday, DayOf(2020, 2, 3));
    EXPECT_EQ(value.tics, 0);
}

TEST_F(CDateMinTest, DateAndTimeBuiltInStepsAndTakenApart)
{
    CDateMin value;
    ASSERT_TRUE(value.set(DF_YMD, 2020, 2, 3));
    ASSERT_TRUE(value.set(DF_HMS, 4, 5, 6));
    ASSERT_TRUE(value.set(DF_MSEC, 789, 0, 0));
    EXPECT_EQ(value.gregday, DayOf(2020, 2, 3));
    EXPECT_EQ(value.tics, ((4 * 60 + 5) * 60 + 6) * 1000 + 789);

    int h = -1, m = -1, s = -1, ms = -1;
    EXPECT_TRUE(value.split(DF_HMS, &h, &m, &s));
    EXPECT_TRUE(value.split(DF_MSEC, &ms, nullptr, nullptr));
    EXPECT_EQ(h * 10000 + m * 100 + s, 40506);
    EXPECT_EQ(ms, 789);
    double secs = 0, year = 0;
    EXPECT_TRUE(value.split(DF_UNIX_SECONDS, &secs));
    EXPECT_EQ(secs, 1580702706.0);  // whole seconds
    EXPECT_TRUE(value.split(DF_YMD, &year));
    EXPECT_EQ(year, 2020.0);
    int unixSeconds = 0;
    EXPECT_TRUE(value.split(DF_UNIX_SECONDS, &unixSeconds, nullptr, nullptr));
    EXPECT_EQ(unixSeconds, 1580702706);
    int big = -1;  // seconds since day 0 do not fit 32 bits
    EXPECT_TRUE(value.split(DF_SECONDS, &big, nullptr, nullptr));
    EXPECT_EQ(big, 0);
}

TEST_F(CDateMinTest, RawIntegersAndTheInvalidValueTakenApart)
{
    int d = -1, t = -1, raw = -1;
    ASSERT_TRUE(CDateMin::make_date_all(d, t, DF_RAWINT, 86399999, 0, 0, false));
    EXPECT_EQ(d, -1);
    EXPECT_TRUE(CDateMin::split_date(d, t, DF_RAWINT, &raw, nullptr, nullptr));
    EXPECT_EQ(raw, 86399999);
    EXPECT_TRUE(CDateMin::split_date(-2, 5, DF_RAWINT, &raw, nullptr, nullptr));
    EXPECT_EQ(raw, 86400005);
    double rawDouble = 0, other = 0;
    EXPECT_TRUE(CDateMin::split_date(-2, 5, DF_RAWINT, &rawDouble));
    EXPECT_EQ(rawDouble, 86400005.0);
    EXPECT_FALSE(CDateMin::split_date(-2, 5, DF_YMD, &other));
    EXPECT_TRUE(ISNA(other));
    EXPECT_TRUE(CDateMin::split_date(5, 0, DF_RAWINT, &raw, nullptr, nullptr));
    EXPECT_EQ(raw, 0);

    int a = 9, b = 9, c = 9;
    const CDateMin invalid;
    EXPECT_FALSE(invalid.split(DF_YMD, &a, &b, &c));
    EXPECT_EQ(a + b + c, 0);
    double x = 0;
    EXPECT_FALSE(invalid.split(DF_OLE, &x));
    EXPECT_TRUE(ISNA(x));
}

// Points TZ at a zone for the life of the object.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

TEST_F(CDateMinTest, LocalClockValuesFollowTheTimeZone)
{
    ScopedTimeZone zone("America/New_York");
    struct Case {
        double clock;
        int day, tics;
    };
    const Case cases[] = {
        {0, DayOf(1969, 12, 31), 19 * 3600000},
        {1593619200, DayOf(2020, 7, 1), 12 * 3600000},  // daylight saving: UTC-4
        {1577880000, DayOf(2020, 1, 1), 7 * 3600000},   // standard time: UTC-5
        {4294967295.0, DayOf(2106, 2, 7), (1 * 3600 + 28 * 60 + 15) * 1000},
    };
    for (const Case& c : cases) {
        CDateMin value(DF_LOCAL_TIME_T, c.clock, 0, 0);
        EXPECT_EQ(value.gregday, c.day) << c.clock;
        EXPECT_EQ(value.tics, c.tics) << c.clock;
        double back = -1;
        EXPECT_TRUE(value.split(DF_LOCAL_TIME_T, &back));
        EXPECT_EQ(back, c.clock);
    }
    for (double bad : {-1.0, 4294967296.0}) {
        CDateMin value(DF_LOCAL_TIME_T, bad, 0, 0);
        EXPECT_FALSE(value.is_valid()) << bad;
    }
    // Local times before 1970 have no clock value in this encoding.
    double before = 0;
    EXPECT_FALSE(CDateMin(DF_YMD, 1960, 1, 1).split(DF_LOCAL_TIME_T, &before));
    EXPECT_TRUE(ISNA(before));
}

TEST_F(CDateMinTest, NowAndTodayReadTheLocalClock)
{
    ScopedTimeZone zone("UTC");
    const int64_t before = CurrentClock();
    CDateMin now(DF_NOW, 0, 0, 0), nowLocal(DF_NOW_LOCAL, 0, 0, 0), today(DF_TODAY, 0, 0, 0);
    const int64_t after = CurrentClock();
    double clock = 0;
    ASSERT_TRUE(now.split(DF_LOCAL_TIME_T, &clock));
    EXPECT_GE(clock, static_cast<double>(before));
    EXPECT_LE(clock, static_cast<double>(after));
    EXPECT_TRUE(nowLocal.is_valid());
    EXPECT_EQ(today.tics, 0);
    const CDateMin first(DF_LOCAL_TIME_T, static_cast<double>(before), 0, 0);
    const CDateMin last(DF_LOCAL_TIME_T, static_cast<double>(after), 0, 0);
    EXPECT_TRUE(today.gregday == first.gregday || today.gregday == last.gregday);
}

} // namespace
