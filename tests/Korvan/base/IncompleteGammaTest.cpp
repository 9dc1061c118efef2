#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ArgumentChecks.h"
#include "DistributionReference.h"
#include "ErrorState.h"
#include "IncompleteGamma.h"
#include "ReferenceTable.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class IncompleteGammaTest : public SpecialFunctionTest {};

// 1e-10 relative in the tails (below 1e-3), 1e-13 in the body.
double Target(double value) { return value < 1e-3 ? 1e-10 : 1e-13; }

// Rows: kind a x P Q. The rows cover every method of the ratios and both
// sides of each point where the choice changes.
TEST_F(IncompleteGammaTest, RatiosMatchReferenceValues)
{
    for (const ReferenceRow& row : ReadReferenceRows("incomplete_gamma.txt")) {
        SCOPED_TRACE(row.line);
        const double a = row.Num(1), x = row.Num(2), p = row.Num(3), q = row.Num(4);
        EXPECT_TRUE(RelativelyClose(IncompleteGammaRatio(a, x, 0), p, Target(p)));
        EXPECT_TRUE(RelativelyClose(IncompleteGammaRatio(a, x, 1), q, Target(q)));
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(IncompleteGammaTest, PlainLowerRatioMatchesReferenceValues)
{
    for (const ReferenceRow& row : ReadReferenceRows("incomplete_gamma.txt")) {
        SCOPED_TRACE(row.line);
        const double a = row.Num(1), x = row.Num(2), p = row.Num(3);
        // The front factor from log-gamma values loses about a double
        // epsilon times a: some 3e-10 at a = 1e5.
        EXPECT_TRUE(RelativelyClose(IncGammaP(x, a), p, a >= 1e4 ? 1e-9 : Target(p)));
    }
}

TEST_F(IncompleteGammaTest, ChiSquareMatchesReferenceValues)
{
    for (const ReferenceRow& row : ReadReferenceRows("f_chisq.txt", "chisq")) {
        SCOPED_TRACE(row.line);
        const double x = row.Num(1), df = row.Num(2), lower = row.Num(3), upper = row.Num(4);
        // Above 1e6 degrees of freedom Wilson-Hilferty; just below, the
        // plain ratio with its large-shape loss, magnified in the upper tail
        // by 1 - P.
        const double tolerance = df > 1e6 ? 2e-7 : df >= 2e4 ? 2e-9 : 1e-13;
        EXPECT_TRUE(RelativelyClose(ChiSquareProb(x, df, false), lower, tolerance));
        EXPECT_TRUE(RelativelyClose(ChiSquareProb(x, df, true), upper, tolerance));
    }
}

TEST_F(IncompleteGammaTest, ErrorFunctionMatchesReferenceValues)
{
    for (const ReferenceRow& row : ReadReferenceRows("f_chisq.txt", "erf")) {
        SCOPED_TRACE(row.line);
        const double x = row.Num(1);
        EXPECT_TRUE(RelativelyClose(ErrorFunctionGst(x, false), row.Num(2), 1e-15));
        EXPECT_TRUE(RelativelyClose(ErrorFunctionGst(x, true), row.Num(3), 1e-15));
    }
    EXPECT_EQ(ErrorFunctionGst(0.0, false), 0.0);
    EXPECT_EQ(ErrorFunctionGst(0.0, true), 1.0);
}

TEST_F(IncompleteGammaTest, ArgumentsAndLimits)
{
    const CallCase cases[] = {
        {"IncompleteGammaRatio(2, 0, P)", [] { return IncompleteGammaRatio(2.0, 0.0, 0); }, false, 0.0, 0},
        {"IncompleteGammaRatio(2, 0, Q)", [] { return IncompleteGammaRatio(2.0, 0.0, 1); }, false, 1.0, 0},
        {"IncompleteGammaRatio(inf, 5, P)", [] { return IncompleteGammaRatio(kInf, 5.0, 0); }, false, 0.0, 0},
        {"IncompleteGammaRatio(inf, 5, Q)", [] { return IncompleteGammaRatio(kInf, 5.0, 1); }, false, 1.0, 0},
        // A subnormal shape: Q lies below the double range.
        {"IncompleteGammaRatio(1e-310, 0.5, P)", [] { return IncompleteGammaRatio(1e-310, 0.5, 0); }, false, 1.0, 0},
        {"IncompleteGammaRatio(1e-310, 0.5, Q)", [] { return IncompleteGammaRatio(1e-310, 0.5, 1); }, false, 0.0, 0},
        {"IncompleteGammaRatio(0, 1, P)", [] { return IncompleteGammaRatio(0.0, 1.0, 0); }, true, 0, kErrNonNegativeArg},
        {"IncompleteGammaRatio(-1, 1, Q)", [] { return IncompleteGammaRatio(-1.0, 1.0, 1); }, true, 0,
         kErrNonNegativeArg},
        {"IncompleteGammaRatio(2, -1, P)", [] { return IncompleteGammaRatio(2.0, -1.0, 0); }, true, 0,
         kErrNonNegativeArg},
        {"IncompleteGammaRatio(NaN, 1, P)", [] { return IncompleteGammaRatio(kNaN, 1.0, 0); }, true, 0, 0},
        {"IncompleteGammaRatio(2, NaN, Q)", [] { return IncompleteGammaRatio(2.0, kNaN, 1); }, true, 0, 0},
        {"IncompleteGammaRatio(2, inf, P)", [] { return IncompleteGammaRatio(2.0, kInf, 0); }, true, 0, 0},
        // The flag form: 0 the lower ratio, anything else the upper, NA for NA.
        {"IncompleteGammaRatioByFlag(1, 2, 0)", [] { return IncompleteGammaRatioByFlag(1.0, 2.0, 0.0); }, false,
         -std::expm1(-2.0), 0},
        {"IncompleteGammaRatioByFlag(1, 2, 2)", [] { return IncompleteGammaRatioByFlag(1.0, 2.0, 2.0); }, false,
         std::exp(-2.0), 0},
        {"IncompleteGammaRatioByFlag(1, 2, NA)", [] { return IncompleteGammaRatioByFlag(1.0, 2.0, kNaValue); }, true, 0, 0},
        {"IncompleteGammaRatioByFlag(1, 2, inf)", [] { return IncompleteGammaRatioByFlag(1.0, 2.0, kInf); }, true, 0,
         0},
    };
    ExpectCalls(cases);
}

TEST_F(IncompleteGammaTest, PlainLowerRatioLimits)
{
    const CallCase cases[] = {
        {"IncGammaP(0, 0)", [] { return IncGammaP(0.0, 0.0); }, false, 1.0, 0},
        {"IncGammaP(3, 0)", [] { return IncGammaP(3.0, 0.0); }, false, 1.0, 0},
        {"IncGammaP(0, 2)", [] { return IncGammaP(0.0, 2.0); }, false, 0.0, 0},
        {"IncGammaP(inf, 2)", [] { return IncGammaP(kInf, 2.0); }, false, 1.0, 0},
        {"IncGammaP(-1, 2)", [] { return IncGammaP(-1.0, 2.0); }, true, 0, 0},
        {"IncGammaP(1, -1)", [] { return IncGammaP(1.0, -1.0); }, true, 0, 0},
        {"IncGammaP(1, inf)", [] { return IncGammaP(1.0, kInf); }, true, 0, 0},
        {"IncGammaP(NaN, 2)", [] { return IncGammaP(kNaN, 2.0); }, true, 0, 0},
        {"IncGammaP(1, NaN)", [] { return IncGammaP(1.0, kNaN); }, true, 0, 0},
    };
    ExpectCalls(cases);
}

} // namespace
