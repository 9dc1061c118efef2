#include "InverseIncompleteGamma.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AccurateElementary.h"
#include "ArgumentChecks.h"
#include "ErrorState.h"
#include "GammaFunctions.h"
#include "IncompleteGamma.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kErrOverflow = 60;

// Rational fits of the correction terms, numerator then denominator (b0 = 1).
constexpr Quartic kEps1NearA = {-0.3333333333438, -0.2070740359969, -0.05041806657154, -0.004923635739372,
                                -4.293658292782e-05};
constexpr Quartic kEps1NearB = {1.0, 0.7045554412463, 0.2118190062224, 0.03048648397436, 0.001605037988091};
constexpr Quartic kEps2LeftA = {-0.0172847633523, -0.0159372646475, -0.00464910887221, -0.00060683488776,
                                -6.14830384279e-06};
constexpr Quartic kEps2LeftB = {1.0, 0.764050615669, 0.297143406325, 0.0579490176079, 0.00574558524851};
constexpr Quartic kEps2NearA = {-0.0172839517431, -0.0146362417966, -0.00357406772616, -0.000391032032692,
                                2.49634036069e-06};
constexpr Quartic kEps2NearB = {1.0, 0.690560400696, 0.249962384741, 0.0443843438769, 0.00424073217211};
constexpr Quartic kEps2RightA = {0.99994466948, 104.649839762, 857.204033806, 731.901559577, 45.5174411671};
constexpr Quartic kEps2RightB = {1.0, 104.526456943, 823.313447808, 3119.93802124, 3970.03311219};
constexpr Quartic kEps3FarLeftA = {0.0495346498136, 0.0299521337141, 0.00688296911516, 0.000512634846317,
                                   -2.01411722031e-05};
constexpr Quartic kEps3FarLeftB = {1.0, 0.759803615283, 0.261547111595, 0.0464854522477, 0.00403751193496};
constexpr Quartic kEps3LeftA = {0.00452313583942, 0.00120744920113, -7.89724156582e-05, -5.04476066942e-05,
                                -5.35770949796e-06};
constexpr Quartic kEps3LeftB = {1.0, 0.912203410349, 0.405368773071, 0.0901638932349, 0.00948935714996};
constexpr Quartic kEps3NearA = {0.00439937562904, 0.000487225670639, -0.000128470657374, 5.29110969589e-06,
                                1.5716677175e-07};
constexpr Quartic kEps3NearB = {1.0, 0.794435257415, 0.333094721709, 0.0703527806143, 0.00806110846078};
constexpr Quartic kEps3RightA = {-0.0011481191232, -0.112850923276, 1.51623048511, -0.218472031183,
                                 0.0730002451555};
constexpr Quartic kEps3RightB = {1.0, 14.2482206905, 69.7360396285, 218.938950816, 277.067027185};
constexpr Quartic kEps3FarRightA = {-0.000145727889667, -0.290806748131, -13.308504545, 199.722374056,
                                    -11.4311378756};
constexpr Quartic kEps3FarRightB = {1.0, 139.612587808, 2189.01116348, 7115.24019009, 45574.6081453};

// The closed-form start of the inversion and what the refinement needs of it.
struct InverseStart {
    double x0;
    bool uniform; // Temme's uniform form: the step factor then comes from eta
    double eta;
    // The small-x series and its variable r = (p Gamma(a + 1))^(1/a): below
    // kExactSeriesLimit the neglected terms, of order r^5, lie far below a
    // double's precision.
    bool series = false;
    double r = 0.0;
};

constexpr double kExactSeriesLimit = 1e-5;

InverseStart StartValue(double a, double p, double q, bool lowerCase)
{
    const double porq = lowerCase ? p : q;
    const double s = lowerCase ? -1.0 : 1.0;
    const double logr = (std::log(p) + LogGammaGst(a + 1.0)) / a;
    if (logr < std::log(0.2 * (1.0 + a))) {
        // Small x: the series inversion of x^a / Gamma(a + 1) ~ p.
        const double r = std::exp(logr);
        const double a1 = a + 1.0, a2 = a + 2.0, a3 = a + 3.0, a4 = a + 4.0;
        const double c2 = 1.0 / a1;
        const double c3 = (3.0 * a + 5.0) / (2.0 * a1 * a1 * a2);
        const double c4 = (8.0 * a * a + 33.0 * a + 31.0) / (3.0 * a1 * a1 * a1 * a2 * a3);
        const double c5 = (125.0 * a * a * a * a + 1179.0 * a * a * a + 3971.0 * a * a + 5661.0 * a + 2888.0) /
                          (24.0 * a1 * a1 * a1 * a1 * a2 * a2 * a3 * a4);
        return {r * (1.0 + r * (c2 + r * (c3 + r * (c4 + r * c5)))), false, 0.0, true, r};
    }
    if (a < 10.0 && q < std::min(0.02, std::exp(-1.5 * a) / GammaFunction(a))) {
        // Large x: the expansion of the upper tail.
        const double b = 1.0 - a;
        const double eta = std::sqrt(-(2.0 / a) * std::log(q * GammaStar(a) * std::sqrt(2.0 * kPi) / std::sqrt(a)));
        double x0 = a * LambdaEta(eta);
        const double L = std::log(x0);
        const double r = 1.0 / x0;
        if (a > 0.12 || x0 > 5.0) {
            const double L2 = L * L, L3 = L2 * L, L4 = L3 * L;
            const double b2 = b * b, b3 = b2 * b;
            const double d1 = L - 1.0;
            const double d2 = (3.0 * b - 2.0 * b * L + L2 - 2.0 * L + 2.0) / 2.0;
            const double d3 = (24.0 * b * L - 11.0 * b2 - 24.0 * b - 6.0 * L2 + 12.0 * L - 12.0 - 9.0 * b * L2 +
                               6.0 * b2 * L + 2.0 * L3) /
                              6.0;
            const double d4 = (-12.0 * b3 * L + 84.0 * b * L2 - 114.0 * b2 * L + 72.0 + 36.0 * L2 + 3.0 * L4 -
                               72.0 * L + 162.0 * b - 168.0 * b * L - 12.0 * L3 + 25.0 * b3 - 22.0 * b * L3 +
                               36.0 * b2 * L2 + 120.0 * b2) /
                              12.0;
            x0 = x0 - L + b * r * (d1 + r * (d2 + r * (d3 + r * d4)));
        } else {
            x0 = x0 - L + b * r * (L - 1.0);
        }
        return {x0, false, 0.0};
    }
    if (std::fabs(porq - 0.5) < 1e-5)
        return {a - 1.0 / 3.0 + (8.0 / 405.0 + 184.0 / 25515.0 / a) / a, false, 0.0};
    if (std::fabs(a - 1.0) < 1e-4)
        return {lowerCase ? -Log1p(-p) : -std::log(q), false, 0.0};
    if (a < 1.0) {
        const double tail = lowerCase ? porq : 1.0 - porq;
        return {std::exp((std::log(tail) + LogGammaGst(a + 1.0)) / a), false, 0.0};
    }
    double eta = s * InverseErfc(2.0 * porq) / std::sqrt(a / 2.0);
    eta += (Eps1(eta) + (Eps2(eta) + Eps3(eta) / a) / a) / a;
    return {a * LambdaEta(eta), true, eta};
}

// Fourth-order Schroeder steps from the start; true with the root in x when
// a step changed x by at most 1e-15 relative within 13 steps.
bool RefineInverse(double a, double p, double q, bool lowerCase, const InverseStart& start, double& x)
{
    constexpr int kMaxSteps = 14;
    const double logGiant = std::log(kInvGammaGiant);
    double next = start.x0;
    for (int step = 1; step <= kMaxSteps; ++step) {
        x = next;
        double r;
        if (!start.uniform) {
            const double dlnr = (1.0 - a) * std::log(x) + x + LogGammaGst(a);
            if (dlnr > logGiant)
                return false;
            r = std::exp(dlnr);
        } else {
            r = x * GammaStar(a) / (std::sqrt(a / (2.0 * kPi)) * std::exp(-0.5 * a * start.eta * start.eta));
        }
        double px = 0.0, qx = 0.0;
        IncGammaPQ(a, x, px, qx);
        const double t = lowerCase ? -r * (px - p) : r * (qx - q);
        const double e2 = (x - a + 1.0) / (2.0 * x);
        const double e3 = (2.0 * x * x - 4.0 * x * a + 4.0 * x + 2.0 * a * a - 3.0 * a + 1.0) / (6.0 * x * x);
        if (a > 0.1)
            next = x + t * (1.0 + t * (e2 + t * e3));
        else if (a > 0.05)
            next = x + t * (1.0 + t * e2);
        else
            next = x + t;
        if (std::fabs(x / next - 1.0) <= 1e-15) {
            x = next;
            return step < kMaxSteps;
        }
    }
    return false;
}

// The root of the smaller tail, P(a, x) - p or q - Q(a, x) (both rise with
// x), by Newton steps kept inside a bracket that bisection shrinks whenever
// a step leaves it. Used when the Schroeder refinement does not settle.
double SearchInverse(double a, double p, double q, bool lowerCase, double start)
{
    const auto residual = [&](double x) {
        double px = 0.0, qx = 0.0;
        IncGammaPQ(a, x, px, qx);
        return lowerCase ? px - p : q - qx;
    };
    const double logGammaA = LogGammaGst(a);
    double lo = 0.0;
    double hi = start > 0.0 && std::isfinite(start) ? start : 0.5;
    while (residual(hi) < 0.0 && hi < 1e300) {
        lo = hi;
        hi *= 2.0;
    }
    double x = hi;
    constexpr int kMaxSteps = 2000;
    for (int step = 0; step < kMaxSteps; ++step) {
        const double f = residual(x);
        if (f == 0.0)
            return x;
        if (f < 0.0)
            lo = x;
        else
            hi = x;
        const double density = std::exp((a - 1.0) * std::log(x) - x - logGammaA);
        double next = x - f / density;
        if (!(next > lo && next < hi)) // includes a NaN step
            next = lo > 0.0 ? std::sqrt(lo * hi) : hi / 16.0;
        // Once the bracket is a few units wide the ratio's own rounding
        // decides the side, and further steps only wander.
        if (std::fabs(next - x) <= 1e-15 * next || hi - lo <= 1e-14 * hi)
            return next;
        x = next;
    }
    return x;
}

} // namespace

double Ratio44(double x, const Quartic& a, const Quartic& b)
{
    const double num = a[0] + x * (a[1] + x * (a[2] + x * (a[3] + x * a[4])));
    const double den = b[0] + x * (b[1] + x * (b[2] + x * (b[3] + x * b[4])));
    return num / den;
}

double NormalTailStart(double x)
{
    const double t = std::sqrt(-2.0 * std::log(x));
    return t - (2.515517 + t * (0.802853 + t * 0.010328)) / (1.0 + t * (1.432788 + t * (0.189269 + t * 0.001308)));
}

double InverseErfc(double x)
{
    if (x > 1.0)
        return -InverseErfc(2.0 - x);
    const double y0 = 0.70710678 * NormalTailStart(x / 2.0);
    const double f = ErrorFunctionGst(y0, true) - x;
    const double y = y0 * y0;
    const double r = f / (1.1283791670955126 * std::exp(-y));
    return y0 +
           r * (1.0 + r * (y0 + r * ((4.0 * y + 1.0) / 3.0 +
                                     r * (y0 * (12.0 * y + 7.0) / 6.0 + r * (8.0 * y + 7.0) * (12.0 * y + 1.0) / 30.0))));
}

double LambdaEta(double eta)
{
    if (eta == 0.0)
        return 1.0;
    const double s = eta * eta / 2.0;
    double lambda;
    if (eta < -1.0) {
        const double r = std::exp(-1.0 - s);
        lambda = r * (1.0 + r * (1.0 + r * (1.5 + r * (8.0 / 3.0 + r * (125.0 / 24.0 + 10.8 * r)))));
    } else if (eta < 1.0) {
        lambda = 1.0 + eta * (1.0 + eta * (1.0 / 3.0 +
                                           eta * (1.0 / 36.0 + eta * (-1.0 / 270.0 +
                                                                      eta * (1.0 / 4320.0 + 5.878894767783657e-05 * eta)))));
    } else {
        const double r = 11.0 + s;
        const double L = std::log(r);
        const double L2 = L * L, L3 = L2 * L, L4 = L3 * L, L5 = L4 * L;
        const double u = 1.0 / r;
        const double k2 = (2.0 - L) / 2.0;
        const double k3 = (6.0 - 9.0 * L + 2.0 * L2) / 6.0;
        const double k4 = -(3.0 * L3 + 36.0 * L - 22.0 * L2 - 12.0) / 12.0;
        const double k5 = (60.0 + 350.0 * L2 - 300.0 * L - 125.0 * L3 + 12.0 * L4) / 60.0;
        const double k6 = -(900.0 * L - 274.0 * L4 - 120.0 - 1700.0 * L2 + 1125.0 * L3 + 20.0 * L5) / 120.0;
        lambda = r + L + L * u * (1.0 + u * (k2 + u * (k3 + u * (k4 + u * (k5 + u * k6)))));
    }
    if ((eta > -3.5 && eta < -0.03) || (eta > 0.03 && eta < 40.0)) {
        // Newton on lambda - 1 - log lambda = s converges in a few steps; the
        // bound only guards against a start that never settles.
        for (int step = 0; step < 100; ++step) {
            const double previous = lambda;
            lambda = lambda * (s + std::log(lambda)) / (lambda - 1.0);
            if (std::fabs(previous / lambda - 1.0) <= 1e-8)
                break;
        }
    }
    return lambda;
}

double Eps1(double eta)
{
    if (std::fabs(eta) < 1.0)
        return Ratio44(eta, kEps1NearA, kEps1NearB);
    return std::log(eta / (LambdaEta(eta) - 1.0)) / eta;
}

double Eps2(double eta)
{
    if (eta < -5.0) {
        const double x = eta * eta;
        const double l = std::log(-eta);
        return (12.0 - x - 6.0 * l * l) / (12.0 * x * eta);
    }
    if (eta < -2.0)
        return Ratio44(eta, kEps2LeftA, kEps2LeftB);
    if (eta < 2.0)
        return Ratio44(eta, kEps2NearA, kEps2NearB);
    if (eta < 1000.0)
        return Ratio44(1.0 / eta, kEps2RightA, kEps2RightB) / (-12.0 * eta);
    return -1.0 / (12.0 * eta);
}

double Eps3(double eta)
{
    if (eta < -8.0) {
        const double x = eta * eta;
        const double y = std::log(-eta) / eta;
        return (eta * y * (6.0 * x * y * y - 12.0 + x) - 30.0) / (12.0 * eta * x * x);
    }
    if (eta < -4.0)
        return Ratio44(eta, kEps3FarLeftA, kEps3FarLeftB) / (eta * eta);
    if (eta < -2.0)
        return Ratio44(eta, kEps3LeftA, kEps3LeftB);
    if (eta < 2.0)
        return Ratio44(eta, kEps3NearA, kEps3NearB);
    if (eta < 10.0)
        return Ratio44(1.0 / eta, kEps3RightA, kEps3RightB) / (eta * eta);
    if (eta < 100.0)
        return Ratio44(1.0 / eta, kEps3FarRightA, kEps3FarRightB) / (eta * eta);
    return -std::log(eta) / (12.0 * eta * eta * eta);
}

double InvIncGamma(double a, double p, double q)
{
    const bool lowerCase = p < 0.5;
    const InverseStart start = StartValue(a, p, q, lowerCase);
    double x = 0.5;
    const bool refined = start.x0 >= 0.0 && RefineInverse(a, p, q, lowerCase, start, x);
    if (refined && ErrorCode() == 0)
        return x;
    // Far out in the lower tail the ratio underflows (or is only known to
    // its rounding), while the series start is exact there.
    if (start.series && start.r <= kExactSeriesLimit) {
        ClearError();
        return start.x0;
    }
    // A math error raised on the way belongs to the abandoned refinement.
    ClearError();
    return SearchInverse(a, p, q, lowerCase, start.x0 >= 0.0 && std::isfinite(x) ? x : 0.5);
}

double GammaIncInv(double a, double p)
{
    if (CheckPositiveArg(a) || CheckProbabilityArg(p) || ErrorCode() != 0)
        return kNaValue;
    if (p == 1.0) {
        SetError(kErrOverflow);
        return kNaValue;
    }
    if (p == 0.0)
        return 0.0;
    return InvIncGamma(a, p, 1.0 - p);
}

double GammaQuantile(double p, double scale, double shape)
{
    if (CheckPositiveArg(scale) || CheckPositiveArg(shape))
        return kNaValue;
    const double x = GammaIncInv(shape, p);
    return ISNA(x) ? kNaValue : scale * x;
}
