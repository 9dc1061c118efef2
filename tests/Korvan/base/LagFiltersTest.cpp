#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "LagFilters.h"
#include "NumericTestData.h"

namespace {

// A T x n data block with `pre` presample rows before row 0 and an
// observation list with as many presample entries (list stride s).
struct LagData {
    int T, n, pre, ld, s;
    std::vector<double> values;
    std::vector<int> obs;
    double* Row0() { return values.data() + pre; }
    int* Obs0() { return obs.data() + static_cast<size_t>(pre * s); }
};

LagData MakeData(std::mt19937& rng, int T, int n, int pre, int s, bool gaps)
{
    LagData d{T, n, pre, pre + T + 2, s, {}, {}};
    d.values = RandomValues(rng, d.ld * n, false);
    d.obs.assign(static_cast<size_t>((pre + T) * s), -99);
    int next = 5;
    for (int r = 0; r < pre + T; ++r) {
        next += gaps && rng() % 6 == 0 ? 2 + static_cast<int>(rng() % 3) : 1;
        d.obs[static_cast<size_t>(r * s)] = next;
    }
    return d;
}

// MatLagFilter written out row by row from a copy of the input.
void NaiveLagFilter(int T, int n, int L, double* out, int ldo, const double* in, int ldi, const double* B, int ldb,
                    int flags, const int* obs, int s, double fill, double alpha, double beta)
{
    const double sign = flags & kLagSubtract ? -1 : 1;
    const bool own = flags & kLagOwnValue, constant = flags & kLagConstant, trend = flags & kLagTrend;
    const int lmax = L - 1 + own;
    for (int t = 0; t < T; ++t) {
        for (int i = 0; i < n; ++i) {
            double& o = out[t + i * ldo];
            const double* b = B + i * ldb;
            if (L < 1 && !trend) {
                const double w = (constant ? sign * b[0] : 0) + (own ? in[t + i * ldi] : 0);
                o = beta == 0 ? (constant || own ? alpha * w : 0) : beta * o + alpha * w;
                continue;
            }
            if (obs && lmax >= 1 && obs[t * s] - obs[(t - lmax) * s] != lmax) {
                o = beta == 0 ? fill : beta * o + fill;
                continue;
            }
            double acc = constant ? b[0] : 0;
            if (trend)
                acc += b[constant] * (obs ? obs[t * s] : s + t);
            for (int j = 0; j < L; ++j)
                for (int k = 0; k < n; ++k)
                    acc += in[(t - own - j) + k * ldi] * b[constant + trend + j * n + k];
            const double w = sign * acc + (own ? in[t + i * ldi] : 0);
            o = beta == 0 ? alpha * w : beta * o + alpha * w;
        }
    }
}

TEST(LagFiltersTest, MatLagFilterMatchesRowByRowSumsInPlaceOrNot)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    for (int trial = 0; trial < 400; ++trial) {
        const int T = static_cast<int>(rng() % 40), n = 1 + static_cast<int>(rng() % 3);
        const int L = static_cast<int>(rng() % 4), flags = static_cast<int>(rng() % 16);
        const bool useList = rng() % 2;
        const int s = 1 + static_cast<int>(rng() % 2);
        const double alpha = rng() % 2 ? 1.0 : -0.75, beta = std::vector<double>{0.0, 1.0, 0.5}[rng() % 3];
        const int pre = std::max(L - 1 + ((flags & kLagOwnValue) ? 1 : 0), 0);
        SCOPED_TRACE(testing::Message() << "T " << T << " n " << n << " L " << L << " flags " << flags << " list "
                                        << useList << " beta " << beta);
        LagData data = MakeData(rng, T, n, pre, s, true);
        const int ldb = 2 + L * n + 1;
        const std::vector<double> B = RandomValues(rng, ldb * n, false);
        const int* obs = useList ? data.Obs0() : nullptr;
        const int stride = useList ? s : 3; // without a list the stride is row 0's observation number

        std::vector<double> outStart = RandomValues(rng, data.ld * n, false);
        std::vector<double> want = outStart, got = outStart;
        NaiveLagFilter(T, n, L, want.data(), data.ld, data.Row0(), data.ld, B.data(), ldb, flags, obs, stride, -7.0,
                       alpha, beta);
        std::vector<double> work(static_cast<size_t>(n));
        MatLagFilter(T, n, L, got.data(), data.ld, data.Row0(), data.ld, B.data(), ldb, flags, obs, stride,
                     work.data(), -7.0, alpha, beta);
        for (size_t k = 0; k < want.size(); ++k)
            ASSERT_TRUE(CloseValue(got[k], want[k], 1e-13)) << "element " << k << ": " << got[k] << " vs " << want[k];

        // In place: the input is the output.
        std::vector<double> inPlaceWant(data.values);
        NaiveLagFilter(T, n, L, inPlaceWant.data() + pre, data.ld, data.Row0(), data.ld, B.data(), ldb, flags, obs,
                       stride, -7.0, alpha, beta);
        MatLagFilter(T, n, L, data.Row0(), data.ld, data.Row0(), data.ld, B.data(), ldb, flags, obs, stride,
                     work.data(), -7.0, alpha, beta);
        for (size_t k = 0; k < data.values.size(); ++k)
            ASSERT_TRUE(CloseValue(data.values[k], inPlaceWant[k], 1e-13)) << "in place, element " << k;
    }
}

TEST(LagFiltersTest, MatLagFilterResidualsAndGaps)
{
    // in(t) - (c + a in(t - 1)), in place, over a presample row.
    std::vector<double> y{1.0, 2.0, 4.0, 7.0};
    const double B[] = {0.5, 2.0};
    double work[1];
    MatLagFilter(3, 1, 1, y.data() + 1, 4, y.data() + 1, 4, B, 2, 7, nullptr, 0, work, 0.0, 1.0, 0.0);
    EXPECT_EQ(y, (std::vector<double>{1.0, 2.0 - 2.5, 4.0 - 4.5, 7.0 - 8.5}));

    // Observations 10, 11, 13, 14 (9 before them): the window of 13 spans
    // the gap.
    const int obs[] = {9, 10, 11, 13, 14};
    std::vector<double> x{1.0, 2.0, 3.0, 4.0, 5.0};
    MatLagFilter(4, 1, 1, x.data() + 1, 5, x.data() + 1, 5, B + 1, 1, 2, obs + 1, 1, work, -1.0, 1.0, 0.0);
    EXPECT_EQ(x, (std::vector<double>{1.0, 2.0 + 2.0, 3.0 + 4.0, -1.0, 5.0 + 8.0}));
}

TEST(LagFiltersTest, LagPolynomialThroughObservationNumbers)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    for (int n : {0, 1, 399, 400, 401, 1000}) {
        for (double beta : {0.0, 1.0, 0.5}) {
            const int k = 1 + static_cast<int>(rng() % 4);
            std::vector<double> x = RandomValues(rng, n + 10, false), w = RandomValues(rng, k, false);
            if (rng() % 2)
                w[static_cast<size_t>(rng() % static_cast<unsigned>(k))] = 0.0;
            std::vector<int> obs(static_cast<size_t>(n));
            for (int j = 0; j < n; ++j)
                obs[static_cast<size_t>(j)] = k - 1 + static_cast<int>(rng() % 11);
            const std::vector<double> y0 = RandomValues(rng, n, false);
            std::vector<double> y = y0;
            VecLagPolyIndexed(n, k, x.data(), obs.data(), w.data(), y.data(), 1.5, beta);
            for (int j = 0; j < n; ++j) {
                double sum = 0;
                for (int i = 0; i < k; ++i)
                    sum += w[static_cast<size_t>(i)] * x[static_cast<size_t>(obs[static_cast<size_t>(j)] - i)];
                ASSERT_TRUE(CloseValue(y[static_cast<size_t>(j)], beta * y0[static_cast<size_t>(j)] + 1.5 * sum, 1e-13))
                    << "n " << n << " beta " << beta << " output " << j;
            }
        }
    }
    // w[0] = 0 and beta 0: every output starts from 0, garbage included.
    std::vector<double> y(3, kNaValue);
    const double x[] = {1, 2, 3, 4};
    const int obs[] = {1, 2, 3};
    const double w[] = {0.0, 1.0};
    VecLagPolyIndexed(3, 2, x, obs, w, y.data(), 1.0, 0.0);
    EXPECT_EQ(y, (std::vector<double>{1, 2, 3}));
}

TEST(LagFiltersTest, ToeplitzBandProduct)
{
    const double w[] = {5, 1};
    const double x[] = {1, 2, 3};
    double out[3];
    ToeplitzMulVec(3, out, 3, x, 2, w, 0.0, nullptr, true);
    EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{2, 4, 2}));

    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    for (int trial = 0; trial < 200; ++trial) {
        const int a = static_cast<int>(rng() % 30), n = a ? static_cast<int>(rng() % static_cast<unsigned>(a + 1)) : 0;
        const int k = static_cast<int>(rng() % 5);
        const bool twoSided = rng() % 2, useList = rng() % 2;
        const std::vector<double> xs = RandomValues(rng, a, false), ws = RandomValues(rng, std::max(k, 1), false);
        std::vector<int> obs(static_cast<size_t>(a));
        for (int i = 0, next = 0; i < a; ++i)
            obs[static_cast<size_t>(i)] = next += 1 + (rng() % 4 == 0 ? static_cast<int>(rng() % 3) : 0);
        std::vector<double> got(static_cast<size_t>(n));
        ToeplitzMulVec(n, got.data(), a, xs.data(), k, ws.data(), 0.5, useList ? obs.data() : nullptr, twoSided);
        for (int i = 0; i < n; ++i) {
            // The band product by distance over the whole vector.
            double want = 0;
            for (int r = 0; r < a && k > 0; ++r) {
                const int d = useList ? std::abs(obs[static_cast<size_t>(r)] - obs[static_cast<size_t>(i)]) : std::abs(r - i);
                if (d >= k || (r < i && !twoSided))
                    continue;
                want += (r == i ? 0.5 : 1.0) * ws[static_cast<size_t>(d)] * xs[static_cast<size_t>(r)];
            }
            ASSERT_TRUE(CloseValue(got[static_cast<size_t>(i)], want, 1e-13)) << "trial " << trial << " row " << i;
        }
    }
}

TEST(LagFiltersTest, SumOfBlocks)
{
    const double x[] = {1, 2, 3, 4, 5, 6};
    struct {
        double alpha, beta;
        std::vector<double> y;
    } const cases[] = {{1, 0, {9, 12}}, {-1, 1, {100 - 9, 200 - 12}}, {2, 0.5, {50 + 18, 100 + 24}}};
    for (const auto& c : cases) {
        double y[] = {100, -1, 200};
        VecSumBlocks(6, 2, y, 2, x, 1, c.alpha, c.beta);
        EXPECT_EQ(std::vector<double>({y[0], y[2]}), c.y) << "alpha " << c.alpha << " beta " << c.beta;
        EXPECT_EQ(y[1], -1);
    }
}

} // namespace
