#include "GammaFunctions.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "AccurateElementary.h"
#include "ArgumentChecks.h"
#include "ErrorState.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;
constexpr double kSqrt2Pi = 2.5066282746310007;
constexpr double kLogSqrt2Pi = 0.9189385332046728;
constexpr double kSqrtPi = 1.772453850905516;
// From here on log Gamma overflows the double range.
constexpr double kLogGammaBig = 2.5599833278516387e305;
constexpr int kErrMvGammaRelation = 998;

// Chebyshev coefficients of 12 x StirlingSeries(x) in t = 18/x^2 - 1 for
// 3 <= x < 12.
constexpr double kStirlingCheb[18] = {1.9963790515900766,    -0.0017971032528832887, 1.3129285796384672e-05,
                                      -2.340875228178749e-07, 7.2291210671127e-09,    -3.280997607821e-10,
                                      1.9875070901e-11,       -1.509214183e-12,       1.375340084e-13,
                                      -1.45728923e-14,        1.7532367e-15,          -2.351465e-16,
                                      3.46551e-17,            -5.5471e-18,            9.548e-19,
                                      -1.748e-19,             3.32e-20,               -5.8e-21};

} // namespace

double GammaFunction(double x)
{
    if (ErrorCode() != 0 || std::isnan(x))
        return kNaValue;
    if (x == HUGE_VAL)
        return HUGE_VAL;
    double whole = 0.0;
    const double fraction = std::modf(x, &whole);
    if (x > 0 || fraction != 0)
        return GammaGst(x);
    return kNaValue;
}

double GammaGst(double x)
{
    // The integer nearest x (floor of x + 1/2), kept as a double so that no
    // argument leaves the integer range. Truncating towards zero instead
    // would miss every negative pole: -2 + 1/2 would truncate to -1.
    const double k = std::floor(x + 0.5);
    double tolerance = kEpsilon;
    if (k <= 0) {
        tolerance = k == 0 ? kGammaDwarf : kEpsilon;
        if (std::fabs(k - x) <= tolerance)
            return x - k < 0 ? -kGammaGiant : kGammaGiant;
    }
    if (x < 0.45)
        return std::numbers::pi / (std::sin(std::numbers::pi * x) * GammaGst(1.0 - x));
    if (std::fabs(k - x) < tolerance && x < 21) {
        double product = 1.0;
        for (double j = 2; j <= k - 1; ++j)
            product *= j;
        return product;
    }
    if (std::fabs(k - x - 0.5) < tolerance && x < 21) {
        double product = kSqrtPi;
        for (double j = 1; j <= k - 1; ++j)
            product *= j - 0.5;
        return product;
    }
    if (x < 3) {
        const double n = 3.0 - std::floor(x);
        double value = GammaGst(x + n);
        for (double j = 1; j <= n; ++j)
            value /= x + (n - j);
        return value;
    }
    return std::exp(StirlingSeries(x) + (x - 0.5) * std::log(x) - x) * kSqrt2Pi;
}

double GammaStar(double x)
{
    if (x >= 3)
        return std::exp(StirlingSeries(x));
    if (x <= 0)
        return kGammaGiant;
    return GammaGst(x) / (std::exp((x - 0.5) * std::log(x) - x) * kSqrt2Pi);
}

double StirlingSeries(double x)
{
    if (x < 12)
        return ChebyshevSum(17, 18.0 / (x * x) - 1.0, kStirlingCheb) / (12.0 * x);
    const double z = 1.0 / (x * x);
    if (x < 1000) {
        const double num =
            ((((0.000250505279903 * z - 0.00033543297638406) * z + 0.0006099292666946337) * z -
              0.0025328157302663564) * z + 0.08247596616699963) * z + 0.025721014990011306;
        return num / ((z + 0.30865217988013566) * x);
    }
    return (((-z / 1680.0 + 1.0 / 1260.0) * z - 1.0 / 360.0) * z + 1.0 / 12.0) / x;
}

double LogGammaGst(double x)
{
    if (x >= 3)
        return (x - 0.5) * std::log(x) - x + kLogSqrt2Pi + StirlingSeries(x);
    if (x >= 2)
        return (x - 2.0) * (3.0 - x) * LogGamma1pCore(x - 2.0) + LogOnePlusX(x - 2.0);
    if (x >= 1)
        return (x - 1.0) * (2.0 - x) * LogGamma1pCore(x - 1.0);
    if (x > 0.5)
        return x * (1.0 - x) * LogGamma1pCore(x) - LogOnePlusX(x - 1.0);
    if (x > 0)
        return x * (1.0 - x) * LogGamma1pCore(x) - std::log(x);
    return kGammaGiant;
}

double LogGamma(double x)
{
    if (x == HUGE_VAL)
        return HUGE_VAL;
    if (CheckPositiveArg(x))
        return kNaValue;
    if (x < std::numeric_limits<double>::min())
        return -std::log(x);
    if (x >= kLogGammaBig)
        return kNaValue;
    if (x == 1 || x == 2)
        return 0.0;
    return LogGammaGst(x);
}

double Digamma(double x)
{
    if (CheckPositiveArg(x))
        return kNaValue;
    if (x <= 1e-5)
        return -0.5772156649 - 1.0 / x;
    // psi(x) = psi(x + 1) - 1/x up to 8.5, then the asymptotic series.
    double sum = 0.0;
    while (x < 8.5) {
        sum -= 1.0 / x;
        x += 1.0;
    }
    const double r = 1.0 / x;
    const double r2 = r * r;
    return std::log(x) + sum - 0.5 * r - r2 * (0.08333333333 - r2 * (0.0083333333333 - r2 * 0.003968253968));
}

double Trigamma(double x)
{
    if (CheckPositiveArg(x))
        return kNaValue;
    if (x <= 1e-4)
        return 1.0 / (x * x);
    // psi'(x) = psi'(x + 1) + 1/x^2 up to 5, then the asymptotic series.
    double sum = 0.0;
    while (x < 5) {
        sum += 1.0 / (x * x);
        x += 1.0;
    }
    const double y = 1.0 / (x * x);
    return sum + 0.5 * y +
           (1.0 + y * (0.1666666667 + y * (-0.03333333333 + y * (0.02380952381 - 0.03333333333 * y)))) / x;
}

double GammaDer(double x)
{
    if (ErrorCode() != 0)
        return kNaValue;
    const double psi = Digamma(x);
    return psi * GammaFunction(x);
}

double Factorial(double n)
{
    if (CheckNonNegativeArg(n, true))
        return kNaValue;
    if (n == 0 || n == 1)
        return 1.0;
    if (n > 30)
        return std::floor(std::exp(LogGamma(n + 1.0)));
    double product = 1.0;
    for (double k = n; k > 1; --k)
        product *= k;
    return product;
}

double LogFactorial(double n)
{
    if (CheckNonNegativeArg(n, true))
        return kNaValue;
    if (n == 0 || n == 1)
        return 0.0;
    return LogGamma(n + 1.0);
}

double MvLogGamma(double n, double x)
{
    if (CheckNonNegativeArg(n, true) || CheckPositiveArg(n) || ISNA(x))
        return kNaValue;
    if (x <= (n - 1.0) / 2.0) {
        if (ErrorCode() == 0)
            SetErrorText(kErrMvGammaRelation, kMvGammaRelationText, vstring());
        return kNaValue;
    }
    double sum = n * (n - 1.0) / 4.0 * std::log(std::numbers::pi);
    for (double i = n - 1.0; i >= 0; --i)
        sum += LogGamma(x - i / 2.0);
    return sum;
}

int64_t BinomialCoefficient(int n, int k)
{
    if (k < 0 || k > n)
        return 0;
    if (n - k < k)
        k = n - k;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    const bool guard = n > 61;
    int64_t result = 1;
    int64_t factor = n;
    for (int64_t i = 1; i <= k; ++i, --factor) {
        if (guard && result > kMax / factor)
            return -1;
        result = result * factor / i;
    }
    return result;
}
