#include "ErrorFunction.h"

#include <cmath>
#include <numbers>

#include "VectorKernels.h"

namespace {

constexpr double kInvSqrt2 = 1.0 / std::numbers::sqrt2;
constexpr double kEpsilon = 2.220446049250313e-16;

// ---- W. J. Cody, "Rational Chebyshev approximations for the error
// function", Math. Comp. 23 (1969), as in his CALERF routine ----

// erf(y) = y P(y^2)/Q(y^2) for |y| <= 0.46875; the last numerator entry is
// the leading coefficient.
constexpr double kNearNum[5] = {3.16112374387056560e00, 1.13864154151050156e02, 3.77485237685302021e02,
                                3.20937758913846947e03, 1.85777706184603153e-1};
constexpr double kNearDen[4] = {2.36012909523441209e01, 2.44024637934444173e02, 1.28261652607737228e03,
                                2.84423683343917062e03};
// erfc(y) = exp(-y^2) P(y)/Q(y) for 0.46875 < y <= 4.
constexpr double kMidNum[9] = {5.64188496988670089e-1, 8.88314979438837594e00, 6.61191906371416295e01,
                               2.98635138197400131e02, 8.81952221241769090e02, 1.71204761263407058e03,
                               2.05107837782607147e03, 1.23033935479799725e03, 2.15311535474403846e-8};
constexpr double kMidDen[8] = {1.57449261107098347e01, 1.17693950891312499e02, 5.37181101862009858e02,
                               1.62138957456669019e03, 3.29079923573345963e03, 4.36261909014324716e03,
                               3.43936767414372164e03, 1.23033935480374942e03};
// erfc(y) = exp(-y^2) (1/sqrt(pi) - z P(z)/Q(z))/y, z = 1/y^2, for y > 4.
constexpr double kFarNum[6] = {3.05326634961232344e-1, 3.60344899949804439e-1, 1.25781726111229246e-1,
                               1.60837851487422766e-2, 6.58749161529837803e-4, 1.63153871373020978e-2};
constexpr double kFarDen[5] = {2.56852019228982242e00, 1.87295284992346725e00, 5.27905102951428412e-1,
                               6.05183413124413191e-2, 2.33520497626869185e-3};

// P(s)/Q(s) in Cody's nested form: the numerator's n + 2 coefficients end
// with its leading one, the denominator's n + 1 with its constant term.
double CodyRatio(double s, const double* num, const double* den, int n)
{
    double p = num[n + 1] * s;
    double q = s;
    for (int i = 0; i < n; ++i) {
        p = (p + num[i]) * s;
        q = (q + den[i]) * s;
    }
    return (p + num[n]) / (q + den[n]);
}

// erf(y)/y for |y| <= 0.46875, at s = y^2.
double NearRatio(double s) { return CodyRatio(s, kNearNum, kNearDen, 3); }

// erfc(y) exp(y^2) for 0.46875 < y <= 4.
double MidRatio(double y) { return CodyRatio(y, kMidNum, kMidDen, 7); }

// erfc(y) exp(y^2) for y > 4.
double FarRatio(double y)
{
    const double z = 1.0 / (y * y);
    return (std::numbers::inv_sqrtpi - z * CodyRatio(z, kFarNum, kFarDen, 4)) / y;
}

// exp(-y^2) in two pieces, s = floor(16 y)/16 holding the leading bits of
// y, so that the rounding of y^2 does not reach the result.
double ExpMinusSquare(double y)
{
    const double s = std::floor(y * 16.0) / 16.0;
    return std::exp(-s * s) * std::exp(-(y - s) * (y + s));
}

// ---- W. J. Cody and K. E. Hillstrom, "Chebyshev approximations for the
// natural logarithm of the gamma function", Math. Comp. 21 (1967), as in
// Cody's ALGAMA routine ----

constexpr double kLnGammaBig = 2.5599833278516387e305;
constexpr double kD1 = -5.772156649015328605195174e-1;
constexpr double kP1[8] = {4.945235359296727046734888e0, 2.018112620856775083915565e2, 2.290838373831346393026739e3,
                           1.131967205903380828685045e4, 2.855724635671635335736389e4, 3.848496228443793359990269e4,
                           2.637748787624195437963534e4, 7.225813979700288197698961e3};
constexpr double kQ1[8] = {6.748212550303777196073036e1, 1.113332393857199323513008e3, 7.738757056935398733233834e3,
                           2.763987074403340708898585e4, 5.499310206226157329794414e4, 6.161122180066002127833352e4,
                           3.635127591501940507276287e4, 8.785536302431013170870835e3};
constexpr double kD2 = 4.227843350984671393993777e-1;
constexpr double kP2[8] = {4.974607845568932035012064e0, 5.424138599891070494101986e2, 1.550693864978364947665077e4,
                           1.847932904445632425417223e5, 1.088204769468828767498470e6, 3.338152967987029735917223e6,
                           5.106661678927352456275255e6, 3.074109054850539556250927e6};
constexpr double kQ2[8] = {1.830328399370592604055942e2, 7.765049321445005871323047e3, 1.331903827966074194402448e5,
                           1.136705821321969608938755e6, 5.267964117437946917577538e6, 1.346701454311101692290052e7,
                           1.782736530353274213975932e7, 9.533095591844353613395747e6};
constexpr double kD4 = 1.791759469228055000094023e0;
constexpr double kP4[8] = {1.474502166059939948905062e4, 2.426813369486704502836312e6, 1.214755574045093227939592e8,
                           2.663432449630976949898078e9, 2.940378956634553899906876e10, 1.702665737765398868392998e11,
                           4.926125793377430887588120e11, 5.606251856223951465078242e11};
constexpr double kQ4[8] = {2.690530175870899333379843e3, 6.393885654300092398984238e5, 4.135599930241388052042842e7,
                           1.120872109616147941376570e9, 1.488613728678813811542398e10, 1.016803586272438228077304e11,
                           3.417476345507377132798597e11, 4.463158187419713286462081e11};
// Stirling's series: c_1..c_6, then the starting value.
constexpr double kStirling[6] = {-1.910444077728e-03,     8.4171387781295e-04,     -5.952379913043012e-04,
                                 7.93650793500350248e-04, -2.777777777777681622553e-03, 8.333333333333333331554247e-02};
constexpr double kStirlingStart = 5.7083835261e-03;
constexpr double kLogSqrt2Pi = 0.9189385332046727417803297;

// u * P(u)/Q(u) with the numerator started at 0 and the denominator at
// `denStart`.
double AlgamaRatio(double u, const double (&p)[8], const double (&q)[8], double denStart)
{
    double num = 0.0;
    double den = denStart;
    for (int i = 0; i < 8; ++i) {
        num = num * u + p[i];
        den = den * u + q[i];
    }
    return u * (num / den);
}

} // namespace

double ErrorFunction(double x, int kind)
{
    if (std::isnan(x))
        return kNaValue;
    const double y = std::fabs(x);
    if (y <= 0.46875) {
        const double erf = x * NearRatio(y * y);
        return kind == 0 ? erf : 1.0 - erf;
    }
    double r = 0.0; // erfc(y)
    if (y <= 4.0)
        r = MidRatio(y) * ExpMinusSquare(y);
    else if (y <= 30.0)
        r = FarRatio(y) * ExpMinusSquare(y);
    if (kind == 0)
        return x > 0 ? (0.5 - r) + 0.5 : (r - 0.5) - 0.5;
    return x < 0 ? 2.0 - r : r;
}

double Erf(double x) { return ErrorFunction(x, 0); }

double Erfc(double x) { return ErrorFunction(x, 1); }

double NormalTailProb(double x, bool upper) { return 0.5 * Erfc(upper ? x * kInvSqrt2 : -x * kInvSqrt2); }

double LogCNorm(double x, bool upper)
{
    if (std::isnan(x))
        return kNaValue;
    // The wanted value is log(0.5 erfc(c)).
    const double c = upper ? x * kInvSqrt2 : -x * kInvSqrt2;
    const double d = std::fabs(c);
    if (d <= 0.46875)
        return std::log(0.5 * (1.0 - c * NearRatio(c * c)));
    if (d > 1e10)
        return c > 0 ? -d * d : 0.0;
    const double r = d <= 4.0 ? MidRatio(d) : FarRatio(d); // erfc(d) exp(d^2)
    if (c > 0)
        return std::log(0.5 * r) - d * d;
    // 0.5 erfc(c) = 1 - 0.5 erfc(d).
    return Log1pSeries(-0.5 * r * std::exp(-d * d));
}

double LogCNormByValue(double x, double flag)
{
    if (std::isnan(flag))
        return kNaValue;
    return LogCNorm(x, flag != 0);
}

double LnGamma(double x)
{
    static const double kQuarticRootOfBig = std::pow(kLnGammaBig, 0.25);
    if (std::isnan(x) || x < 0)
        return kNaValue;
    if (x == 0)
        return HUGE_VAL;
    if (x <= kEpsilon)
        return -std::log(x);
    if (x <= 1.5) {
        const bool small = x < 0.6796875;
        const double corr = small ? -std::log(x) : 0.0;
        const double u = small ? x : (x - 0.5) - 0.5;
        if (x <= 0.5 || !small)
            return corr + u * (kD1 + AlgamaRatio(u, kP1, kQ1, 1.0));
        const double v = (x - 0.5) - 0.5;
        return corr + v * (kD2 + AlgamaRatio(v, kP2, kQ2, 1.0));
    }
    if (x <= 4.0) {
        const double v = x - 2.0;
        return v * (kD2 + AlgamaRatio(v, kP2, kQ2, 1.0));
    }
    if (x <= 12.0)
        return kD4 + AlgamaRatio(x - 4.0, kP4, kQ4, -1.0);
    if (x < kLnGammaBig) {
        double s = 0.0;
        if (x <= kQuarticRootOfBig) {
            s = kStirlingStart;
            const double x2 = x * x;
            for (double c : kStirling)
                s = s / x2 + c;
        }
        const double logX = std::log(x);
        return kLogSqrt2Pi - 0.5 * logX + s / x + x * (logX - 1.0);
    }
    return HUGE_VAL;
}

double Log1pSeries(double x)
{
    // (-1)^(k+1)/k for k = 2..16, and 0 for the x^17 term that ends the sum.
    static constexpr double kCoef[16] = {-1.0 / 2,  1.0 / 3,  -1.0 / 4,  1.0 / 5,  -1.0 / 6,  1.0 / 7,
                                         -1.0 / 8,  1.0 / 9,  -1.0 / 10, 1.0 / 11, -1.0 / 12, 1.0 / 13,
                                         -1.0 / 14, 1.0 / 15, -1.0 / 16, 0.0};
    if (!std::isfinite(x) || std::fabs(x) > 0.125)
        return std::log(1.0 + x);
    const double limit = 16.0 * kEpsilon * std::fabs(x);
    double sum = x;
    double power = x;
    for (double c : kCoef) {
        power *= x;
        if (!(std::fabs(power) > limit))
            break;
        sum += c * power;
    }
    return sum;
}
