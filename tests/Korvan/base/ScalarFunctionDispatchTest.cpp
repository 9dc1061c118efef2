#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "BesselFunctions.h"
#include "DistributionFunctions.h"
#include "DistributionReference.h"
#include "ErrorState.h"
#include "IncompleteGammaDerivatives.h"
#include "NormalDistribution.h"
#include "QuantileFunctions.h"
#include "ScalarFunctionCodes.h"
#include "ScalarFunctionDispatch.h"
#include "StudentizedRange.h"
#include "krvcommon.h"

namespace {

constexpr bool kNA = true;
constexpr double NA = kNaValue;

using ScalarFunctionDispatchTest = SpecialFunctionTest;

int Code(const char* keyword)
{
    return ScalarFunctionCodeOf(keyword);
}

TEST_F(ScalarFunctionDispatchTest, KeywordTable)
{
    EXPECT_EQ(Code("@CNORM"), 747);
    EXPECT_EQ(Code("@cnorm"), 747);
    EXPECT_EQ(Code("RNORM"), 625);
    EXPECT_EQ(Code("@RNORM"), 1313);
    EXPECT_EQ(Code("@SQRT"), Code("SQR"));
    EXPECT_EQ(Code("@QEXTREME"), 813);
    EXPECT_EQ(Code("@NOSUCH"), 0);
    int count = 0;
    const ScalarFunctionKeyword* rows = ScalarFunctionKeywords(count);
    ASSERT_GT(count, 150);
    // Every keyword row reaches a routine through one of the dispatches.
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(rows[i].keyword);
        bool known = false;
        for (int arity = 0; arity <= 4 && !known; ++arity) {
            ResetErrorRecord(CurrentError());
            const int c = rows[i].code;
            switch (arity) {
            case 0: EvalScalarFunction0(c); break;
            case 1: EvalScalarFunction1(0.5, c); break;
            case 2: EvalScalarFunction2(0.5, 2, c); break;
            case 3: EvalScalarFunction3(0.5, 2, 3, c); break;
            default: EvalScalarFunction4(0.5, 2, 3, 1, c); break;
            }
            known = ErrorCode() != 281;
        }
        // The bivariate normal probability is not part of this library yet.
        if (rows[i].code != kFnCbvnorm) {
            EXPECT_TRUE(known);
        }
    }
}

TEST_F(ScalarFunctionDispatchTest, ElementaryFunctionsAndTheirDomains)
{
    const CallCase cases[] = {
        {"@ACOS(1)", [] { return EvalScalarFunction1(1, Code("@ACOS")); }, false, 0.0, 0},
        {"@ACOS(1.0000001)", [] { return EvalScalarFunction1(1.0000001, Code("@ACOS")); }, kNA, 0, 110},
        {"@ACOS(NA)", [] { return EvalScalarFunction1(NA, Code("@ACOS")); }, kNA, 0, 110},
        {"@ASIN(-2)", [] { return EvalScalarFunction1(-2, Code("@ASIN")); }, kNA, 0, 110},
        {"@ASEC(0.5)", [] { return EvalScalarFunction1(0.5, Code("@ASEC")); }, kNA, 0, 110},
        {"@ASEC(-1)", [] { return EvalScalarFunction1(-1, Code("@ASEC")); }, false, std::numbers::pi, 0},
        {"@ACSC(2)", [] { return EvalScalarFunction1(2, Code("@ACSC")); }, false, std::asin(0.5), 0},
        {"@ACOT(1)", [] { return EvalScalarFunction1(1, Code("@ACOT")); }, false, std::numbers::pi / 4, 0},
        {"@SQRT(-4)", [] { return EvalScalarFunction1(-4, Code("@SQRT")); }, kNA, 0, 111},
        {"@SQRT(NA)", [] { return EvalScalarFunction1(NA, Code("@SQRT")); }, kNA, 0, 0},
        {"SQR(9)", [] { return EvalScalarFunction1(9, Code("SQR")); }, false, 3.0, 0},
        {"@LOG(0)", [] { return EvalScalarFunction1(0, Code("@LOG")); }, kNA, 0, 64},
        {"@LOG(NA)", [] { return EvalScalarFunction1(NA, Code("@LOG")); }, kNA, 0, 0},
        {"@LOG10(-1)", [] { return EvalScalarFunction1(-1, Code("@LOG10")); }, kNA, 0, 64},
        {"@SIGN(-0.0)", [] { return EvalScalarFunction1(-0.0, Code("@SIGN")); }, false, 0.0, 0},
        {"@SIGN(-3)", [] { return EvalScalarFunction1(-3, Code("@SIGN")); }, false, -1.0, 0},
        {"@SIGN(NA)", [] { return EvalScalarFunction1(NA, Code("@SIGN")); }, kNA, 0, 0},
        {"@ROUND(-2.5)", [] { return EvalScalarFunction1(-2.5, Code("@ROUND")); }, false, -3.0, 0},
        {"@CEILING(1.2)", [] { return EvalScalarFunction1(1.2, Code("@CEILING")); }, false, 2.0, 0},
        {"@EXP(1000)", [] { return EvalScalarFunction1(1000, Code("@EXP")); }, kNA, 0, 60},
        {"negation", [] { return EvalScalarFunction1(2.5, kFnNegate); }, false, -2.5, 0},
        {"@LOGX(8, 2)", [] { return EvalScalarFunction2(8, 2, Code("@LOGX")); }, false, 3.0, 0},
        {"@LOGX(NA, NA)", [] { return EvalScalarFunction2(NA, NA, Code("@LOGX")); }, kNA, 0, 0},
        {"@LOGX(-8, 2)", [] { return EvalScalarFunction2(-8, 2, Code("@LOGX")); }, kNA, 0, 64},
        {"@LOGX(8, NA)", [] { return EvalScalarFunction2(8, NA, Code("@LOGX")); }, kNA, 0, 194},
        {"@CEIL(1.231, 2)", [] { return EvalScalarFunction2(1.231, 2, Code("@CEIL")); }, false, 1.24, 0},
        {"@FLOOR(-1.231, 2)", [] { return EvalScalarFunction2(-1.231, 2, Code("@FLOOR")); }, false, -1.24, 0},
        {"@ROUND(1234.5, -2)", [] { return EvalScalarFunction2(1234.5, -2, Code("@ROUND")); }, false, 1200.0, 0},
        {"@ROUND(2.345, NA)", [] { return EvalScalarFunction2(2.345, NA, Code("@ROUND")); }, kNA, 0, 0},
        {"@MOD(7, 3)", [] { return EvalScalarFunction2(7, 3, Code("@MOD")); }, false, 1.0, 0},
        {"@POW(2, 10)", [] { return EvalScalarFunction2(2, 10, Code("@POW")); }, false, 1024.0, 0},
        {"@EMIN(2, 3)", [] { return EvalScalarFunction2(2, 3, Code("@EMIN")); }, false, 2.0, 0},
        {"@EMAX(2, 3)", [] { return EvalScalarFunction2(2, 3, Code("@EMAX")); }, false, 3.0, 0},
        {"@EEQNA(NA, NA)", [] { return EvalScalarFunction2(NA, NA, Code("@EEQNA")); }, false, 1.0, 0},
        {"@BOUNDS(5, 1, 3)", [] { return EvalScalarFunction3(5, 1, 3, Code("@BOUNDS")); }, false, 3.0, 0},
        {"@BOUNDS(-5, 1, 3)", [] { return EvalScalarFunction3(-5, 1, 3, Code("@BOUNDS")); }, false, 1.0, 0},
        {"@BOUNDS(5, 3, 1)", [] { return EvalScalarFunction3(5, 3, 1, Code("@BOUNDS")); }, kNA, 0, 1584},
        {"@BOUNDS(NA, 3, 1)", [] { return EvalScalarFunction3(NA, 3, 1, Code("@BOUNDS")); }, kNA, 0, 0},
        {"@ERECODE(0, 1, 2)", [] { return EvalScalarFunction3(0, 1, 2, Code("@ERECODE")); }, false, 2.0, 0},
        {"@ERECODE(5, 1, 2)", [] { return EvalScalarFunction3(5, 1, 2, Code("@ERECODE")); }, false, 1.0, 0},
        {"@ERECODE(NA, 1, 2)", [] { return EvalScalarFunction3(NA, 1, 2, Code("@ERECODE")); }, kNA, 0, 0},
    };
    ExpectCalls(cases);

    ResetErrorRecord(CurrentError());
    EXPECT_NEAR(EvalScalarFunction1(1000, Code("@LOG10")), 3.0, 1e-15);
    ResetErrorRecord(CurrentError());
    EvalScalarFunction2(8, 0.5, Code("@LOGX"));
    EXPECT_EQ(ErrorCode(), 194);
    EXPECT_STREQ(CurrentError().suffix.optr(), "for base of logarithm");
}

TEST_F(ScalarFunctionDispatchTest, DistributionsTailsAndArgumentOrder)
{
    const double x = 1.3;
    const CallCase cases[] = {
        {"@CNORM(x)", [=] { return EvalScalarFunction1(x, Code("@CNORM")); }, false, NormalCdf(x, 0), 0},
        {"@CNORMU(x)", [=] { return EvalScalarFunction1(x, Code("@CNORMU")); }, false, NormalCdf(x, 1), 0},
        {"@CNORM(x, NA)", [=] { return EvalScalarFunction2(x, NA, Code("@CNORM")); }, kNA, 0, 0},
        {"@CNORM(x, 2)", [=] { return EvalScalarFunction2(x, 2, Code("@CNORM")); }, false, NormalCdf(x, 1), 0},
        {"@CFDIST(x, 3, 7)", [=] { return EvalScalarFunction3(x, 3, 7, Code("@CFDIST")); }, false,
         FCdf(x, 3, 7, false), 0},
        {"@CFDISTU(x, 3, 7)", [=] { return EvalScalarFunction3(x, 3, 7, Code("@CFDISTU")); }, false,
         FCdf(x, 3, 7, true), 0},
        {"@FDIST(x, 3, 7)", [=] { return EvalScalarFunction3(x, 3, 7, Code("@FDIST")); }, false,
         FCdf(x, 3, 7, true), 0},
        {"@CFDIST(x, 3, 7, 1)", [=] { return EvalScalarFunction4(x, 3, 7, 1, Code("@CFDIST")); }, false,
         FCdf(x, 3, 7, true), 0},
        {"@CFDIST(x, 3, 7, NA)", [=] { return EvalScalarFunction4(x, 3, 7, NA, Code("@CFDIST")); }, kNA, 0, 0},
        {"@CTDIST(x, 5, 1)", [=] { return EvalScalarFunction3(x, 5, 1, Code("@CTDIST")); }, false,
         TCdf(x, 5, true), 0},
        {"@BESSELI(x, 2.5, 1)", [=] { return EvalScalarFunction3(x, 2.5, 1, Code("@BESSELI")); }, false,
         BesselI(2.5, x, 1), 0},
        {"@BESSELK(x, 0.3, 0)", [=] { return EvalScalarFunction3(x, 0.3, 0, Code("@BESSELK")); }, false,
         BesselK(0.3, x, 0), 0},
        {"@GAMMAINCDER(x, 2, 4.7)", [=] { return EvalScalarFunction3(x, 2, 4.7, Code("@GAMMAINCDER")); }, false,
         GammaIncDer(2, x, 4), 0},
        {"@GAMMAINCDER(x, 2, NA)", [=] { return EvalScalarFunction3(x, 2, NA, Code("@GAMMAINCDER")); }, kNA, 0, 0},
        {"@GAMMAINCDER(x, 2, 1e300)", [=] { return EvalScalarFunction3(x, 2, 1e300, Code("@GAMMAINCDER")); }, kNA,
         0, 194},
        {"@CTUKEY(3.5, 20, 4, 1)", [] { return EvalScalarFunction4(3.5, 20, 4, 1, Code("@CTUKEY")); }, false,
         TukeyCdf(3.5, 1, 4, 20, 0), 0},
        {"@CTUKEYU(3.5, 20, 4, 2)", [] { return EvalScalarFunction4(3.5, 20, 4, 2, Code("@CTUKEYU")); }, false,
         TukeyCdf(3.5, 2, 4, 20, 1), 0},
        {"@QTUKEY(0.9, 20, 4, 1)", [] { return EvalScalarFunction4(0.9, 20, 4, 1, Code("@QTUKEY")); }, false,
         TukeyQuantile(0.9, 1, 4, 20, 0), 0},
        {"@QTDIST(0.975, 10)", [] { return EvalScalarFunction2(0.975, 10, Code("@QTDIST")); }, false,
         TQuantile(0.975, 10), 0},
        {"@CHISQ(x, 0)", [=] { return EvalScalarFunction2(x, 0, Code("@CHISQ")); }, kNA, 0, 603},
    };
    ExpectCalls(cases);
}

TEST_F(ScalarFunctionDispatchTest, DrawsUseTheThreadsGenerator)
{
    for (int i = 0; i < 20; ++i) {
        const double u = EvalScalarFunction0(Code("@RND"));
        EXPECT_TRUE(u >= 0.0 && u < 1.0) << u;
        const double n = EvalScalarFunction2(5, 0.3, Code("@RNEGBIN"));
        EXPECT_TRUE(n >= 0.0 && n == std::floor(n)) << n;
        EXPECT_GT(EvalScalarFunction2(0, 1, Code("RLOGNORM")), 0.0);
        EXPECT_TRUE(std::isfinite(EvalScalarFunction0(Code("NRND"))));
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(ScalarFunctionDispatchTest, UnknownCodesNameTheCode)
{
    const struct {
        std::function<double()> f;
        const char* suffix;
    } cases[] = {
        {[] { return EvalScalarFunction0(700); }, "distribution(700)"},
        {[] { return EvalScalarFunction1(1, 999); }, "distribution(999)"},
        {[] { return EvalScalarFunction2(1, 2, 999); }, "- distribution(999)"},
        {[] { return EvalScalarFunction3(1, 2, 3, 1301); }, "- distribution(1301)"},
        {[] { return EvalScalarFunction4(1, 2, 3, 4, 999); }, "- distribution 999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        ResetErrorRecord(CurrentError());
        EXPECT_TRUE(ISNA(c.f()));
        EXPECT_EQ(ErrorCode(), 281);
        EXPECT_STREQ(CurrentError().prefix.optr(), "");
        EXPECT_STREQ(CurrentError().suffix.optr(), c.suffix);
    }
}

} // namespace
