// The expression compiler on a quarterly page: the streams it writes, the
// values they evaluate to, argument counts, lag-operator and window forms,
// names and the errors of badly written formulas.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "CoefVector.h"
#include "ConditionEvaluator.h"
#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "Matrix.h"
#include "Opcodes.h"
#include "PageCreation.h"
#include "RPNCompiler.h"
#include "RPNequation.h"
#include "Sample.h"
#include "Scalar.h"
#include "Series.h"
#include "SeriesList.h"
#include "Workfile.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

namespace {

const double NA = kNaValue;

::testing::AssertionResult SameValue(double expected, double actual)
{
    if (ISNA(expected) && ISNA(actual))
        return ::testing::AssertionSuccess();
    if (!ISNA(expected) && !ISNA(actual) && std::fabs(expected - actual) <= 1e-13 * std::fmax(1.0, std::fabs(expected)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

// A quarterly page 1990Q1 to 1991Q4 (8 observations) with X1 and X2.
class CompilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        krvcommon_initialize(&TheKrvCommonCallback());
        ClearError();
        page = new workfile();
        SetCurrentWorkfile(page);
        ASSERT_EQ(InitNewPage(*page, kFreqQuarterly, "1990q1", "1991q4", DayTimeSpan{}, 1, false), 1);
        x1 = MakeSeries("X1", {1, 2, NA, 4, 5, 6, 7, 8});
        x2 = MakeSeries("X2", {10, 20, 30, NA, 50, 60, 70, 80});
    }
    void TearDown() override
    {
        ClearError();
        SetCurrentWorkfile(nullptr);
        delete page;
        ClearError();
    }

    series* MakeSeries(const char* name, const std::vector<double>& values)
    {
        auto* made = new series(name, true, true, kSeriesNumeric);
        for (size_t i = 0; i < values.size(); ++i)
            made->Data()[i] = values[i];
        return made;
    }

    // Compiles without the fusion pass; the error record tells failures.
    void Compile(RPNequation& e, const char* text, int flags = 0)
    {
        e.Compile(text, flags);
        if (ErrorCode() == 0) {
            e.SelectEvaluator(1);
            e.BindData(true);
        }
    }

    std::vector<double> Values(RPNequation& e)
    {
        std::vector<double> out;
        for (int t = 0; t < page->ObsCount(); ++t)
            out.push_back(EvalConditionAt(&e, t));
        return out;
    }

    double ValueOf(const char* text, int obs = 4)
    {
        RPNequation e;
        Compile(e, text);
        EXPECT_EQ(ErrorCode(), 0) << text << ": " << FormatErrorMessage().optr();
        return EvalConditionAt(&e, obs);
    }

    std::string Stream(const char* text, int flags = 0)
    {
        RPNequation e;
        Compile(e, text, flags);
        EXPECT_EQ(ErrorCode(), 0) << text << ": " << FormatErrorMessage().optr();
        return StreamText(e).optr();
    }

    // The error a text gives, with its message; the error is cleared.
    std::pair<int, std::string> Failure(const char* text, int flags = 0)
    {
        RPNequation e;
        e.Compile(text, flags);
        std::pair<int, std::string> out{ErrorCode(), FormatErrorMessage().optr()};
        ClearError();
        return out;
    }

    workfile* page = nullptr;
    series* x1 = nullptr;
    series* x2 = nullptr;
};

TEST_F(CompilerTest, LinearFormulaCompilesToItsStreamAndEvaluatesWithNaAtTheEdge)
{
    RPNequation e;
    Compile(e, "1 + 2*x1 - 0.5*x2(-1)");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(std::string(StreamText(e).optr()),
              "25035 1, 25035 2, 25000 0, 25195, 25191, 25035 0.5, 25000 1, 25195, 25193");
    // X1 and X2(-1) are the two members; the header points at the end code
    // and the trailer follows it.
    ASSERT_EQ(e.SeriesGroup().size(), 2u);
    EXPECT_EQ(e.SeriesGroup()[1].lag, -1);
    const int32_t* w = e.Stream();
    EXPECT_EQ(w[w[0]], RPN_END);
    EXPECT_EQ(w[1], w[0] + 3);
    EXPECT_EQ(e.MinimumLag(), -1);
    EXPECT_EQ(e.MaximumLead(), 0);
    EXPECT_STREQ(e.Text().optr(), "1 + 2*X1 - 0.5*X2(-1)");

    const std::vector<double> expected = {NA, 1 + 4 - 5, NA, 1 + 8 - 15, 1 + 10 - 0.5 * NA, 1 + 12 - 25, 1 + 14 - 30,
                                          1 + 16 - 35};
    const std::vector<double> values = Values(e);
    for (size_t t = 0; t < expected.size(); ++t)
        EXPECT_TRUE(SameValue(expected[t], values[t])) << "observation " << t;

    // Binding follows the series: new values are read without a compile.
    x1->Data()[7] = 100;
    e.BindData(false);
    EXPECT_TRUE(SameValue(1 + 200 - 35, EvalConditionAt(&e, 7)));
}

TEST_F(CompilerTest, PrecedenceAndUnaryOperators)
{
    struct Case {
        const char* text;
        const char* stream;
        double value;
    };
    const Case cases[] = {
        {"2+3*4", "25035 2, 25035 3, 25035 4, 25195, 25191", 14},
        {"2*3+4", "25035 2, 25035 3, 25195, 25035 4, 25191", 10},
        {"2^3^2", "25035 2, 25035 3, 25198, 25035 2, 25198", 64},
        {"-2^2", "25035 2, 25035 2, 25198, 25058", -4},
        {"2^-3^2", "25035 2, 25035 3, 25058, 25035 2, 25198, 25198", 512},
        {"2^-1", "25035 2, 25035 1, 25058, 25198", 0.5},
        {"-x1^2", "25000 0, 25035 2, 25198, 25058", -25},
        {"10-4-3", "25035 10, 25035 4, 25193, 25035 3, 25193", 3},
        {"12/ 2 /3", "25035 12, 25035 2, 25196, 25035 3, 25196", 2},
        {"+x1*(2+1)", "25000 0, 25035 2, 25035 1, 25191, 25195", 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Stream(c.text), c.stream) << c.text;
        EXPECT_TRUE(SameValue(c.value, ValueOf(c.text))) << c.text;
    }
}

TEST_F(CompilerTest, ComparisonsAndLogicalOperators)
{
    // At observation 4: X1 = 5, X2 = 50; at observation 2 X1 is NA.
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"x1 > 4", 1},      {"x1 >= 5", 1},          {"x1 => 6", 0},          {"x1 < 5", 0},
        {"x1 <= 5", 1},     {"x1 =< 4", 0},          {"x1 <> 5", 1 - 1},      {"x1 >< 4", 1},
        {"x1 = 5", 1},      {"x2/x1 = 10", 1},       {"x1 > 4 and x2 < 40", 0}, {"x1 > 4 or x2 < 40", 1},
        {"1 or 0 and 0", 0}, {"not 1 = 0", 1},       {"not x1 > 4", 0},        {"x1 = na", 0},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameValue(c.value, ValueOf(c.text))) << c.text;

    // A comparison with NA tests for a missing value, at the NA too.
    EXPECT_EQ(Stream("x1 = na"), "25000 0, 25035 NA, 25217");
    EXPECT_EQ(Stream("na <> x1"), "25035 NA, 25000 0, 25219");
    EXPECT_TRUE(SameValue(1, ValueOf("x1 = na", 2)));
    EXPECT_TRUE(SameValue(0, ValueOf("x1 <> na", 2)));
    RPNequation e;
    Compile(e, "x1 = na");
    EXPECT_NE(e.PropertyFlags() & kPropAnswersForNA, 0);
}

TEST_F(CompilerTest, FunctionsByNameWithTheirArgumentCounts)
{
    struct Case {
        const char* text;
        int code;  // the code the function is written as
        double value;
    };
    const Case cases[] = {
        {"log(x1)", RPN_LOG, std::log(5.0)},
        {"@log(x1)", RPN_LOG, std::log(5.0)},
        {"@sqrt(x1)", RPN_SQR, std::sqrt(5.0)},
        {"@ceil(x2/3)", RPN_CEIL, 17},
        {"@ceil(x1, 2)", RPN_CEIL2, 5},
        {"@round(2.3456, 2)", RPN_ROUND2, 2.35},
        {"@cnorm(0)", RPN_CNORM, 0.5},
        {"@nan(x1, 0)", RPN_NAN, 5},
        {"@recode(x1 > 4, 1, 2)", RPN_RECODE, 1},
        {"@iif(x1 > 9, 1, 2)", RPN_RECODE, 2},
        {"@pv(0.1, 2, 100)", RPN_PV, -173.55371900826444},
        {"@pv(0.1, 2, 100, 10)", RPN_PV4, 0},
    };
    for (const Case& c : cases) {
        RPNequation e;
        Compile(e, c.text);
        ASSERT_EQ(ErrorCode(), 0) << c.text << ": " << FormatErrorMessage().optr();
        const std::string stream = StreamText(e).optr();
        EXPECT_NE(stream.find(std::to_string(c.code)), std::string::npos) << c.text << ": " << stream;
        if (c.code != RPN_PV && c.code != RPN_PV4) {
            EXPECT_TRUE(SameValue(c.value, EvalConditionAt(&e, 4))) << c.text;
        }
    }
    // Functions that are no calls: constants and an operand.
    EXPECT_EQ(Stream("@pi()"), "25035 3.141592653589793");
    EXPECT_TRUE(SameValue(std::log(2 * std::numbers::pi), ValueOf("@log2pi")));

    const char* wrong[][2] = {
        {"@ceil(x1, 2, 3)", "Incorrect number of arguments for @CEIL function."},
        {"@pi(1)", "Incorrect number of arguments for @PI function."},
        {"log x1", "Incorrect number of arguments for LOG function."},
        {"@abs()", "Incorrect number of arguments for ABS function."},
        {"@cnorm(1, 2, 3)", "Incorrect number of arguments for @CNORM function."},
        {"@tdist(1)", "Incorrect number of arguments for @TDIST function."},
    };
    for (const auto& w : wrong) {
        const auto [code, message] = Failure(w[0]);
        EXPECT_EQ(code, compilererr::kArgumentCount) << w[0];
        EXPECT_EQ(message, w[1]);
    }
}

TEST_F(CompilerTest, DifferencesAndLogDifferencesExpandIntoLaggedTerms)
{
    struct Case {
        const char* text;
        const char* stream;
    };
    // Members: X1 is 0, then the lags in the order the terms need them.
    const Case cases[] = {
        {"d(x1)", "25000 0, 25000 1, 25193"},
        {"d(x1,2)", "25000 0, 25000 1, 25035 2, 25195, 25193, 25000 2, 25191"},
        {"d(x1,0,4)", "25000 0, 25000 1, 25193"},
        {"d(x1,0)", "25000 0"},
        {"d(x1(-1))", "25000 0, 25000 1, 25193"},
        {"dlog(x1)", "25000 0, 25060, 25000 1, 25060, 25193"},
        {"d(log(x1))", "25000 0, 25060, 25000 1, 25060, 25193"},
        {"@pch(x1)", "25000 0, 25000 1, 25196, 25035 1, 25193"},
        {"@lag(x1, 2)", "25000 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Stream(c.text), c.stream) << c.text;

    // D(X1(-1)) reads X1(-1) and X1(-2); D(X1,0,4) X1 and X1(-4).
    RPNequation e;
    Compile(e, "d(x1(-1))");
    ASSERT_EQ(e.SeriesGroup().size(), 2u);
    EXPECT_EQ(e.SeriesGroup()[0].lag, -1);
    EXPECT_EQ(e.SeriesGroup()[1].lag, -2);

    struct Value {
        const char* text;
        int obs;
        double value;
    };
    const Value values[] = {
        {"d(x1)", 4, 1},
        {"d(x1)", 0, NA},
        {"d(x1)", 3, NA},
        {"d(x1,0,4)", 5, 6 - 2},
        {"dlog(x2)", 5, std::log(60.0) - std::log(50.0)},
        {"d(log(x2))", 5, std::log(60.0) - std::log(50.0)},
        {"@pch(x1)", 5, 6.0 / 5 - 1},
        {"@pcy(x2)", 4, (50.0 / 10 - 1) * 100},
        {"@pca(x2)", 5, (std::pow(60.0 / 50, 4) - 1) * 100},
        {"@lag(x1, 2)", 5, 4},
    };
    for (const Value& v : values)
        EXPECT_TRUE(SameValue(v.value, ValueOf(v.text, v.obs))) << v.text << " at " << v.obs;
}

TEST_F(CompilerTest, MovingAveragesAndWindowStatistics)
{
    EXPECT_EQ(Stream("@movav(x1, 3)"), "25000 0, 25000 1, 25191, 25000 2, 25191, 25035 3, 25196");
    EXPECT_TRUE(SameValue((4 + 5 + 6) / 3.0, ValueOf("@movav(x1, 3)", 5)));
    EXPECT_TRUE(SameValue(NA, ValueOf("@movav(x1, 3)", 4)));
    EXPECT_TRUE(SameValue(NA, ValueOf("@movav(x1, 3)", 1)));
    EXPECT_TRUE(SameValue(4 + 5 + 6, ValueOf("@movsum(x1, 3)", 5)));

    RPNequation centred;
    Compile(centred, "@movavc(x1, 4)");
    EXPECT_EQ(centred.MinimumLag(), -2);
    EXPECT_EQ(centred.MaximumLead(), 2);
    EXPECT_TRUE(SameValue((0.5 * 4 + 5 + 6 + 7 + 0.5 * 8) / 4, EvalConditionAt(&centred, 5)));

    // A window statistic reads its series by reference; every lag it reads
    // is a member of the group.
    RPNequation window;
    Compile(window, "@movstdev(x2, 3)");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(std::string(StreamText(window).optr()), "25015 0, 25035 3, 25297");
    EXPECT_EQ(window.SeriesGroup().size(), 3u);
    EXPECT_TRUE(SameValue(10, EvalConditionAt(&window, 6)));

    EXPECT_EQ(Failure("@lag(x1, 1200)").first, compilererr::kBadLength);
    EXPECT_TRUE(ISNA(ValueOf("@lag(x1, 1199)", 7)));
    EXPECT_EQ(Failure("@movav(x1, 0)").first, compilererr::kBadLength);
    EXPECT_EQ(Failure("@movav(x1, -1)").first, compilererr::kBadWindow);
    EXPECT_EQ(Failure("d(x1, -1)").first, compilererr::kBadDifference);
    EXPECT_EQ(Failure("@movstdev(x1, 0)").first, compilererr::kBadWindow);
    EXPECT_EQ(Failure("@movstdev(log(x1), 3)").first, compilererr::kNoExpressions);
    // The windows that skip missing values belong to series assignments.
    EXPECT_EQ(Failure("@msum(x1, 3)").first, compilererr::kSkippingWindow);
    SeriesEvaluationScope assignment;
    RPNequation skipping;
    Compile(skipping, "@msum(x1, 3)");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_NE(skipping.PropertyFlags() & kPropSkippingWindow, 0);
    EXPECT_TRUE(SameValue(4 + 5, EvalConditionAt(&skipping, 4)));
    // So do lags that are no constant: the lag is read at evaluation.
    RPNequation varying;
    Compile(varying, "x1(1-2)");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(std::string(StreamText(varying).optr()), "25015 0, 25035 1, 25035 2, 25193, 25350");
    EXPECT_NE(varying.PropertyFlags() & kPropObservationLag, 0);
    EXPECT_TRUE(SameValue(4, EvalConditionAt(&varying, 4)));
}

TEST_F(CompilerTest, NamesOfObjectsBecomeOperandsByTheirType)
{
    auto* scalar = new Scalar(2.5);
    ASSERT_EQ(scalar->RenameIn(page, "S", true, true), 1);
    EXPECT_EQ(Stream("s*2"), "25035 2.5, 25035 2, 25195");
    // The value is read once: a later change does not reach the stream.
    RPNequation folded;
    Compile(folded, "s*x1");
    scalar->SetValue(10);
    EXPECT_TRUE(SameValue(12.5, EvalConditionAt(&folded, 4)));

    // Coefficient elements are scalar cells read at evaluation.
    auto* c = dynamic_cast<coefficient*>(page->CoefVector());
    ASSERT_NE(c, nullptr);
    c->Values()[1] = 3;
    RPNequation cells;
    Compile(cells, "c(2)*x1 + c(2)");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(std::string(StreamText(cells).optr()), "25006 0, 25000 0, 25195, 25006 0, 25191");
    EXPECT_TRUE(SameValue(18, EvalConditionAt(&cells, 4)));
    c->Values()[1] = 4;
    EXPECT_TRUE(SameValue(24, EvalConditionAt(&cells, 4)));

    // The own coefficients of @COEF.
    RPNequation own;
    Compile(own, "@coef(3, 0.5)*x1");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(std::string(StreamText(own).optr()), "25007 2, 25000 0, 25195");
    EXPECT_EQ(own.CoefficientCount(), 3);
    auto* vector = dynamic_cast<coefficient*>(own.CoefficientVector());
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(vector->GetElementCount(), 8);
    EXPECT_TRUE(ISNA(vector->Values()[0]));
    EXPECT_TRUE(SameValue(2.5, EvalConditionAt(&own, 4)));

    const auto [code, message] = Failure("y + 1");
    EXPECT_EQ(code, compilererr::kNotDefined);
    EXPECT_EQ(message, "Y is not defined.");
    EXPECT_EQ(Failure("s(1)").first, compilererr::kBadLagList);
    EXPECT_EQ(Failure("x1(-1,2)").first, compilererr::kBadLagList);
    EXPECT_EQ(Failure("x1(,)").first, compilererr::kBadLagList);
    EXPECT_EQ(Failure("@foo(1)").second, "@FOO is not a Genr or series expression function.");
    EXPECT_EQ(Failure("x1(-1-1)").first, compilererr::kObservationLag);

    // Missing series are made when the compile may create them.
    RPNequation created;
    Compile(created, "newone + 1", kCompileCreateAll);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_NE(dynamic_cast<series*>(page->FindObject("NEWONE", 0, false)), nullptr);
    // Creating the first series only: the second missing name is an error.
    EXPECT_EQ(Failure("newtwo + newthree", kCompileCreateTarget).second, "NEWTHREE is not defined.");
    EXPECT_NE(page->FindObject("NEWTWO", 0, false), nullptr);
}

TEST_F(CompilerTest, SpecialWordsSamplesMatricesAndStrings)
{
    // Trends and observation numbers count from the page's start or from
    // a base date.
    EXPECT_TRUE(SameValue(4, ValueOf("@trend", 4)));
    EXPECT_TRUE(SameValue(5, ValueOf("@obsnum", 4)));
    EXPECT_TRUE(SameValue(2, ValueOf("@trend(1990q3)", 4)));
    RPNequation dated;
    Compile(dated, "@year + @quarter(-1)");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(std::string(StreamText(dated).optr()), "25019 0, 25020 -1, 25191");
    EXPECT_EQ(dated.ObservationDependent(), 1);
    EXPECT_EQ(dated.MinimumLag(), -1);

    // A sample reads 1 inside and 0 outside.
    auto* within = new sample(page, "1990q3 1991q2");
    ASSERT_EQ(within->RenameIn(page, "SM", true, true), 1);
    RPNequation flagged;
    Compile(flagged, "x1 * sm");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(std::string(StreamText(flagged).optr()), "25000 0, 25013 0, 25195");
    EXPECT_TRUE(SameValue(0, EvalConditionAt(&flagged, 1)));
    EXPECT_TRUE(SameValue(5, EvalConditionAt(&flagged, 4)));

    // Matrix elements and members are read once, as constants.
    auto* m = new Matrix(2, 3, true);
    ASSERT_EQ(m->RenameIn(page, "M", true, true), 1);
    *m->ElementAddress(0, 1) = 7;
    EXPECT_TRUE(SameValue(7 * 5, ValueOf("m(2,1) * x1")));
    EXPECT_TRUE(SameValue(3, ValueOf("m.@rows")));
    const auto [code, message] = Failure("m(2)");
    EXPECT_EQ(code, compilererr::kBadLagList);
    EXPECT_EQ(message.rfind("Illegal lag or index specification", 0), 0u) << message;
    EXPECT_TRUE(message.ends_with(" for matrix M.")) << message;

    // Strings: constants, joined by "+", give a text value.
    RPNequation text;
    Compile(text, "\"ab\" + \"c\"", kCompileValueTarget);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(text.TargetKind(), kTargetAlpha);
    EXPECT_EQ(std::string(StreamText(text).optr()), "25012 0, 25012 1, 25192");
    EXPECT_STREQ(UnboxString(EvalConditionAt(&text, 0))->optr(), "abc");
    EXPECT_EQ(Failure("\"ab\"").first, compilererr::kStringToNumber);

    // The name _THIS is written back as the name it stands for.
    SetThisObject(x1, page);
    RPNequation self;
    self.Compile("_this + 1", 0, nullptr, 0, true, false);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_STREQ(self.Text().optr(), "X1+1");
    SetThisObject(nullptr, nullptr);
}

TEST_F(CompilerTest, GroupsGiveTheirMembersAndRowStatistics)
{
    auto* group = new series_list();
    group->Rename("G", true, true);
    group->AddMembersFromText("x1 x2(-1)", false, false, 1, true, false);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();

    // G(2) is the second member at its lag.
    RPNequation element;
    Compile(element, "g(2)");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(element.SeriesGroup()[0].lag, -1);
    EXPECT_TRUE(SameValue(30, EvalConditionAt(&element, 3)));
    EXPECT_EQ(Failure("g(3)").first, compilererr::kBadGroupIndex);
    EXPECT_EQ(Failure("g(0)").first, compilererr::kBadGroupIndex);
    EXPECT_EQ(Failure("g").first, compilererr::kNoGroupIndex);

    // Row functions take the group by reference, or a list written in
    // place.
    EXPECT_EQ(Stream("@rsum(g)"), "25014 0, 25160");
    EXPECT_TRUE(SameValue(6 + 50, ValueOf("@rsum(g)", 5)));
    EXPECT_TRUE(SameValue(6 + 60, ValueOf("@rsum(@grp(x1, x2))", 5)));
    const auto [code, message] = Failure("@rsum(x1)");
    EXPECT_EQ(code, compilererr::kNotAGroup);
    EXPECT_EQ(message, "@RSUM requires a Group argument.");
}

TEST_F(CompilerTest, SubexpressionDefinitionsStoreAndReadTheirRegister)
{
    RPNequation e;
    Compile(e, "t = x1 + 1 -> t*2");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(std::string(StreamText(e).optr()), "25000 0, 25035 1, 25191, 25581 0, 25010 0, 25035 2, 25195");
    EXPECT_TRUE(SameValue(12, EvalConditionAt(&e, 4)));

    RPNequation chained;
    Compile(chained, "a = x1 * 2 -> b = a + 1 -> a + b");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_TRUE(SameValue(10 + 11, EvalConditionAt(&chained, 4)));

    EXPECT_EQ(Failure("a=1->b=2->c=3->d1=4->e=5->f=6->g=7->h=8->i=9->i").first, compilererr::kTooManyDefinitions);
    // A definition's value belongs to one observation: it has no lags.
    EXPECT_EQ(Failure("t = x1 -> d(t)").first, compilererr::kBadDifference);
}

TEST_F(CompilerTest, MalformedFormulasGiveTheirErrors)
{
    struct Case {
        std::string text;
        int code;
    };
    const std::string deep29 = std::string(29, '(') + "1" + std::string(29, ')');
    const std::string deep30 = std::string(30, '(') + "1" + std::string(30, ')');
    const Case cases[] = {
        {"x1+", compilererr::kSyntax},
        {"x1 x2", compilererr::kSyntax},
        {"2 (3)", compilererr::kSyntax},
        {"(x1", compilererr::kUnmatchedParenthesis},
        {"x1)", compilererr::kSyntax},
        {"@ceil(x1,)", compilererr::kSyntax},
        {"' only a comment", compilererr::kSyntax},
        {deep30, compilererr::kTooComplex},
        {"rnd+nrnd+@rnorm+@rexp(1)+rnd", compilererr::kTooManyDraws},
        {"d", compilererr::kIllegalName},
        {"@wlookup(1)", compilererr::kStringFunction},
        {"@stdize(x1)", compilererr::kNotAvailable},
        {"@mean()", compilererr::kSyntax},
        {"@mean", compilererr::kArgumentCount},
        {std::string(120, '-') + "1", compilererr::kTooComplex},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Failure(c.text.c_str()).first, c.code) << c.text;
    EXPECT_TRUE(SameValue(1, ValueOf(deep29.c_str())));
    EXPECT_EQ(Failure("rnd+nrnd+@rnorm+@rexp(1)").first, 0);

    // An empty text compiles nothing and leaves the object as it was.
    RPNequation e;
    Compile(e, "x1*2");
    e.Compile("", 0);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(std::string(StreamText(e).optr()), "25000 0, 25035 2, 25195");
}

TEST_F(CompilerTest, CommentsSuffixesAndTheDisplayForm)
{
    RPNequation e;
    Compile(e, "x1+x2 ' the sum");
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_STREQ(e.Text().optr(), "X1+X2");
    RPNequation suffixed;
    Compile(suffixed, "x1*2 @ z w");
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_STREQ(suffixed.Text().optr(), "X1*2");
    EXPECT_STREQ(suffixed.SuffixText().optr(), " z w");

    EXPECT_STREQ(SpaceOutOperators("y=x*2+@f(-a,b)-1e-5").optr(), "y = x * 2 + @f(-a , b) - 1e-5");
    EXPECT_STREQ(SpaceOutOperators("a<=b  \"x+y\"").optr(), "a<=b \"x+y\"");
    EXPECT_EQ(IsValidExpression("x1 + 1", false), 1);
    EXPECT_EQ(IsValidExpression("x1 +", false), 0);
    EXPECT_EQ(ErrorCode(), 0);
}

} // namespace
