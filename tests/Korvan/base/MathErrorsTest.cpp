#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "ErrorState.h"
#include "MathErrors.h"
#include "krvcommon.h"

namespace {

class MathErrorsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetErrorRecord(CurrentError()); }
    void TearDown() override { ResetErrorRecord(CurrentError()); }
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr bool kNA = true;

struct MathCase {
    const char* call;
    std::function<double()> f;
    bool na;      // the result is NA
    double value; // the result otherwise
    int code;
    const char* prefix;
};

TEST_F(MathErrorsTest, FailuresBecomeCodes)
{
    const MathCase cases[] = {
        {"log(-1)", [] { return CheckedLog(-1); }, kNA, 0, 64, ""},
        {"log(0)", [] { return CheckedLog(0); }, kNA, 0, 64, ""},
        {"log10(-1)", [] { return CheckedLog10(-1); }, kNA, 0, 68, "LOG10"},
        {"sqrt(-4)", [] { return CheckedSqrt(-4); }, kNA, 0, 67, ""},
        {"pow(-8, 1/3)", [] { return CheckedPow(-8, 1.0 / 3); }, kNA, 0, 471, ""},
        {"pow(0, -1)", [] { return CheckedPow(0, -1); }, kNA, 0, 68, "^"},
        {"pow(0, -0.5)", [] { return CheckedPow(0, -0.5); }, kNA, 0, 68, "^"},
        {"asin(2)", [] { return CheckedAsin(2); }, kNA, 0, 68, "ARCSIN"},
        {"acos(-1.5)", [] { return CheckedAcos(-1.5); }, kNA, 0, 68, "ARCCOS"},
        {"exp(1000)", [] { return CheckedExp(1000); }, kNA, 0, 60, ""},
        {"pow(10, 400)", [] { return CheckedPow(10, 400); }, kNA, 0, 60, ""},
        {"pow(-10, 401)", [] { return CheckedPow(-10, 401); }, kNA, 0, 60, ""},
        {"cosh(1000)", [] { return CheckedCosh(1000); }, kNA, 0, 60, ""},
        {"sinh(-1000)", [] { return CheckedSinh(-1000); }, kNA, 0, 60, ""},
        // Underflow gives 0 without an error, subnormal results included.
        {"exp(-1000)", [] { return CheckedExp(-1000); }, false, 0, 0, ""},
        {"exp(-709)", [] { return CheckedExp(-709); }, false, 0, 0, ""},
        {"pow(10, -400)", [] { return CheckedPow(10, -400); }, false, 0, 0, ""},
        // NA arguments give NA without an error.
        {"log(NaN)", [] { return CheckedLog(kNaN); }, kNA, 0, 0, ""},
        {"sqrt(-inf)", [] { return CheckedSqrt(-kInf); }, kNA, 0, 0, ""},
        {"pow(NA, 2)", [] { return CheckedPow(dNA, 2); }, kNA, 0, 0, ""},
        {"pow(2, inf)", [] { return CheckedPow(2, kInf); }, kNA, 0, 0, ""},
        {"exp(NaN)", [] { return CheckedExp(kNaN); }, kNA, 0, 0, ""},
        // Arguments inside the domain.
        {"pow(-8, 3)", [] { return CheckedPow(-8, 3); }, false, -512, 0, ""},
        {"pow(0, 0)", [] { return CheckedPow(0, 0); }, false, 1, 0, ""},
        {"sqrt(-0)", [] { return CheckedSqrt(-0.0); }, false, 0, 0, ""},
        {"log(1)", [] { return CheckedLog(1); }, false, 0, 0, ""},
        {"asin(1)", [] { return CheckedAsin(1); }, false, std::asin(1.0), 0, ""},
    };
    for (const MathCase& c : cases) {
        SCOPED_TRACE(c.call);
        ResetErrorRecord(CurrentError());
        const double result = c.f();
        if (c.na)
            EXPECT_TRUE(ISNA(result)) << result;
        else
            EXPECT_EQ(result, c.value);
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_EQ(CurrentError().prefix, c.prefix);
        EXPECT_EQ(CurrentError().suffix, "");
    }
}

TEST_F(MathErrorsTest, NamedFunctionMessage)
{
    CheckedAsin(2);
    EXPECT_EQ(std::string(FormatErrorMessage().optr()), "ARCSIN  function given an out of range argument.");
}

TEST_F(MathErrorsTest, PendingErrorIsNotReplaced)
{
    SetError(15);
    EXPECT_TRUE(ISNA(CheckedLog(-1)));
    EXPECT_EQ(ErrorCode(), 15);
}

TEST_F(MathErrorsTest, MappingByTypeAndName)
{
    struct {
        MathErrorType type;
        const char* name;
        double x, y;
        int code;
        const char* prefix;
    } const cases[] = {
        {MathErrorType::Domain, "SQRT", 2, 0, 68, "SQR"},
        {MathErrorType::Domain, "Sqrt", -2, 0, 67, ""},
        {MathErrorType::Singularity, "Pow", -2, 0.5, 471, ""},
        {MathErrorType::Domain, "pow", -2, 2, 68, "^"},
        {MathErrorType::Domain, "atan", 1, 0, 68, "ARCTAN"},
        {MathErrorType::Domain, "tan", 1, 0, 68, "TAN"},
        {MathErrorType::Domain, "", 1, 0, 61, ""},
        {MathErrorType::Overflow, "exp", 1000, 0, 60, ""},
        {MathErrorType::TotalLoss, "sin", 1e300, 0, 63, ""},
        {MathErrorType::PartialLoss, "cos", 1e20, 0, 63, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetErrorRecord(CurrentError());
        MapMathError(c.type, c.name, c.x, c.y);
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_EQ(CurrentError().prefix, c.prefix);
    }
}

} // namespace
