#include "KernelCrossProducts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "LongRunCovariance.h"
#include "NumericTestData.h"

namespace {

class KernelCrossProductsTest : public NumericTest {
protected:
    std::mt19937 rng{TestSeed()};
};

// Bartlett, Parzen and quadratic-spectral weights for lags 0 .. L - 1 at
// bandwidth b.
DblVector KernelWeights(int kind, int lags, double b)
{
    DblVector k(lags);
    for (int j = 0; j < lags; ++j) {
        const double x = j / b;
        if (kind == 0) {
            k[j] = std::fmax(0.0, 1.0 - x);
        } else if (kind == 1) {
            k[j] = x <= 0.5 ? 1 - 6 * x * x + 6 * x * x * x : x <= 1 ? 2 * std::pow(1 - x, 3) : 0.0;
        } else {
            const double z = 6 * M_PI * x / 5;
            k[j] = j == 0 ? 1.0 : 25 / (12 * M_PI * M_PI * x * x) * (std::sin(z) / z - std::cos(z));
        }
    }
    return k;
}

// The naive double loop: sum over t and later u at lag d < L of
// k'[d] (first direction) and its mirror, with observation numbers obs.
double NaiveCross(const DblMatrix& x, const DblMatrix& y, int i, int l, const DblVector& k, int mode,
                  const std::vector<int>& obs)
{
    const double lagZero[] = {0.5, 1, 0, 1, 0};
    const bool xThenY = mode == 0 || mode >= 3, yThenX = mode <= 2;
    double sum = 0.0;
    const int n = x.Rows();
    for (int t = 0; t < n; ++t)
        for (int u = t; u < n; ++u) {
            const int d = obs[static_cast<size_t>(u)] - obs[static_cast<size_t>(t)];
            if (d >= k.Length())
                continue;
            const double kw = d == 0 ? lagZero[mode] * k[0] : k[d];
            if (xThenY)
                sum += kw * x(t, i) * y(u, l);
            if (yThenX)
                sum += kw * y(t, l) * x(u, i);
        }
    return sum;
}

TEST_F(KernelCrossProductsTest, ModesAndGapsAgainstNaiveLoops)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int n = 40;
    const DblMatrix x = RandomMatrix(rng, n, 3), y = RandomMatrix(rng, n, 2);
    std::vector<int> contiguous(n), gappy(n);
    IntVector gapList(n);
    for (int t = 0; t < n; ++t) {
        contiguous[static_cast<size_t>(t)] = t;
        gappy[static_cast<size_t>(t)] = gapList[t] = t + (t >= 10 ? 3 : 0) + (t >= 25 ? 1 : 0);
    }
    const DblVector k = KernelWeights(0, 5, 5.0);
    for (int mode = 0; mode <= 4; ++mode)
        for (const bool withGaps : {false, true}) {
            DblMatrix r(3, 2);
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 3; ++i)
                    r(i, j) = 1.0;
            GroupKernelCross(r, GroupMatrix(x), nullptr, GroupMatrix(y), nullptr, k, mode,
                             withGaps ? &gapList : nullptr, nullptr, nullptr, nullptr, nullptr, 2.0, 0.5);
            for (int l = 0; l < 2; ++l)
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(r(i, l), 0.5 + 2.0 * NaiveCross(x, y, i, l, k, mode, withGaps ? gappy : contiguous),
                                1e-10)
                        << "mode " << mode << " gaps " << withGaps;
        }
}

TEST_F(KernelCrossProductsTest, EdgeWeights)
{
    const DblMatrix x = RandomMatrix(rng, 12, 2), y = RandomMatrix(rng, 12, 2);
    DblMatrix r(2, 2);
    DblVector zeros(3), one(1);
    zeros[0] = zeros[1] = zeros[2] = 0.0;
    one[0] = 1.0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            r(i, j) = 3.0;
    GroupKernelCross(r, GroupMatrix(x), nullptr, GroupMatrix(y), nullptr, zeros, 0, nullptr, nullptr, nullptr,
                     nullptr, nullptr, 1.0, 2.0);
    EXPECT_EQ(r(1, 0), 6.0);
    GroupKernelCross(r, GroupMatrix(x), nullptr, GroupMatrix(y), nullptr, one, 2, nullptr, nullptr, nullptr, nullptr,
                     nullptr, 1.0, 1.0);
    EXPECT_EQ(r(1, 0), 6.0);
    GroupKernelCross(r, GroupMatrix(x), nullptr, GroupMatrix(y), nullptr, one, 0, nullptr, nullptr, nullptr, nullptr,
                     nullptr, 1.0, 0.0);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            double xy = 0.0;
            for (int t = 0; t < 12; ++t)
                xy += x(t, i) * y(t, j);
            EXPECT_NEAR(r(i, j), xy, 1e-11);
        }
}

TEST_F(KernelCrossProductsTest, LongRunCovarianceWithKernelsAgainstDoubleLoop)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int n = 60, k = 3;
    const DblMatrix x = RandomMatrix(rng, n, k);
    DblVector w(n);
    for (int t = 0; t < n; ++t)
        w[t] = 0.5 + t % 3;
    for (int kind = 0; kind < 3; ++kind)
        for (const bool weighted : {false, true}) {
            const DblVector weights = KernelWeights(kind, kind == 2 ? 12 : 6, 6.0);
            PackedSym s(k);
            LongRunCovariance(s, GroupMatrix(x), nullptr, weights, nullptr, 0, nullptr, weighted ? &w : nullptr,
                              nullptr, 1.0, 0.0);
            for (int i = 0; i < k; ++i)
                for (int l = 0; l <= i; ++l) {
                    double expected = 0.0;
                    for (int t = 0; t < n; ++t)
                        for (int u = 0; u < n; ++u) {
                            const int d = std::abs(u - t);
                            if (d < weights.Length()) {
                                const double v = weighted ? w[t] * w[u] : 1.0;
                                expected += weights[d] * v * x(t, i) * x(u, l);
                            }
                        }
                    EXPECT_NEAR(s(i, l), expected, 1e-9) << "kernel " << kind << " weighted " << weighted;
                }
        }
}

TEST_F(KernelCrossProductsTest, PrewhitenedLongRunUsesVarResiduals)
{
    // One column, AR(1) prewhitening with coefficient 0.5: the residuals
    // e_t = x_t - 0.5 x_(t-1) from t = 1 on enter the sums.
    const int n = 30;
    const DblMatrix x = RandomMatrix(rng, n, 1);
    DblMatrix b(1, 1);
    b(0, 0) = 0.5;
    DblVector weights(2);
    weights[0] = 1.0, weights[1] = 0.5;
    PackedSym s(1);
    LongRunCovariance(s, GroupMatrix(x), nullptr, weights, &b, 0, nullptr, nullptr, nullptr, 1.0, 0.0);
    double expected = 0.0;
    for (int t = 1; t < n; ++t) {
        const double e = x(t, 0) - 0.5 * x(t - 1, 0);
        expected += e * e;
        if (t + 1 < n)
            expected += 2 * 0.5 * e * (x(t + 1, 0) - 0.5 * x(t, 0));
    }
    EXPECT_NEAR(s(0, 0), expected, 1e-10);
}

} // namespace
