// Badly written formula texts through the compiler: each must end in an
// error, never in a stream that the interpreter runs off its stack.

#include <gtest/gtest.h>

#include "CompiledPageFixture.h"
#include "RPNCompiler.h"
#include "RPNequation.h"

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

} // namespace
