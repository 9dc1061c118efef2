// Badly written formula texts through the compiler: each must end in an
// error, never in a stream that the interpreter runs off its stack.

#include <gtest/gtest.h>

#include <vector>

#include "CompiledPageFixture.h"
#include "RPNCompiler.h"
#include "RPNequation.h"
#include "SampleEvaluation.h"

namespace {

class MalformedFormulaTest : public CompiledPageFixture {
protected:
    void SetUp() override
    {
        MakePage(5);
        MakeSeries("X", {1, 2, 3, 4, 5});
        MakeSeries("Y", {2, 4, 6, 8, 10});
    }
};

// The compile modes that take "target = formula" text, and the one that
// takes a value expression alone.
constexpr int kEquationModes[] = {kCompileEquation,
                                  kCompileEquation | kCompileNormalise,
                                  kCompileEquation | kCompileNormalise | kCompileResidualForm,
                                  kCompileEquation | kCompileRewriteLeft | kCompileCellList,
                                  kCompileEquation | kCompileModel | kCompileResidualForm,
                                  kCompileEquation | kCompileNormalise | kCompileCreateTarget};

TEST_F(MalformedFormulaTest, EquationsWithoutAWholeRightSideAreRefused)
{
    const char* const texts[] = {
        // empty right sides
        "LOG(Y) =", "Y =", "Y = ", "EXP(Y) =", "D(Y) =", "Y/X =", "2*Y =", "-Y =", "LOG(Y) = ()",
        // dangling operators
        "Y = X +", "Y = X *", "Y = * X", "Y = / X", "Y = X ^", "LOG(Y) = X -", "Y = X + * 2", "Y = LOG()",
        "Y = LOG(X +)", "Y = X, 2", "Y = X AND", "Y = X >",
        // unbalanced parentheses
        "Y = (X", "Y = X)", "Y = ((X + 1)", "Y = (X + 1))", "LOG(Y = X", "LOG(Y)) = X", "Y = LOG(X",
        "Y = )X(",
        // no left side
        "= X", "=",
        // definitions without a formula
        "A = -> Y = X + A", "A = X -> Y =", "A = (X -> Y = A", "A = X + -> Y = A",
    };
    for (const int mode : kEquationModes) {
        for (const char* text : texts) {
            ClearError();
            RPNequation e;
            e.Compile(text, mode, nullptr, 0, true, true);
            const int code = ErrorCode();
            EXPECT_NE(code, 0) << '"' << text << "\" in mode " << mode << " compiled to " << StreamText(e).optr();
            if (code == 0) {
                // Whatever a compile lets through must still evaluate
                // within the stack.
                e.BindData(true);
                e.SelectEvaluator(1);
                for (int t = 0; t < 5 && ErrorCode() == 0; ++t)
                    EvalConditionAt(&e, t);
            }
        }
    }
    ClearError();
}

TEST_F(MalformedFormulaTest, ValueExpressionsWithMissingOperandsAreRefused)
{
    const char* const texts[] = {"X +", "* X", "(X", "X)", "LOG(", "LOG()", "X + (", "()", "X ^", "-", "X - - ",
                                 "@ABS()", "X(-1"};
    for (const char* text : texts) {
        ClearError();
        EXPECT_EQ(IsValidExpression(vstring(text), true), 0) << '"' << text << '"';
        EXPECT_NE(ErrorCode(), 0) << '"' << text << '"';
    }
    ClearError();
}

// An empty text compiles nothing and sets no error, so a caller that
// compiles the right side of "LOG(Y) =" by itself holds an object without
// a formula: binding and evaluating it must give NA with error 500 over
// single observations and whole samples alike.
TEST_F(MalformedFormulaTest, AnObjectWithoutAFormulaEvaluatesToAnError)
{
    RPNequation equation;
    equation.Compile("LOG(Y) =", kCompileEquation | kCompileRewriteLeft | kCompileCellList);
    EXPECT_EQ(ErrorCode(), 14);
    ClearError();
    for (const char* text : {"", "LOG(Y) ="}) {
        RPNequation e;
        e.Compile("", kCompileValueTarget | kCompileCellList);
        ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
        if (*text) {
            // A failed compile leaves the object reset.
            e.Compile(text, kCompileEquation);
            EXPECT_EQ(ErrorCode(), 14) << text;
            ClearError();
        }
        e.BindData(true);
        for (const int mode : {0, 1}) {
            e.SelectEvaluator(mode);
            for (int t = 0; t < 5; ++t) {
                ClearError();
                EXPECT_TRUE(ISNA(EvalConditionAt(&e, t))) << t;
                EXPECT_EQ(ErrorCode(), 500) << t;
            }
            ClearError();
            std::vector<double> out(5, 1.0);
            AssignOverRange(e, PageSample(), out.data(), 0, 4, false);
            EXPECT_EQ(ErrorCode(), 500);
            for (const double v : out)
                EXPECT_TRUE(ISNA(v));
        }
        ClearError();
    }
}

} // namespace
