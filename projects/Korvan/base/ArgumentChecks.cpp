#include "ArgumentChecks.h"

#include <cmath>
#include <numbers>

#include "AccurateElementary.h"
#include "ErrorState.h"
#include "GammaFunctions.h"
#include "krvcommon.h"

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;
// log Gamma(1 + x)/(x (1 - x)) at 0 (minus Euler's constant) and at 1.
constexpr double kLogGamma1pAtZero = -0.5772156649015329;
constexpr double kLogGamma1pAtOne = -0.42278433509846713;

// Reports `code` unless an error is already pending; always answers true.
bool Fail(int code)
{
    if (ErrorCode() == 0)
        SetError(code);
    return true;
}

// Chebyshev coefficients of (1/Gamma(1 + x) - 1)/(x (x - 1)) on [0, 1].
constexpr double kRecipGamma[18] = {-1.0136092580098657,    0.07849035310247823,   0.006758866874325832,
                                    -0.0012790434869623469, 4.629398386427396e-05, 4.338168174474035e-06,
                                    -5.326872422618006e-07, 1.72233457410539e-08,  8.300542107118e-10,
                                    -1.0553994239968e-10,   3.9415842851e-12,      3.62068537e-14,
                                    -1.07440229e-14,        5.000413e-16,          -6.2452e-18,
                                    -5.185e-19,             3.47e-20,              -9e-22};

// Chebyshev coefficients of log Gamma(1 + x)/(x (1 - x)) on [0, 1].
constexpr double kLogGamma1p[26] = {-0.9828307860587743,    0.07611416167043585,   -0.008432324965932778,
                                    0.001079493726328608,   -0.00014900748003692966, 2.151239988855679e-05,
                                    -3.19793298608622e-06,  4.8516930121399e-07,   -7.471487821163e-08,
                                    1.163829670017e-08,     -1.82940043712e-09,    2.8969180607e-10,
                                    -4.615701406e-11,       7.39281023e-12,        -1.189428e-12,
                                    1.9212069e-13,          -3.113976e-14,         5.06284e-15,
                                    -8.2542e-16,            1.3491e-16,            -2.21e-17,
                                    3.63e-18,               -6e-19,                9.8e-20,
                                    -2e-20,                 3e-21};

// The core for 0 <= x < 2, where the recurrence from [0, 1) is one step.
double LogGamma1pCoreBelowTwo(double x)
{
    if (std::fabs(x) <= kGammaDwarf)
        return kLogGamma1pAtZero;
    if (std::fabs(x - 1.0) <= kEpsilon)
        return kLogGamma1pAtOne;
    if (x < 1.0)
        return ChebyshevSum(25, 2.0 * x - 1.0, kLogGamma1p);
    // log Gamma(x + 1) = log Gamma(x) + log x.
    const double logX = x < 1.5 ? LogOnePlusX(x - 1.0) : std::log(x);
    return (logX + LogGamma1pCoreBelowTwo(x - 1.0) * (2.0 - x) * (x - 1.0)) / ((1.0 - x) * x);
}

} // namespace

bool CheckNonNegativeArg(double x, bool integerRequired)
{
    if (ISNA(x))
        return true;
    if (x >= 0) {
        if (integerRequired && std::floor(x) != std::ceil(x)) {
            SetError(kErrIntegerArg);
            return true;
        }
        return false;
    }
    return Fail(kErrNonNegativeArg);
}

bool CheckPositiveArg(double x)
{
    if (ISNA(x))
        return true;
    return x > 0 ? false : Fail(kErrNonNegativeArg);
}

bool CheckProbabilityArg(double x)
{
    if (ISNA(x))
        return true;
    return x >= 0 && x <= 1 ? false : Fail(kErrProbabilityArg);
}

double ChebyshevSum(int n, double t, const double* c)
{
    if (n == 0)
        return c[0] / 2;
    if (n == 1)
        return c[1] * t + c[0] / 2;
    double b1 = 0.0; // b(k + 1)
    double b2 = 0.0; // b(k + 2)
    for (int k = n; k >= 1; --k) {
        const double b = 2.0 * t * b1 - b2 + c[k];
        b2 = b1;
        b1 = b;
    }
    return c[0] / 2 - b2 + t * b1;
}

double RecipGamma1pCore(double x)
{
    if (!std::isfinite(x) || x < -1e6)
        return std::nan("");
    if (x >= 0)
        return ChebyshevSum(17, 2.0 * x - 1.0, kRecipGamma);
    // The recurrence f(x) = (f(x + 1) (x + 1)^2 + 1)/(x - 1), run upwards
    // from the point in [0, 1) that x + n reaches.
    const double steps = std::ceil(-x);
    double value = ChebyshevSum(17, 2.0 * (x + steps) - 1.0, kRecipGamma);
    for (double k = steps - 1; k >= 0; --k) {
        const double y = x + k;
        value = (value * (y + 1.0) * (y + 1.0) + 1.0) / (y - 1.0);
    }
    return value;
}

double LogGamma1pCore(double x)
{
    if (!std::isfinite(x))
        return std::nan("");
    if (x < -1.0)
        return kGammaGiant;
    if (x < 0.0 && std::fabs(x) > kGammaDwarf) {
        // log Gamma(1 + x) = log Gamma(2 + x) - log(1 + x).
        return (-LogOnePlusX(x) - LogGamma1pCoreBelowTwo(x + 1.0) * (x + 1.0) * x) / (x * (1.0 - x));
    }
    if (x < 2.0)
        return LogGamma1pCoreBelowTwo(x);
    // Further up the one-step recurrence would have to be run x times; the
    // direct value is the same function.
    return LogGammaGst(1.0 + x) / (x * (1.0 - x));
}

double IncGammaAlpha(double x)
{
    if (x > 0.25)
        return x + 0.25;
    return -(std::numbers::ln2 / std::log(std::fmax(x, kGammaDwarf)));
}

double RationalCoefs::Evaluate(double scale, double r) const
{
    double num = p[7];
    double den = q[7];
    for (int i = 6; i >= 0; --i) {
        num = num * r + p[i];
        den = den * r + q[i];
    }
    return scale * num / den;
}

double BoxCox(double x, double lambda) { return lambda == 0 ? std::log(x) : (std::pow(x, lambda) - 1.0) / lambda; }

double BoxCoxInverse(double y, double lambda)
{
    return lambda == 0 ? std::exp(y) : std::pow(lambda * y + 1.0, 1.0 / lambda);
}
