#include "IncompleteGammaDerivatives.h"

#include <cmath>

#include "DistributionFunctions.h"
#include "ErrorState.h"
#include "GammaFunctions.h"
#include "krvcommon.h"

namespace {

constexpr int kErrInvalidArgument = 194;
constexpr int kMaxTerms = 250;
constexpr double kTolerance = 1e-12;
constexpr double kTiny = 1e-30;
constexpr double kRescale = 1e30;

double LossOfPrecision()
{
    SetError(kErrPrecisionLoss);
    return kNaValue;
}

// x < 1 or x < a: P = l S with l = x^a e^-x / Gamma(a + 1) and S the sum
// of t_k = t_(k-1) x/(a + k), t_0 = 1.
double SeriesBranch(double a, double x, double lx, double lg, int type)
{
    const double l = std::exp(a * lx - lg - std::log(a) - x);
    const double psi = lx - Digamma(a + 1.0);
    const double dl = l * psi;
    const double ddl = dl * psi - Trigamma(a + 1.0) * l;
    double t = 1.0, d = 0.0, e = 0.0;
    double s = 1.0, s1 = 0.0, s2 = 0.0;
    for (int k = 1;; ++k) {
        if (k > kMaxTerms)
            return LossOfPrecision();
        const double ak = a + k;
        if (ISNA(ak))
            return LossOfPrecision();
        const double tk = t * x / ak;
        const double dRatio = d / t;
        const double dk = (dRatio - 1.0 / ak) * tk;
        const double ek = (e / t - dRatio * dRatio + 1.0 / (ak * ak)) * tk + dk * dk / tk;
        t = tk;
        d = dk;
        e = ek;
        s += t;
        s1 += d;
        s2 += e;
        if (ISNA(t) || ISNA(s) || t <= kTolerance * s)
            break;
    }
    switch (type) {
    case kGammaIncDa:
        return s * dl + s1 * l;
    case kGammaIncDa2:
        return 2.0 * dl * s1 + s * ddl + s2 * l;
    default:
        return s * l;
    }
}

// x >= 1 and x >= a: Q = h times Legendre's continued fraction, with
// h = x^a e^-x / Gamma(a).
double FractionBranch(double a, double x, double lx, double lg, int type)
{
    const double h = std::exp(a * lx - lg - x);
    if (!(h > 0.0))
        return type == kGammaIncValue ? 1.0 : 0.0;
    const double psi = lx - Digamma(a);
    const double dh = h * psi;
    const double ddh = dh * psi - Trigamma(a) * h;

    // Convergents p1..p4 with their first (dp) and second (ddp) derivatives.
    double p1 = 1.0, p2 = x, p3 = x + 1.0, p4 = x * (x + 2.0 - a);
    double dp1 = 0.0, dp2 = 0.0, dp3 = 0.0, dp4 = -x;
    double ddp1 = 0.0, ddp2 = 0.0, ddp3 = 0.0, ddp4 = 0.0;
    double s0 = p3 / p4;
    double ds0 = 0.0, dds0 = 0.0;
    for (int i = 1; i <= kMaxTerms; ++i) {
        const double b = x + 2.0 - a + 2.0 * i;
        const double c = i * (a - 1.0 - i);
        const double p5 = c * p1 + b * p3;
        const double p6 = c * p2 + b * p4;
        const double dp5 = c * dp1 + b * dp3 + i * p1 - p3;
        const double dp6 = c * dp2 + b * dp4 + i * p2 - p4;
        const double ddp5 = c * ddp1 + b * ddp3 + 2.0 * (i * dp1 - dp3);
        const double ddp6 = c * ddp2 + b * ddp4 + 2.0 * (i * dp2 - dp4);
        if (!ISNA(p6) && std::fabs(p6) >= kTiny) {
            // The fraction has converged when its value and the
            // derivatives asked for have all settled. The value alone is
            // not enough: for integer shapes it is exact from the first
            // convergent while its a-derivatives still move. Every estimate
            // that has not settled is kept for the next comparison, so
            // that a step below the tolerance in absolute terms cannot
            // freeze the comparison.
            const double s = p5 / p6;
            const double ds = (dp5 - s * dp6) / p6;
            const double dds = (ddp5 - s * ddp6 - 2.0 * ds * dp6) / p6;
            const double scale = std::fabs(s) + std::fabs(ds);
            const bool settled = std::fabs(s - s0) <= kTolerance * s &&
                                 (type == kGammaIncValue || std::fabs(ds - ds0) <= kTolerance * scale) &&
                                 (type != kGammaIncDa2 || std::fabs(dds - dds0) <= kTolerance * (scale + std::fabs(dds)));
            if (settled) {
                switch (type) {
                case kGammaIncDa:
                    return -(ds * h + s * dh);
                case kGammaIncDa2:
                    return -(dds * h + 2.0 * ds * dh + s * ddh);
                default:
                    return 1.0 - s * h;
                }
            }
            s0 = s;
            ds0 = ds;
            dds0 = dds;
        }
        p1 = p3;
        p2 = p4;
        p3 = p5;
        p4 = p6;
        dp1 = dp3;
        dp2 = dp4;
        dp3 = dp5;
        dp4 = dp6;
        ddp1 = ddp3;
        ddp2 = ddp4;
        ddp3 = ddp5;
        ddp4 = ddp6;
        if (!ISNA(p5) && std::fabs(p5) >= kRescale) {
            for (double* v : {&p1, &p2, &p3, &p4, &dp1, &dp2, &dp3, &dp4, &ddp1, &ddp2, &ddp3, &ddp4})
                *v /= kRescale;
        }
    }
    return LossOfPrecision();
}

} // namespace

double GammaIncDer(double a, double x, int type)
{
    if (ISNA(a) || ISNA(x))
        return kNaValue;
    if (type < kGammaIncDx || type > kGammaIncValue) {
        SetErrorText(kErrInvalidArgument, vstring(), vstring("for derivative type of @GAMMAINCDER"));
        return kNaValue;
    }
    const double lx = std::log(x);
    const double lg = LogGamma(a);
    if (ISNA(lg))
        return kNaValue;
    switch (type) {
    case kGammaIncDx:
    case kGammaIncDx2:
    case kGammaIncDxDa: {
        const double f = std::exp((a - 1.0) * lx - lg - x);
        if (type == kGammaIncDx)
            return f;
        if (type == kGammaIncDx2)
            return f * ((a - 1.0) / x - 1.0);
        return f * (lx - Digamma(a));
    }
    default:
        return x < 1.0 || a > x ? SeriesBranch(a, x, lx, lg, type) : FractionBranch(a, x, lx, lg, type);
    }
}
