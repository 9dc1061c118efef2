#include "BetaFunctions.h"

#include <algorithm>
#include <cmath>

#include "AccurateElementary.h"
#include "ArgumentChecks.h"
#include "ErrorState.h"
#include "GammaFunctions.h"
#include "IncompleteBeta.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr int kErrOverflow = 60; // "Overflow"

// B(a, b) is 0 below e^-708 and overflows above e^709.
constexpr double kLogBetaUnderflow = -708.0;
constexpr double kLogBetaOverflow = 709.0;
// The inverse may stop on its accuracy bound only once the Newton step is
// at most this share of x.
constexpr double kInverseBetaRelativeStep = 1e-12;

// Reports an unknown derivative type (unless an error is already pending,
// which then decides the message) and gives NA.
double BadDerivativeType()
{
    if (ErrorCode() == 0)
        SetErrorText(kErrInvalidParameter, vstring(), vstring("derivative type"));
    return kNaValue;
}

// True when the caller must return NA: the checks of a, b and then x (or
// p), in that order, so that the first failing argument reports.
bool BadBetaArgs(double x, double a, double b)
{
    return CheckPositiveArg(a) || CheckPositiveArg(b) || CheckProbabilityArg(x);
}

// The result of the Newton iteration for the smaller tail.
double InverseBetaResult(double x, bool swapped, int* complemented)
{
    if (complemented) {
        *complemented = swapped ? 1 : 0;
        return x;
    }
    return swapped ? 1.0 - x : x;
}

} // namespace

double LogBeta(double a, double b)
{
    if (ErrorCode() != 0)
        return kNaValue;
    return LogGamma(a) + LogGamma(b) - LogGamma(a + b);
}

double Beta(double a, double b)
{
    const double v = LogBeta(a, b);
    if (ISNA(v) || ErrorCode() != 0)
        return kNaValue;
    if (v < kLogBetaUnderflow)
        return 0.0;
    if (v > kLogBetaOverflow)
        SetError(kErrOverflow);
    return std::exp(v);
}

double LogBetaDer(double a, double b, int type)
{
    double d;
    switch (type) {
    case 1:
        d = Digamma(a) - Digamma(a + b);
        break;
    case 2:
        d = Digamma(b) - Digamma(a + b);
        break;
    case 3:
        d = Trigamma(a) - Trigamma(a + b);
        break;
    case 4:
        d = -Trigamma(a + b);
        break;
    case 5:
        d = Trigamma(b) - Trigamma(a + b);
        break;
    default:
        return BadDerivativeType();
    }
    return ErrorCode() != 0 ? kNaValue : d;
}

double BetaDer(double a, double b, int type)
{
    if (type < 1 || type > 5)
        return BadDerivativeType();
    const double beta = Beta(a, b);
    const double d1 = LogBetaDer(a, b, 1);
    switch (type) {
    case 1:
        return d1 * beta;
    case 2:
        return LogBetaDer(a, b, 2) * beta;
    case 3:
        return (LogBetaDer(a, b, 3) + d1 * d1) * beta;
    case 4:
        return (LogBetaDer(a, b, 4) + LogBetaDer(a, b, 2) * d1) * beta;
    default: {
        const double d2 = LogBetaDer(a, b, 2);
        return (LogBetaDer(a, b, 5) + d2 * d2) * beta;
    }
    }
}

double IncompleteBeta(double x, double a, double b, bool upper)
{
    if (BadBetaArgs(x, a, b))
        return kNaValue;
    if (x == 0.0)
        return upper ? 1.0 : 0.0;
    if (x == 1.0)
        return upper ? 0.0 : 1.0;
    return IncBetaRatioByLogNorm(x, a, b, LogGamma(a + b) - LogGamma(a) - LogGamma(b), upper);
}

double BetaCdf(double x, double a, double b, bool upper) { return IncompleteBeta(x, a, b, upper); }

double IncompleteBetaDer(double x, double a, double b, int type)
{
    if (BadBetaArgs(x, a, b))
        return kNaValue;
    if (x == 0.0 || x == 1.0)
        return 0.0;
    if (type < 1 || type > 9)
        return BadDerivativeType();
    // The beta density, for the derivatives that are exact in x.
    double f = 0.0;
    if (type == 1 || type == 4 || type == 5 || type == 6)
        f = std::pow(x, a - 1.0) * std::pow(1.0 - x, b - 1.0) / Beta(a, b);
    const double ha = std::max(1e-8, a) * 1e-8;
    const double hb = std::max(1e-8, b) * 1e-8;
    const auto I = [x](double s, double t) { return IncompleteBeta(x, s, t, false); };
    double d;
    switch (type) {
    case 1:
        d = f;
        break;
    case 2:
        d = (I(a + ha, b) - I(a - ha, b)) / (2.0 * ha);
        break;
    case 3:
        d = (I(a, b + hb) - I(a, b - hb)) / (2.0 * hb);
        break;
    case 4:
        d = ((a - 1.0) / x - (b - 1.0) / (1.0 - x)) * f;
        break;
    case 5:
        d = (std::log(x) - LogBetaDer(a, b, 1)) * f;
        break;
    case 6:
        d = (std::log(1.0 - x) - LogBetaDer(a, b, 2)) * f;
        break;
    case 7: {
        const double s = 2.0 * std::sqrt(ha);
        const double mid = I(a, b);
        d = ((I(a + s, b) - mid) / s - (mid - I(a - s, b)) / s) / s;
        break;
    }
    case 8: {
        const double u = std::sqrt(ha);
        const double v = std::sqrt(hb);
        d = ((I(a + u, b + v) - I(a + u, b - v)) / (2.0 * v) - (I(a - u, b + v) - I(a - u, b - v)) / (2.0 * v)) /
            (2.0 * u);
        break;
    }
    default: {
        const double s = 2.0 * std::sqrt(hb);
        const double mid = I(a, b);
        d = ((I(a, b + s) - mid) / s - (mid - I(a, b - s)) / s) / s;
        break;
    }
    }
    return ErrorCode() != 0 ? kNaValue : d;
}

double InverseIncompleteBeta(double p, double a, double b, int* complemented)
{
    if (complemented)
        *complemented = 0;
    if (BadBetaArgs(p, a, b))
        return kNaValue;
    if (p == 0.0)
        return 0.0;
    if (p == 1.0)
        return 1.0;

    // Work on the smaller tail: I_x(a, b) = p, or I_(1-x)(b, a) = 1 - p.
    const bool swapped = p > 0.5;
    const double q = swapped ? 1.0 - p : p;
    const double pp = swapped ? b : a;
    const double qq = swapped ? a : b;
    const double lb = LogBeta(a, b);
    if (ErrorCode() != 0)
        return kNaValue;

    // The start: y approximates the upper normal quantile of q (Abramowitz
    // and Stegun 26.2.22); with both parameters above 1 it feeds their beta
    // approximation 26.5.22, otherwise a chi-square approximation chooses
    // between the two tail forms of the distribution.
    const double r = std::sqrt(-2.0 * std::log(q));
    double y = r - (2.30753 + 0.27061 * r) / (1.0 + (0.99229 + 0.04481 * r) * r);
    double x;
    if (pp > 1.0 && qq > 1.0) {
        const double rr = (y * y - 3.0) / 6.0;
        const double s = 1.0 / (2.0 * pp - 1.0);
        const double t = 1.0 / (2.0 * qq - 1.0);
        const double h = 2.0 / (s + t);
        const double w = y * std::sqrt(h + rr) / h - (t - s) * (rr + 5.0 / 6.0 - 2.0 / (3.0 * h));
        x = pp / (pp + qq * std::exp(2.0 * w));
    } else {
        const double t = 1.0 / (9.0 * qq);
        double c = 2.0 * qq * std::pow(1.0 - t + y * std::sqrt(t), 3.0);
        if (ISNA(c))
            return kNaValue;
        if (c <= 0.0) {
            x = 1.0 - std::exp((std::log((1.0 - q) * qq) + lb) / qq);
        } else {
            c = (4.0 * pp + 2.0 * qq - 2.0) / c;
            if (ISNA(c))
                return kNaValue;
            x = c <= 1.0 ? std::exp((std::log(q * pp) + lb) / pp) : 1.0 - 2.0 / (c + 1.0);
        }
    }
    const double acu = std::pow(10.0, std::trunc(std::max(-5.0 / (pp * pp) - 1.0 / (q * q) - 13.0, -308.0)));
    x = std::clamp(x, 1e-8, 0.99999999);

    // Newton steps x - g y with y = (I_x - q) / density, g cut by thirds
    // until the step shrinks (after a change of sign) and stays inside
    // (0, 1).
    double prev = 1.0;
    double sq = 1.0;
    double yPrev = 0.0;
    for (int step = 0; step < kInverseBetaMaxSteps; ++step) {
        y = (IncompleteBeta(x, pp, qq, false) - q) *
            std::exp(lb + (1.0 - pp) * std::log(x) + (1.0 - qq) * Log1p(-x));
        if (ErrorCode() != 0 || ISNA(y) || ISNA(yPrev))
            return kNaValue;
        if (y * yPrev <= 0.0)
            prev = std::max(sq, 1e-308);
        double g = 1.0;
        for (;;) {
            const double adj = g * y;
            sq = adj * adj;
            if (sq >= prev && sq != 0.0) {
                g /= 3.0;
                continue;
            }
            const double tx = x - adj;
            if (tx < 0.0 || tx > 1.0) {
                g /= 3.0;
                continue;
            }
            // The tests against acu are absolute, and prev never falls below
            // 1e-308: for a root under about 1e-154 they would pass while the
            // step is still as large as x itself. They count only once the
            // step is also small against x.
            const bool smallStep = (prev <= acu || std::fabs(y) <= acu) &&
                                   std::fabs(y) <= kInverseBetaRelativeStep * x;
            if (smallStep || (tx == x && tx > 0.0 && tx < 1.0))
                return InverseBetaResult(x, swapped, complemented);
            if (tx > 0.0 && tx < 1.0) {
                x = tx;
                yPrev = y;
                break;
            }
            g /= 3.0;
        }
    }
    return kNaValue;
}
