#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ConditionEvaluator.h"
#include "ErrorState.h"
#include "EvaluationContext.h"
#include "ILagContext.h"
#include "Opcodes.h"
#include "RPNequation.h"
#include "StreamBuilder.h"
#include "krvcommon.h"

namespace {

const double NA = kNaValue;

// Both NA, or equal to a relative 1e-14.
::testing::AssertionResult SameValue(double expected, double actual)
{
    if (ISNA(expected) && ISNA(actual))
        return ::testing::AssertionSuccess();
    if (!ISNA(expected) && !ISNA(actual) && std::fabs(expected - actual) <= 1e-14 * std::fmax(1.0, std::fabs(expected)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

class InterpreterTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override
    {
        ClearError();
        SetNativeCodeEnabled(true);
        SetConditionSettings(ConditionSettings{});
    }
};

// ---- a linear equation over a small page ----

TEST_F(InterpreterTest, LinearEquationWithLagAndMissingValues)
{
    // y = 1 + 2 * x1 - 0.5 * x2(-1)
    const std::vector<double> x1 = {1, 2, NA, 4, 5, 6};
    const std::vector<double> x2 = {10, 20, 30, NA, 50, 60};
    RPNequation e;
    StreamBuilder s(e, 6);
    const int k1 = s.Series(x1);
    const int k2 = s.Series(x2, -1);
    s.Const(1).Const(2).Op(RPN_SERIES, k1).Op(RPN_MUL).Op(RPN_ADD);
    s.Const(0.5).Op(RPN_SERIES, k2).Op(RPN_MUL).Op(RPN_SUB);
    s.End(kTargetNone, 1);

    int minLag = 0;
    int maxLead = 0;
    e.LagRange(minLag, maxLead);
    EXPECT_EQ(minLag, -1);
    EXPECT_EQ(maxLead, 0);
    EXPECT_FALSE(e.LeadLagInRange(0));
    EXPECT_TRUE(e.LeadLagInRange(1));

    const double expected[] = {NA, 1 + 4 - 5, NA, 1 + 8 - 15, NA, 1 + 12 - 25};
    for (int t = 0; t < 6; ++t) {
        EXPECT_TRUE(SameValue(expected[t], Evaluate(e, t))) << "range-checked obs " << t;
        EXPECT_EQ(ErrorCode(), 0) << "obs " << t;
    }
    // Without the range check the owner evaluates only where the lag exists.
    e.SelectEvaluator(0);
    for (int t = 1; t < 6; ++t)
        EXPECT_TRUE(SameValue(expected[t], Evaluate(e, t))) << "obs " << t;

    // The fused form of the same equation gives the same values.
    const double coefficients[] = {2, -0.5};
    RPNequation fused;
    StreamBuilder f(fused, 6);
    const int f1 = f.Series(x1);
    const int f2 = f.Series(x2, -1);
    fused.SetCoefficients(2, coefficients);
    f.Const(1).Op(RPN_COEF_SERIES_MULADD, 0, f1).Op(RPN_COEF_SERIES_MULADD, 1, f2).End(kTargetNone, 1);
    for (int t = 0; t < 6; ++t)
        EXPECT_TRUE(SameValue(expected[t], Evaluate(fused, t))) << "fused obs " << t;
}

// ---- every fast opcode against the plain computation ----

struct FastCase {
    const char* name;
    std::function<void(StreamBuilder&, const std::vector<int>&)> build;
    std::function<double(int)> naive;
};

double Na(double x) { return ISNA(x) ? NA : x; }

TEST_F(InterpreterTest, FastOpcodesMatchPlainComputation)
{
    const std::vector<double> x = {1.5, -2, 3, NA, 0.5, 4, -1, 2};
    const std::vector<double> p = {2, 0.5, 3, 1.5, NA, 8, 1, 4};
    const std::vector<double> q = {4, 0.25, 1, 3, 2, NA, 5, 0.5};
    const double af1[] = {0.1, NA, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};
    const double af2[] = {NA, 2, 3, 4, 5, 6, 7, 8};
    const double scalarAf = 10;
    double cell = 1.25;
    const double coef[] = {0.5, -3};
    auto add = [](double a, double b) { return ISNA(a) || ISNA(b) ? NA : a + b; };
    auto mul = [](double a, double b) { return ISNA(a) || ISNA(b) ? NA : a * b; };
    auto log = [](double a) { return ISNA(a) || a <= 0 ? NA : std::log(a); };
    auto X = [&](int t) { return x[size_t(t)]; };
    auto P = [&](int t) { return p[size_t(t)]; };
    auto Q = [&](int t) { return q[size_t(t)]; };
    auto skipNA = [](double v, double a) { return ISNA(a) ? v : v + a; };

    // Members: 0 = x, 1 = p, 2 = q.
    const std::vector<FastCase> cases = {
        {"series", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES, k[0]); }, [&](int t) { return Na(X(t)); }},
        {"series muladd", [](StreamBuilder& s, auto& k) { s.Const(10).Const(2).Op(RPN_SERIES_MULADD, k[0]); },
         [&](int t) { return add(10, mul(2, X(t))); }},
        {"series log", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES_LOG, k[1]); }, [&](int t) { return log(P(t)); }},
        {"series add", [](StreamBuilder& s, auto& k) { s.Const(1).Op(RPN_SERIES_ADD, k[0]); },
         [&](int t) { return add(1, X(t)); }},
        {"series mul", [](StreamBuilder& s, auto& k) { s.Const(3).Op(RPN_SERIES_MUL, k[0]); },
         [&](int t) { return mul(3, X(t)); }},
        {"series div", [](StreamBuilder& s, auto& k) { s.Const(3).Op(RPN_SERIES_DIV, k[1]); },
         [&](int t) { return ISNA(P(t)) ? NA : 3 / P(t); }},
        {"scalar", [](StreamBuilder& s, auto&) { s.Op(RPN_SCALAR, 0); }, [&](int) { return cell; }},
        {"coef", [](StreamBuilder& s, auto&) { s.Op(RPN_COEF, 1); }, [&](int) { return coef[1]; }},
        {"const", [](StreamBuilder& s, auto&) { s.Const(2.5); }, [&](int) { return 2.5; }},
        {"mulconst", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES, k[0]).MulConst(-2); },
         [&](int t) { return mul(-2, X(t)); }},
        {"scalar series muladd", [](StreamBuilder& s, auto& k) { s.Const(1).Op(RPN_SCALAR_SERIES_MULADD, 0, k[0]); },
         [&](int t) { return add(1, mul(X(t), cell)); }},
        {"coef series muladd", [](StreamBuilder& s, auto& k) { s.Const(1).Op(RPN_COEF_SERIES_MULADD, 0, k[0]); },
         [&](int t) { return add(1, mul(X(t), coef[0])); }},
        {"log difference", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES_LOGDIFF, k[1], k[2]); },
         [&](int t) { return ISNA(P(t)) || ISNA(Q(t)) ? NA : log(P(t)) - log(Q(t)); }},
        {"log ratio", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES_LOGRATIO, k[1], k[2]); },
         [&](int t) { return ISNA(P(t)) || ISNA(Q(t)) ? NA : log(P(t) / Q(t)); }},
        {"neg", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES, k[0]).Op(RPN_NEG); },
         [&](int t) { return ISNA(X(t)) ? NA : -X(t); }},
        {"log", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES, k[1]).Op(RPN_LOG); }, [&](int t) { return log(P(t)); }},
        {"sqr", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES, k[1]).Op(RPN_SQR); },
         [&](int t) { return ISNA(P(t)) ? NA : std::sqrt(P(t)); }},
        {"abs", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES, k[0]).Op(RPN_ABS); },
         [&](int t) { return ISNA(X(t)) ? NA : std::fabs(X(t)); }},
        {"exp", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES, k[0]).Op(RPN_EXP); },
         [&](int t) { return ISNA(X(t)) ? NA : std::exp(X(t)); }},
        {"add factor", [](StreamBuilder& s, auto&) { s.Const(1).Op(RPN_ADDFACTOR_ADD); },
         [&](int t) { return skipNA(1, af1[t]) + scalarAf; }},
        {"remove add factor", [](StreamBuilder& s, auto&) { s.Const(1).Op(RPN_ADDFACTOR_SUB); },
         [&](int t) { return (ISNA(af1[t]) ? 1 : 1 - af1[t]) - scalarAf; }},
        {"add factor 2", [](StreamBuilder& s, auto&) { s.Const(1).Op(RPN_ADDFACTOR2_ADD); },
         [&](int t) { return skipNA(1, af2[t]); }},
        {"remove add factor 2", [](StreamBuilder& s, auto&) { s.Const(1).Op(RPN_ADDFACTOR2_SUB); },
         [&](int t) { return ISNA(af2[t]) ? 1 : 1 - af2[t]; }},
        {"either add factor", [](StreamBuilder& s, auto&) { s.Const(1).Op(RPN_ADDFACTOR_EITHER_ADD); },
         [&](int t) { return skipNA(1, af2[t]) + scalarAf; }},
        {"add", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES, k[0]).Op(RPN_SERIES, k[1]).Op(RPN_ADD); },
         [&](int t) { return add(X(t), P(t)); }},
        {"sub", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES, k[0]).Op(RPN_SERIES, k[1]).Op(RPN_SUB); },
         [&](int t) { return ISNA(X(t)) || ISNA(P(t)) ? NA : X(t) - P(t); }},
        {"reversed sub", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES, k[0]).Op(RPN_SERIES, k[1]).Op(RPN_RSUB); },
         [&](int t) { return ISNA(X(t)) || ISNA(P(t)) ? NA : P(t) - X(t); }},
        {"mul", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES, k[0]).Op(RPN_SERIES, k[1]).Op(RPN_MUL); },
         [&](int t) { return mul(X(t), P(t)); }},
        {"div", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES, k[0]).Op(RPN_SERIES, k[1]).Op(RPN_DIV); },
         [&](int t) { return ISNA(X(t)) || ISNA(P(t)) ? NA : X(t) / P(t); }},
        {"reversed div", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES, k[1]).Op(RPN_SERIES, k[0]).Op(RPN_RDIV); },
         [&](int t) { return ISNA(X(t)) || ISNA(P(t)) ? NA : X(t) / P(t); }},
        {"power", [](StreamBuilder& s, auto& k) { s.Op(RPN_SERIES, k[1]).Op(RPN_SERIES, k[0]).Op(RPN_POWER); },
         [&](int t) { return ISNA(X(t)) || ISNA(P(t)) ? NA : std::pow(P(t), X(t)); }},
        {"muladd", [](StreamBuilder& s, auto& k) { s.Const(1).Op(RPN_SERIES, k[0]).Op(RPN_SERIES, k[1]).Op(RPN_MULADD); },
         [&](int t) { return add(1, mul(X(t), P(t))); }},
    };

    for (const FastCase& c : cases) {
        // Plain, from the general loop (a leading RPN_NONE only touches the
        // bottom cell), and range-checked.
        for (int variant = 0; variant < 3; ++variant) {
            RPNequation e;
            StreamBuilder s(e, 8);
            const std::vector<int> k = {s.Series(x), s.Series(p), s.Series(q)};
            e.AddScalarCell(&cell);
            e.SetCoefficients(2, coef);
            e.SetAddFactors(af1, af2, &scalarAf);
            if (variant == 1)
                s.Op(RPN_NONE);
            c.build(s, k);
            s.End(kTargetNone, variant == 2 ? 1 : 0);
            for (int t = 0; t < 8; ++t) {
                EXPECT_TRUE(SameValue(c.naive(t), Evaluate(e, t))) << c.name << " variant " << variant << " obs " << t;
                ClearError();
            }
        }
    }
}

TEST_F(InterpreterTest, AddFactorsActOnlyWhenOn)
{
    const double af1[] = {2};
    const double scalarAf = 10;
    RPNequation e;
    StreamBuilder s(e, 1);
    e.SetAddFactors(af1, nullptr, &scalarAf);
    s.Const(1).Op(RPN_ADDFACTOR_ADD).End();
    EXPECT_EQ(Evaluate(e, 0), 13);
    e.SetAddFactorsOn(false);
    // The scalar add factor applies either way.
    EXPECT_EQ(Evaluate(e, 0), 11);
}

// ---- errors ----

struct ErrorCase {
    const char* name;
    std::function<void(StreamBuilder&, int zero)> build;
    double expected;
    int code;
};

TEST_F(InterpreterTest, DomainErrorsAndTheEndOfStreamRules)
{
    const std::vector<double> zero = {0};
    const std::vector<ErrorCase> cases = {
        {"1/0", [](StreamBuilder& s, int) { s.Const(1).Const(0).Op(RPN_DIV); }, NA, 66},
        {"reversed 1/0", [](StreamBuilder& s, int) { s.Const(0).Const(1).Op(RPN_RDIV); }, NA, 66},
        {"series divisor 0", [](StreamBuilder& s, int z) { s.Const(1).Op(RPN_SERIES_DIV, z); }, NA, 66},
        {"log ratio over 0", [](StreamBuilder& s, int z) { s.Op(RPN_SERIES_LOGRATIO, z, z); }, NA, 66},
        {"@INV(0)", [](StreamBuilder& s, int) { s.Const(0).Op(RPN_INV); }, NA, 66},
        {"NA / 0", [](StreamBuilder& s, int) { s.Const(NA).Const(0).Op(RPN_DIV); }, NA, 66},
        {"1 / NA", [](StreamBuilder& s, int) { s.Const(1).Const(NA).Op(RPN_DIV); }, NA, 0},
        {"log 0", [](StreamBuilder& s, int) { s.Const(0).Op(RPN_LOG); }, NA, 64},
        {"log -1", [](StreamBuilder& s, int) { s.Const(-1).Op(RPN_LOG); }, NA, 64},
        {"log of series 0", [](StreamBuilder& s, int z) { s.Op(RPN_SERIES_LOG, z); }, NA, 64},
        {"sqr -1", [](StreamBuilder& s, int) { s.Const(-1).Op(RPN_SQR); }, NA, 67},
        {"@NAN(log 0, 5)", [](StreamBuilder& s, int) { s.Const(0).Op(RPN_LOG).Const(5).Op(RPN_NAN); }, 5, 0},
        {"exp 1000", [](StreamBuilder& s, int) { s.Const(1000).Op(RPN_EXP); }, NA, 60},
        {"1e308 * 10", [](StreamBuilder& s, int) { s.Const(1e308).Const(10).Op(RPN_MUL); }, NA, 60},
        {"(-8) ^ 0.5", [](StreamBuilder& s, int) { s.Const(-8).Const(0.5).Op(RPN_POWER); }, NA, 471},
        {"log base -1", [](StreamBuilder& s, int) { s.Const(-1).Const(2).Op(RPN_LOGBASE); }, NA, 61},
        {"unassigned 25030", [](StreamBuilder& s, int) { s.Const(1).Op(25030); }, NA, 500},
        {"compiler-only RPN_NA", [](StreamBuilder& s, int) { s.Const(1).Op(RPN_NA); }, NA, 500},
        {"outside the codes", [](StreamBuilder& s, int) { s.Const(1).Op(30000); }, NA, 500},
        {"RPN_NONE", [](StreamBuilder& s, int) { s.Const(5).Op(RPN_NONE); }, NA, 0},
    };
    for (const ErrorCase& c : cases) {
        RPNequation e;
        StreamBuilder s(e, 1);
        c.build(s, s.Series(zero));
        s.End();
        EXPECT_TRUE(SameValue(c.expected, Evaluate(e, 0))) << c.name;
        EXPECT_EQ(ErrorCode(), c.code) << c.name;
        ClearError();
    }
    // The errors Permissive Math Errors silences become a plain NA.
    SetConditionSettings(ConditionSettings{true, false});
    for (const ErrorCase& c : cases) {
        RPNequation e;
        StreamBuilder s(e, 1);
        c.build(s, s.Series(zero));
        s.End();
        const double value = Evaluate(e, 0);
        const bool silenced = c.code == 60 || c.code == 64 || c.code == 66 || c.code == 67;
        EXPECT_EQ(ErrorCode(), silenced ? 0 : c.code) << c.name;
        if (silenced) {
            EXPECT_TRUE(ISNA(value)) << c.name;
        }
        ClearError();
    }
}

TEST_F(InterpreterTest, PendingErrorStopsEvaluationBeforeItStarts)
{
    CurrentEvaluationContext().registers[5] = 1;
    RPNequation e;
    StreamBuilder s(e, 1);
    s.Const(9).Op(RPN_STOREREG, 5).Const(2).End();
    SetError(14);
    EXPECT_TRUE(ISNA(e.Interpret(0)));
    EXPECT_EQ(ErrorCode(), 14);
    EXPECT_EQ(CurrentEvaluationContext().registers[5], 1);
}

// ---- registers and strings ----

TEST_F(InterpreterTest, RegistersKeepTheirValuesPerThread)
{
    RPNequation store;
    StreamBuilder s(store, 1);
    s.Const(7).Op(RPN_STOREREG, 2).Op(RPN_LOADREG, 2).Op(RPN_LOADREG, 2).Op(RPN_MUL).End();
    EXPECT_EQ(Evaluate(store, 0), 49);

    RPNequation load;
    StreamBuilder l(load, 1);
    l.Op(RPN_LOADREG, 2).End();
    EXPECT_EQ(Evaluate(load, 0), 7);

    double other = -1;
    std::thread([&] { other = Evaluate(load, 0); }).join();
    EXPECT_EQ(other, 0);

    RPNequation bad;
    StreamBuilder b(bad, 1);
    b.Op(RPN_LOADREG, kExpressionRegisters).End();
    EXPECT_TRUE(ISNA(Evaluate(bad, 0)));
    EXPECT_EQ(ErrorCode(), 500);
}

TEST_F(InterpreterTest, StringTemporariesAndTheirLimit)
{
    // 24 strings in use at once fit; the chain of concatenations gives back
    // all but the result's slot.
    RPNequation fits;
    StreamBuilder s(fits, 1);
    for (int i = 0; i < kStringTemporaries; ++i)
        s.Text("ab");
    for (int i = 1; i < kStringTemporaries; ++i)
        s.Op(RPN_CONCAT);
    s.End(kTargetAlpha);
    std::string expected;
    for (int i = 0; i < kStringTemporaries; ++i)
        expected += "ab";
    EXPECT_EQ(TextResult(Evaluate(fits, 0)), expected);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(CurrentEvaluationContext().StringCount(), 0);

    RPNequation overflows;
    StreamBuilder o(overflows, 1);
    for (int i = 0; i <= kStringTemporaries; ++i)
        o.Text("x");
    for (int i = 0; i < kStringTemporaries; ++i)
        o.Op(RPN_CONCAT);
    o.End(kTargetAlpha);
    Evaluate(overflows, 0);
    EXPECT_EQ(ErrorCode(), kErrStringPoolFull);
}

class FixedTexts : public ITextAtObservation {
public:
    explicit FixedTexts(std::vector<std::string> texts) : m_texts(std::move(texts)) {}
    const char* TextAt(int obs) const override { return m_texts.at(size_t(obs)).c_str(); }

private:
    std::vector<std::string> m_texts;
};

TEST_F(InterpreterTest, StringOperandsAndTheStringResult)
{
    FixedTexts names({"alpha", "beta", "gamma"});
    RPNequation e;
    StreamBuilder s(e, 3);
    SeriesMember member;
    member.text = &names;
    member.lag = -1;
    const int k = e.AddSeriesMember(member);
    s.Text("<").Op(RPN_ALPHA, k).Op(RPN_CONCAT).Text(">").Op(RPN_CONCAT).End(kTargetAlpha, 1);
    EXPECT_EQ(TextResult(Evaluate(e, 0)), "<>");
    EXPECT_EQ(TextResult(Evaluate(e, 2)), "<beta>");
    EXPECT_EQ(ErrorCode(), 0);
}

// ---- the other data operands ----

TEST_F(InterpreterTest, SpecialFunctionsFlagsAndObservationNumbers)
{
    const double values[] = {5, 6, 7, 8};
    const uint8_t inSample[] = {1, 0, 1, 1};
    RPNequation e;
    StreamBuilder s(e, 4);
    SpecialFunctionRecord fixed;
    fixed.value = 2.5;
    SpecialFunctionRecord lagged;
    lagged.data = values;
    lagged.lag = 1;
    FlagMember sample;
    sample.flags = inSample;
    sample.lag = -1;
    const int rf = e.AddSpecialFunction(fixed);
    const int rl = e.AddSpecialFunction(lagged);
    const int fs = e.AddFlagMember(sample);
    // fixed + 10 * lagged + 100 * sample(-1) + 1000 * @OBSNUM(1) + 10000 * @TREND with offset 2
    s.Op(RPN_SPECIALFN, rf).Op(RPN_SPECIALFN, rl).MulConst(10).Op(RPN_ADD);
    s.Op(RPN_SAMPLEFLAG, fs).MulConst(100).Op(RPN_ADD);
    s.Op(RPN_OBSNUM, 1).MulConst(1000).Op(RPN_ADD);
    s.Op(RPN_TREND, 2, 0).MulConst(10000).Op(RPN_ADD);
    s.End();
    int minLag = 0;
    int maxLead = 0;
    e.LagRange(minLag, maxLead);
    EXPECT_EQ(minLag, -1);
    EXPECT_EQ(maxLead, 1);
    EXPECT_EQ(Evaluate(e, 1), 2.5 + 70 + 100 + 2000 + 30000);
    EXPECT_EQ(Evaluate(e, 2), 2.5 + 80 + 0 + 3000 + 40000);
    // Past the page the lagged special function is NA.
    EXPECT_TRUE(ISNA(Evaluate(e, 3)));

    RPNequation counts;
    StreamBuilder c(counts, 4);
    c.Op(RPN_OBSRANGE).Op(RPN_CROSSID).MulConst(10).Op(RPN_ADD).Op(RPN_TRENDBR, -2, 0).MulConst(100).Op(RPN_ADD).End();
    EXPECT_EQ(Evaluate(counts, 1), 4 + 10 + 0);
    EXPECT_EQ(Evaluate(counts, 3), 4 + 10 + 100);
}

// Two cross-sections of four observations each.
class TwoCrossSections : public ILagContext, public IPanelPositions {
public:
    bool IsValidLag(int obs, int lag) const override
    {
        const int to = obs + lag;
        return to >= 0 && to < 8 && to / 4 == obs / 4;
    }
    int PeriodIndex(int obs) const override { return obs % 4; }
    int CrossSectionOf(int obs) const override { return obs / 4; }
    int PositionInCrossSection(int obs) const override { return obs % 4; }
};

TEST_F(InterpreterTest, PanelPagesKeepLagsInsideTheCrossSection)
{
    TwoCrossSections panel;
    const std::vector<double> x = {1, 2, 3, 4, 5, 6, 7, 8};
    RPNequation e;
    StreamBuilder s(e, 8);
    PageShape shape;
    shape.page.observations = 8;
    shape.page.lagContext = &panel;
    shape.panel = &panel;
    e.SetPageShape(shape);
    const int k = s.Series(x, -1);
    s.Op(RPN_SERIES, k).Op(RPN_CROSSID).MulConst(100).Op(RPN_ADD).Op(RPN_CELLID, 1).MulConst(1000).Op(RPN_ADD);
    s.End(kTargetNone, 1);
    EXPECT_TRUE(ISNA(Evaluate(e, 0)));
    EXPECT_TRUE(ISNA(Evaluate(e, 4)));
    EXPECT_EQ(Evaluate(e, 5), 5 + 200 + 2000);
    EXPECT_EQ(Evaluate(e, 3), 3 + 100 + 4000);
}

// ---- random draws ----

TEST_F(InterpreterTest, RecordedDrawsReplayAtTheirPositions)
{
    RPNequation e;
    StreamBuilder s(e, 1);
    // 100 - @RGAMMA(2, 3) + 10 * @RBETA(2, 3): each draw takes its two
    // arguments and leaves one value.
    s.Const(100).Const(2).Const(3).Op(RPN_RGAMMA).Op(RPN_SUB).Const(2).Const(3).Op(RPN_RBETA).MulConst(10).Op(RPN_ADD);
    s.End();
    e.SetRandomMode(kRandomRecord);
    const double recorded = Evaluate(e, 0);
    const double gamma = e.RecordedDraw(0);
    const double beta = e.RecordedDraw(1);
    EXPECT_GT(gamma, 0);
    EXPECT_GT(beta, 0);
    EXPECT_LT(beta, 1);
    EXPECT_DOUBLE_EQ(recorded, 100 - gamma + 10 * beta);

    e.SetRandomMode(kRandomReplay);
    EXPECT_EQ(Evaluate(e, 0), recorded);
    EXPECT_EQ(Evaluate(e, 0), recorded);

    e.SetRandomMode(kRandomLive);
    EXPECT_NE(Evaluate(e, 0), recorded);
    EXPECT_TRUE(ISNA(e.RecordedDraw(0)));
}

// ---- the evaluator choice ----

double FakeNative(RPNequation*, int) { return 42; }

TEST_F(InterpreterTest, EvaluatorChoiceFollowsLagsAndProperties)
{
    const std::vector<double> x = {1, 2, 3};
    RPNequation e;
    StreamBuilder s(e, 3);
    const int k = s.Series(x, -1);
    s.Op(RPN_SERIES, k).End();
    e.SetNativeCode(FakeNative);

    e.SelectEvaluator(0);
    EXPECT_EQ(e.Entry(), &FakeNative);
    e.SelectEvaluator(1);
    EXPECT_EQ(e.Entry(), &FakeNative);
    EXPECT_EQ(e.NativeWithRangeCheck(), 1);
    EXPECT_TRUE(ISNA(Evaluate(e, 0)));
    EXPECT_EQ(Evaluate(e, 1), 42);

    for (const int property : {kPropObservationLag, kPropSkippingWindow, kPropObservationIndex, kPropAnswersForNA}) {
        e.SetPropertyFlags(property);
        e.SelectEvaluator(1);
        EXPECT_EQ(e.Entry(), &RPNequation::InterpretEntry) << property;
        e.SelectEvaluator(0);
        EXPECT_EQ(e.Entry(), &FakeNative) << property;
    }
    SetNativeCodeEnabled(false);
    e.SelectEvaluator(0);
    EXPECT_EQ(e.Entry(), &RPNequation::InterpretEntry);
}

TEST_F(InterpreterTest, StreamCostWeighsEachOpcode)
{
    const std::vector<double> x = {1};
    RPNequation e;
    StreamBuilder s(e, 1);
    s.Op(RPN_SERIES, s.Series(x)).Const(1).Op(RPN_ADD).Op(RPN_RND).Op(RPN_ADD).End();
    // (2 + 1) + (2 + 1) + (2 + 0) + (1 + 85) + (2 + 0)
    EXPECT_EQ(e.StreamCost(), 96);

    SetNativeCodeEnabled(false);
    RPNequation slow;
    StreamBuilder t(slow, 1);
    t.Op(RPN_SERIES, t.Series(x)).Op(RPN_LOG).End();
    EXPECT_EQ(slow.StreamCost(), (4 + 1) + (4 + 10));
}

// ---- the stream itself ----

TEST_F(InterpreterTest, StreamLayoutAndWalks)
{
    const std::vector<double> x = {3};
    RPNequation e;
    StreamBuilder s(e, 1);
    const int k = s.Series(x);
    s.Const(1).Op(RPN_SERIES, k).Op(RPN_ADD).End(kTargetNone);
    const int32_t* w = e.Stream();
    EXPECT_EQ(w[0], 11);
    EXPECT_EQ(w[1], 14);
    EXPECT_EQ(w[2], 0);
    EXPECT_EQ(w[11], RPN_END);
    EXPECT_EQ(e.NextOpcodeIndex(5), 8);
    EXPECT_EQ(e.NextOpcodeIndex(10), 11);
    EXPECT_EQ(e.NextOpcodeIndex(11), -1);
    EXPECT_EQ(e.FindSeriesOccurrence(k, 5), 8);
    EXPECT_EQ(e.FindSeriesOccurrence(k + 1, 5), -11);
    EXPECT_EQ(Evaluate(e, 0), 4);

    // A long stream grows the data part and keeps every word.
    RPNequation sum;
    StreamBuilder l(sum, 1);
    l.Const(1);
    for (int i = 1; i < 300; ++i)
        l.Const(1).Op(RPN_ADD);
    l.End();
    EXPECT_EQ(Evaluate(sum, 0), 300);
    EXPECT_EQ(sum.Stream()[1], 5 + 3 + 299 * 4 + 3);

    // A raw stream starts its body at word 8.
    RPNequation raw;
    StreamBuilder r(raw, 1, true);
    r.Const(6).End();
    EXPECT_EQ(raw.Stream()[8], RPN_CONST);
    EXPECT_EQ(Evaluate(raw, 0), 6);
}

TEST_F(InterpreterTest, SharingCopyEvaluatesTheParentsStream)
{
    const std::vector<double> x = {1, 2, 3};
    auto parent = std::make_unique<RPNequation>();
    StreamBuilder s(*parent, 3);
    s.Op(RPN_SERIES, s.Series(x)).MulConst(2).End();
    {
        RPNequation copy(*parent, RPNequation::Sharing{});
        copy.BindData(false);
        EXPECT_EQ(Evaluate(copy, 2), 6);
    }
    EXPECT_EQ(Evaluate(*parent, 1), 4);
}

// ---- threads ----

TEST_F(InterpreterTest, FourThreadsGiveTheSerialResults)
{
    constexpr int kObservations = 4000;
    std::vector<double> x(kObservations);
    for (int t = 0; t < kObservations; ++t)
        x[size_t(t)] = t % 17 == 0 ? NA : std::sin(t) * 1000;
    RPNequation e;
    StreamBuilder s(e, kObservations);
    const int k = s.Series(x);
    // r0 := x; @LEN(@STR(r0)) + 2 * r0 + @LOG(@ABS(r0) + 1)
    s.Op(RPN_SERIES, k).Op(RPN_STOREREG, 0).Op(RPN_LOADREG, 0).Op(RPN_STR).Op(RPN_LEN);
    s.Op(RPN_LOADREG, 0).Const(2).Op(RPN_MUL).Op(RPN_ADD);
    s.Op(RPN_LOADREG, 0).Op(RPN_ABS).Const(1).Op(RPN_ADD).Op(RPN_LOG).Op(RPN_ADD).End();

    std::vector<double> serial(kObservations);
    for (int t = 0; t < kObservations; ++t)
        serial[size_t(t)] = Evaluate(e, t);

    std::vector<double> parallel(kObservations);
    std::vector<std::thread> threads;
    for (int part = 0; part < 4; ++part) {
        threads.emplace_back([&, part] {
            for (int t = part * kObservations / 4; t < (part + 1) * kObservations / 4; ++t)
                parallel[size_t(t)] = Evaluate(e, t);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kObservations; ++t)
        ASSERT_TRUE(SameValue(serial[size_t(t)], parallel[size_t(t)])) << "obs " << t;
    EXPECT_FALSE(ISNA(serial[1]));
    EXPECT_TRUE(ISNA(serial[17]));
}

} // namespace
