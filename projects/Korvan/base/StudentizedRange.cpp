#include "StudentizedRange.h"

#include <algorithm>
#include <cmath>

#include "ArgumentChecks.h"
#include "DistributionFunctions.h"
#include "ErrorFunction.h"
#include "ErrorState.h"
#include "NormalDistribution.h"
#include "QuantileFunctions.h"
#include "krvcommon.h"

namespace {

// The positive nodes of the 16-point Gauss-Legendre rule, largest first,
// and their weights; each node is used with both signs.
constexpr double kNodes[8] = {0.9894009349916499, 0.9445750230732326, 0.8656312023878318, 0.755404408355003,
                              0.6178762444026438, 0.45801677765722737, 0.2816035507792589, 0.09501250983763744};
constexpr double kWeights[8] = {0.027152459411754096, 0.062253523938647894, 0.09515851168249279,
                                0.12462897125553388,  0.14959598881657674,  0.16915651939500254,
                                0.18260341504492358,  0.1894506104550685};

constexpr double kInvSqrt2Pi = 0.3989422804014327;
constexpr double kRangeUpper = 8.0;         // P(range <= w) = 1 beyond w/2 = 8
constexpr double kOuterTolerance = 1e-14;   // an interval sum this small ends the outer integral
constexpr int kOuterIntervals = 50;
constexpr double kLargeDf = 25000.0;        // above: the infinite-df limit
constexpr int kSecantSteps = 50;
constexpr double kSecantTolerance = 0.0001;

// The node of the rule in position j (0..15) from -largest to +largest.
double SignedNode(int j, double& weight)
{
    if (j < 8) {
        weight = kWeights[j];
        return -kNodes[j];
    }
    weight = kWeights[15 - j];
    return kNodes[15 - j];
}

} // namespace

double TukeyRangeProb(double w, double nranges, double nmeans)
{
    if (ErrorCode() != 0 || ISNA(w) || ISNA(nranges) || ISNA(nmeans))
        return kNaValue;
    const double h = w * 0.5;
    if (h > kRangeUpper)
        return 1.0;
    double pr = 2.0 * NormalCdf(h, 0) - 1.0;
    pr = pr >= std::exp(-50.0 / nmeans) ? std::pow(pr, nmeans) : 0.0;

    const int parts = w > 3.0 ? 2 : 3;
    const double width = (kRangeUpper - h) / parts;
    const double cc1 = nmeans - 1.0;
    const double smallest = std::exp(-30.0 / cc1);
    double blb = h;
    for (int part = 0; part < parts; ++part) {
        const double bub = blb + width;
        const double a = 0.5 * (blb + bub);
        const double b = 0.5 * (bub - blb);
        double sum = 0.0;
        for (int j = 0; j < 16; ++j) {
            double weight;
            const double ac = a + b * SignedNode(j, weight);
            const double square = ac * ac;
            // The nodes ascend, so every further one is out too.
            if (square > 60.0)
                break;
            const double r = NormalCdf(ac, 0) - NormalCdf(ac - w, 0);
            if (r >= smallest)
                sum += weight * std::exp(-0.5 * square) * std::pow(r, cc1);
        }
        pr += sum * (2.0 * b * nmeans * kInvSqrt2Pi);
        blb = bub;
    }
    if (pr <= std::exp(-30.0 / nranges))
        return 0.0;
    return std::min(1.0, std::pow(pr, nranges));
}

double TukeyCdf(double q, double nranges, double nmeans, double df, int upper)
{
    if (ErrorCode() != 0 || ISNA(q) || ISNA(nranges) || ISNA(nmeans) || ISNA(df))
        return kNaValue;
    if (q <= 0.0)
        return upper ? 1.0 : 0.0;
    if (nranges < 1.0 || nmeans < 2.0 || df < 2.0)
        return kNaValue;
    if (nmeans == 2.0) {
        const double g = TTwoSidedPValue(q / std::sqrt(2.0), df);
        return upper ? g : 1.0 - g;
    }
    if (df > kLargeDf) {
        const double g = TukeyRangeProb(q, nranges, nmeans);
        return upper ? 1.0 - g : g;
    }

    // The outer integral over the distribution of s^2 df / 2 in intervals
    // of length ulen.
    const double f2 = df * 0.5;
    const double f21 = f2 - 1.0;
    const double ff4 = df * 0.25;
    const double ulen = df <= 100.0 ? 1.0 : df <= 800.0 ? 0.5 : df <= 5000.0 ? 0.25 : 0.125;
    const double f2lf = f2 * std::log(df) - df * std::log(2.0) - LnGamma(f2) + std::log(ulen);
    double answer = 0.0;
    double intervalSum = 0.0;
    for (int i = 1; i <= kOuterIntervals; ++i) {
        intervalSum = 0.0;
        const double twa1 = (2 * i - 1) * ulen;
        for (int j = 0; j < 16; ++j) {
            double weight;
            const double t = twa1 + SignedNode(j, weight) * ulen;
            const double t1 = f2lf + f21 * std::log(t) - t * ff4;
            if (t1 >= -30.0)
                intervalSum += weight * std::exp(t1) * TukeyRangeProb(q * std::sqrt(t * 0.5), nranges, nmeans);
        }
        if (i * ulen >= 1.0 && intervalSum <= kOuterTolerance)
            break;
        answer += intervalSum;
    }
    if (intervalSum > kOuterTolerance)
        SetError(kErrPrecisionLoss);
    answer = std::min(answer, 1.0);
    return upper ? 1.0 - answer : answer;
}

double TukeyQuantileStart(double p, double nmeans, double df)
{
    if (ErrorCode() != 0 || CheckProbabilityArg(p))
        return kNaValue;
    if (ISNA(nmeans) || ISNA(df) || nmeans <= 1.0 || df <= 1.0)
        return kNaValue;
    const double ps = 0.5 - 0.5 * p;
    const double y = std::sqrt(std::log(1.0 / (ps * ps)));
    double t = y - ((((0.0000453642210148 * y + 0.204231210125) * y + 0.342242088547) * y + 1.0) * y +
                    0.322232421088) /
                       ((((0.0038560700634 * y + 0.10353775285) * y + 0.531103462366) * y + 0.588581570495) * y +
                        0.099348462606);
    if (df < 120.0)
        t += (t * t * t + t) / df / 4.0;
    double c = 0.8832 - 0.2368 * t;
    if (df < 120.0)
        c += -1.214 / df + 1.208 * t / df;
    return t * (c * std::log(nmeans - 1.0) + 1.4142);
}

double TukeyQuantile(double p, double nranges, double nmeans, double df, int upper)
{
    if (ErrorCode() != 0 || CheckProbabilityArg(p))
        return kNaValue;
    if (ISNA(nranges) || ISNA(nmeans) || ISNA(df) || nranges < 1.0 || nmeans < 2.0 || df < 2.0)
        return kNaValue;
    if (upper)
        p = 1.0 - p;
    if (nmeans == 2.0)
        return std::sqrt(2.0) * std::fabs(TQuantile(p / 2.0 + 0.5, df));

    double x0 = TukeyQuantileStart(p, nmeans, df);
    double d0 = TukeyCdf(x0, nranges, nmeans, df, 0);
    if (ISNA(d0) || d0 < 0.1) {
        x0 += 2.0;
        d0 = TukeyCdf(x0, nranges, nmeans, df, 0);
    }
    if (ISNA(d0))
        return kNaValue;
    d0 -= p;
    double x1 = d0 > 0.0 ? std::max(0.0, x0 - 1.0) : x0 + 1.0;
    double d1 = TukeyCdf(x1, nranges, nmeans, df, 0) - p;
    if (ISNA(d1))
        return kNaValue;
    double answer = x1;
    for (int step = 0; step < kSecantSteps; ++step) {
        answer = std::max(0.0, x1 - d1 * (x1 - x0) / (d1 - d0));
        if (std::fabs(answer - x1) < kSecantTolerance)
            return answer;
        x0 = x1;
        d0 = d1;
        x1 = answer;
        d1 = TukeyCdf(answer, nranges, nmeans, df, 0) - p;
        if (ISNA(d1))
            return kNaValue;
    }
    SetError(kErrPrecisionLoss);
    return answer;
}
