#include <gtest/gtest.h>

#include "CompiledPageFixture.h"
#include "ConditionEvaluator.h"
#include "ExpressionTextService.h"

// Expression texts evaluated for the common library (vstring::evaluate and
// the host callback) through a formula compiled for the moment.

namespace {

const double NA = kNaValue;

class ExpressionTextServiceTest : public CompiledPageFixture {
protected:
    void SetUp() override
    {
        MakePage(6);
        MakeSeries("X", {1, 2, 4, 8, 16, NA});
        InstallExpressionTextService();
    }
    void TearDown() override
    {
        SetExpressionTextService(nullptr);
        SetConditionSettings(ConditionSettings{});
        CompiledPageFixture::TearDown();
    }
};

struct TextCase {
    const char* text;
    double value;
    int refersToData;
    int error;
};

bool SameNumber(double a, double b) { return (ISNA(a) && ISNA(b)) || a == b; }

TEST_F(ExpressionTextServiceTest, TextsAreEvaluatedAtTheFirstObservationOfTheSample)
{
    // The sample starts at the third observation (X = 4 there).
    PageSample().Set("3 6", 0, 1);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    const TextCase cases[] = {
        {"1+2*3", 7, 0, 0},
        {"2^10 - 24", 1000, 0, 0},
        {"12.5%", 0.125, 0, 0},
        {"X", 4, 1, 0},
        {"X(-1) + X(1)", 10, 1, 0},
        {"@OBSNUM", 3, 1, 0},
        // Whole-sample statistics run over the current sample.
        {"@SUM(X)", 28, 1, 0},
        // A lag before the page gives NA without an error.
        {"X(-3)", NA, 1, 0},
        // Errors stay pending with NA.
        {"1/0", NA, 0, 66},
        {"LOG(0)", NA, 0, 64},
        {"1+", NA, 0, -1},
        {"NOSUCHSERIES + 1", NA, 0, -1},
        // An error whose value was replaced does not survive.
        {"@NAN(LOG(0), 5)", 5, 0, 0},
        // A text value is no number.
        {"\"abc\"", NA, 0, 0},
    };
    for (const TextCase& c : cases) {
        ClearError();
        int refers = -1;
        const double value = EvaluateExpressionText(vstring(c.text), &refers);
        EXPECT_TRUE(SameNumber(value, c.value)) << c.text << " gave " << value;
        if (c.error < 0) {
            EXPECT_NE(ErrorCode(), 0) << c.text;
        } else {
            EXPECT_EQ(ErrorCode(), c.error) << c.text << ": " << FormatErrorMessage().optr();
            if (c.error == 0) {
                EXPECT_EQ(refers, c.refersToData) << c.text;
            }
        }
    }
    ClearError();
}

TEST_F(ExpressionTextServiceTest, PermissiveMathErrorsGiveNAWithoutAnError)
{
    ConditionSettings settings;
    settings.permissiveMathErrors = true;
    SetConditionSettings(settings);
    for (const char* text : {"LOG(-1)", "1/0", "SQR(-4)"}) {
        ClearError();
        EXPECT_TRUE(ISNA(EvaluateExpressionText(vstring(text), nullptr))) << text;
        EXPECT_EQ(ErrorCode(), 0) << text << ": " << FormatErrorMessage().optr();
    }
}

TEST_F(ExpressionTextServiceTest, TheCommonLibraryReachesTheServiceThroughItsHost)
{
    int refers = 0;
    EXPECT_EQ(vstring("X(1) * 10").evaluate(&refers), 20.0);
    EXPECT_EQ(refers, 1);
    EXPECT_EQ(vstring("3*(2+5)").evaluateToInt(nullptr), 21);
    EXPECT_EQ(TheKrvCommonCallback().EvaluateExpression(vstring("@OBSRANGE"), nullptr), 6.0);
    // A pending error stops the evaluation before it starts.
    SetError(66);
    EXPECT_TRUE(ISNA(TheKrvCommonCallback().EvaluateExpression(vstring("1+1"), nullptr)));
    EXPECT_EQ(ErrorCode(), 66);
    ClearError();
    EXPECT_TRUE(ISNA(TheKrvCommonCallback().EvaluateExpression(vstring(""), nullptr)));

    // Without a workfile texts of constants still evaluate.
    SetCurrentWorkfile(nullptr);
    EXPECT_EQ(vstring("2^0.5 * 2^0.5").evaluate(nullptr), 2.0000000000000004);
    EXPECT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    SetCurrentWorkfile(page);

    // Without the service only numbers with a percent sign are read.
    SetExpressionTextService(nullptr);
    EXPECT_TRUE(ISNA(vstring("1+1").evaluate(nullptr)));
    EXPECT_EQ(ErrorCode(), 1343);
    ClearError();
}

} // namespace
