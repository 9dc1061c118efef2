#include "AccurateElementary.h"

#include <cmath>
#include <numbers>

#include "ErrorFunction.h"
#include "MathErrors.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;

// The binomial series of (1 + z)^b - 1: `first` = z b plus the terms
// first * prod (b - j + 1) z / j for j = 2, 3, ..., added until a term no
// longer changes the sum. False when that has not happened after
// kMaxSeriesTerms terms: at |z| = 1 the terms can shrink so slowly that the
// sum would run on for ages, and the caller takes the power instead.
constexpr int kMaxSeriesTerms = 1000;

bool BinomialSeries(double first, double b, double z, double& sum)
{
    sum = first;
    double term = first;
    for (int j = 2; j <= kMaxSeriesTerms; ++j) {
        term *= (b - j + 1.0) * z / j;
        const double next = sum + term;
        if (next == sum)
            return true;
        sum = next;
    }
    return false;
}

} // namespace

double Log1p(double x)
{
    if (ISNA(x))
        return x;
    if (std::fabs(x) > 0.375)
        return CheckedLog(x + 1.0);
    const double t = x / (x + 2.0);
    const double u = t * t;
    const double num = ((0.405303492862024 - 0.0178874546012214 * u) * u - 1.29418923021993) * u + 1.0;
    const double den = ((0.747811014037616 - 0.0845104217945565 * u) * u - 1.62752256355323) * u + 1.0;
    return 2.0 * t * num / den;
}

double LogOnePlusX(double x)
{
    double r = std::log(1.0 + x);
    if (x > -0.2928 && x < 0.4142) {
        // One Halley step on e^r = 1 + x.
        double s = ExpM1OverX(r, kEpsilon);
        s = (s * r - x) / (s * r + 1.0);
        r -= s * (6.0 - s) / (6.0 - 4.0 * s);
    }
    return r;
}

double Log1pMinusX(double x)
{
    const double a = LogOnePlusX(x);
    const double d = a - x;
    double b = ExpM1MinusXOverHalfSq(a, kEpsilon) * a * a / 2.0;
    b = (b + d) / (b + 1.0 + a);
    return d - (6.0 - b) * b / (6.0 - 4.0 * b);
}

double ExpM1OverX(double x, double eps)
{
    if (x == 0)
        return 1.0;
    if (x < -0.69 || x > 0.4)
        return (std::exp(x) - 1.0) / x;
    const double t = x / 2.0;
    return std::exp(t) * SinhSeries(t, eps) / t;
}

double ExpM1MinusXOverHalfSq(double x, double eps)
{
    if (x == 0)
        return 1.0;
    const double halfSq = x * x / 2.0;
    if (std::fabs(x) > 0.9)
        return (std::exp(x) - 1.0 - x) / halfSq;
    // e^x - 1 = 2 sinh(x/2) e^(x/2) = 2 t^2 + 2 t sqrt(t^2 + 1).
    const double t = SinhSeries(x / 2.0, eps);
    return (2.0 * t * t + 2.0 * t * std::sqrt(t * t + 1.0) - x) / halfSq;
}

double SinhSeries(double x, double eps)
{
    if (x == 0)
        return 0.0;
    const double ax = std::fabs(x);
    if (ax < 0.12) {
        // x (1 + x^2/3! + x^4/5! + ...), until a term is at most eps/10.
        const double x2 = x * x;
        const double limit = eps / 10.0;
        double sum = 1.0;
        double term = 1.0;
        for (double k = 1; term > limit; ++k) {
            term *= x2 / ((2.0 * k) * (2.0 * k + 1.0));
            sum += term;
        }
        return sum * x;
    }
    if (ax < 0.36) {
        // sinh 3y = 3 sinh y + 4 sinh^3 y.
        const double t = SinhSeries(x / 3.0, eps);
        return t * (3.0 + 4.0 * t * t);
    }
    return (std::exp(x) - std::exp(-x)) / 2.0;
}

double Log1mExp(double x)
{
    if (x >= 0)
        return kNaValue;
    if (x < -std::numbers::ln2)
        return Log1pSeries(-std::exp(x));
    return std::log(-std::expm1(x));
}

double PowM1(double a, double b)
{
    if (ISNA(a) || ISNA(b))
        return kNaValue;
    const double z = a - 1.0;
    double sum = 0.0;
    if (std::fabs(z) <= 0.9 && std::fabs(z * b) <= 0.2 && BinomialSeries(z * b, b, z, sum))
        return sum;
    return CheckedPow(a, b) - 1.0;
}

double Pow1pM1(double a, double b)
{
    if (ISNA(a) || ISNA(b))
        return kNaValue;
    double sum = 0.0;
    if (std::fabs(a) <= 1.0 && std::fabs(b) * std::fabs(a) <= 5.0 && BinomialSeries(a * b, b, a, sum))
        return sum;
    return CheckedPow(a + 1.0, b) - 1.0;
}

double RatioPowM1(double a, double b, double c)
{
    if (ISNA(a) || ISNA(b) || ISNA(c))
        return kNaValue;
    const double e = a / b;
    const double f = std::fabs(e - 1.0);
    // A ratio that is not a finite number (b = 0) goes to pow, which answers
    // NA for it.
    const bool useSeries = std::isfinite(e) && f <= 0.9 && !(a > b && std::fabs((e - 1.0) * c) > 5.0) &&
                           !(a < b && std::pow(std::fabs(c), 0.75) * f > 0.38);
    // (1 + (a - b)/b)^c - 1.
    double sum = 0.0;
    if (useSeries && BinomialSeries((a - b) * c / b, c, (a - b) / b, sum))
        return sum;
    return CheckedPow(e, c) - 1.0;
}

double ElementDiv(double a, double b) { return a / b; }

double ElementMult(double a, double b) { return a * b; }

double ElementEq(double a, double b) { return a == b ? 1.0 : 0.0; }

double ElementNeq(double a, double b) { return a != b ? 1.0 : 0.0; }

double ElementGe(double a, double b) { return a >= b ? 1.0 : 0.0; }

double ElementGt(double a, double b) { return a > b ? 1.0 : 0.0; }

double ElementLe(double a, double b) { return a <= b ? 1.0 : 0.0; }

double ElementLt(double a, double b) { return a < b ? 1.0 : 0.0; }

double ElementEqNA(double a, double b)
{
    const bool naA = ISNA(a);
    const bool naB = ISNA(b);
    if (naA || naB)
        return naA && naB ? 1.0 : 0.0;
    return ElementEq(a, b);
}

double ElementNeqNA(double a, double b) { return 1.0 - ElementEqNA(a, b); }
