#include "TestPValues.h"

#include <cmath>

#include "ArgumentChecks.h"
#include "DistributionFunctions.h"
#include "ErrorState.h"
#include "NormalDistribution.h"
#include "StridedKernels.h"
#include "krvcommon.h"

namespace {

// The steps both tests share: the statistic starts as NA; NA inputs and a
// negative standard error (603) give NA; a zero standard error decides the
// p-value at once. True when `pValue` is final.
bool SettledBeforeStatistic(double estimate, double standardError, double& statistic, double& pValue)
{
    statistic = kNaValue;
    pValue = kNaValue;
    if (ISNA(estimate) || CheckNonNegativeArg(standardError, false))
        return true;
    if (standardError == 0.0) {
        pValue = estimate == 0.0 ? 1.0 : 0.0;
        return true;
    }
    return false;
}

} // namespace

double ChiSquarePValue(double x, double df) { return ChiSquareCdf(x, df, true); }

double TTestPValue(double estimate, double standardError, double df, double& t, int tail)
{
    double pValue;
    if (SettledBeforeStatistic(estimate, standardError, t, pValue))
        return pValue;
    t = estimate / standardError;
    switch (tail) {
    case kTailTwoSided:
        return TTwoSidedPValue(t, df);
    case kTailUpper:
        return TCdf(t, df, true);
    case kTailLower:
        return TCdf(t, df, false);
    default:
        return kNaValue;
    }
}

double NormalTestPValue(double estimate, double standardError, double& z, int tail)
{
    double pValue;
    if (SettledBeforeStatistic(estimate, standardError, z, pValue))
        return pValue;
    z = estimate / standardError;
    switch (tail) {
    case kTailTwoSided:
        return 2.0 * NormalCdf(-std::fabs(z), 0);
    case kTailUpper:
        return NormalCdf(z, 1);
    case kTailLower:
        return NormalCdf(z, 0);
    default:
        if (ErrorCode() == 0)
            SetError(kErrInternal);
        return kNaValue;
    }
}
