// The operators, comparisons and logical functions of expressions with
// their NA rules, run as statement lines.
#include <cmath>
#include <string>

#include "ConditionEvaluator.h"
#include "EvaluationFixture.h"

namespace {

const double NA = std::nan("");
using C = ExpressionCase;

class OperatorsTest : public EvaluationFixture, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(OperatorsTest, GivesTheValueOrTheError)
{
    ExpectNumber(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Arithmetic, OperatorsTest,
    ::testing::Values(C{"2 - 3", -1, 0, nullptr}, C{"2 ^ 3 * 2", 16, 0, nullptr},
                      C{"1 / 0", 0, 66, "Division by zero"}, C{"0 / 0", 0, 66, nullptr},
                      C{"1 / (0 * (0 - 1))", 0, 66, nullptr}, C{"NA / 0", NA, 0, nullptr},
                      C{"1 / NA", NA, 0, nullptr}, C{"NA ^ 0", NA, 0, nullptr},
                      C{"2 ^ NA", NA, 0, nullptr}, C{"1e308 * 10", 0, 60, "Overflow"},
                      C{"NA + 1", NA, 0, nullptr},
                      // A numeric text is a number next to a scalar, a text next to a text.
                      C{"5 - \"3\"", 2, 0, nullptr}, C{"\"6\" / 2", 3, 0, nullptr},
                      C{"\"5\" - \"3\"", 0, 171, "String subtracted from string."},
                      C{"\"a\" * 2", 0, 172, "String multiplied by scalar."},
                      C{"@pi", 3.141592653589793, 0, nullptr},
                      C{"@log2pi", 1.8378770664093453, 0, nullptr}));

INSTANTIATE_TEST_SUITE_P(
    Comparisons, OperatorsTest,
    ::testing::Values(
        C{"2 > 1", 1, 0, nullptr}, C{"2 <= 1", 0, 0, nullptr},
        C{"(1/NA) = 1", NA, 0, nullptr}, C{"1 <> (1/NA)", NA, 0, nullptr},
        // Beside the literal NA, "=" and "<>" are NA tests of the other operand.
        C{"1 = NA", 0, 0, nullptr}, C{"NA = 1", 0, 0, nullptr}, C{"NA = NA", 1, 0, nullptr},
        C{"NA <> 2", 1, 0, nullptr},
        C{"NA > 1", NA, 0, nullptr}, C{"1 <> 2", 1, 0, nullptr},
        C{"NA or 1", 1, 0, nullptr}, C{"NA or 0", NA, 0, nullptr},
        C{"NA and 0", NA, 0, nullptr}, C{"1 and 2", 1, 0, nullptr},
        C{"0 or 0", 0, 0, nullptr}, C{"not 0", 1, 0, nullptr}, C{"not NA", NA, 0, nullptr},
        C{"@eqna(NA, NA)", 1, 0, nullptr}, C{"@eqna(1, NA)", 0, 0, nullptr},
        C{"@neqna(1, NA)", 1, 0, nullptr}, C{"@neqna(NA, NA)", 0, 0, nullptr},
        C{"@isna(NA)", 1, 0, nullptr}, C{"@isna(3)", 0, 0, nullptr},
        C{"@isna(1, 2)", 0, 216, "Too many arguments"},
        C{"@eqna(1)", 0, 215, "More arguments required"},
        // Texts: the empty string plays NA.
        C{"\"\" = \"\"", 1, 0, nullptr}, C{"\"a\" = \"\"", 0, 0, nullptr},
        C{"\"a\" = \"b\"", 0, 0, nullptr}, C{"\"ab\" < \"ac\"", 1, 0, nullptr},
        C{"\"b\" >= \"a\"", 1, 0, nullptr}, C{"\"a\" <> \"a\"", 0, 0, nullptr},
        C{"@isempty(\"\")", 1, 0, nullptr}, C{"@eqna(\"x\", \"x\")", 1, 0, nullptr},
        C{"\"a\" and \"\"", 0, 0, nullptr}, C{"\"a\" or \"\"", 1, 0, nullptr},
        C{"\"3\" = 3", 1, 0, nullptr},
        C{"\"a\" > 1", 0, 217, "String compared with scalar."},
        // "=" and "<>" between kinds that do not compare give 0 quietly.
        C{"\"a\" = 1", 0, 0, nullptr}));

INSTANTIATE_TEST_SUITE_P(
    LogicalFunctions, OperatorsTest,
    ::testing::Values(C{"@iif(1, 3, 1/0)", 3, 0, nullptr}, C{"@iif(2, 1/0, 4)", 4, 0, nullptr},
                      C{"@iif(NA, 1, 5)", 5, 0, nullptr}, C{"@recode(1 > 0, 7, 8)", 7, 0, nullptr},
                      C{"@iif(1, 2)", 0, 215, nullptr},
                      C{"@between(2, 1, 3)", 1, 0, nullptr}, C{"@between(NA, 1, 3)", 0, 0, nullptr},
                      C{"@between(4, 1, 3)", 0, 0, nullptr},
                      C{"@inlist(2, \"1 2 3\")", 1, 0, nullptr},
                      C{"@inlist(NA, \"1 NA\")", 0, 0, nullptr},
                      C{"@inlist(\"a b\", \"x \"\"a b\"\" y\")", 1, 0, nullptr},
                      C{"@inlist(\"A\", \"a b\")", 0, 0, nullptr}));

using EvaluationTest = EvaluationFixture;

TEST_F(EvaluationTest, TextsConcatenateAndIifKeepsText)
{
    EXPECT_EQ(Text("\"ab\" + \"cd\""), "abcd");
    EXPECT_EQ(Text("\"5\" + \"3\""), "53");
    EXPECT_EQ(Text("@iif(0, \"yes\", \"no\")"), "no");
    EXPECT_EQ(Text("\"\""), "");
}

TEST_F(EvaluationTest, EqualityRewritesItselfOnce)
{
    // "x = NA" becomes an NA test of x: 1 also when x is NA.
    SetScalarVariable("!x", NA);
    EXPECT_EQ(Number("!x = NA"), 1);
    SetScalarVariable("!x", 2);
    EXPECT_EQ(Number("!x = NA"), 0);
    EXPECT_EQ(Number("NA <> !x"), 1);
}

TEST_F(EvaluationTest, PermissiveMathErrorsTurnIntoNA)
{
    ConditionSettings settings = CurrentConditionSettings();
    settings.permissiveMathErrors = true;
    SetConditionSettings(settings);
    const double value = Number("1 + 1/0");
    const int error = ErrorCode();
    settings.permissiveMathErrors = false;
    SetConditionSettings(settings);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(ISNA(value));
    // Off, the first such error stops the line.
    EXPECT_EQ(Run("!r = 1 + 1/0"), 66);
}

} // namespace
