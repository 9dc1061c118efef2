#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "BetaFunctions.h"
#include "DistributionReference.h"
#include "ErrorState.h"
#include "IncompleteBeta.h"
#include "ReferenceTable.h"
#include "krvcommon.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class IncompleteBetaTest : public SpecialFunctionTest {};

// Relative tolerance for a reference value of I_x(a, b) (row: kind x a b
// lower upper): 1e-10 in the tails (below 1e-3), 1e-13 in the body. The
// front factor's log-gamma rounding grows with the parameters (about 1e-12
// from 100 on), and next to the switch point one tail is formed as 1 - v,
// which magnifies the error of v by v/(1 - v).
double BetaTolerance(const ReferenceRow& row, double value)
{
    if (value < 1e-3)
        return 1e-10;
    if (std::max(row.Num(2), row.Num(3)) >= 100.0)
        return 2e-12;
    return row.Kind() == "switch" ? 5e-13 : 1e-13;
}

TEST_F(IncompleteBetaTest, BothFormsMatchReferenceValues)
{
    for (const ReferenceRow& row : ReadReferenceRows("incomplete_beta.txt")) {
        SCOPED_TRACE(row.line);
        const double x = row.Num(1), a = row.Num(2), b = row.Num(3);
        const double lower = row.Num(4), upper = row.Num(5);
        EXPECT_TRUE(RelativelyClose(IncBetaRatio(x, a, b, false), lower, BetaTolerance(row, lower)));
        EXPECT_TRUE(RelativelyClose(IncBetaRatio(x, a, b, true), upper, BetaTolerance(row, upper)));
        // The checked form differs only in its log-gamma routine.
        EXPECT_TRUE(RelativelyClose(IncompleteBeta(x, a, b, false), lower, BetaTolerance(row, lower)));
        EXPECT_TRUE(RelativelyClose(IncompleteBeta(x, a, b, true), upper, BetaTolerance(row, upper)));
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(IncompleteBetaTest, EndpointsAndArgumentsOutsideTheDomain)
{
    const CallCase cases[] = {
        {"IncBetaRatio(0, 2, 3, lower)", [] { return IncBetaRatio(0.0, 2.0, 3.0, false); }, false, 0.0, 0},
        {"IncBetaRatio(0, 2, 3, upper)", [] { return IncBetaRatio(0.0, 2.0, 3.0, true); }, false, 1.0, 0},
        {"IncBetaRatio(1, 2, 3, lower)", [] { return IncBetaRatio(1.0, 2.0, 3.0, false); }, false, 1.0, 0},
        {"IncBetaRatio(1, 2, 3, upper)", [] { return IncBetaRatio(1.0, 2.0, 3.0, true); }, false, 0.0, 0},
        {"IncBetaRatio(0.5, 0, 2, lower)", [] { return IncBetaRatio(0.5, 0.0, 2.0, false); }, true, 0, 0},
        {"IncBetaRatio(0.5, 2, -1, upper)", [] { return IncBetaRatio(0.5, 2.0, -1.0, true); }, true, 0, 0},
        {"IncBetaRatio(-0.1, 2, 3, lower)", [] { return IncBetaRatio(-0.1, 2.0, 3.0, false); }, true, 0, 0},
        {"IncBetaRatio(1.1, 2, 3, upper)", [] { return IncBetaRatio(1.1, 2.0, 3.0, true); }, true, 0, 0},
        {"IncBetaRatio(0.5, 2, inf, lower)", [] { return IncBetaRatio(0.5, 2.0, kInf, false); }, true, 0, 0},
        {"IncBetaRatio(0.5, inf, 2, upper)", [] { return IncBetaRatio(0.5, kInf, 2.0, true); }, true, 0, 0},
        {"IncBetaRatio(NaN, 2, 3, lower)", [] { return IncBetaRatio(kNaN, 2.0, 3.0, false); }, true, 0, 0},
        {"IncBetaRatio(0.5, NaN, 3, lower)", [] { return IncBetaRatio(0.5, kNaN, 3.0, false); }, true, 0, 0},
    };
    ExpectCalls(cases);
}

TEST_F(IncompleteBetaTest, ContinuedFraction)
{
    // For a = b = 1, I_x = x = x (1 - x) F, so the fraction is 1/(1 - x).
    for (double x : {1e-9, 0.2, 0.7}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(RelativelyClose(BetaContinuedFraction(x, 1.0, 1.0), 1.0 / (1.0 - x), 1e-15));
    }
    EXPECT_TRUE(ISNA(BetaContinuedFraction(kNaN, 2.0, 3.0)));
    EXPECT_TRUE(ISNA(BetaContinuedFraction(0.5, 2.0, kNaN)));
}

TEST_F(IncompleteBetaTest, FDistributionMatchesReferenceValues)
{
    for (const ReferenceRow& row : ReadReferenceRows("f_chisq.txt", "f")) {
        SCOPED_TRACE(row.line);
        const double x = row.Num(1), df1 = row.Num(2), df2 = row.Num(3);
        const double lower = row.Num(4), upper = row.Num(5);
        // Both degrees in the millions: the normal approximation, which
        // ignores the skewness of F (about sqrt(8/df)). One degree capped at
        // 1e5 times the other: the interpolation towards the chi-square
        // limit.
        const bool normal = df1 >= 1e6 && df2 >= 1e6;
        const bool capped = df1 > 1e5 * df2 || df2 > 1e5 * df1;
        const auto tolerance = [&](double value) {
            return normal ? 5e-3 : capped ? 2e-12 : value < 1e-3 ? 1e-10 : 1e-13;
        };
        EXPECT_TRUE(RelativelyClose(FProb(x, df1, df2, false), lower, tolerance(lower)));
        EXPECT_TRUE(RelativelyClose(FProb(x, df1, df2, true), upper, tolerance(upper)));
    }
}

TEST_F(IncompleteBetaTest, FDistributionAtItsLimits)
{
    const CallCase cases[] = {
        {"FProb(0, 3, 5, lower)", [] { return FProb(0.0, 3.0, 5.0, false); }, false, 0.0, 0},
        {"FProb(0, 3, 5, upper)", [] { return FProb(0.0, 3.0, 5.0, true); }, false, 1.0, 0},
        {"FProb(inf, 3, 5, lower)", [] { return FProb(kInf, 3.0, 5.0, false); }, false, 1.0, 0},
        {"FProb(inf, 3, 5, upper)", [] { return FProb(kInf, 3.0, 5.0, true); }, false, 0.0, 0},
        {"FProb(-1, 3, 5, lower)", [] { return FProb(-1.0, 3.0, 5.0, false); }, true, 0, 0},
        {"FProb(2, 0, 5, lower)", [] { return FProb(2.0, 0.0, 5.0, false); }, true, 0, 0},
        {"FProb(2, 3, -2, upper)", [] { return FProb(2.0, 3.0, -2.0, true); }, true, 0, 0},
    };
    ExpectCalls(cases);
}

} // namespace
