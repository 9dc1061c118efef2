#include "LogisticFamily.h"

#include <cmath>
#include <numbers>

#include "AccurateElementary.h"
#include "ArgumentChecks.h"
#include "ErrorState.h"
#include "MathErrors.h"
#include "StridedKernels.h"
#include "krvcommon.h"

namespace {

// Above this e^x overflows before long; the functions return their limits.
constexpr double kExpLimit = 709.0;
constexpr int kErrOverflow = 60;

} // namespace

double LogisticCdf(double x, int upper)
{
    if (ISNA(x))
        return kNaValue;
    if (x > kExpLimit)
        return upper ? 0.0 : 1.0;
    const double e = std::exp(x);
    return upper ? 1.0 / (e + 1.0) : e / (e + 1.0);
}

double LogisticPdf(double x)
{
    if (ISNA(x))
        return kNaValue;
    // At x > 0, F rounds towards 1 and F - F^2 keeps only the rounding of
    // 1 - F (nothing at all from x = 37 on); the mirror point has the same
    // density with F small.
    const double f = LogisticCdf(-std::fabs(x), 0);
    return f - f * f;
}

double Logit(double p)
{
    if (CheckProbabilityArg(p))
        return kNaValue;
    return CheckedLog(p / (1.0 - p));
}

double LaplaceCdf(double x, int upper)
{
    if (ISNA(x))
        return kNaValue;
    if (x <= 0)
        return upper ? 1.0 - 0.5 * std::exp(x) : 0.5 * std::exp(x);
    return upper ? 0.5 * std::exp(-x) : 1.0 - 0.5 * std::exp(-x);
}

double LaplacePdf(double x) { return std::exp(-std::fabs(x)) * 0.5; }

double LaplaceQuantile(double p)
{
    if (CheckProbabilityArg(p))
        return kNaValue;
    // 2p and 2(1 - p) are exact, so the logarithm loses nothing near 1/2.
    return p < 0.5 ? CheckedLog(2.0 * p) : -CheckedLog(2.0 * (1.0 - p));
}

double ExtremePdf(double x)
{
    if (ISNA(x))
        return kNaValue;
    if (std::fabs(x) > kExpLimit)
        return 0.0;
    return std::exp(x - std::exp(x));
}

double CLogLog(double p)
{
    if (CheckProbabilityArg(p))
        return kNaValue;
    if (p == 0 || p == 1) {
        if (ErrorCode() == 0)
            SetError(kErrOverflow);
        return kNaValue;
    }
    return std::log(-Log1p(-p));
}

double CauchyQuantile(double p, double location, double scale)
{
    if (CheckProbabilityArg(p) || CheckPositiveArg(scale))
        return kNaValue;
    // tan of the rounded pi/2 is finite (about 1.6e16); the true quantile is
    // infinite.
    if (p == 0 || p == 1)
        return kNaValue;
    return location + std::tan(std::numbers::pi * (p - 0.5)) * scale;
}

double LogisticPdfDeriv(double x)
{
    if (ISNA(x))
        return kNaValue;
    if (x > kExpLimit)
        return 0.0;
    const double f = LogisticPdf(x);
    return (1.0 - (std::exp(x) + 1.0) * 2.0 * f) * f;
}

double LogisticPdfDeriv2(double x)
{
    if (ISNA(x))
        return kNaValue;
    const double f = LogisticPdf(x);
    // Where the density underflows (x < -745) the last term is 0/0.
    if (x > kExpLimit || f == 0)
        return 0.0;
    const double c = std::exp(x);
    const double d1 = LogisticPdfDeriv(x);
    // d1 (d1 / f): d1^2 alone would underflow in the tails, where d1 and f
    // are both below 1e-154.
    return -2.0 * f * ((c + 1.0) * d1 + c * f) + d1 * (d1 / f);
}

double ExtremePdfDeriv(double x)
{
    if (ISNA(x))
        return kNaValue;
    if (x > kExpLimit)
        return 0.0;
    return ExtremePdf(x) * (1.0 - std::exp(x));
}

double ExtremePdfDeriv2(double x)
{
    if (ISNA(x))
        return kNaValue;
    if (x > kExpLimit)
        return 0.0;
    const double f = ExtremePdf(x);
    const double c = std::exp(x);
    const double d1 = ExtremePdfDeriv(x);
    return d1 * (1.0 - c) - c * f;
}
