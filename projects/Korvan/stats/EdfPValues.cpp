#include "EdfPValues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "ArgumentChecks.h"
#include "BesselFunctions.h"
#include "ErrorState.h"
#include "GammaFunctions.h"
#include "krvcommon.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTermFloor = 1e-32;

double Clamp01(double p) { return ISNA(p) ? dNA : std::clamp(p, 0.0, 1.0); }

// Whether a series ends after this term.
bool SeriesEnds(double term) { return ISNA(term) || std::fabs(term) <= kTermFloor; }

double SeriesFailed()
{
    if (ErrorCode() == 0)
        SetError(kErrNonNegativeArg);
    return dNA;
}

// The 50 positive nodes and their weights of the 100-point Gauss-Hermite
// rule (weight exp(-t^2)), by Newton's method on the normalised Hermite
// recurrence from the usual asymptotic starting guesses.
struct HermiteRule {
    static constexpr int kPoints = 100;
    std::array<double, kPoints / 2> nodes{};
    std::array<double, kPoints / 2> weights{};

    HermiteRule()
    {
        const int n = kPoints;
        const double piToMinusQuarter = 0.7511255444649425;
        double z = 0.0;
        for (int i = 0; i < n / 2; ++i) {
            if (i == 0)
                z = std::sqrt(2.0 * n + 1.0) - 1.85575 * std::pow(2.0 * n + 1.0, -0.16667);
            else if (i == 1)
                z -= 1.14 * std::pow(static_cast<double>(n), 0.426) / z;
            else if (i == 2)
                z = 1.86 * z - 0.86 * nodes[0];
            else if (i == 3)
                z = 1.91 * z - 0.91 * nodes[1];
            else
                z = 2.0 * z - nodes[i - 2];
            double derivative = 1.0;
            for (int iteration = 0; iteration < 20; ++iteration) {
                double p1 = piToMinusQuarter, p2 = 0.0;
                for (int j = 0; j < n; ++j) {
                    const double p3 = p2;
                    p2 = p1;
                    p1 = z * std::sqrt(2.0 / (j + 1)) * p2 - std::sqrt(static_cast<double>(j) / (j + 1)) * p3;
                }
                derivative = std::sqrt(2.0 * n) * p2;
                const double previous = z;
                z = previous - p1 / derivative;
                if (std::fabs(z - previous) <= 3e-14)
                    break;
            }
            nodes[i] = z;
            weights[i] = 2.0 / (derivative * derivative);
        }
    }
};

const HermiteRule& Hermite()
{
    static const HermiteRule rule;
    return rule;
}

// exp(-u) K_alpha(u) and exp(-u) K_{alpha+1}(u), from the scaled Bessel
// functions so that large u underflows quietly to 0.
void DampedBesselK(double alpha, double u, double& k0, double& k1)
{
    double values[2];
    DblVector out = DblVector::View(values, 2);
    BesselKOrders(alpha, u, true, out);
    const double damp = std::exp(-2.0 * u);
    k0 = values[0] * damp;
    k1 = values[1] * damp;
}

} // namespace

double SmirnovOneSidedP(double x)
{
    if (CheckNonNegativeArg(x, false))
        return dNA;
    return Clamp01(std::exp(-2.0 * x * x));
}

double KolmogorovLowerCdf(double x)
{
    if (CheckNonNegativeArg(x, false))
        return dNA;
    if (x == 0.0)
        return 0.0;
    double sum = 0.0;
    for (int j = 1; j <= 999; ++j) {
        const double odd = 2.0 * j - 1.0;
        const double term = std::exp(-odd * odd * kPi * kPi / (8.0 * x * x));
        sum += term;
        if (SeriesEnds(term))
            return Clamp01(std::sqrt(2.0 * kPi) / x * sum);
    }
    return SeriesFailed();
}

double KolmogorovUpperSeries(double x)
{
    if (CheckNonNegativeArg(x, false))
        return dNA;
    if (x == 0.0)
        return 1.0;
    double sum = 0.0;
    for (int j = 1; j <= 999; ++j) {
        const double term = (j % 2 == 1 ? 1.0 : -1.0) * std::exp(-2.0 * j * j * x * x);
        sum += term;
        if (SeriesEnds(term))
            return Clamp01(2.0 * sum);
    }
    return SeriesFailed();
}

double KolmogorovPValue(double x)
{
    if (CheckNonNegativeArg(x, false))
        return dNA;
    if (x >= 1.15)
        return KolmogorovUpperSeries(x);
    const double lower = KolmogorovLowerCdf(x);
    return ISNA(lower) ? dNA : Clamp01(1.0 - lower);
}

double KuiperPValue(double x)
{
    if (CheckNonNegativeArg(x, false))
        return dNA;
    if (x == 0.0 || x < 0.4)
        return 1.0;
    if (x > 5.0)
        return 0.0;
    double sum = 0.0;
    for (int j = 1; j <= 999; ++j) {
        const double jx2 = static_cast<double>(j) * j * x * x;
        const double term = (4.0 * jx2 - 1.0) * std::exp(-2.0 * jx2);
        sum += term;
        if (SeriesEnds(term))
            return Clamp01(2.0 * sum);
    }
    return SeriesFailed();
}

double AndersonDarlingCdf(double x)
{
    if (ErrorCode() != 0 || CheckNonNegativeArg(x, false))
        return dNA;
    if (x == 0.0)
        return 0.0;
    if (x > 8.0)
        return 1.0;
    const HermiteRule& rule = Hermite();
    double sum = 0.0;
    for (int j = 0; j < 1000; ++j) {
        const double c = (j % 2 == 0 ? 1.0 : -1.0) * (4.0 * j + 1.0) * std::exp(LogGamma(j + 0.5) - LogFactorial(j));
        const double o = (4.0 * j + 1.0) * (4.0 * j + 1.0) * kPi * kPi / 8.0;
        double integral = 0.0;
        for (size_t k = 0; k < rule.nodes.size(); ++k) {
            const double t2 = rule.nodes[k] * rule.nodes[k];
            integral += rule.weights[k] * std::exp(o * x / (8.0 * (t2 * x + o)));
        }
        const double term = c / std::sqrt(o) * std::exp(-o / x) * integral;
        sum += term;
        if (SeriesEnds(term))
            return std::sqrt(2.0 / x) * sum;
    }
    return SeriesFailed();
}

double CramerVonMisesCdf(double x)
{
    if (ISNA(x)) {
        if (ErrorCode() == 0)
            SetError(kErrNonNegativeArg);
        return dNA;
    }
    if (x <= 0.0)
        return 0.0;
    double g = std::sqrt(kPi);
    double sum = 0.0;
    for (int j = 0; j < 1000; ++j) {
        if (j > 0)
            g *= 1.0 - 0.5 / j;
        const double u = (4.0 * j + 1.0) * (4.0 * j + 1.0) / (16.0 * x);
        double k14 = 0.0, k54 = 0.0;
        DampedBesselK(0.25, u, k14, k54);
        const double term = g * std::sqrt(4.0 * j + 1.0) * k14;
        sum += term;
        if (SeriesEnds(term))
            return Clamp01(sum / (std::sqrt(x) * std::pow(kPi, 1.5)));
    }
    return SeriesFailed();
}

double CramerVonMisesCorrectionTerm(int i, double x)
{
    if (ErrorCode() != 0)
        return dNA;
    if (i < 0 || !(x > 0.0)) {
        SetError(kErrNonNegativeArg);
        return dNA;
    }
    const double c = 4.0 * i;
    const double y1 = (c + 1.0) * (c + 1.0) / (16.0 * x);
    const double y2 = (c + 3.0) * (c + 3.0) / (16.0 * x);
    const double y3 = (c + 5.0) * (c + 5.0) / (16.0 * x);
    // exp(-y) K_a(y) for the orders 1/4, 3/4 and 5/4 at each argument.
    double k14[3], k54[3], k34[3], unused = 0.0;
    const double ys[3] = {y1, y2, y3};
    for (int m = 0; m < 3; ++m) {
        DampedBesselK(0.25, ys[m], k14[m], k54[m]);
        DampedBesselK(0.75, ys[m], k34[m], unused);
    }
    const double a = std::sqrt(c + 1.0) * (-28.0 * i - 7.0) * (k14[0] + k34[0]);
    const double b = std::sqrt(c + 3.0) * (-64.0 * i - 48.0) * (k34[1] + k14[1]);
    const double cc = std::sqrt(c + 5.0) * (-28.0 * i - 35.0) * (k14[2] + k34[2]);
    const double d = std::sqrt(c + 1.0) * (c + 1.0) * (c + 1.0) * (k54[0] - 3.0 * k34[0] - 2.0 * k14[0]);
    const double e = std::sqrt(c + 5.0) * 24.0 * (i + 1.5) * (i + 0.5) * (c + 5.0) * (c + 5.0) *
                     (k54[2] - 3.0 * k34[2] - 2.0 * k14[2]);
    return GammaFunction(i + 0.5) * ((e + d) / (4.0 * x) + (b + a + cc) * (i + 0.5)) / (std::sqrt(x) * 576.0 * x);
}

double CramerVonMisesCdfN(double x, int n)
{
    if (n <= 0 || ISNA(x)) {
        if (ErrorCode() == 0)
            SetError(kErrNonNegativeArg);
        return dNA;
    }
    if (12.0 * n * x <= 1.0)
        return 0.0;
    if (3.0 * x >= n)
        return 1.0;
    const double f = CramerVonMisesCdf(x);
    double s = 0.0;
    bool ended = false;
    for (int i = 0; i < 1000 && !ended; ++i) {
        const double term = CramerVonMisesCorrectionTerm(i, x) / Factorial(i);
        s += term;
        ended = SeriesEnds(term);
    }
    if (!ended)
        return SeriesFailed();
    return Clamp01((s / std::pow(kPi, 1.5) + f / 12.0) / n + f);
}

double WatsonUpperP(double x)
{
    if (x == 0.0)
        return 1.0;
    return KolmogorovPValue(kPi * std::sqrt(x));
}

double WatsonPValueN(double x, int n)
{
    if (n <= 0) {
        if (ErrorCode() == 0)
            SetError(kErrNonNegativeArg);
        return dNA;
    }
    if (CheckNonNegativeArg(x, false))
        return dNA;
    if (x == 0.0)
        return 1.0;
    const double p = WatsonUpperP(x);
    if (x < 0.001)
        return p;
    double s = 0.0;
    for (int i = 1; i <= 999; ++i) {
        const double i2 = static_cast<double>(i) * i;
        const double term = (i % 2 == 0 ? 1.0 : -1.0) * i2 * (5.0 * x - 4.0 * kPi * kPi * i2 * x * x - 1.0 / 12.0) *
                            std::exp(-2.0 * kPi * kPi * i2 * x);
        s += term;
        if (SeriesEnds(term))
            break;
    }
    return Clamp01(p - (kPi * kPi / 3.0) * s / n);
}

double DallalWilkinsonP(double d, int n)
{
    if (ErrorCode() != 0)
        return dNA;
    double dd = d;
    double nn = n;
    if (n > 100) {
        dd = d * std::pow(n / 100.0, 0.49);
        nn = 100.0;
    }
    return std::exp(-7.01256 * dd * dd * (nn + 2.78019) + 2.99587 * dd * std::sqrt(nn + 2.78019) - 0.122119 +
                    0.974598 / std::sqrt(nn) + 1.67997 / nn);
}
