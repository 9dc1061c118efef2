#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CompiledPageFixture.h"
#include "RPNCompiler.h"
#include "RPNequation.h"

namespace {

const double NA = kNaValue;

// Flags of an equation whose left side may be normalised.
constexpr int kNormalise = kCompileEquation | kCompileNormalise;

class EquationLeftSideTest : public CompiledPageFixture {
protected:
    void SetUp() override
    {
        MakePage(6);
        x = MakeSeries("X", {1, 2, 3, NA, 5, 6});
        y = MakeSeries("Y", {2, 4, 6, 8, 10, 12});
        MakeSeries("Z", {1, 2, 4, 8, 16, 32});
        MakeScalar("A", 0.5);
        MakeScalar("B", 2);
    }

    series* x = nullptr;
    series* y = nullptr;
};

TEST_F(EquationLeftSideTest, LeftSideExpressionsAreSolvedForTheirVariable)
{
    // Y is member 0 and X member 1; a series the left side adds comes next.
    const struct {
        const char* equation;
        const char* stream;
    } cases[] = {
        {"Y = X + 1", "25000 1, 25035 1, 25191"},
        {"LOG(Y) = A + B*X", "25035 0.5, 25035 2, 25000 1, 25195, 25191, 25063"},
        {"EXP(Y) = X", "25000 1, 25060"},
        {"Y/Z = X", "25000 1, 25000 2, 25195"},
        {"2*Y = X", "25000 1, 25035 2, 25196"},
        {"2/Y = X", "25000 1, 25035 2, 25196, 25089"},
        {"2-Y = X", "25000 1, 25035 2, 25193, 25058"},
        {"Y^2 = X", "25000 1, 25035 2, 25089, 25198"},
        {"SQR(Y) = X", "25000 1, 25035 2, 25198"},
        {"@LOG10(Y) = X", "25000 1, 25035 10, 25199"},
        {"@LOGX(Y, 2) = X", "25000 1, 25035 2, 25199"},
        {"2^Y = X", "25000 1, 25035 2, 25200"},
        {"2*(3+Y) = X", "25000 1, 25035 2, 25196, 25035 3, 25193"},
        {"-Y = X", "25000 1, 25058"},
        {"D(Y) = X", "25000 1, 25000 2, 25191"},
        {"Y + Y(-1) = X", "25000 1, 25000 2, 25193"},
    };
    for (const auto& c : cases) {
        RPNequation e;
        e.Compile(c.equation, kNormalise);
        ASSERT_EQ(ErrorCode(), 0) << c.equation << ": " << FormatErrorMessage().optr();
        EXPECT_EQ(std::string(StreamText(e).optr()), c.stream) << c.equation;
        EXPECT_EQ(e.TargetKind(), kTargetSeries) << c.equation;
        ASSERT_FALSE(e.SeriesGroup().empty());
        EXPECT_EQ(e.SeriesGroup()[0].object, y) << c.equation;
        EXPECT_EQ(e.SeriesGroup()[0].lag, 0) << c.equation;
        EXPECT_EQ(e.NormalisedFromLeftSide(), std::string(c.equation) != "Y = X + 1") << c.equation;
    }
    // Z/Y = X solves for Z, the first series named on the left.
    RPNequation z;
    z.Compile("Z/Y = X", kNormalise);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(z.SeriesGroup()[0].object, Find("Z"));
    EXPECT_EQ(std::string(StreamText(z).optr()), "25000 1, 25000 2, 25195");
}

TEST_F(EquationLeftSideTest, NormalisedValuesSatisfyTheEquation)
{
    // LOG(Y) = A + B*X evaluates to EXP(0.5 + 2 X); D(Y) = X to X + Y(-1).
    RPNequation logs;
    logs.Compile("LOG(Y) = A + B*X", kNormalise);
    logs.BindData(true);
    logs.SelectEvaluator(1);
    RPNequation differences;
    differences.Compile("D(Y) = X", kNormalise);
    differences.BindData(true);
    differences.SelectEvaluator(1);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    for (int t = 0; t < 6; ++t) {
        const double xt = x->Data()[t];
        const double logValue = EvalConditionAt(&logs, t);
        const double difference = EvalConditionAt(&differences, t);
        if (ISNA(xt)) {
            EXPECT_TRUE(ISNA(logValue)) << t;
            EXPECT_TRUE(ISNA(difference)) << t;
            continue;
        }
        EXPECT_DOUBLE_EQ(logValue, std::exp(0.5 + 2 * xt)) << t;
        if (t == 0)
            EXPECT_TRUE(ISNA(difference));
        else
            EXPECT_DOUBLE_EQ(difference, xt + y->Data()[t - 1]) << t;
    }
}

TEST_F(EquationLeftSideTest, LeftSidesThatCannotBeSolved)
{
    const struct {
        const char* equation;
        int flags;
        int code;
        const char* message;
    } cases[] = {
        {"Y + Y = X", kNormalise, 426,
         "for Y Unable to normalize equation because it appears more than once to the left of equal sign."},
        {"@ABS(Y) = X", kNormalise, 426, "for Y Unable to normalize equation."},
        {"LOG(Y) = X", kCompileEquation, 14, "Syntax error"},
        {"2 = X", kNormalise, 14, "Syntax error"},
        {"NA = X", kNormalise, 17, "NA is an illegal or reserved name."},
    };
    for (const auto& c : cases) {
        RPNequation e;
        e.Compile(c.equation, c.flags);
        EXPECT_EQ(ErrorCode(), c.code) << c.equation;
        EXPECT_EQ(std::string(FormatErrorMessage().optr()), c.message) << c.equation;
        ClearError();
    }
}

} // namespace

namespace {

class ResidualFormTest : public CompiledPageFixture {
protected:
    void SetUp() override
    {
        MakePage(4);
        MakeSeries("X", {1, 2, 3, 4});
        MakeSeries("Y", {3, 5, 9, 13});
    }
};

TEST_F(ResidualFormTest, EquationLessItsRightSide)
{
    RPNequation e;
    e.Compile("Y=X+Y(-1)", kCompileEquation | kCompileResidualForm);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    RPNequation* residual = e.ChainedEquation();
    ASSERT_NE(residual, nullptr);
    ASSERT_NE(residual, &e);
    EXPECT_EQ(residual->ChainedEquation(), residual);
    EXPECT_STREQ(residual->Text().optr(), "Y-(X+Y(-1))");
    residual->BindData(true);
    residual->SelectEvaluator(1);
    // Y holds exactly at observations 1 and 2, misses by 1 at 3.
    EXPECT_DOUBLE_EQ(EvalConditionAt(residual, 1), 0.0);
    EXPECT_DOUBLE_EQ(EvalConditionAt(residual, 2), 9 - (3 + 5.0));
    EXPECT_DOUBLE_EQ(EvalConditionAt(residual, 3), 13 - (4 + 9.0));

    // A formula without "=" is its own residual form.
    RPNequation formula;
    formula.Compile("X + 1", kCompileResidualForm);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(formula.ChainedEquation(), &formula);
}

TEST_F(ResidualFormTest, ModelMarkersOfAnEquationAndItsResidualForm)
{
    RPNequation e;
    e.Compile("Y = X*Y", kCompileEquation | kCompileModel | kCompileResidualForm);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    // Y is member 0: after each occurrence 25188, and 25187 before the end.
    EXPECT_EQ(std::string(StreamText(e).optr()), "25000 1, 25000 0, 25188, 25195, 25185, 25187");
    RPNequation* residual = e.ChainedEquation();
    ASSERT_NE(residual, nullptr);
    EXPECT_EQ(std::string(StreamText(*residual).optr()), "25000 0, 25188, 25000 1, 25000 0, 25188, 25195, 25193, 25186");
}

} // namespace
