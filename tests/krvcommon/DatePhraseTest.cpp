#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CDateMin.h"
#include "DatePhrase.h"
#include "command.h"
#include "krvcommon.h"

namespace {

// The hints the main program sets: month first, or day first.
constexpr unsigned kMonthFirst = DATEHINT_MONTH_FIRST | DATEHINT_MONTH_FIRST_LONG_YEAR | DATEHINT_DAY_NUMBER;
constexpr unsigned kDayFirst = DATEHINT_DAY_FIRST | DATEHINT_DAY_FIRST_LONG_YEAR | DATEHINT_DAY_NUMBER;

// What the reader makes of a phrase: "yyyy-mm-dd hh:mm:ss.mmm", "raw N" or
// "none".
std::string Read(const char* text, unsigned hint)
{
    const CDateMin d = ReadDatePhrase(text, -1, hint);
    if (!NamesDate(d))
        return "none";
    if (d.gregday < 0)
        return "raw " + std::to_string((-static_cast<long long>(d.gregday) - 1) * 86400000 + d.tics);
    int y, m, day;
    CDateMin::gregday_to_ymd(d.gregday, y, m, day);
    char out[40];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, day, d.tics / 3600000, d.tics / 60000 % 60,
                  d.tics / 1000 % 60, d.tics % 1000);
    return out;
}

struct Case {
    const char* text;
    const char* expected; // the date, or a prefix of it
};

void ExpectAll(unsigned hint, const std::vector<Case>& cases)
{
    for (const Case& tc : cases) {
        const std::string got = Read(tc.text, hint);
        EXPECT_EQ(got.substr(0, std::string(tc.expected).size()), tc.expected)
            << "\"" << tc.text << "\" under hint 0x" << std::hex << hint << " gave " << got;
    }
}

TEST(DatePhrase, NumericDatesUnderTheMonthFirstHint)
{
    ExpectAll(kMonthFirst, {
                               {"1/2/2020", "2020-01-02 00:00:00.000"},
                               {"1/2/03", "2003-01-02"},
                               {"2020-01-02", "2020-01-02"},
                               {"2020/1/2", "2020-01-02"},
                               {" 12 / 31 / 1999 ", "1999-12-31"},
                               {"1990", "1990-01-01"},
                               {"90", "1990-01-01"},
                               {"29", "2029-01-01"},
                               {"010203", "2003-01-02"},
                               {"10203", "2003-01-02"},
                               {"01022003", "2003-01-02"},
                               {"999999", "2738-11-28"},
                               {"2/30/2020", "none"},
                               {"2020-1-2-3", "none"},
                               {"1-2/2020", "none"},
                               {"15.01.2020", "none"},
                               {"20200115", "none"},
                               {"123456789", "none"},
                               {"", "none"},
                               {"2020x", "none"},
                           });
}

TEST(DatePhrase, NumericDatesUnderOtherOrders)
{
    ExpectAll(kDayFirst, {
                             {"1/2/2020", "2020-02-01"},
                             {"1/2/03", "2003-02-01"},
                             {"010203", "2003-02-01"},
                             {"01022003", "2003-02-01"},
                             {"2020-01-02", "2020-01-02"},
                             {"130203", "2003-02-13"},
                             {"320203", "0877-"},
                         });
    ExpectAll(DATEHINT_YEAR_FIRST, {
                                       {"010203", "2001-02-03"},
                                       {"1/2/03", "2001-02-03"},
                                       {"03 Jan 05", "2003-01-05"},
                                       {"20030102", "2003-01-02"},
                                   });
    // No order at all: year first for short dates, day first for long years,
    // and a packed 5-6 digit number is no date without the day-number flag.
    ExpectAll(0, {
                     {"1/2/03", "2001-02-03"},
                     {"1/2/2020", "2020-02-01"},
                     {"03 Jan 05", "2005-01-03"},
                     {"010203", "none"},
                     {"20030102", "2003-01-02"},
                 });
    ExpectAll(DATEHINT_MONTH_FIRST_LONG_YEAR, {
                                                  {"1/2/2020", "2020-01-02"},
                                                  {"1/2/03", "2001-02-03"},
                                              });
}

TEST(DatePhrase, MonthNamesAndOrdinals)
{
    ExpectAll(kMonthFirst, {
                               {"January 5, 2020", "2020-01-05"},
                               {"5 Jan 2020", "2020-01-05"},
                               {"5th Jan 2020", "2020-01-05"},
                               {"Jan-5-2020", "2020-01-05"},
                               {"2020 Jan 5", "2020-01-05"},
                               {"1st SEPT 2021", "2021-09-01"},
                               {"22nd sep, 21", "2021-09-22"},
                               {"2020Mar", "2020-03-01"},
                               {"Jan 2020", "2020-01-01"},
                               {"Jan 5", "2005-01-01"},
                               {"Jan", "none"},
                               {"Ja 5 2020", "none"},
                               {"Septx 5 2020", "none"},
                               {"5th Jan Feb", "none"},
                               {"3th Jan 2020", "none"},
                               {"31 Apr 2021", "none"},
                           });
}

TEST(DatePhrase, PeriodLettersName1StartOfPeriod)
{
    ExpectAll(kMonthFirst, {
                               {"2020Q3", "2020-07-01"},
                               {"2020q3", "2020-07-01"},
                               {"2020Q5", "none"},
                               {"2020Q0", "none"},
                               {"2020M12", "2020-12-01"},
                               {"2020T2", "2020-01-11"},
                               {"2020T4", "2020-02-01"},
                               {"2020W2", "2020-01-08"},
                               {"2020W54", "none"},
                               {"2020F2", "2020-01-15"},
                               {"2020S2", "2020-07-01"},
                               {"2020A1", "2020-01-01"},
                               {"2020Y2", "none"},
                               {"2020D60", "2020-02-29"},
                               {"2020D367", "none"},
                               {"2020B3", "2020-01-03"},
                               {"2020B4", "2020-01-06"},
                               {"2022B1", "2022-01-03"},
                               {"2020H25", "2020-01-02 00:00"},
                               {"20Q1", "2020-01-01"},
                               {"2020U5", "raw 5"},
                               {"2020X5", "none"},
                           });
    ExpectAll(DATEHINT_YEAR_SECOND, {{"3Q2020", "2020-07-01"}});
}

TEST(DatePhrase, TimesOfDayAndZones)
{
    ExpectAll(kMonthFirst, {
                               {"2020-01-15T10:30:00.5", "2020-01-15 10:30:00.500"},
                               {"2020-01-15 10:30:00.12345", "2020-01-15 10:30:00.123"},
                               {"2020-01-15 10", "none"},
                               {"2020-01-15T10", "2020-01-15 10:00:00.000"},
                               {"2020-01-15 24:00", "none"},
                               {"1/15/2020 10:30 PM", "2020-01-15 22:30:00"},
                               {"Jan 15 2020 12:05am", "2020-01-15 00:05:00"},
                               {"2020-01-15 10:00 EST", "2020-01-15 15:00:00"},
                               {"2020-01-15 10:00 est", "2020-01-15 15:00:00"},
                               {"2020-01-15 10:00 +01:00", "2020-01-15 09:00:00"},
                               {"2020-01-15 10:00 -0530", "2020-01-15 15:30:00"},
                               {"2020-01-15 23:30 -01:00", "2020-01-16 00:30:00"},
                               {"2020-01-15 10:00 XYZ", "none"},
                               {"2020-01-15 10:00 +01:00:00", "none"},
                               {"2020-01-15 EST", "none"},
                               {"10:30:15", "0001-01-01 10:30:15.000"},
                               {"3pm", "0001-01-01 15:00:00"},
                               {"12am", "0001-01-01 00:00:00"},
                               {"12PM", "0001-01-01 12:00:00"},
                               {"10:30pm", "0001-01-01 22:30:00"},
                               {"3pM", "none"},
                               {"13pm", "none"},
                               {"3 pm", "none"},
                               {"10:30", "none"},
                               {"10:61:00", "none"},
                               {"00:30:00 +01:00", "none"},
                           });
    ExpectAll(DATEHINT_TIME_OF_DAY, {
                                        {"10:30", "0001-01-01 10:30:00"},
                                        {"7", "0001-01-01 07:00:00"},
                                        {"24", "none"},
                                        {"25", "2025-01-01"},
                                    });
}

TEST(DatePhrase, FrequencyContexts)
{
    const struct {
        unsigned hint;
        std::vector<Case> cases;
    } contexts[] = {
        {DATEHINT_QUARTERLY, {{"20203", "2020-07-01"}, {"2020:3", "2020-07-01"}, {"2020", "2020-01-01"}, {"20205", "none"}}},
        {DATEHINT_MONTHLY, {{"202012", "2020-12-01"}, {"2020.12", "2020-12-01"}, {"2020-13", "none"}}},
        {DATEHINT_SEMIANNUAL, {{"20202", "2020-07-01"}, {"2020/2", "2020-07-01"}}},
        {DATEHINT_WEEKLY, {{"202002", "2020-01-13"}, {"2020:2", "2020-01-13"}}},
        {DATEHINT_DAILY, {{"2020032", "2020-02-01"}, {"2020/60", "2020-02-29"}}},
        {DATEHINT_QUARTERLY | DATEHINT_MONTHLY, {{"2020.3", "2020-07-01"}}},
        {DATEHINT_QUARTERLY | DATEHINT_YEAR_SECOND, {{"3/2020", "2020-07-01"}}},
        {0, {{"2020:3", "none"}}},
    };
    for (const auto& context : contexts)
        ExpectAll(context.hint, context.cases);
}

TEST(DatePhrase, NowIsTheCurrentDate)
{
    for (const char* text : {"@NOW", "  @now  "}) {
        const CDateMin now = ReadDatePhrase(text, -1, kMonthFirst);
        int y, m, d;
        CDateMin::gregday_to_ymd(now.gregday, y, m, d);
        EXPECT_GE(y, 2024) << text;
        EXPECT_GE(now.tics, 0) << text;
    }
    EXPECT_EQ(Read("@NOW x", kMonthFirst), "none");
    // Only the given length is read.
    EXPECT_EQ(Read("1990", kMonthFirst), Read(std::string("1990abc").substr(0, 4).c_str(), kMonthFirst));
    EXPECT_TRUE(NamesDate(ReadDatePhrase("1990abc", 4, kMonthFirst)));
}

class DateWords : public testing::Test {
protected:
    void SetUp() override
    {
        krvcommon_initialize(nullptr);
        SetCommonDateHint(kMonthFirst);
    }
    void TearDown() override { SetCommonDateHint(0); }
};

TEST_F(DateWords, WordDateJoinsATimeOfDay)
{
    const struct {
        const char* text;
        const char* first;
        const char* next;
    } cases[] = {
        {"2020-01-15 9:30 rest", "2020-01-15 9:30", "rest"},
        {"2020-01-15 23:59:59 rest", "2020-01-15 23:59:59", "rest"},
        {"2020-01-15 3PM rest", "2020-01-15 3PM", "rest"},
        {"2020-01-15 25:00", "2020-01-15", "25:00"},
        {"2020-01-15 9:60", "2020-01-15", "9:60"},
        {"2020-01-15 9:301", "2020-01-15", "9:301"},
        {"2020-01-15 x", "2020-01-15", "x"},
        {"1990 10:30", "1990", "10:30"},
        {"(2020-01-15) 9:30", "(2020-01-15)", "9:30"},
        {"gdp 9:30", "gdp", "9:30"},
    };
    for (const auto& tc : cases) {
        command c(tc.text);
        EXPECT_STREQ(c.word_date().optr(), tc.first) << tc.text;
        const int after = c.GetOffset();
        c.backup();
        EXPECT_EQ(c.GetOffset(), 0) << tc.text;
        c.SetOffset(after);
        EXPECT_STREQ(c.word(1).optr(), tc.next) << tc.text;
    }
}

TEST_F(DateWords, WordDateFullTakesTheLongestDateRun)
{
    command c("Jan 5, 2020 x");
    EXPECT_STREQ(c.word_date_full(0).optr(), "Jan 5, 2020");
    EXPECT_STREQ(c.Remainder().optr(), "x");
    c.backup();
    EXPECT_EQ(c.GetOffset(), 0);
    c.reset();
    EXPECT_STREQ(c.word_date_full(1).optr(), "Jan");

    const struct {
        const char* text;
        std::vector<std::string> items;
    } cases[] = {
        {"from 5 Jan 2020 10:30 EST to 2021Q2", {"from", "5 Jan 2020 10:30 EST", "to", "2021Q2"}},
        {"1/2/2020 12/31/2020", {"1/2/2020", "12/31/2020"}},
        {"a b c d e f g h i j", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
    };
    for (const auto& tc : cases) {
        command r(tc.text);
        std::vector<std::string> items;
        while (!r.AtEnd() && items.size() < 20)
            items.emplace_back(r.word_date_full(0).optr());
        EXPECT_EQ(items, tc.items) << tc.text;
        EXPECT_EQ(r.num_dates(0), static_cast<int>(tc.items.size())) << tc.text;
        EXPECT_EQ(r.GetOffset(), 0);
    }
    command words("5 Jan 2020 x");
    EXPECT_EQ(words.num_dates(1), 4);
}

TEST_F(DateWords, HintIsReadAtEachCall)
{
    // A packed mmddyy number is a date only under an order hint.
    command c("010203 4:30");
    EXPECT_STREQ(c.word_date().optr(), "010203 4:30");
    SetCommonDateHint(0);
    c.reset();
    EXPECT_STREQ(c.word_date().optr(), "010203");
}

} // namespace
