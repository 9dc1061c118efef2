#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ErrorState.h"
#include "Opcodes.h"
#include "RPNequation.h"
#include "StreamBuilder.h"
#include "StreamWords.h"

namespace {

std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const std::vector<int>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<int> Constant(double value) { return Join({{RPN_CONST}, DoubleWords(value)}); }

class StreamPassesTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }

    std::vector<double> x = {1, 2, 3, 4};
    std::vector<double> y = {5, 6, 7, 8};
};

struct FusionCase {
    const char* formula;
    // Builds the unfused stream; members 0 = x, 1 = y.
    std::function<void(StreamBuilder&)> build;
    std::vector<int> fused;
};

TEST_F(StreamPassesTest, FusionFoldsCommonSequencesAndKeepsValues)
{
    const double coefficients[] = {0.5, -2};
    const std::vector<FusionCase> cases = {
        {"C(1)+C(2)*X", [](StreamBuilder& s) { s.Op(RPN_SCALAR, 0).Op(RPN_SCALAR, 1).Op(RPN_SERIES, 0).Op(RPN_MUL).Op(RPN_ADD); },
         {RPN_SCALAR, 0, RPN_SCALAR_SERIES_MULADD, 1, 0}},
        {"@COEF(1)+@COEF(2)*X", [](StreamBuilder& s) { s.Op(RPN_COEF, 0).Op(RPN_COEF, 1).Op(RPN_SERIES, 0).Op(RPN_MUL).Op(RPN_ADD); },
         {RPN_COEF, 0, RPN_COEF_SERIES_MULADD, 1, 0}},
        {"LOG(X/Y)", [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Op(RPN_SERIES, 1).Op(RPN_DIV).Op(RPN_LOG); },
         {RPN_SERIES_LOGRATIO, 0, 1}},
        {"LOG(X)-LOG(Y)",
         [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Op(RPN_LOG).Op(RPN_SERIES, 1).Op(RPN_LOG).Op(RPN_SUB); },
         {RPN_SERIES_LOGDIFF, 0, 1}},
        {"LOG(X)+1", [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Op(RPN_LOG).Const(1).Op(RPN_ADD); },
         Join({{RPN_SERIES_LOG, 0}, Constant(1), {RPN_ADD}})},
        {"-2", [](StreamBuilder& s) { s.Const(2).Op(RPN_NEG); }, Constant(-2)},
        {"2*X+1", [](StreamBuilder& s) { s.Const(2).Op(RPN_SERIES, 0).Op(RPN_MUL).Const(1).Op(RPN_ADD); },
         Join({Constant(2), {RPN_SERIES_MUL, 0}, Constant(1), {RPN_ADD}})},
        {"X*Y+1", [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Op(RPN_SERIES, 1).Op(RPN_MUL).Const(1).Op(RPN_ADD); },
         Join({{RPN_SERIES, 0, RPN_SERIES_MUL, 1}, Constant(1), {RPN_ADD}})},
        {"1+X*Y", [](StreamBuilder& s) { s.Const(1).Op(RPN_SERIES, 0).Op(RPN_SERIES, 1).Op(RPN_MUL).Op(RPN_ADD); },
         Join({Constant(1), {RPN_SERIES, 0, RPN_SERIES_MULADD, 1}})},
        {"1+X", [](StreamBuilder& s) { s.Const(1).Op(RPN_SERIES, 0).Op(RPN_ADD); }, Join({Constant(1), {RPN_SERIES_ADD, 0}})},
        {"1/X", [](StreamBuilder& s) { s.Const(1).Op(RPN_SERIES, 0).Op(RPN_DIV); }, Join({Constant(1), {RPN_SERIES_DIV, 0}})},
        {"3*2", [](StreamBuilder& s) { s.Const(3).Const(2).Op(RPN_MUL); },
         Join({Constant(3), {RPN_MULCONST}, DoubleWords(2)})},
        {"1+EXP(X)*EXP(Y)",
         [](StreamBuilder& s) { s.Const(1).Op(RPN_SERIES, 0).Op(RPN_EXP).Op(RPN_SERIES, 1).Op(RPN_EXP).Op(RPN_MUL).Op(RPN_ADD); },
         Join({Constant(1), {RPN_SERIES, 0, RPN_EXP, RPN_SERIES, 1, RPN_EXP, RPN_MULADD}})},
    };
    for (const FusionCase& c : cases) {
        RPNequation e;
        StreamBuilder s(e, 4);
        s.Series(x);
        s.Series(y);
        double cells[] = {0.5, -2};
        e.AddScalarCell(&cells[0]);
        e.AddScalarCell(&cells[1]);
        e.SetCoefficients(2, coefficients);
        c.build(s);
        s.End();
        std::vector<double> before;
        for (int t = 0; t < 4; ++t)
            before.push_back(Evaluate(e, t));
        const int oldEnd = e.Stream()[0];

        e.Optimise();
        e.BindData(false);
        EXPECT_EQ(BodyWords(e), c.fused) << c.formula;
        const int32_t* w = e.Stream();
        EXPECT_EQ(w[w[0]], RPN_END) << c.formula;
        EXPECT_EQ(w[1], w[0] + 3) << c.formula;
        EXPECT_LE(w[0], oldEnd) << c.formula;
        for (int t = 0; t < 4; ++t)
            EXPECT_DOUBLE_EQ(Evaluate(e, t), before[size_t(t)]) << c.formula << " obs " << t;
    }
}

TEST_F(StreamPassesTest, FusionLeavesRawStreamsAlone)
{
    RPNequation e;
    StreamBuilder s(e, 4, true);
    s.Series(x);
    s.Op(RPN_SERIES, 0).Op(RPN_LOG);
    s.End();
    const std::vector<int> before = BodyWords(e);
    e.Optimise();
    EXPECT_EQ(BodyWords(e), before);
}

TEST_F(StreamPassesTest, ModelMarkersBracketTheVariable)
{
    // Y = X*Y + Y with the add factor: Y is member 0, X member 1.
    auto build = [&](RPNequation& e) {
        StreamBuilder s(e, 4);
        s.Series(y);
        s.Series(x);
        s.Op(RPN_SERIES, 1).Op(RPN_SERIES, 0).Op(RPN_MUL).Op(RPN_SERIES, 0).Op(RPN_ADD).Op(RPN_ADDFACTOR_ADD);
        s.End(kTargetSeries);
    };
    RPNequation model;
    build(model);
    model.InsertModelMarkers(nullptr, false);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(BodyWords(model), (std::vector<int>{RPN_SERIES, 1, RPN_SERIES, 0, RPN_ADDFACTOR2_SUB, RPN_MUL, RPN_SERIES,
                                                  0, RPN_ADDFACTOR2_SUB, RPN_ADD, RPN_ADDFACTOR_ADD, RPN_ADDFACTOR2_ADD}));
    const int32_t* w = model.Stream();
    EXPECT_EQ(w[w[0]], RPN_END);
    EXPECT_EQ(w[w[0] + 1], kTargetSeries);
    EXPECT_EQ(w[1], w[0] + 3);

    // A residual form is its own chained equation: no closing marker, and
    // its add factor is removed rather than applied.
    RPNequation residual;
    build(residual);
    residual.SetChainedEquation(&residual);
    residual.InsertModelMarkers(nullptr, false);
    EXPECT_EQ(BodyWords(residual), (std::vector<int>{RPN_SERIES, 1, RPN_SERIES, 0, RPN_ADDFACTOR2_SUB, RPN_MUL,
                                                     RPN_SERIES, 0, RPN_ADDFACTOR2_SUB, RPN_ADD, RPN_ADDFACTOR_SUB}));

    // Quiet: no closing marker either.
    RPNequation quiet;
    build(quiet);
    quiet.InsertModelMarkers(nullptr, true);
    EXPECT_EQ(BodyWords(quiet).back(), RPN_ADDFACTOR_ADD);
}

TEST_F(StreamPassesTest, ModelMarkersRefuseAVariableOutsideTheGroup)
{
    RPNequation e;
    StreamBuilder s(e, 4);
    s.Series(y, -1);
    s.Op(RPN_SERIES, 0);
    s.End(kTargetSeries);
    const std::vector<int> before = BodyWords(e);
    e.InsertModelMarkers(nullptr, false);
    EXPECT_EQ(ErrorCode(), 1011);
    EXPECT_EQ(BodyWords(e), before);
}

} // namespace
