// The date format language: tokens, case rules, literals, room limits and
// bad formats; the default, ISO and calendar texts; date parts by name.
#include "DateFormat.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "CivilDays.h"
#include "ErrorState.h"
#include "FrequencyText.h"

namespace {

constexpr int kHour = 3600000;
constexpr int kMinute = 60000;

struct Formatted {
    std::string text;
    bool ok;
};

Formatted Format(const DateTimeVal& v, const char* format, int room = 64, const Calendar* calendar = nullptr,
                 bool letters = false)
{
    char buffer[80];
    std::memset(buffer, 'x', sizeof buffer);
    int length = -1;
    const bool ok = FormatDateTime(v.day, v.ms, format, buffer, room, &length, calendar, letters);
    EXPECT_LE(length, room);
    if (length < room) {
        EXPECT_EQ(buffer[length], 0) << format;
    }
    return {std::string(buffer, length), ok};
}

Calendar CalendarOf(const char* frequency)
{
    Calendar c;
    EXPECT_TRUE(ReadFrequency(c, frequency, static_cast<int>(std::strlen(frequency)), nullptr, 2, false));
    return c;
}

class DateFormatTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override
    {
        ClearError();
        SetDateTextSettings(DateTextSettings{});
    }
};

} // namespace

TEST_F(DateFormatTest, TokensWriteTheirFields)
{
    const DateTimeVal jan5 = At(2024, 1, 5, 9 * kHour + 7 * kMinute + 3045);
    const DateTimeVal aug = At(2024, 8, 20, 12 * kHour + 30 * kMinute);
    const DateTimeVal lastOfLeapYear = At(2024, 12, 31);
    struct Case {
        DateTimeVal value;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {jan5, "YYYY-MM-DD HH:MI:SS.SSS", "2024-01-05 09:07:03.045"},
        {jan5, "yyyy-mm-dd hh:mi:ss", "2024-1-5 9:7:3"},
        {jan5, "SS.S|ss.ss|SS.s", "03.0|3.04|03.1"},
        {jan5, "Month day, YYYY", "January 5th, 2024"},
        {jan5, "Wdy, Mon dd", "Fri, Jan 5"},
        {jan5, "WEEKDAY weekday WDY wdy", "FRIDAY friday FRI fri"},
        {jan5, "MONTH month MON mon", "JANUARY january JAN jan"},
        {jan5, "M m", "J j"},
        {jan5, "DDD ddd WW ww W BBB bbb", "005 5 01 1 5 005 5"},
        {jan5, "YEAR year YY", "2024 2024 24"},
        {jan5, "S Q [Q]Q [day]", "1 1 Q1 day"},
        {jan5, "F f", ": :"},
        {aug, "HM:MI AM", "12:30 PM"},
        {aug, "A a Am aM", "P p PM pm"},
        {aug, "YYYY[Q]Q YYYY:QR YYYY:Qr YYYY:qR", "2024Q3 2024:III 2024:iii 2024:III"},
        {At(2024, 1, 1, 15 * kMinute), "HM:MI AM hh", "12:15 AM 0"},
        {At(2024, 1, 1, 13 * kHour + 5 * kMinute), "hm:MI am", "1:05 pm"},
        {At(2024, 3, 22), "day|", "22nd|"},
        {At(2024, 3, 11), "day|", "11th|"},
        {At(2005, 7, 3), "YY yy S", "05 5 2"},
        {lastOfLeapYear, "DDD WW W", "366 53 2"},
        {At(2023, 12, 31), "DDD WW BBB", "365 53 261"},
        {DateTimeVal::Date(0), "YYYY-MM-DD yyyy Weekday", "0001-01-01 1 Monday"},
        {DateTimeVal::Date(DateTimeVal::kMaxDay, DateTimeVal::kMsPerDay - 1), "YYYY-MM-DD HH:MI:SS.SSS",
         "9999-12-31 23:59:59.999"},
        {At(2024, 1, 5), "YYYY\xE5\xB9\xB4MM", "2024\xE5\xB9\xB4" "01"},
        {At(2024, 1, 5), "", ""},
        {DateTimeVal::NA(), "YYYY-MM-DD", "?"},
        {DateTimeVal::Raw(42), "YYYY-MM-DD", "42"},
        {DateTimeVal::Raw(5000000000), "YYYY", "5000000000"},
    };
    for (const Case& c : cases) {
        const Formatted r = Format(c.value, c.format);
        EXPECT_TRUE(r.ok) << c.format;
        EXPECT_EQ(r.text, c.expected) << c.format;
    }
}

TEST_F(DateFormatTest, PeriodAndFrequencyTokensFollowTheCalendar)
{
    const Calendar quarterly = CalendarOf("Q");
    const Calendar monthly = CalendarOf("M");
    const DateTimeVal aug = At(2024, 8, 20);
    EXPECT_EQ(Format(aug, "YYYYFP", 64, &quarterly, true).text, "2024Q3");
    EXPECT_EQ(Format(aug, "YYYYfP", 64, &quarterly, true).text, "2024q3");
    EXPECT_EQ(Format(aug, "YYYYFP", 64, &quarterly, false).text, "2024:3");
    EXPECT_EQ(Format(aug, "YYYYFPP|PPP|pp", 64, &monthly, true).text, "2024M08|008|8");

    // A period token without a calendar fails quietly, keeping what was written.
    const Formatted r = Format(aug, "YYYY-P", 64);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, "2024-");
    EXPECT_EQ(ErrorCode(), 0);

    EXPECT_STREQ(FrequencyLetter(kUnitBusinessDay), "B");
    EXPECT_STREQ(FrequencyLetter(kUnitMinute), ":");
    EXPECT_STREQ(FrequencyLetter(kUnitSixthMonth), "?");
    EXPECT_STREQ(FrequencyLetter(99), "?");
}

TEST_F(DateFormatTest, BadFormatsAndShortRoom)
{
    const DateTimeVal d = At(2024, 1, 5, 10 * kHour);

    Formatted r = Format(d, "YYYYX");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, "2024");
    EXPECT_EQ(ErrorCode(), kErrBadDateFormat);
    EXPECT_EQ(std::string(CurrentError().suffix.optr()), "'YYYYX'");

    // A pending error is not overwritten.
    SetError(7);
    EXPECT_FALSE(Format(d, "Y").ok);
    EXPECT_EQ(ErrorCode(), 7);
    ClearError();

    struct Case {
        const char* format;
        int room;
        const char* expected;
    };
    const Case cases[] = {
        {"YYYY-MM", 6, "2024"},          // the field does not fit: back to the last field
        {"YYYY--", 5, "2024"},           // no room for a further literal
        {"YYYY [abcdef]", 8, "2024 abc"}, // a literal cut to the room
        {"YYYY[abc", 64, "2024"},        // no closing bracket
        {"HH:SS.SSS", 7, "10"},          // seconds and their fraction are one field
        {"DD", 1, ""},
        {"YYYY", 0, ""},
    };
    for (const Case& c : cases) {
        r = Format(d, c.format, c.room);
        EXPECT_FALSE(r.ok) << c.format;
        EXPECT_EQ(r.text, c.expected) << c.format;
    }
    EXPECT_EQ(ErrorCode(), 0);
    r = Format(d, "YYYY-MM", 7);  // exactly the room: no terminator
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.text, "2024-01");
    EXPECT_FALSE(Format(DateTimeVal::Raw(123456), "", 3).ok);
    EXPECT_FALSE(Format(DateTimeVal::Date(DateTimeVal::kMaxDay + 1), "YYYY").ok);
}

TEST_F(DateFormatTest, DefaultTextFollowsTimeAndDayFirstSetting)
{
    struct Case {
        DateTimeVal value;
        bool dayFirst;
        const char* expected;
    };
    const Case cases[] = {
        {At(2024, 3, 1, 10 * kHour + 30 * kMinute), false, "3/1/2024 10:30"},
        {At(2024, 3, 1, 10 * kHour + 30 * kMinute), true, "1/3/2024 10:30"},
        {At(2024, 3, 1), false, "3/1/2024"},
        {At(2024, 3, 1, -1), true, "1/3/2024"},
        {At(2024, 3, 1, 10 * kHour + 5), false, "3/1/2024 10:00:00"},
        {At(2024, 3, 1, 9 * kHour + 1000), true, "1/3/2024 9:00:01"},
        {DateTimeVal::NA(), false, "?"},
    };
    for (const Case& c : cases) {
        SetDateTextSettings(DateTextSettings{c.dayFirst, true});
        EXPECT_EQ(std::string(FormatDateTimeToRing(c.value, nullptr, nullptr, false).optr()), c.expected);
    }
    // A bad format gives the empty text.
    EXPECT_EQ(FormatDateTimeToRing(At(2024, 3, 1), "YYYYZ", nullptr, false).len(), 0);
    EXPECT_EQ(ErrorCode(), kErrBadDateFormat);
}

TEST_F(DateFormatTest, IsoTextShrinksWithRoom)
{
    const int tenThirty = 10 * kHour + 30 * kMinute;
    struct Case {
        DateTimeVal value;
        int room;
        const char* expected;
        bool ok;
    };
    const Case cases[] = {
        {DateTimeVal::Date(0, tenThirty), 32, "10:30", true},
        {DateTimeVal::Date(0, -1), 32, "0:00", true},
        {At(2024, 3, 1), 32, "2024-03-01", true},
        {At(2024, 3, 1, tenThirty), 32, "2024-03-01 10:30", true},
        {At(2024, 3, 1, tenThirty + 15000), 32, "2024-03-01 10:30:15", true},
        {At(2024, 3, 1, tenThirty + 15250), 32, "2024-03-01 10:30:15.250", true},
        {At(2024, 3, 1, tenThirty + 15250), 20, "2024-03-01 10:30:15", true},
        {At(2024, 3, 1, tenThirty + 15250), 17, "2024-03-01 10:30", true},
        {At(2024, 3, 1, tenThirty), 16, "2024-03-01", true},
        {At(2024, 3, 1), 9, "2024-03", true},
        {At(2024, 3, 1), 6, "24-03", true},
        {At(2024, 3, 1), 4, "", false},
        {DateTimeVal::NA(), 8, "?", true},
        {DateTimeVal::Raw(7), 8, "7", true},
    };
    for (const Case& c : cases) {
        char buffer[40];
        int length = -1;
        EXPECT_EQ(FormatIsoDateTime(c.value.day, c.value.ms, buffer, c.room, &length), c.ok) << c.expected;
        EXPECT_EQ(std::string(buffer, length), c.expected);
    }
}

TEST_F(DateFormatTest, DatePartsByName)
{
    const DateTimeVal newYear2021 = At(2021, 1, 1, 12 * kHour);
    const DateTimeVal d = At(2024, 8, 20, 13 * kHour + 5 * kMinute + 9000);
    const Calendar monthly = CalendarOf("M");
    struct Case {
        DateTimeVal value;
        const char* part;
        int expected;
    };
    const Case cases[] = {
        {newYear2021, "YYYI", 2020}, {newYear2021, "yi", 20},  {newYear2021, "WI", 53},   {newYear2021, "AM", 1},
        {newYear2021, "  a  ", 1},   {newYear2021, "HM", 12},  {newYear2021, "W", 5},     {d, "YYYY", 2024},
        {d, "yy", 24},               {d, "MM", 8},             {d, "DD", 20},             {d, "DDD", 233},
        {d, "HH", 13},               {d, "hm", 1},             {d, "MI", 5},              {d, "SS", 9},
        {d, "Q", 3},                 {d, "S", 2},              {d, "WW", 34},             {d, "BBB", 167},
        {d, "P", -1},                {DateTimeVal::NA(), "YYYY", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatePart(c.value, c.part, nullptr), c.expected) << c.part;
    EXPECT_EQ(DatePart(d, "pp", &monthly), 8);
    EXPECT_EQ(ErrorCode(), 0);

    // A bad part reports 1083 and still gives what was matched.
    const struct {
        const char* part;
        int expected;
    } bad[] = {{"DDX", 20}, {"zz", -1}, {"", -1}, {"YYYY 1", 2024}};
    for (const auto& c : bad) {
        ClearError();
        EXPECT_EQ(DatePart(d, c.part, nullptr), c.expected) << c.part;
        EXPECT_EQ(ErrorCode(), kErrBadDateFormat) << c.part;
    }
}

TEST_F(DateFormatTest, CalendarTextsInTheRing)
{
    const Calendar quarterly = CalendarOf("Q");
    EXPECT_STREQ(CalendarFormatDateToRing(quarterly, At(2024, 8, 20, 5 * kHour), 0, false, true).optr(), "2024Q3");
    const Calendar daily = CalendarOf("D");
    EXPECT_STREQ(CalendarFormatDateToRing(daily, At(2024, 8, 20, 5 * kHour), 0, true, true).optr(), "20/08/2024");
    EXPECT_STREQ(CalendarFrequencyTextToRing(quarterly, true, true).optr(), "Q");
    EXPECT_STREQ(CalendarFrequencyTextToRing(CalendarOf("H(Mon-Fri,9-16)"), true, false).optr(),
                 "H(Mon-Fri,9:00-16:59:59)");
    EXPECT_STREQ(MonthName(13), "");
    EXPECT_STREQ(WeekdayName(7), "Sunday");
}

TEST_F(DateFormatTest, SmallWritersRespectTheRoom)
{
    char buffer[8];
    EXPECT_EQ(WriteUnsignedField(buffer, 8, 7, 3, true), 3);
    EXPECT_EQ(std::string(buffer, 3), "007");
    EXPECT_EQ(WriteUnsignedField(buffer, 2, 7, 3, true), 0);
    EXPECT_EQ(WriteUnsignedField(buffer, 8, 10000, 0, false), 0);
    EXPECT_EQ(CopyNameCased(buffer, 8, "sePTember", 4, kNameCapitalised), 4);
    EXPECT_EQ(std::string(buffer, 4), "Sept");
    EXPECT_EQ(CopyNameCased(buffer, 3, "March", 5, kNameUpper), 0);
}
