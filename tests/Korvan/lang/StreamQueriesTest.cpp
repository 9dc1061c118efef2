#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ErrorState.h"
#include "Opcodes.h"
#include "RPNequation.h"
#include "StreamBuilder.h"

namespace {

class StreamQueriesTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }

    std::vector<double> x = {1, 2, 3, 4};
    std::vector<double> y = {5, 6, 7, 8};
    double cells[3] = {0.5, -2, 4};
};

struct StreamCase {
    const char* formula;
    std::function<void(StreamBuilder&)> build;
    int expected;
};

// Builds a stream over member 0 = X with the scalar cells C(1) to C(3).
void BuildWithCells(RPNequation& e, const std::vector<double>& x, double* cells, const StreamCase& c)
{
    StreamBuilder s(e, 4);
    s.Series(x);
    for (int k = 0; k < 3; ++k)
        e.AddScalarCell(&cells[k]);
    c.build(s);
    s.End();
}

TEST_F(StreamQueriesTest, LinearityInCoefficients)
{
    const std::vector<StreamCase> cases = {
        {"C(1)+C(2)*X", [](StreamBuilder& s) { s.Op(RPN_SCALAR, 0).Op(RPN_SCALAR, 1).Op(RPN_SERIES, 0).Op(RPN_MUL).Op(RPN_ADD); }, 0},
        {"-C(1)*X", [](StreamBuilder& s) { s.Op(RPN_SCALAR, 0).Op(RPN_NEG).Op(RPN_SERIES, 0).Op(RPN_MUL); }, 0},
        {"fused C(1)+C(2)*X", [](StreamBuilder& s) { s.Op(RPN_SCALAR, 0).Op(RPN_SCALAR_SERIES_MULADD, 1, 0); }, 0},
        {"(C(1)-X)/2", [](StreamBuilder& s) { s.Op(RPN_SCALAR, 0).Op(RPN_SERIES, 0).Op(RPN_SUB).Const(2).Op(RPN_DIV); }, 0},
        {"C(1)*C(2)*X", [](StreamBuilder& s) { s.Op(RPN_SCALAR, 0).Op(RPN_SCALAR, 1).Op(RPN_MUL).Op(RPN_SERIES, 0).Op(RPN_MUL); }, 1},
        {"EXP(C(1)*X)", [](StreamBuilder& s) { s.Op(RPN_SCALAR, 0).Op(RPN_SERIES, 0).Op(RPN_MUL).Op(RPN_EXP); }, 1},
        {"X/C(1)", [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Op(RPN_SCALAR, 0).Op(RPN_DIV); }, 1},
        {"X^C(1)", [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Op(RPN_SCALAR, 0).Op(RPN_POWER); }, 1},
        {"@COEF(1)*@COEF(2)", [](StreamBuilder& s) { s.Op(RPN_COEF, 0).Op(RPN_COEF, 1).Op(RPN_MUL); }, 1},
    };
    for (const StreamCase& c : cases) {
        RPNequation e;
        BuildWithCells(e, x, cells, c);
        EXPECT_EQ(e.IsNonlinearInCoefficients(), c.expected) << c.formula;
    }
    // Without scalar cells nothing is nonlinear in them; with an error
    // pending everything is.
    RPNequation plain;
    StreamBuilder s(plain, 4);
    s.Series(x);
    s.Op(RPN_SERIES, 0).Op(RPN_EXP).End();
    EXPECT_EQ(plain.IsNonlinearInCoefficients(), 0);
    SetError(14);
    EXPECT_EQ(plain.IsNonlinearInCoefficients(), 1);
}

TEST_F(StreamQueriesTest, SingleCoefficientAndDateKinds)
{
    const std::vector<StreamCase> single = {
        {"C(3)", [](StreamBuilder& s) { s.Op(RPN_SCALAR, 2); }, 1},
        {"C(3)+0", [](StreamBuilder& s) { s.Op(RPN_SCALAR, 2).Const(0).Op(RPN_ADD); }, 0},
        {"X", [](StreamBuilder& s) { s.Op(RPN_SERIES, 0); }, 0},
    };
    for (const StreamCase& c : single) {
        RPNequation e;
        BuildWithCells(e, x, cells, c);
        EXPECT_EQ(e.IsSingleCoefficient(), c.expected) << c.formula;
    }
    const std::vector<StreamCase> dates = {
        {"@DATEADD(X,1,\"M\")", [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Const(1).Text("M").Op(RPN_DATEADD); }, 1},
        {"@DATEDIFF(X,X,\"D\")", [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Op(RPN_SERIES, 0).Text("D").Op(RPN_DATEDIFF); }, 0},
        {"@NOW", [](StreamBuilder& s) { s.Op(RPN_NOW); }, 2},
        // The last opcode carries an operand word.
        {"@DATE", [](StreamBuilder& s) { s.Op(RPN_DATE, 0); }, 1},
        {"@DATE+1", [](StreamBuilder& s) { s.Op(RPN_DATE, 0).Const(1).Op(RPN_ADD); }, 0},
    };
    for (const StreamCase& c : dates) {
        RPNequation e;
        BuildWithCells(e, x, cells, c);
        EXPECT_EQ(e.ResultDateKind(), c.expected) << c.formula;
    }
}

TEST_F(StreamQueriesTest, ForecastabilityByProperty)
{
    const struct {
        int flags;
        int code;
    } cases[] = {{0, 0},
                 {kPropObservationLag, 1784},
                 {kPropObservationIndex, 1785},
                 {kPropSkippingWindow, 1786},
                 {kPropObservationLag | kPropSkippingWindow, 1784},
                 {kPropAnswersForNA, 0}};
    for (const auto& c : cases) {
        ClearError();
        RPNequation e;
        e.SetPropertyFlags(c.flags);
        EXPECT_EQ(e.CheckForecastable(), c.code) << c.flags;
        EXPECT_EQ(ErrorCode(), c.code) << c.flags;
    }
    // An equation that could not be normalised may still be forecast.
    ClearError();
    SetError(426);
    RPNequation e;
    EXPECT_EQ(e.CheckForecastable(), 0);
}

TEST_F(StreamQueriesTest, TargetLags)
{
    // Members: 0 = Y (the target), then the listed (series, lag) pairs.
    const struct {
        const char* formula;
        std::vector<std::pair<const std::vector<double>*, int>> members;
        int before;
        int after;
        int maxLag;
    } cases[] = {
        {"Y=X", {{&x, 0}}, 0, 0, 0},
        {"Y=Y(-1)+X(-3)", {{&y, -1}, {&x, -3}}, 1, 0, 1},
        {"Y=Y(2)+Y(-4)", {{&y, 2}, {&y, -4}}, 1, 1, 4},
        {"Y=Y(1)", {{&y, 1}}, 0, 1, 0},
    };
    for (const auto& c : cases) {
        RPNequation e;
        StreamBuilder s(e, 4);
        s.Series(y);
        for (const auto& [values, lag] : c.members)
            s.Series(*values, lag);
        s.Op(RPN_SERIES, 1).End(kTargetSeries);
        EXPECT_EQ(e.ReadsTargetBefore(), c.before) << c.formula;
        EXPECT_EQ(e.ReadsTargetAfter(), c.after) << c.formula;
        EXPECT_EQ(e.MaxTargetLag(), c.maxLag) << c.formula;
        e.SetPropagateEachObservation(1);
        EXPECT_EQ(e.ReadsTargetBefore(), 1) << c.formula;
        EXPECT_EQ(e.ReadsTargetAfter(), 1) << c.formula;
    }
}

TEST_F(StreamQueriesTest, TextWithCoefficientValues)
{
    const double coefficients[] = {0.5, -2, kNaValue};
    RPNequation e;
    e.SetText("@COEF(1)+@COEF(2)*X");
    e.SetCoefficients(2, coefficients);
    EXPECT_STREQ(e.TextWithCoefficients(nullptr).optr(), "0.5 - 2*X");

    // A negative value with no sign before it keeps its own; an element
    // out of range writes 0 and an NA value NA.
    RPNequation f;
    f.SetText("Y=@COEF(2)*X-@COEF(2)+@COEF(4)+@COEF(3)");
    f.SetCoefficients(3, coefficients);
    EXPECT_STREQ(f.TextWithCoefficients(nullptr).optr(), "Y = -2*X + 2 + 0 + NA");

    // Without coefficients and format the text comes back as it is.
    RPNequation g;
    g.SetText("Y = X + 1");
    EXPECT_STREQ(g.TextWithCoefficients(nullptr).optr(), "Y = X + 1");
    // With a printf format, non-integer numbers are written by it.
    EXPECT_STREQ(g.TextWithCoefficients("%.2f").optr(), "Y = X + 1");
    RPNequation h;
    h.SetText("X*0.123456");
    EXPECT_STREQ(h.TextWithCoefficients("%.2f").optr(), "X*0.12");
}

} // namespace
