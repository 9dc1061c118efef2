// Reading dates by a date format: the tokens, blank rules, short inputs,
// bad formats, and round trips through the date formatter.
#include "DateFormatReader.h"

#include <cstring>

#include <gtest/gtest.h>

#include "CivilDays.h"
#include "DateFormat.h"
#include "ErrorState.h"
#include "FrequencyText.h"
#include "FrequencyUnit.h"

namespace {

constexpr int kHour = 3600000;
constexpr int kMinute = 60000;

struct Read {
    bool ok;
    DateTimeVal value;
};

Read ByFormat(const char* format, const char* text, const Calendar* calendar = nullptr)
{
    Read r{};
    r.ok = ParseDateByFormat(r.value.day, r.value.ms, format, text, -1, nullptr, calendar);
    return r;
}

TEST(DateFormatReaderTest, Tokens)
{
    struct Case {
        const char* format;
        const char* text;
        DateTimeVal expected;
    };
    const Case cases[] = {
        {"YYYYMMDD_HHMISS", "20240315_143005", At(2024, 3, 15, 14 * kHour + 30 * kMinute + 5000)},
        {"dd.mm.yyyy", "5.3.2024", At(2024, 3, 5)},
        {"dd.mm.yyyy", "05. 03. 2024", At(2024, 3, 5)},
        {"YYYY-MM-DD", "2024-03", At(2024, 3, 1)},
        {"YYYY[Q]Q", "2024Q3", At(2024, 7, 1)},
        {"YYYY-QQ", "2024-04", At(2024, 10, 1)},
        {"Month day, yyyy", "March 3rd, 2024", At(2024, 3, 3)},
        {"Month day, yyyy", "march 3, 2024", At(2024, 3, 3)},
        {"Month day, yyyy", "Sept 22ND, 2024", At(2024, 9, 22)},
        {"HM:MI AM", "12:05 am", At(1, 1, 1, 5 * kMinute)},
        {"HM:MI AM", "12:05 PM", At(1, 1, 1, 12 * kHour + 5 * kMinute)},
        {"HM:MI AM", "01:05 pm", At(1, 1, 1, 13 * kHour + 5 * kMinute)},
        {"hm a", "9 P", At(1, 1, 1, 21 * kHour)},
        {"YY", "24", At(2024, 1, 1)},
        {"YY", "31", At(1931, 1, 1)},
        {"YYYY", "31", At(1931, 1, 1)},
        {"YYYY-MM-DD HH:MI TZI", "2024-03-15 10:00 +01:00", At(2024, 3, 15, 9 * kHour)},
        {"YYYY-MM-DD HH:MI tzi", "2024-03-15 10:00 PST", At(2024, 3, 15, 18 * kHour)},
        {"YYYY-MM-DD HH:MI TZI", "2024-03-15 23:30 -0100", At(2024, 3, 16, 30 * kMinute)},
        {"Wdy, DD Mon YYYY", "Fri, 15 Mar 2024", At(2024, 3, 15)},
        {"Weekday DD MONTH YYYY", "friday 15 MARCH 2024", At(2024, 3, 15)},
        {"YYYY:S", "2024:2", At(2024, 7, 1)},
        {"YYYY-DDD", "2024-060", At(2024, 2, 29)},
        {"yyyy bbb", "2024 5", At(2024, 1, 5)},
        {"YYYY QR", "2024 IV", At(2024, 10, 1)},
        {"HH:MI:SS.SS", "10:20:30.45", At(1, 1, 1, 10 * kHour + 20 * kMinute + 30450)},
        {"HH:MI:ss.s", "10:20:30.4", At(1, 1, 1, 10 * kHour + 20 * kMinute + 30400)},
        {"YYYY?MM?DD", "2024x03y15", At(2024, 3, 15)},
        {"YYYY*MM*DD", "2024 -- 03//15", At(2024, 3, 15)},
        {"YYYYfMM", "2024M03", At(2024, 3, 1)},
    };
    for (const Case& c : cases) {
        ClearError();
        const Read r = ByFormat(c.format, c.text);
        EXPECT_TRUE(r.ok) << c.format << " / " << c.text;
        EXPECT_EQ(r.value, c.expected) << c.format << " / " << c.text;
        EXPECT_EQ(ErrorCode(), 0) << c.format;
    }
}

TEST(DateFormatReaderTest, MismatchesFailWithoutError)
{
    const std::pair<const char*, const char*> cases[] = {
        {"DD.MM.YYYY", "05. 03. 2024"},  // upper-case fields take no blanks
        {"HM:MI", "13:00"},
        {"YYYY-MM-DD", "2024/03/15"},
        {"YYYY-MM-DD", "2024-02-30"},
        {"YYYY-MM-DD", "2024-03-15 extra"},
        {"YYYY-MM-DD", "x"},
        {"YYYY[Q]Q", "2024q3"},          // bracketed text is case-sensitive
        {"YYYY[Q]Q", "2024Q5"},
        {"YYYY[Q", "2024Q3"},
        {"Mon YYYY", "Mayday 2024"},
        {"HH:MI TZI", "10:00 XYZ"},
        {"YYYY-BB", "2024-05"},
        {"YYYY-PP", "2024-05"},          // a period needs a calendar
        {"HH:MI:SS.SS", "10:20:30.4"},
        {"HH:MI AM", "10:20 XM"},
        {"YYYY QR", "2024 X"},
        {"HH", "24"},
    };
    for (const auto& [format, text] : cases) {
        ClearError();
        const Read r = ByFormat(format, text);
        EXPECT_FALSE(r.ok) << format << " / " << text;
        EXPECT_TRUE(r.value.IsNA()) << format << " / " << text;
        EXPECT_EQ(ErrorCode(), 0) << format << " / " << text;
    }
}

TEST(DateFormatReaderTest, BadFormatLetterSetsError)
{
    for (const char* format : {"YYYY-X", "YYYY-M", "Y", "HX"}) {
        ClearError();
        const Read r = ByFormat(format, "2024-03-15");
        EXPECT_FALSE(r.ok) << format;
        EXPECT_EQ(ErrorCode(), kErrBadDateFormat) << format;
    }
    ClearError();
}

TEST(DateFormatReaderTest, ConsumedAndLength)
{
    int day = 0, ms = 0, used = -1;
    EXPECT_TRUE(ParseDateByFormat(day, ms, "YYYY-MM-DD", "2024-03-15 and more", -1, &used, nullptr));
    EXPECT_EQ(used, 10);
    EXPECT_EQ(day, DayOf(2024, 3, 15));
    EXPECT_TRUE(ParseDateByFormat(day, ms, "YYYYMMDD", "2024031599", 8, nullptr, nullptr));
    EXPECT_EQ(day, DayOf(2024, 3, 15));
    EXPECT_FALSE(ParseDateByFormat(day, ms, "YYYY-MM-DD", "nope", -1, &used, nullptr));
    EXPECT_EQ(used, 0);
    EXPECT_EQ(day, -1);
}

TEST(DateFormatReaderTest, CalendarPeriods)
{
    Calendar months;
    ASSERT_TRUE(months.Set(kUnitMonth, 1, nullptr, At(2000, 1, 1), 2, false));
    const Read r = ByFormat("YYYY[M]PP", "2024M11", &months);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.value.day, DayOf(2024, 11, 1));
}

// Every format writes a text that reads back to the value (at the
// precision the format keeps).
TEST(DateFormatReaderTest, RoundTripsWithTheFormatter)
{
    struct Trip {
        const char* format;
        DateTimeVal value;
    };
    const DateTimeVal full = At(2024, 3, 5, 14 * kHour + 7 * kMinute + 9 * 1000 + 123);
    const Trip trips[] = {
        {"YYYY-MM-DD", At(2024, 3, 5)},
        {"yyyy-mm-dd", At(1999, 12, 31)},
        {"DD/MM/YYYY", At(2024, 3, 5)},
        {"dd/mm/yy", At(1987, 6, 7)},
        {"mm/dd/yyyy", At(2024, 11, 30)},
        {"Month day, yyyy", At(2024, 8, 23)},
        {"MONTH dd YEAR", At(2001, 2, 1)},
        {"Mon dd yyyy", At(2024, 9, 11)},
        {"mon-YYYY", At(2024, 6, 1)},
        {"Weekday, Month dd, yyyy", At(2024, 3, 5)},
        {"WDY DD MON YYYY", At(2024, 12, 25)},
        {"YYYY-DDD", At(2024, 12, 31)},
        {"YYYY[Q]Q", At(2024, 4, 1)},
        {"YYYY qr", At(2024, 10, 1)},
        {"YYYY:S", At(2024, 7, 1)},
        {"yyyy bbb", At(2024, 3, 5)},
        {"YYYYMMDD_HHMISS", At(2024, 3, 5, 14 * kHour + 7 * kMinute + 9000)},
        {"YYYY-MM-DD HH:MI:SS.SSS", full},
        {"YYYY-MM-DD hh:mi:ss.s", At(2024, 3, 5, 14 * kHour + 7 * kMinute + 9100)},
        {"dd.mm.yyyy HM:MI AM", At(2024, 3, 5, 0 * kHour + 7 * kMinute)},
        {"dd.mm.yyyy hm:mi am", At(2024, 3, 5, 12 * kHour + 59 * kMinute)},
        {"dd.mm.yyyy hm:mi a", At(2024, 3, 5, 23 * kHour + 1 * kMinute)},
    };
    for (const Trip& t : trips) {
        char text[96];
        int length = 0;
        ASSERT_TRUE(FormatDateTime(t.value.day, t.value.ms, t.format, text, sizeof text, &length, nullptr, false))
            << t.format;
        const Read r = ByFormat(t.format, text);
        EXPECT_TRUE(r.ok) << t.format << " / " << text;
        EXPECT_EQ(r.value, t.value) << t.format << " / " << text;
    }
}

// The default display formats of the frequencies read back the period
// start they wrote, in both day orders and with two-digit years.
TEST(DateFormatReaderTest, DefaultFormatsRoundTrip)
{
    struct Frequency {
        int unit;
        DateTimeVal value;
    };
    const Frequency frequencies[] = {
        {kUnitYear, At(2024, 1, 1)},
        {kUnitQuarter, At(2024, 7, 1)},
        {kUnitMonth, At(1995, 11, 1)},
        {kUnitDay, At(2024, 3, 5)},
        {kUnitMinute, At(2024, 3, 5, 14 * kHour + 7 * kMinute)},
        {kUnitSecond, At(2024, 3, 5, 14 * kHour + 7 * kMinute + 9000)},
    };
    for (const Frequency& f : frequencies) {
        Calendar calendar;
        ASSERT_TRUE(calendar.Set(f.unit, 1, nullptr, At(2000, 1, 1), 2, false));
        for (int style : {0, 1})
            for (bool dayFirst : {false, true}) {
                const char* format = DefaultDateFormat(calendar, style, dayFirst);
                char text[64];
                int length = 0;
                ASSERT_TRUE(FormatDateTime(f.value.day, f.value.ms, format, text, sizeof text, &length, &calendar, true))
                    << format;
                const Read r = ByFormat(format, text, &calendar);
                EXPECT_TRUE(r.ok) << format << " / " << text;
                EXPECT_EQ(r.value.day, f.value.day) << format << " / " << text;
                EXPECT_EQ(r.value.ms, f.value.ms) << format << " / " << text;
            }
    }
}

} // namespace
