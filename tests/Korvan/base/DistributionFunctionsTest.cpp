#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ArgumentChecks.h"
#include "DistributionFunctions.h"
#include "DistributionReference.h"
#include "ErrorState.h"
#include "GammaFunctions.h"
#include "NormalDistribution.h"
#include "ReferenceTable.h"
#include "krvcommon.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class DistributionFunctionsTest : public SpecialFunctionTest {};

// The regions where a function approximates by design: the linear t near
// 0 (an error of order t^3), degrees of freedom capped and mixed with the
// chi-square or normal limit, and the normal form of F for both degrees in
// the millions (its skewness is of order 1/sqrt(df): 2e-3 measured at 2e6).
// Parameters in the hundreds: the incomplete beta's front factor comes from
// log-gamma values of that size (5e-13 measured).
constexpr double kLinearTTolerance = 1e-6;
constexpr double kCappedTolerance = 1e-6;
constexpr double kFNormalTolerance = 3e-3;
constexpr double kLargeParameterTolerance = 1e-12;

const ReferenceFunction kFunctions[] = {
    {"fcdf_lower", 3, [](const double* a) { return FCdf(a[0], a[1], a[2], false); }, kBodyTolerance, kTailTolerance},
    {"fcdf_upper", 3, [](const double* a) { return FCdfUpper(a[0], a[1], a[2]); }, kBodyTolerance, kTailTolerance},
    {"fcdf_lower_approx", 3, [](const double* a) { return FCdf(a[0], a[1], a[2], false); }, kCappedTolerance, 0},
    {"fcdf_upper_approx", 3, [](const double* a) { return FCdf(a[0], a[1], a[2], true); }, kCappedTolerance, 0},
    {"fcdf_lower_normal", 3, [](const double* a) { return FCdf(a[0], a[1], a[2], false); }, kFNormalTolerance, 0},
    {"fcdf_upper_normal", 3, [](const double* a) { return FCdf(a[0], a[1], a[2], true); }, kFNormalTolerance, 0},
    {"tcdf_lower", 2, [](const double* a) { return TCdf(a[0], a[1], false); }, kBodyTolerance, kTailTolerance},
    {"tcdf_upper", 2, [](const double* a) { return TCdf(a[0], a[1], true); }, kBodyTolerance, kTailTolerance},
    {"tcdf_lower_large", 2, [](const double* a) { return TCdf(a[0], a[1], false); }, kLargeParameterTolerance, 0},
    {"tcdf_upper_large", 2, [](const double* a) { return TCdf(a[0], a[1], true); }, kLargeParameterTolerance, 0},
    {"tcdf_lower_approx", 2, [](const double* a) { return TCdf(a[0], a[1], false); }, kLinearTTolerance, 0},
    {"tcdf_upper_approx", 2, [](const double* a) { return TCdf(a[0], a[1], true); }, kLinearTTolerance, 0},
    {"tpvalue", 2, [](const double* a) { return TTwoSidedPValue(a[0], a[1]); }, kBodyTolerance, kTailTolerance},
    {"chisq_lower", 2, [](const double* a) { return ChiSquareCdf(a[0], a[1], false); }, kBodyTolerance, kTailTolerance},
    {"chisq_upper", 2, [](const double* a) { return ChiSquareCdf(a[0], a[1], true); }, kBodyTolerance, kTailTolerance},
    {"binomcdf", 3, [](const double* a) { return BinomialCdf(a[0], a[1], a[2]); }, kBodyTolerance, kTailTolerance},
    {"binomcdf_large", 3, [](const double* a) { return BinomialCdf(a[0], a[1], a[2]); }, kLargeParameterTolerance,
     kTailTolerance},
    {"binomlogcoef", 2, [](const double* a) { return BinomialLogCoef(a[0], a[1]); }, kBodyTolerance, 0},
    {"exp_lower", 2, [](const double* a) { return ExponentialCdf(a[0], a[1], false); }, kBodyTolerance, kTailTolerance},
    {"exp_upper", 2, [](const double* a) { return ExponentialCdf(a[0], a[1], true); }, kBodyTolerance, kTailTolerance},
    {"extreme_lower", 1, [](const double* a) { return ExtremeValueCdf(a[0], false); }, kBodyTolerance, kTailTolerance},
    {"extreme_upper", 1, [](const double* a) { return ExtremeValueCdf(a[0], true); }, kBodyTolerance, kTailTolerance},
    {"gamma_lower", 3, [](const double* a) { return GammaCdf(a[0], a[1], a[2], false); }, kBodyTolerance, kTailTolerance},
    {"gamma_upper", 3, [](const double* a) { return GammaCdf(a[0], a[1], a[2], true); }, kBodyTolerance, kTailTolerance},
    {"ged_lower", 2, [](const double* a) { return GedCdf(a[0], a[1], false); }, kBodyTolerance, kTailTolerance},
    {"ged_upper", 2, [](const double* a) { return GedCdf(a[0], a[1], true); }, kBodyTolerance, kTailTolerance},
};

TEST_F(DistributionFunctionsTest, MatchReferenceValues)
{
    CheckReferenceTable("distribution_functions.txt", kFunctions);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(DistributionFunctionsTest, ArgumentsAndLimits)
{
    const CallCase cases[] = {
        {"FCdf(0, 3, 7, lower)", [] { return FCdf(0.0, 3.0, 7.0, false); }, false, 0.0, 0},
        {"FCdf(0, 3, 7, upper)", [] { return FCdf(0.0, 3.0, 7.0, true); }, false, 1.0, 0},
        {"FCdf(-3, 3, 7, lower)", [] { return FCdf(-3.0, 3.0, 7.0, false); }, false, 0.0, 0},
        {"FCdfUpper(-3, 3, 7)", [] { return FCdfUpper(-3.0, 3.0, 7.0); }, false, 1.0, 0},
        {"FCdf(1, 0, 7, lower)", [] { return FCdf(1.0, 0.0, 7.0, false); }, true, 0, kErrNonNegativeArg},
        {"FCdf(1, 3, -1, upper)", [] { return FCdf(1.0, 3.0, -1.0, true); }, true, 0, kErrNonNegativeArg},
        {"FCdf(NaN, 0, 7, lower)", [] { return FCdf(kNaN, 0.0, 7.0, false); }, true, 0, 0},
        {"FCdf(1, inf, 7, lower)", [] { return FCdf(1.0, kInf, 7.0, false); }, true, 0, 0},
        {"FCdf(1e308, 1e5, 3, upper)", [] { return FCdf(1e308, 1e5, 3.0, true); }, false, 0.0, 0},
        {"TCdf(0, 1, lower)", [] { return TCdf(0.0, 1.0, false); }, false, 0.5, 0},
        {"TCdf(0, 1e12, upper)", [] { return TCdf(0.0, 1e12, true); }, false, 0.5, 0},
        {"TCdf(-0, 0, upper)", [] { return TCdf(-0.0, 0.0, true); }, false, 0.5, 0},
        {"TCdf(2, 0, lower)", [] { return TCdf(2.0, 0.0, false); }, true, 0, kErrNonNegativeArg},
        {"TCdf(0.005, 0, lower)", [] { return TCdf(0.005, 0.0, false); }, true, 0, kErrNonNegativeArg},
        {"TCdf(2, -1, lower)", [] { return TCdf(2.0, -1.0, false); }, true, 0, kErrNonNegativeArg},
        {"TCdf(NaN, -1, lower)", [] { return TCdf(kNaN, -1.0, false); }, true, 0, 0},
        {"TCdf(1e200, 3, upper)", [] { return TCdf(1e200, 3.0, true); }, false, 0.0, 0},
        {"ChiSquareCdf(0, 3, lower)", [] { return ChiSquareCdf(0.0, 3.0, false); }, false, 0.0, 0},
        {"ChiSquareCdf(0, 3, upper)", [] { return ChiSquareCdf(0.0, 3.0, true); }, false, 1.0, 0},
        {"ChiSquareCdf(-1, 3, lower)", [] { return ChiSquareCdf(-1.0, 3.0, false); }, true, 0, kErrNonNegativeArg},
        {"ChiSquareCdf(1, 0, lower)", [] { return ChiSquareCdf(1.0, 0.0, false); }, true, 0, kErrNonNegativeArg},
        // The normal form from 1e14 degrees of freedom on: exactly 1/2 at x = df.
        {"ChiSquareCdf(1e14, 1e14, lower)", [] { return ChiSquareCdf(1e14, 1e14, false); }, false, 0.5, 0},
        {"BinomialCdf(5, 5, 0.3)", [] { return BinomialCdf(5.0, 5.0, 0.3); }, false, 1.0, 0},
        {"BinomialCdf(-0.5, 5, 0.3)", [] { return BinomialCdf(-0.5, 5.0, 0.3); }, false, 0.0, 0},
        {"BinomialCdf(2, 5, 0)", [] { return BinomialCdf(2.0, 5.0, 0.0); }, false, 1.0, 0},
        {"BinomialCdf(2, 5, 1)", [] { return BinomialCdf(2.0, 5.0, 1.0); }, false, 0.0, 0},
        {"BinomialCdf(2, 4.5, 0.3)", [] { return BinomialCdf(2.0, 4.5, 0.3); }, true, 0, kErrIntegerArg},
        {"BinomialCdf(2, 5, 1.5)", [] { return BinomialCdf(2.0, 5.0, 1.5); }, true, 0, kErrProbabilityArg},
        {"BinomialCdf(NaN, 4.5, 0.3)", [] { return BinomialCdf(kNaN, 4.5, 0.3); }, true, 0, 0},
        {"BinomialLogCoef(5, 7)", [] { return BinomialLogCoef(5.0, 7.0); }, true, 0, kErrIllegalFunctionCall},
        {"BinomialLogCoef(5, 0)", [] { return BinomialLogCoef(5.0, 0.0); }, false, 0.0, 0},
        {"BinomialLogCoef(5, 5)", [] { return BinomialLogCoef(5.0, 5.0); }, false, 0.0, 0},
        {"BinomialLogCoef(5, 4)", [] { return BinomialLogCoef(5.0, 4.0); }, false, std::log(5.0), 0},
        {"BinomialLogCoef(5.5, 2)", [] { return BinomialLogCoef(5.5, 2.0); }, true, 0, kErrIntegerArg},
        {"BinomialLogCoef(5, -1)", [] { return BinomialLogCoef(5.0, -1.0); }, true, 0, kErrNonNegativeArg},
        {"BinomialCoef(5, 2)", [] { return BinomialCoef(5.0, 2.0); }, false, 10.0, 0},
        {"BinomialCoef(5, 7)", [] { return BinomialCoef(5.0, 7.0); }, true, 0, kErrIllegalFunctionCall},
        {"ExponentialCdf(-2, 1, lower)", [] { return ExponentialCdf(-2.0, 1.0, false); }, false, 0.0, 0},
        {"ExponentialCdf(-2, 1, upper)", [] { return ExponentialCdf(-2.0, 1.0, true); }, false, 1.0, 0},
        {"ExponentialUpper(800, 1)", [] { return ExponentialUpper(800.0, 1.0); }, false, 0.0, 0},
        {"ExponentialCdf(1, 0, lower)", [] { return ExponentialCdf(1.0, 0.0, false); }, true, 0, kErrNonNegativeArg},
        {"ExponentialUpper(1, -2)", [] { return ExponentialUpper(1.0, -2.0); }, true, 0, kErrNonNegativeArg},
        {"ExtremeValueUpper(710)", [] { return ExtremeValueUpper(710.0); }, false, 0.0, 0},
        {"ExtremeValueCdf(NaN, lower)", [] { return ExtremeValueCdf(kNaN, false); }, true, 0, 0},
        {"GammaCdf(0, 2, 3, lower)", [] { return GammaCdf(0.0, 2.0, 3.0, false); }, false, 0.0, 0},
        {"GammaCdf(0, 2, 3, upper)", [] { return GammaCdf(0.0, 2.0, 3.0, true); }, false, 1.0, 0},
        {"GammaCdf(1, 2, 0, lower)", [] { return GammaCdf(1.0, 2.0, 0.0, false); }, true, 0, kErrNonNegativeArg},
        {"GammaCdf(1, -2, 3, lower)", [] { return GammaCdf(1.0, -2.0, 3.0, false); }, true, 0, kErrNonNegativeArg},
        {"GedCdf(0, 0.5, lower)", [] { return GedCdf(0.0, 0.5, false); }, false, 0.5, 0},
        {"GedCdf(0, 7, upper)", [] { return GedCdf(0.0, 7.0, true); }, false, 0.5, 0},
        {"GedCdf(1, 0, lower)", [] { return GedCdf(1.0, 0.0, false); }, true, 0, kErrNonNegativeArg},
        {"GedCdf(NaN, 0, lower)", [] { return GedCdf(kNaN, 0.0, false); }, true, 0, 0},
        // The power (x c)^r underflows to 0: the density gives the tail.
        {"GedUpperTail(1e-320, 1.5)", [] { return GedUpperTail(1e-320, 1.5); }, false, 0.5, 0},
    };
    ExpectCalls(cases);
}

TEST_F(DistributionFunctionsTest, SymmetriesAndTheLinearFormNearZero)
{
    for (double df : {0.4, 1.0, 7.0, 250.0}) {
        for (double t : {0.003, 0.5, 3.0, 80.0}) {
            SCOPED_TRACE(testing::Message() << "t " << t << ", df " << df);
            EXPECT_EQ(TTwoSidedPValue(-t, df), TTwoSidedPValue(t, df));
            EXPECT_EQ(TCdf(-t, df, false), TCdf(t, df, true));
            EXPECT_NEAR(TCdf(t, df, false) + TCdf(t, df, true), 1.0, 4e-16);
        }
    }
    // Below |t| = 0.01 the probability is exactly linear in t.
    EXPECT_NEAR(TCdf(0.008, 5.0, false) - 0.5, 2.0 * (TCdf(0.004, 5.0, false) - 0.5), 2e-16);
    for (double r : {0.6, 1.0, 2.0, 5.0}) {
        for (double x : {0.2, 1.5, 6.0}) {
            SCOPED_TRACE(testing::Message() << "x " << x << ", r " << r);
            EXPECT_EQ(GedCdf(-x, r, false), GedCdf(x, r, true));
        }
    }
    // Shape 2 is the standard normal.
    EXPECT_TRUE(RelativelyClose(GedCdf(-1.3, 2.0, false), NormalCdf(-1.3, 0), 1e-13));
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(DistributionFunctionsTest, BinomialCoefficientIsTheNearestInteger)
{
    // 50 choose 25 = 126410606437752; the log-gamma route is good to about
    // 1e-14 of log C, which is 1e-13 of C itself.
    const double c = BinomialCoef(50.0, 25.0);
    EXPECT_EQ(c, std::floor(c));
    EXPECT_TRUE(RelativelyClose(c, 126410606437752.0, 1e-12));
    EXPECT_EQ(ErrorCode(), 0);
}

// The distribution function of a discrete uniform on the integers -50 to
// 50, and of the normal with mean a and standard deviation b.
double UniformIntegerCdf(double x, double, double) { return std::clamp((std::floor(x) + 51.0) / 101.0, 0.0, 1.0); }
double ShiftedNormalCdf(double x, double mean, double sd) { return NormalCdf((x - mean) / sd, 0); }
double BinomialCallback(double x, double n, double p) { return BinomialCdf(x, n, p); }

// The smallest integer k in [-60, 60] with cdf(k) >= p, by counting.
double SmallestReaching(QuantileCdf cdf, double p, double a, double b)
{
    for (double k = -60.0; k <= 60.0; ++k) {
        if (cdf(k, a, b) >= p)
            return k;
    }
    return kNaN;
}

TEST_F(DistributionFunctionsTest, DiscreteSearchFindsTheSmallestIntegerReachingP)
{
    struct Case {
        QuantileCdf cdf;
        double p, hi, lo, a, b;
    };
    const Case cases[] = {
        {BinomialCallback, 0.5, 1.0, 0.0, 20.0, 0.3},     // hi doubled up to 8
        {BinomialCallback, 0.999, 30.0, 2.0, 20.0, 0.3},  // inside the bracket
        {BinomialCallback, 0.02, 20.0, 5.0, 20.0, 0.3},   // lo stepped down
        {BinomialCallback, 1e-5, 20.0, 0.0, 20.0, 0.3},   // lo = 0 lies above p
        {UniformIntegerCdf, 0.2, 3.0, 1.0, 0, 0},         // lo stepped below 0
        {UniformIntegerCdf, 0.95, 3.0, -7.0, 0, 0},       // hi doubled
        {UniformIntegerCdf, 31.0 / 101.0, 3.0, -70.0, 0, 0}, // p equals a value of the cdf
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << ", hi " << c.hi << ", lo " << c.lo);
        EXPECT_EQ(DiscreteQuantileSearch(c.cdf, c.p, c.hi, c.lo, c.a, c.b), SmallestReaching(c.cdf, c.p, c.a, c.b));
        EXPECT_EQ(ErrorCode(), 0);
    }
}

TEST_F(DistributionFunctionsTest, ContinuousSearchInvertsToWithinTheTolerance)
{
    struct Case {
        double p, hi, lo, mean, sd;
    };
    const Case cases[] = {
        {0.975, 1.0, 0.5, 0.0, 1.0},   // hi stepped up by 1
        {0.3, -0.5, -1.0, 0.0, 1.0},   // inside the bracket
        {0.01, 40.0, 30.0, 3.0, 4.0},  // lo stepped down by 30
        {0.5, 100.0, -100.0, 3.0, 4.0}, // the first midpoint is the answer's neighbourhood
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << ", hi " << c.hi << ", lo " << c.lo);
        const double x = ContinuousQuantileSearch(ShiftedNormalCdf, c.p, c.hi, c.lo, c.mean, c.sd);
        EXPECT_NEAR(x, c.mean + c.sd * NormalQuantile(c.p), 2e-8);
        EXPECT_EQ(ErrorCode(), 0);
    }
}

TEST_F(DistributionFunctionsTest, SearchFailuresAndLimits)
{
    const CallCase cases[] = {
        // hi = 0 cannot grow: doubling leaves it at 0.
        {"Discrete(0.9, hi 0, lo -5)", [] { return DiscreteQuantileSearch(UniformIntegerCdf, 0.9, 0.0, -5.0, 0, 0); },
         true, 0, kErrPrecisionLoss},
        {"Continuous(0.9, hi 0, lo -5)",
         [] { return ContinuousQuantileSearch(ShiftedNormalCdf, 0.9, 0.0, -5.0, 0.0, 1.0); }, true, 0,
         kErrPrecisionLoss},
        // 100 doublings from 1 stay below 2^100 < 1e40.
        {"Discrete beyond 100 doublings",
         [] { return DiscreteQuantileSearch(ShiftedNormalCdf, 0.5, 1.0, 0.0, 1e40, 1.0); }, true, 0,
         kErrPrecisionLoss},
        // A bracket of width 2e30 cannot be halved below 1e-8 in 100 steps.
        {"Continuous bracket too wide",
         [] { return ContinuousQuantileSearch(ShiftedNormalCdf, 0.3, 1e30, -1e30, 0.0, 1.0); }, true, 0,
         kErrPrecisionLoss},
        {"Continuous lo = 0 above p", [] { return ContinuousQuantileSearch(ShiftedNormalCdf, 0.1, 1.0, 0.0, 0.0, 1.0); },
         false, 0.0, 0},
        {"Discrete p = cdf(hi)", [] { return DiscreteQuantileSearch(UniformIntegerCdf, 52.0 / 101.0, 1.0, -3.0, 0, 0); },
         false, 1.0, 0},
        {"Discrete NA p", [] { return DiscreteQuantileSearch(UniformIntegerCdf, kNaN, 1.0, -3.0, 0, 0); }, true, 0, 0},
        {"Continuous NA parameter",
         [] { return ContinuousQuantileSearch(ShiftedNormalCdf, 0.4, 1.0, -3.0, kNaN, 1.0); }, true, 0, 0},
        // The cdf's own argument error ends the search.
        {"Discrete with a failing cdf", [] { return DiscreteQuantileSearch(BinomialCallback, 0.4, 3.0, 0.0, 4.5, 0.3); },
         true, 0, kErrIntegerArg},
    };
    ExpectCalls(cases);

    SetError(kErrProbabilityArg);
    EXPECT_TRUE(ISNA(DiscreteQuantileSearch(UniformIntegerCdf, 0.4, 3.0, -3.0, 0, 0)));
    EXPECT_TRUE(ISNA(ContinuousQuantileSearch(ShiftedNormalCdf, 0.4, 3.0, -3.0, 0.0, 1.0)));
    EXPECT_EQ(ErrorCode(), kErrProbabilityArg);
}

} // namespace
