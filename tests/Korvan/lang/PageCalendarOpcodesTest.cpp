#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompiledPageFixture.h"
#include "Opcodes.h"
#include "RPNequation.h"
#include "StreamBuilder.h"

// The calendar functions of formulas on dated pages, compiled from text and
// evaluated by the interpreter. Expected values are calendar facts: days
// and weekdays of the months of 2000 (a leap year that begins on a
// Saturday), and day numbers counted from 0001-01-01 (1 January 2000 is
// day 730119).

namespace {

const double NA = kNaValue;

class PageCalendarOpcodesTest : public CompiledPageFixture {
protected:
    // A page of the frequency from `start` to `end`, with crossCount
    // cross-sections (a balanced panel above 1), made current.
    void MakeDatedPage(int frequency, const char* start, const char* end, int crossCount = 1)
    {
        krvcommon_initialize(&TheKrvCommonCallback());
        ClearError();
        page = new workfile();
        SetCurrentWorkfile(page);
        ASSERT_EQ(InitNewPage(*page, frequency, start, end, DayTimeSpan{}, crossCount, false), 1)
            << FormatErrorMessage().optr();
    }

    // The formula's value at page observation obs; the error it leaves
    // stays pending.
    double ValueAt(const char* text, int obs)
    {
        RPNequation formula;
        formula.Compile(text, kCompileValueTarget);
        if (ErrorCode() != 0)
            return NA;
        formula.BindData(true);
        formula.SelectEvaluator(1);
        return EvalConditionAt(&formula, obs);
    }

    std::string TextAt(const char* text, int obs)
    {
        RPNequation formula;
        formula.Compile(text, kCompileValueTarget);
        if (ErrorCode() != 0)
            return "<compile error>";
        formula.BindData(true);
        formula.SelectEvaluator(1);
        const double value = EvalConditionAt(&formula, obs);
        if (formula.TargetKind() != kTargetAlpha)
            return "<number>";
        return UnboxString(value)->optr();
    }
};

struct CalendarCase {
    const char* formula;
    int obs;
    double expected;
    int error = 0;
};

bool SameNumber(double a, double b) { return (ISNA(a) && ISNA(b)) || a == b; }

TEST_F(PageCalendarOpcodesTest, DatePartsSeasonsAndDayCountsOnAMonthlyPage)
{
    MakeDatedPage(kFreqMonthly, "2000m1", "2001m12");
    const CalendarCase cases[] = {
        {"@YEAR", 0, 2000},
        {"@YEAR", 12, 2001},
        {"@MONTH", 4, 5},
        {"@QUARTER", 4, 2},
        {"@DAY", 7, 1},
        // 1 January 2000 was a Saturday (weekday 6, Monday being 1).
        {"@WEEKDAY", 0, 6},
        {"@HOUR", 3, 0},
        {"@HOURF", 3, 0},
        // A lag reads the period before; none exists before the first.
        {"@YEAR(-1)", 12, 2000},
        {"@MONTH(-1)", 0, NA},
        {"@MONTH(1)", 23, NA},
        {"@DATE", 0, 730119},
        {"@DATE(1)", 0, 730150},
        // The end of January: the last millisecond of 31 January.
        {"@ENDDATE", 0, 730149 + 86399999.0 / 86400000.0},
        {"@SEAS(2)", 1, 1},
        {"@SEAS(2)", 13, 1},
        {"@SEAS(2)", 2, 0},
        {"@SEAS(3, -1)", 3, 1},
        {"@SEAS(3, -1)", 0, NA},
        // Days of the period, and of its weekdays.
        {"@DAYCOUNT", 0, 31},
        {"@DAYCOUNT", 1, 29},
        {"@DAYCOUNT", 13, 28},
        {"@DAYCOUNT(\"MON-FRI\")", 0, 21},
        {"@DAYCOUNT(\"MON-FRI\")", 2, 23},
        {"@DAYCOUNT(\"SAT-SUN\")", 0, 10},
        {"@DATEPART(\"MM\")", 5, 6},
        {"@DATEPART(\"YYYY\")", 14, 2001},
        {"@DATEPART(\"MMX\")", 5, NA, 1083},
        // The period measures against dates, ranges and holidays.
        {"@ISPERIOD(\"2000m3\")", 2, 1},
        {"@ISPERIOD(\"3/15/2000\")", 2, 1},
        {"@ISPERIOD(\"2000m3\")", 3, 0},
        {"@AFTER(\"1/16/2000\")", 0, 16.0 / 31.0},
        {"@AFTER(\"1/16/2000\")", 1, 1},
        {"@BEFORE(\"1/16/2000\")", 0, 15.0 / 31.0},
        {"@DURING(\"2000m2\")", 1, 1},
        {"@DURING(\"2000m2\")", 2, 0},
        {"@DURING(\"1/1/2000 1/10/2000\")", 0, 10.0 / 31.0},
        {"@EVENT(\"2000m1 2000m3\")", 0, 31.0 / 91.0},
        {"@EVENT(\"2000m1 2000m3\")", 1, 29.0 / 91.0},
        {"@HOLIDAY(\"Dec25\")", 11, 1.0 / 31.0},
        {"@HOLIDAY(\"Dec25\")", 10, 0},
        // The option text is a weekday/time filter; a monthly calendar
        // keeps every day, so a filter that reads changes nothing.
        {"@HOLIDAY(\"Dec25\", \"Mon-Fri\")", 11, 1.0 / 31.0},
        {"@EVENT(\"2000m1 2000m3\", \"Sat-Sun\")", 0, 31.0 / 91.0},
        {"@HOLIDAY(\"Dec25\", \"Blursday\")", 11, NA, 1691},
        // Dates to observations and the sample's size.
        {"@DTOO(\"2000m3\")", 0, 3},
        {"@DTOO(\"2001m12\")", 5, 24},
        {"@OBSSMPL", 0, 24},
        // Bad texts: a weekday range that does not read is NA with its
        // error; a text that is no date makes @ISPERIOD 0, a value, so
        // the evaluation drops the error.
        {"@DAYCOUNT(\"Blursday\")", 0, NA, 1690},
        {"@ISPERIOD(\"not a date\")", 0, 0},
        {"@AFTER(\"not a date\")", 0, NA, 39},
    };
    for (const CalendarCase& c : cases) {
        const double value = ValueAt(c.formula, c.obs);
        EXPECT_TRUE(SameNumber(value, c.expected)) << c.formula << " at " << c.obs << " gave " << value;
        EXPECT_EQ(ErrorCode(), c.error) << c.formula << ": " << FormatErrorMessage().optr();
        ClearError();
    }
}

TEST_F(PageCalendarOpcodesTest, ObservationTextsFollowThePageAndItsSample)
{
    MakeDatedPage(kFreqQuarterly, "1990q1", "1994q4");
    EXPECT_EQ(TextAt("@OTOD(1)", 0), "1990Q1");
    EXPECT_EQ(TextAt("@OTOD(6)", 0), "1991Q2");
    EXPECT_EQ(TextAt("@OTOD(0)", 0), "");
    EXPECT_EQ(TextAt("@OTOD(NA)", 0), "");
    EXPECT_EQ(TextAt("@STRDATE(\"YYYY-MM\")", 5), "1991-04");
    EXPECT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();

    PageSample().Set("1992q1 1992q4", 0, 1);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(ValueAt("@OBSSMPL", 0), 4);
    EXPECT_EQ(TextAt("@OTODS(1)", 0), "1992Q1");
    EXPECT_EQ(TextAt("@OTODS(4)", 0), "1992Q4");
    EXPECT_EQ(TextAt("@OTODS(5)", 0), "");
    EXPECT_EQ(TextAt("@OTODS(0)", 0), "");
    // The observation and its text make a round trip.
    EXPECT_EQ(ValueAt("@DTOO(@OTOD(11))", 0), 11);
    EXPECT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
}

TEST_F(PageCalendarOpcodesTest, SeriesAssignmentsFillTheSample)
{
    MakeDatedPage(kFreqQuarterly, "2000q1", "2002q4");
    RPNequation assignment;
    ASSERT_NE(assignment.AssignToSeries("Y = 100*@YEAR + @QUARTER(-1) + @SEAS(1)", nullptr, false), nullptr)
        << FormatErrorMessage().optr();
    const double* y = Find("Y")->Data();
    EXPECT_TRUE(ISNA(y[0]));
    for (int i = 1; i < 12; ++i) {
        const double quarterBefore = (i - 1) % 4 + 1;
        const double expected = 100 * (2000 + i / 4) + quarterBefore + (i % 4 == 0 ? 1 : 0);
        EXPECT_EQ(y[i], expected) << i;
    }
}

TEST_F(PageCalendarOpcodesTest, ThreadedAssignmentsEqualSerialOnes)
{
    MakeDatedPage(kFreqDaily7, "1/1/1900", "12/31/2009");
    const int n = page->ObsCount();
    const char* formula = "Y = @DAYCOUNT(\"MON-FRI\") + 10*@WEEKDAY + 100*@MONTH(-1) + @ISPERIOD(\"1950m6\")";
    RPNequation serial;
    ASSERT_NE(serial.AssignToSeries(formula, nullptr, false), nullptr) << FormatErrorMessage().optr();
    const std::vector<double> once(Find("Y")->Data(), Find("Y")->Data() + n);

    StartThreadSettings(8);
    Find("Y")->FillNAAll();
    RPNequation threaded;
    ASSERT_NE(threaded.AssignToSeries(formula, nullptr, false), nullptr) << FormatErrorMessage().optr();
    const double* y = Find("Y")->Data();
    EXPECT_TRUE(ISNA(y[0]));
    for (int i = 1; i < n; ++i)
        ASSERT_EQ(y[i], once[size_t(i)]) << i;
    // 1 January 1900 was a Monday: the second day is a Tuesday of January.
    EXPECT_EQ(y[1], 1 + 20 + 100);
}

TEST_F(PageCalendarOpcodesTest, PanelPagesAnswerByCrossSection)
{
    // Two cross-sections of eight quarters each.
    MakeDatedPage(kFreqQuarterly, "2000q1", "2001q4", 2);
    ASSERT_EQ(page->ObsCount(), 16);
    const CalendarCase cases[] = {
        {"@YEAR", 8, 2000},
        {"@YEAR", 15, 2001},
        {"@SEAS(1)", 8, 1},
        {"@SEAS(1)", 9, 0},
        // The calendar's period number, plus an offset.
        {"@TRENDC", 8, 0},
        {"@TRENDC", 13, 5},
        {"@TRENDC(\"2000q3\")", 13, 3},
        // No lag reaches into the cross-section before.
        {"@QUARTER(-1)", 8, NA},
        {"@QUARTER(-1)", 9, 1},
        {"@DAYCOUNT", 8, 91},
    };
    for (const CalendarCase& c : cases) {
        const double value = ValueAt(c.formula, c.obs);
        EXPECT_TRUE(SameNumber(value, c.expected)) << c.formula << " at " << c.obs << " gave " << value;
        EXPECT_EQ(ErrorCode(), c.error) << c.formula << ": " << FormatErrorMessage().optr();
        ClearError();
    }
}

TEST_F(PageCalendarOpcodesTest, HolidaysOnAnUndatedPageAreAnError)
{
    MakePage(5);
    EXPECT_TRUE(ISNA(ValueAt("@HOLIDAY(\"Dec25\")", 0)));
    EXPECT_EQ(ErrorCode(), 1692) << FormatErrorMessage().optr();
}

TEST(PageCalendarStreamTest, FormulasBoundToNoPageAnswerNA)
{
    ClearError();
    for (const int code : {RPN_YEAR, RPN_DATE, RPN_DAYCOUNT0}) {
        RPNequation e;
        StreamBuilder(e, 1).Op(code, 0).End(kTargetNone);
        EXPECT_TRUE(ISNA(Evaluate(e, 0))) << code;
    }
    RPNequation seas;
    StreamBuilder(seas, 1).Op(RPN_SEAS, 1, 0).End(kTargetNone);
    EXPECT_TRUE(ISNA(Evaluate(seas, 0)));
    RPNequation text;
    StreamBuilder(text, 1).Const(1).Op(RPN_OTOD).End(kTargetAlpha);
    EXPECT_EQ(TextResult(Evaluate(text, 0)), "");
    EXPECT_EQ(ErrorCode(), 0);
}

TEST(PageCalendarStreamTest, ObservationVectorIsReadInsideItsRange)
{
    ClearError();
    RPNequation e;
    StreamBuilder(e, 6).Op(RPN_OBSVECTOR).Const(1).Op(RPN_ADD).End(kTargetNone);
    // Without a vector the term is 0.
    EXPECT_EQ(Evaluate(e, 3), 1.0);
    const double innovations[] = {0, 0, 0.5, -0.25, 2, 0};
    e.SetObservationVector(ObservationVector{innovations, 2, 4});
    EXPECT_EQ(Evaluate(e, 2), 1.5);
    EXPECT_EQ(Evaluate(e, 3), 0.75);
    EXPECT_TRUE(ISNA(Evaluate(e, 1)));
    EXPECT_TRUE(ISNA(Evaluate(e, 5)));
    // A worker's sharing copy reads the same vector.
    RPNequation worker(e, RPNequation::Sharing{});
    EXPECT_EQ(Evaluate(worker, 4), 3.0);
    EXPECT_EQ(ErrorCode(), 0);
}

} // namespace
