#include "IncompleteGamma.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "AccurateElementary.h"
#include "ArgumentChecks.h"
#include "ErrorFunction.h"
#include "GammaFunctions.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// ---- the plain lower ratio ----

// Ten double epsilons: the relative size that ends the series and the
// continued fraction of IncGammaP.
constexpr double kPlainTolerance = 2.220446049250313e-15;
// The smallest normal double, added to the shape before its log-gamma.
constexpr double kTinyShift = 2.2250738585072014e-308;
// Degrees of freedom above which ChiSquareProb uses Wilson-Hilferty.
constexpr double kLargeDf = 1000000.0;

// ---- Gil, Segura and Temme ----

// Relative size of the last term kept by the series and the fraction.
constexpr double kSeriesTolerance = 1e-15;
// Below e^-300 the dominant part counts as 0.
constexpr double kUnderflowExponent = -300.0;
// The overflow mark of DominantPart.
constexpr double kOverflowMark = -100.0;
const double kLogGiant = std::log(kGammaGiant);
const double kLogDwarf = std::log(kGammaDwarf);

// Coefficients fm1..fm26 of the expansion R_a(eta) (fm0 = 1 does not enter).
constexpr double kEtaCoefs[27] = {
    1.0,
    -1.0 / 3.0,
    1.0 / 12.0,
    -2.0 / 135.0,
    1.0 / 864.0,
    1.0 / 2835.0,
    -139.0 / 777600.0,
    1.0 / 25515.0,
    -571.0 / 261273600.0,
    -281.0 / 151559100.0,
    8.296711340953087e-07,
    -1.7665952736826078e-07,
    6.707853543401498e-09,
    1.0261809784240309e-08,
    -4.382036018453353e-09,
    9.14769958223679e-10,
    -2.5514193994946248e-11,
    -5.830772132550426e-11,
    2.4361948020667415e-11,
    -5.0276692801141755e-12,
    1.1004392031956135e-13,
    3.371763262400985e-13,
    -1.392388722418162e-13,
    2.8534893807047445e-14,
    -5.139111834242572e-16,
    -1.9752288294349442e-15,
    8.099521156704561e-16,
};

} // namespace

// ---- the plain lower ratio ----

double IncGammaP(double x, double a)
{
    // An infinite shape has no finite front factor either.
    if (std::isnan(x) || std::isnan(a) || x < 0.0 || a < 0.0 || a == kInfinity)
        return kNaValue;
    if (a == 0.0)
        return 1.0;
    if (x == 0.0)
        return 0.0;
    if (x == kInfinity)
        return 1.0;
    const double g = LnGamma(a + kTinyShift);
    const double logFront = -x + a * std::log(x) - g;
    if (x < a + 1.0) {
        // sum over n >= 0 of x^n / (a (a + 1) ... (a + n)).
        double shape = a;
        double term = 1.0 / a;
        double sum = term;
        for (int step = 0; step < kIncGammaMaxSteps; ++step) {
            shape += 1.0;
            term *= x / shape;
            sum += term;
            if (!(std::fabs(term) >= kPlainTolerance * std::fabs(sum)))
                return std::isnan(sum) ? kNaValue : sum * std::exp(logFront);
        }
        return kNaValue;
    }
    // The continued fraction of Q(a, x) by its convergents a1/b1, rescaled
    // by 1/a1 at every step.
    double a0 = 1.0;
    double a1 = x;
    double b0 = 0.0;
    double b1 = 1.0;
    double fac = 1.0;
    double previous = 1.0;
    for (int n = 1; n <= kIncGammaMaxSteps; ++n) {
        a0 = (a1 + (n - a) * a0) * fac;
        b0 = (b1 + (n - a) * b0) * fac;
        a1 = x * a0 + n * fac * a1;
        b1 = x * b0 + n * fac * b1;
        fac = 1.0 / a1;
        const double g_n = b1 * fac;
        if (std::isnan(g_n))
            return kNaValue;
        if (std::fabs(g_n - previous) < kPlainTolerance * std::fabs(g_n))
            return 1.0 - std::exp(logFront) * g_n;
        previous = g_n;
    }
    return kNaValue;
}

double ChiSquareProb(double x, double df, bool upper)
{
    if (df > kLargeDf) {
        const double v = 2.0 / (9.0 * df);
        const double z = (std::pow(x / df, 1.0 / 3.0) - (1.0 - v)) / std::sqrt(v);
        return NormalTailProb(z, upper);
    }
    const double p = IncGammaP(x / 2.0, df / 2.0);
    return upper ? 1.0 - p : p;
}

// ---- Gil, Segura and Temme ----

double IncompleteGammaRatio(double a, double x, int upper)
{
    if (a != kInfinity && CheckPositiveArg(a))
        return kNaValue;
    if (CheckNonNegativeArg(x, false))
        return kNaValue;
    if (x == 0.0 || a == kInfinity)
        return upper ? 1.0 : 0.0;
    double p = 0.0;
    double q = 0.0;
    IncGammaPQ(a, x, p, q);
    return upper ? q : p;
}

double IncompleteGammaRatioByFlag(double a, double x, double flag)
{
    if (ISNA(flag))
        return kNaValue;
    return IncompleteGammaRatio(a, x, flag != 0.0);
}

bool IncGammaPQ(double a, double x, double& p, double& q)
{
    p = 0.0;
    q = 0.0;
    const double lnx = std::log(std::fmax(x, kGammaDwarf));
    if (a > IncGammaAlpha(x)) {
        const double dp = DominantPart(a, x, false);
        if (dp < 0.0)
            return false;
        p = x < 0.3 * a || a < 12.0 ? PTaylor(a, x, dp) : PQAsymp(a, x, dp, true);
        q = 1.0 - p;
        return true;
    }
    if (x < 1.0 && a < -kGammaDwarf / lnx) {
        // Only a subnormal shape gets here: Q is below the double range.
        q = 0.0;
        p = 1.0;
        return true;
    }
    if (x < 1.0) {
        q = QTaylor(a, x, DominantPart(a, x, true));
        p = 1.0 - q;
        return true;
    }
    const double dp = DominantPart(a, x, false);
    if (dp < 0.0)
        return false;
    if (x > 1.5 * a || a < 12.0) {
        q = QFraction(a, x, dp);
    } else {
        q = PQAsymp(a, x, dp, false);
        if (dp == 0.0)
            q = 0.0;
    }
    p = 1.0 - q;
    return true;
}

double DominantPart(double a, double x, bool forQTaylor)
{
    const double lnx = std::log(x);
    if (forQTaylor) {
        double r;
        if (a < 1.0) {
            r = a * lnx - x;
        } else {
            r = x == a ? 0.0 : a * (1.0 - x / a + std::log(x / a));
            r -= 0.5 * std::log(kTwoPi * a);
        }
        return r < kUnderflowExponent ? 0.0 : std::exp(r);
    }
    if (a < 3.0 || x < 0.2)
        return std::exp(a * lnx - x) / GammaGst(a + 1.0);
    // x^a e^-x / Gamma(a + 1) = e^(a (log(1 + mu) - mu)) / (sqrt(2 pi a)
    // Gamma*(a)) with mu = (x - a)/a, free of the cancellation in a log x - x.
    const double mu = (x - a) / a;
    const double c = a * Log1pMinusX(mu);
    if (c > kLogGiant)
        return kOverflowMark;
    if (c < kLogDwarf)
        return 0.0;
    return std::exp(c) / (std::sqrt(kTwoPi * a) * GammaStar(a));
}

double PTaylor(double a, double x, double dp)
{
    if (dp == 0.0)
        return 0.0;
    double s = 1.0;
    double t = 1.0;
    do {
        a += 1.0;
        t = t * x / a;
        s += t;
    } while (t / s > kSeriesTolerance);
    return s * dp;
}

double QTaylor(double a, double x, double dp)
{
    if (dp == 0.0)
        return 0.0;
    const double lnx = std::log(x);
    // g = x^a - 1 and s = 1 - 1/Gamma(a + 1), each without cancellation.
    const double g = a * lnx * ExpM1OverX(a * lnx, kSeriesTolerance);
    const double s = a * (1.0 - a) * RecipGamma1pCore(a);
    double p = a * x;
    double q = a + 1.0;
    double r = a + 3.0;
    double t = 1.0;
    double v = 1.0;
    while (std::fabs(t / v) > kSeriesTolerance) {
        p += x;
        q += r;
        r += 2.0;
        t = -p * t / q;
        v += t;
    }
    return std::exp((a + 1.0) * lnx) * (1.0 - s) * a * v / (a + 1.0) + s - (1.0 - s) * g;
}

double PQAsymp(double a, double x, double dp, bool wantP)
{
    if (dp == 0.0)
        return wantP ? 0.0 : 1.0;
    const double sign = wantP ? -1.0 : 1.0;
    const double mu = (x - a) / a;
    // y = mu - log(1 + mu) >= 0; rounding may leave it a hair below 0.
    const double y = -Log1pMinusX(mu);
    double eta = y < 0.0 ? 0.0 : std::sqrt(2.0 * y);
    double r = y < 0.0 ? 0.0 : std::sqrt(a * y);
    if (mu < 0.0) {
        eta = -eta;
        r = -r;
    }
    const double u = 0.5 * ErrorFunctionGst(sign * r, true);
    const double v = sign * std::exp(-a * y) * SAeta(a, eta) / std::sqrt(kTwoPi * a);
    return u + v;
}

double SAeta(double a, double eta)
{
    double b[26];
    b[25] = kEtaCoefs[26];
    b[24] = kEtaCoefs[25];
    for (int m = 24; m >= 1; --m)
        b[m - 1] = kEtaCoefs[m] + (m + 1) * b[m + 1] / a;
    double s = b[0];
    double t = 1.0;
    double power = eta;
    for (int m = 1; m <= 24 && std::fabs(t / s) > kSeriesTolerance; ++m) {
        t = b[m] * power;
        s += t;
        power *= eta;
    }
    return s / (1.0 + b[1] / a);
}

double QFraction(double a, double x, double dp)
{
    if (dp == 0.0)
        return 0.0;
    double p = 0.0;
    double q = (x - 1.0 - a) * (x + 1.0 - a);
    double r = 4.0 * (x + 1.0 - a);
    double s = 1.0 - a;
    double ro = 0.0;
    double t = 1.0;
    double g = 1.0;
    while (std::fabs(t / g) >= kSeriesTolerance) {
        p += s;
        q += r;
        r += 8.0;
        s += 2.0;
        const double tau = p * (1.0 + ro);
        ro = tau / (q - tau);
        t *= ro;
        g += t;
    }
    return a / (x + 1.0 - a) * g * dp;
}

double ErrorFunctionGst(double x, bool complement)
{
    // Beyond 6.5 the functions are their limits to double precision; inside,
    // Cody's approximations of ErrorFunction.h.
    if (complement) {
        if (x < -6.5)
            return 2.0;
        if (x < 0.0)
            return 2.0 - ErrorFunctionGst(-x, true);
        if (x == 0.0)
            return 1.0;
        return Erfc(x);
    }
    if (x == 0.0)
        return 0.0;
    if (std::fabs(x) > 6.5)
        return x / std::fabs(x);
    return Erf(x);
}
