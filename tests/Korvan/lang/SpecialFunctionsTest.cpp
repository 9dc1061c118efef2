// The whole-series functions of formulas: sample statistics, cumulative
// statistics, statistics by group and period-to-date sums, through series
// assignments and the command language. Expected values are computed by
// hand (or, where stated, in double precision with Python's math module
// outside the tests) and compared to 1e-12 relative.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CompiledConditionEvaluator.h"
#include "CompiledPageFixture.h"
#include "DataCommandFixture.h"
#include "DeclareObjectCommand.h"
#include "ObjectExpressionCommands.h"
#include "RPNequation.h"
#include "Scalar.h"
#include "SeriesList.h"

namespace {

const double NA = kNaValue;

// Equal values, NA matching NA, within 1e-12 relative.
void ExpectValues(const series* s, const std::vector<double>& expected, const char* what)
{
    ASSERT_NE(s, nullptr) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        const double got = s->Data()[i];
        if (ISNA(expected[i]))
            EXPECT_TRUE(ISNA(got)) << what << " at " << i << ": " << got;
        else
            EXPECT_NEAR(got, expected[i], 1e-12 * std::max(1.0, std::fabs(expected[i]))) << what << " at " << i;
    }
}

class SpecialFunctionsTest : public CompiledPageFixture {
protected:
    // Assigns the formula over the page's sample; the error it leaves.
    int Assign(const std::string& formula)
    {
        ClearError();
        RPNequation assignment;
        assignment.AssignToSeries(formula.c_str(), nullptr, false);
        text = assignment.Text().optr();
        return ErrorCode();
    }
    // The value of a scalar-valued formula: "R = formula", read at the
    // first observation.
    double Value(const std::string& formula)
    {
        if (Assign("R = " + formula) != 0)
            return NA;
        return Find("R")->Data()[0];
    }
    std::string text;
};

TEST_F(SpecialFunctionsTest, SampleStatisticsOfOneSeries)
{
    MakePage(5);
    MakeSeries("X", {1, 2, NA, 4, 10});
    // Non-NA values 1, 2, 4, 10: mean 4.25, squared deviations 48.75.
    // Skewness, kurtosis, geometric mean and the standard deviation by
    // Python (math module) from the same values.
    const struct {
        const char* formula;
        double value;
    } cases[] = {
        {"@OBS(X)", 4},
        {"@NAS(X)", 1},
        {"@SUM(X)", 17},
        {"@SUMSQ(X)", 121},
        {"@MEAN(X)", 4.25},
        {"@MEAN1(X)", 4.25},
        {"@VAR(X)", 12.1875},
        {"@VARP(X)", 12.1875},
        {"@VARS(X)", 16.25},
        {"@STDEV(X)", 4.031128874149275},
        {"@STDEVS(X)", 4.031128874149275},
        {"@STDEVP(X)", std::sqrt(12.1875)},
        {"@SKEW(X)", 0.8483206969390205},
        {"@KURT(X)", 2.0707692307692307},
        {"@MIN(X)", 1},
        {"@MAX(X)", 10},
        {"@MEDIAN(X)", 3},
        {"@PROD(X)", 80},
        {"@GMEAN(X)", 2.990697562442441},
        {"@HMEAN(X)", 4 / 1.85},
        {"@FIRST(X)", 1},
        {"@LAST(X)", 10},
        // A lagged reference reads X(-1) at each sample observation: NA,
        // 1, 2, NA, 4.
        {"@SUM(X(-1))", 7},
        {"@OBS(X(-1))", 3},
        // Expressions as arguments, and calls inside formulas.
        {"@SUM(X * 2)", 34},
        {"@MEAN(X) * 2 + 1", 9.5},
        {"@SUM(X - @MEAN(X))", 0},
        // Quantiles by plotting position: method 1 (n q + 1/2) puts q =
        // 0.25 at rank 1.5; Blom's ("b") at (4.25)(0.25) + 0.375 = 1.4375.
        {"@QUANTILE(X, 0.25)", 1.5},
        {"@QUANTILE(X, 0.25, 1)", 1.5},
        {"@QUANTILE(X, 0.25, \"b\")", 1.4375},
        {"@QUANTILE(X, 0.25, 4)", 1.4375},
        {"@QUANTILE(X, 0.5)", 3},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Value(c.formula), c.value, 1e-12 * std::max(1.0, std::fabs(c.value)))
            << c.formula << ": " << FormatErrorMessage().optr();
}

TEST_F(SpecialFunctionsTest, TwoSeriesStatisticsUseTheCommonObservations)
{
    MakePage(5);
    MakeSeries("X", {1, 2, NA, 4, 10});
    MakeSeries("Y", {2, 1, 5, 3, 9});
    // Pairs (1,2) (2,1) (4,3) (10,9): errors Y - X = 1, -1, -1, -1.
    // Covariances and the Theil coefficient by Python from the pairs.
    const struct {
        const char* formula;
        double value;
    } cases[] = {
        {"@CROSS(X, Y)", 106},
        {"@INNER(X, Y)", 106},
        {"@COV(X, Y)", 10.5625},
        {"@COVP(X, Y)", 10.5625},
        {"@COVS(X, Y)", 14.083333333333334},
        {"@COR(X, Y)", 0.9720834514377559},
        {"@RMSE(X, Y)", 1},
        {"@MAE(X, Y)", 1},
        {"@MAPE(X, Y)", 46.25},
        {"@THEIL(X, Y)", 0.0964004350146951},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Value(c.formula), c.value, 1e-12 * std::max(1.0, std::fabs(c.value)))
            << c.formula << ": " << FormatErrorMessage().optr();
}

TEST_F(SpecialFunctionsTest, FirstAndLastSearchTheWholeSample)
{
    MakePage(6);
    MakeSeries("X", {NA, 7, NA, NA, NA, NA});
    // A sample of one observation with a value gives it to both.
    EXPECT_EQ(Value("@FIRST(X, \"2 2\")"), 7);
    EXPECT_EQ(Value("@LAST(X, \"2 2\")"), 7);
    // The only value sits at the sample's first observation.
    EXPECT_EQ(Value("@LAST(X, \"2 6\")"), 7);
    EXPECT_TRUE(ISNA(Value("@FIRST(X, \"3 6\")")));
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(SpecialFunctionsTest, TheCallIsStoredWithItsSampleAndKeepsIt)
{
    MakePage(10);
    MakeSeries("X", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    PageSample().Set("3 7", 0, 1);
    ASSERT_EQ(Assign("Z = X - @MEAN(X)"), 0) << FormatErrorMessage().optr();
    // The sample 3 to 7 has mean 5; outside it Z is not assigned.
    ExpectValues(Find("Z"), {NA, NA, -2, -1, 0, 1, 2, NA, NA, NA}, "Z");
    const std::string stored = text;
    EXPECT_NE(stored.find("@MEAN(X,\"3 7\")"), std::string::npos) << stored;

    // With another page sample the stored text still means 3 to 7.
    PageSample().Set("@ALL", 0, 1);
    ASSERT_EQ(Assign(stored), 0) << FormatErrorMessage().optr();
    ExpectValues(Find("Z"), {-4, -3, -2, -1, 0, 1, 2, 3, 4, 5}, "Z again");
    // A sample written in the call is used as given.
    EXPECT_EQ(Value("@MEAN(X, \"1 2\")"), 1.5);
    EXPECT_EQ(Value("@MEAN(X, @ALL)"), 5.5);
}

TEST_F(SpecialFunctionsTest, ASampleOnASampleDependentFunctionIsNoImplicitSample)
{
    MakePage(5);
    MakeSeries("X", {1, 2, 3, 4, 5});
    InstallCompiledConditionEvaluator();
    PageSample().Set("1 5 IF X > @ELEM2(X, 2)", 0, 1);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(PageSample().included, 3);
    EXPECT_EQ(Assign("Y = @MEAN(X)"), 1712);
    EXPECT_STREQ(FormatErrorMessage().optr(), "Attempt to set sample using function that depends on the sample");
    // A call with its own sample does not ask the page's.
    EXPECT_EQ(Assign("Y = @MEAN(X, @ALL)"), 0) << FormatErrorMessage().optr();
    ExpectValues(Find("Y"), {NA, NA, 3, 3, 3}, "Y");
    InstallConditionEvaluator(nullptr);
}

TEST_F(SpecialFunctionsTest, QuantileMethodsAreNormalised)
{
    MakePage(4);
    MakeSeries("X", {1, 2, 4, 10});
    const struct {
        const char* formula;
        const char* stored;
    } cases[] = {
        {"@QUANTILE(X, 0.5, 9)", "@QUANTILE(X,0.5,\"R\",\"1 4\")"},
        {"@QUANTILE(X, 0.5)", "@QUANTILE(X,0.5,\"R\",\"1 4\")"},
        {"@QUANTILE(X, 0.5, b)", "@QUANTILE(X,0.5,\"B\",\"1 4\")"},
        {"@QUANTILE(X, 0.5, 3)", "@QUANTILE(X,0.5,\"3\",\"1 4\")"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Assign(std::string("R = ") + c.formula), 0) << c.formula << ": " << FormatErrorMessage().optr();
        EXPECT_NE(text.find(c.stored), std::string::npos) << c.formula << " stored as " << text;
    }
    // A probability outside [0, 1] is refused.
    EXPECT_EQ(Assign("R = @QUANTILE(X, 1.5)"), 605);
}

TEST_F(SpecialFunctionsTest, ElementByDate)
{
    MakePage(5);
    MakeSeries("X", {10, 20, 30, 40, 50});
    EXPECT_EQ(Value("@ELEM(X, \"3\")"), 30);
    EXPECT_EQ(Value("@ELEM(X(-1), 3)"), 20);
    EXPECT_EQ(Assign("R = @ELEM(X, \"9\")"), 998);
    EXPECT_NE(std::string(FormatErrorMessage().optr()).find("9 is out of range in @ELEM"), std::string::npos)
        << FormatErrorMessage().optr();
    // The element offset may not leave the page either.
    EXPECT_EQ(Assign("R = @ELEM(X(-1), \"1\")"), 998);
    // The old name is @ELEM, and makes the formula sample-dependent, as
    // does an argument that holds it.
    ClearError();
    for (const char* text : {"@ELEM2(X, 4)", "@MEAN(X + @ELEM2(X, 4))"}) {
        RPNequation formula;
        formula.Compile(text, kCompileValueTarget);
        ASSERT_EQ(ErrorCode(), 0) << text << ": " << FormatErrorMessage().optr();
        EXPECT_NE(formula.PropertyFlags() & kPropSampleDependent, 0) << text;
    }
    EXPECT_EQ(Value("@ELEM2(X, 4)"), 40);
    RPNequation plain;
    plain.Compile("@ELEM(X, 4) + @MEAN(X)", kCompileValueTarget);
    EXPECT_EQ(plain.PropertyFlags() & kPropSampleDependent, 0);
}

TEST_F(SpecialFunctionsTest, CumulativeStatisticsForwardAndBackward)
{
    MakePage(5);
    MakeSeries("X", {1, 2, NA, 4, 10});
    MakeSeries("K", {5, 5, 5, 5, 5});
    const struct {
        const char* formula;
        std::vector<double> values;
    } cases[] = {
        // The NA repeats the sum so far and the sum goes on after it.
        {"@CUMSUM(X)", {1, 3, 3, 7, 17}},
        {"@CUMMEAN(X)", {1, 1.5, 1.5, 7.0 / 3, 4.25}},
        {"@CUMPROD(X)", {1, 2, 2, 8, 80}},
        {"@CUMSUMSQ(X)", {1, 5, 5, 21, 121}},
        {"@CUMOBS(X)", {1, 2, 2, 3, 4}},
        {"@CUMNAS(X)", {0, 0, 1, 1, 1}},
        {"@CUMMAX(X)", {1, 2, 2, 4, 10}},
        {"@CUMMIN(X)", {1, 1, 1, 1, 1}},
        {"@CUMVAR(X)", {0, 0.25, 0.25, 14.0 / 9, 12.1875}},
        {"@CUMVARS(X)", {NA, 0.5, 0.5, 7.0 / 3, 16.25}},
        {"@CUMSTDEV(X)", {NA, std::sqrt(0.5), std::sqrt(0.5), std::sqrt(7.0 / 3), std::sqrt(16.25)}},
        {"@CUMMEDIAN(X)", {1, 1.5, 1.5, 2, 3}},
        // The quartile at rank k / 4 + 1 / 2 of the k values so far, kept
        // within 1 .. k: ranks 1, 1, 1.25, 1.5.
        {"@CUMQUANTILE(X, 0.25)", {1, 1, 1, 1.25, 1.5}},
        // Backward the values so far are 10; 10, 4; the same; 10, 4, 2
        // (rank 1.25); 10, 4, 2, 1 (rank 1.5).
        {"@CUMBQUANTILE(X, 0.25)", {1.5, 2.5, 4, 4, 10}},
        // Backward: from the last observation down; at the last the
        // value itself.
        {"@CUMBSUM(X)", {17, 16, 14, 14, 10}},
        {"@CUMBOBS(X)", {4, 3, 2, 2, 1}},
        {"@CUMBMAX(X)", {10, 10, 10, 10, 10}},
        // A constant series has exact zeros from the second observation.
        {"@CUMSTDEV(K)", {NA, 0, 0, 0, 0}},
        {"@CUMVARP(K)", {0, 0, 0, 0, 0}},
        // Only the sample's observations take part.
        {"@CUMSUM(X, \"2 4\")", {NA, 2, 2, 6, NA}},
        // Before the first value only the counts are known.
        {"@CUMSUM(X(-1))", {NA, 1, 3, 3, 7}},
        {"@CUMNAS(X(-1))", {NA, 0, 0, 1, 1}},
        {"@CUMPROD(X(1), \"3 5\")", {NA, NA, 4, 40, NA}},
        {"@CUMOBS(X(1), \"2 5\")", {NA, 0, 1, 2, NA}},
        {"@CUMSUM(X(1), \"2 5\")", {NA, NA, 4, 14, NA}},
        // A lag-operator function reads the result at its lags.
        {"D(@CUMSUM(X))", {NA, 2, 0, 4, 10}},
        {"@MOVAV(@CUMOBS(X), 2)", {NA, 1.5, 2, 2.5, 3.5}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Assign(std::string("S = ") + c.formula), 0) << c.formula << ": " << FormatErrorMessage().optr();
        ExpectValues(Find("S"), c.values, c.formula);
    }
}

TEST_F(SpecialFunctionsTest, StatisticsByGroup)
{
    MakePage(6);
    MakeSeries("X", {1, 2, 3, 4, 5, 6});
    MakeSeries("G", {1, 2, 1, 2, 2, NA});
    MakeSeries("H", {0, 0, 1, 1, 1, 1});
    // Groups of G: 1 {1, 3}, 2 {2, 4, 5}, and the missing group {6}.
    const struct {
        const char* formula;
        std::vector<double> values;
    } cases[] = {
        {"@MEANSBY(X, G)", {2, 11.0 / 3, 2, 11.0 / 3, 11.0 / 3, 6}},
        {"@SUMSBY(X, G)", {4, 11, 4, 11, 11, 6}},
        {"@OBSBY(X, G)", {2, 3, 2, 3, 3, 1}},
        {"@MAXSBY(X, G)", {3, 5, 3, 5, 5, 6}},
        {"@MEDIANSBY(X, G)", {2, 4, 2, 4, 4, 6}},
        {"@VARPSBY(X, G)", {1, 14.0 / 9, 1, 14.0 / 9, 14.0 / 9, 0}},
        {"@STDEVSBY(X, G)", {std::sqrt(2.0), std::sqrt(7.0 / 3), std::sqrt(2.0), std::sqrt(7.0 / 3),
                             std::sqrt(7.0 / 3), NA}},
        {"@GROUPID(G)", {1, 2, 1, 2, 2, 3}},
        // Two grouping series: (G, H) pairs (1,0) (2,0) (1,1) (2,1) (2,1)
        // (NA,1).
        {"@SUMSBY(X, G, H)", {1, 2, 3, 9, 9, 6}},
        {"@GROUPID(G, H)", {1, 3, 2, 4, 4, 5}},
        // Over a sample the groups take only its observations, and every
        // observation of a group gets the result.
        {"@SUMSBY(X, G, \"1 3\")", {4, 2, 4, 2, 2, NA}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Assign(std::string("S = ") + c.formula), 0) << c.formula << ": " << FormatErrorMessage().optr();
        ExpectValues(Find("S"), c.values, c.formula);
    }
}

TEST_F(SpecialFunctionsTest, TooManyGroupsAndMissingArguments)
{
    MakePage(3);
    MakeSeries("X", {1, 2, 3});
    // A group argument gives all its members as grouping series: twenty
    // are too many.
    auto* twenty = new series_list();
    std::string names;
    for (int i = 1; i <= 20; ++i) {
        const std::string name = "G" + std::to_string(i);
        MakeSeries(name.c_str(), {0, 0, 1});
        names += name + " ";
    }
    twenty->AddMembersFromText(vstring(names.c_str()), false, false, 0, false, false);
    ASSERT_EQ(twenty->RenameIn(page, "GROUPS", true, true), 1);
    series* target = MakeSeries("S", {42, 42, 42});
    EXPECT_EQ(Assign("S = @MEANSBY(X, GROUPS)"), 628);
    EXPECT_STREQ(FormatErrorMessage().optr(), "Too many categories in @MEANSBY.");
    // A call that fails before any observation leaves the target alone.
    EXPECT_EQ(target->Data()[0], 42);
    // Nineteen are allowed.
    ClearError();
    auto* nineteen = new series_list();
    nineteen->AddMembersFromText(vstring(names.substr(3).c_str()), false, false, 0, false, false);
    ASSERT_EQ(nineteen->RenameIn(page, "GROUPS19", true, true), 1);
    EXPECT_EQ(Assign("S = @MEANSBY(X, GROUPS19)"), 0) << FormatErrorMessage().optr();
    ExpectValues(Find("S"), {1.5, 1.5, 3}, "nineteen groups");
    // More than ten arguments are refused rather than dropped.
    EXPECT_EQ(Assign("S = @MEANSBY(X, X, X, X, X, X, X, X, X, X, X)"), 863);
    const struct {
        const char* formula;
        int error;
    } cases[] = {
        {"S = @MEANSBY(X)", 863},
        {"S = @MEAN", 863},
        {"S = @MEAN(X, \"1 3\", 4)", 863},
        {"S = @MEAN()", 14},
        {"S = @COV(X)", 14},
        {"S = @CUMSUM()", 14},
        {"S = @CUMQUANTILE(X)", 14},
        {"S = @PERIODTODATE(X)", 863},
        {"S = @STDIZE(X)", 1343},
        {"S = @MEAN(NOSUCH)", 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Assign(c.formula), c.error) << c.formula << ": " << FormatErrorMessage().optr();
    Assign("S = @CUMSUM");
    EXPECT_STREQ(FormatErrorMessage().optr(), "Incorrect number of arguments for @CUMSUM function.");
}

TEST_F(SpecialFunctionsTest, ThreadedAssignmentsReadTheSameResults)
{
    const int n = 20000;
    MakePage(n);
    std::vector<double> values(static_cast<size_t>(n));
    std::vector<double> groups(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        values[size_t(i)] = i % 97 == 5 ? NA : std::cos(0.003 * i) * 3;
        groups[size_t(i)] = i % 7;
    }
    MakeSeries("X", values);
    MakeSeries("G", groups);
    const char* formula = "Y = X - @MEAN(X) + @CUMSUM(X) / 1000 + @MEANSBY(X, G) + @CUMBMAX(X(-1))";
    ASSERT_EQ(Assign(formula), 0) << FormatErrorMessage().optr();
    const std::vector<double> serial(Find("Y")->Data(), Find("Y")->Data() + n);
    StartThreadSettings(8);
    Find("Y")->FillNAAll();
    ASSERT_EQ(Assign(formula), 0) << FormatErrorMessage().optr();
    const double* threaded = Find("Y")->Data();
    for (int i = 0; i < n; ++i) {
        if (ISNA(serial[size_t(i)]))
            ASSERT_TRUE(ISNA(threaded[i])) << i;
        else
            ASSERT_EQ(serial[size_t(i)], threaded[i]) << i;
    }
    // NA where X is NA, values elsewhere.
    EXPECT_TRUE(ISNA(threaded[5]));
    EXPECT_FALSE(ISNA(threaded[6]));
}

TEST_F(SpecialFunctionsTest, DependenciesNameWhatTheCallsRead)
{
    MakePage(4);
    series* x = MakeSeries("X", {1, 2, 3, 4});
    series* y = MakeSeries("Y", {1, 0, 1, 0});
    series* w = MakeSeries("W", {1, 2, 3, 4});
    series* v = MakeSeries("V", {1, 1, 0, 0});
    InstallCompiledConditionEvaluator();
    RPNequation formula;
    formula.Compile("@MEANSBY(X, Y) + @SUM(W * 2, \"1 4 IF V > 0\")", kCompileValueTarget);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    std::vector<nobject*> list;
    formula.AddSpecialFunctionDependencies(list);
    // The named series, the series of an expression argument and of the
    // sample's condition, each once.
    EXPECT_EQ(list.size(), 4u);
    for (nobject* object : {static_cast<nobject*>(x), static_cast<nobject*>(y), static_cast<nobject*>(w),
                            static_cast<nobject*>(v)})
        EXPECT_NE(std::find(list.begin(), list.end(), object), list.end()) << object->NameString().optr();
    // The stored results follow the data of the moment.
    formula.BindData(true);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    // Group Y = 1 has X 1 and 3; W * 2 where V > 0 sums to 6.
    EXPECT_EQ(EvalConditionAt(&formula, 0), 8);
    x->Data()[0] = 5;
    formula.BindData(true);
    EXPECT_EQ(EvalConditionAt(&formula, 0), 10);
    InstallConditionEvaluator(nullptr);
}

class SpecialFunctionsDatedTest : public CompiledPageFixture {
protected:
    void MakeDatedPage(int frequency, const char* first, const char* last, int crossSections)
    {
        krvcommon_initialize(&TheKrvCommonCallback());
        ClearError();
        page = new workfile();
        SetCurrentWorkfile(page);
        ASSERT_EQ(InitNewPage(*page, frequency, first, last, DayTimeSpan{}, crossSections, false), 1)
            << FormatErrorMessage().optr();
    }
};

TEST_F(SpecialFunctionsDatedTest, YearToDateRestartsEachYear)
{
    MakeDatedPage(kFreqQuarterly, "1990Q1", "1991Q4", 1);
    MakeSeries("X", {1, 2, 3, 4, 5, 6, NA, 8});
    MakeSeries("P", {1, 1, 2, 2, 2, 3, 3, 3});
    RPNequation ytd;
    ytd.AssignToSeries("S = @YTD(X)", nullptr, false);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    ExpectValues(Find("S"), {1, 3, 6, 10, 5, 11, 11, 19}, "@YTD");
    RPNequation periods;
    periods.AssignToSeries("S = @PERIODTODATE(X, P)", nullptr, false);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    ExpectValues(Find("S"), {1, 3, 3, 7, 12, 6, 6, 14}, "@PERIODTODATE");
    // A date in the call's @ELEM and sample.
    RPNequation element;
    element.AssignToSeries("S = @ELEM(X, \"1991Q2\") + @SUM(X, \"1990Q3 1990Q4\")", nullptr, false);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(Find("S")->Data()[0], 13);
}

TEST_F(SpecialFunctionsDatedTest, CumulationsRestartAtEachCrossSection)
{
    // Two cross-sections of 2000 to 2002, one after the other.
    MakeDatedPage(kFreqAnnual, "2000", "2002", 2);
    ASSERT_EQ(page->ObsCount(), 6);
    MakeSeries("X", {1, 2, 3, 4, 5, 6});
    const struct {
        const char* formula;
        std::vector<double> values;
    } cases[] = {
        {"@CUMSUM(X)", {1, 3, 6, 4, 9, 15}},
        {"@CUMBSUM(X)", {6, 5, 3, 15, 11, 6}},
        {"@CUMMEDIAN(X)", {1, 1.5, 2, 4, 4.5, 5}},
        // Whole-sample statistics take every cross-section.
        {"@MEAN(X) + 0 * X", {3.5, 3.5, 3.5, 3.5, 3.5, 3.5}},
    };
    for (const auto& c : cases) {
        RPNequation assignment;
        assignment.AssignToSeries((std::string("S = ") + c.formula).c_str(), nullptr, false);
        ASSERT_EQ(ErrorCode(), 0) << c.formula << ": " << FormatErrorMessage().optr();
        ExpectValues(Find("S"), c.values, c.formula);
    }
}

// Through the command language.
class SpecialFunctionsCommandTest : public DataCommandTest {
protected:
    void SetUp() override
    {
        DataCommandTest::SetUp();
        RegisterObjectCommands();
        InstallCompiledConditionEvaluator();
    }
    void TearDown() override
    {
        InstallConditionEvaluator(nullptr);
        DataCommandTest::TearDown();
    }
    series* Series(const char* name) const { return dynamic_cast<series*>(FindInPage(name)); }
};

TEST_F(SpecialFunctionsCommandTest, SeriesDeclarationsUseTheFunctions)
{
    RunAll({"wfcreate u 1 5", "series x = @obsnum", "series y = @cumsum(x)", "series z = x - @mean(x)",
            "series w = @cumbsum(x) + @sum(x, \"2 3\")"});
    ExpectValues(Series("Y"), {1, 3, 6, 10, 15}, "y");
    ExpectValues(Series("Z"), {-2, -1, 0, 1, 2}, "z");
    ExpectValues(Series("W"), {20, 19, 17, 14, 10}, "w");
    // A sample condition with a whole-sample statistic; a cumulation
    // without a sample argument runs over the whole page.
    RunAll({"smpl if x > @mean(x, @all)", "series v = @cumsum(x)", "series u = @cumsum(x, \"4 5\")",
            "smpl @all"});
    ExpectValues(Series("V"), {NA, NA, NA, 10, 15}, "v");
    ExpectValues(Series("U"), {NA, NA, NA, 4, 9}, "u");
}

TEST_F(SpecialFunctionsCommandTest, FormulaSeriesFollowAChangeAnywhere)
{
    RunAll({"wfcreate u 1 5", "series x = @obsnum", "frml f = x - @mean(x)"});
    ExpectValues(Series("F"), {-2, -1, 0, 1, 2}, "f");
    // One value of X changes the mean, so every value of F.
    RunAll({"smpl 1 1", "series x = 6", "smpl @all"});
    ExpectValues(Series("F"), {2, -2, -1, 0, 1}, "f after x(1) = 6");
}

} // namespace
