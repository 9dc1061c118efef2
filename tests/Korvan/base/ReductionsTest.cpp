#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "NumericTestData.h"
#include "Reductions.h"

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kOtherNaN = std::numeric_limits<double>::quiet_NaN();

bool IsExactNA(double v) { return std::bit_cast<uint64_t>(v) == 0xFFF8000000000000ULL; }

// A NaN reference wants a NaN, an infinite one the same infinity, a finite
// one a value within the tolerance.
void ExpectMatches(double actual, long double expected, double tolerance, const char* what)
{
    SCOPED_TRACE(what);
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << actual;
    else if (std::isinf(expected))
        EXPECT_EQ(actual, static_cast<double>(expected));
    else
        EXPECT_NEAR(actual, static_cast<double>(expected), tolerance);
}

// A mean over values that include an infinity or a NaN is not finite;
// otherwise it is within the tolerance.
void ExpectMean(double actual, long double expected, double tolerance, const char* what)
{
    SCOPED_TRACE(what);
    if (std::isfinite(expected))
        EXPECT_NEAR(actual, static_cast<double>(expected), tolerance);
    else
        EXPECT_FALSE(std::isfinite(actual)) << actual;
}

// Rounding bound for m terms of the given total magnitude.
double Bound(long m, long double magnitude)
{
    return 8.0 * static_cast<double>(m + 1) * kEpsilon * static_cast<double>(magnitude + 1);
}

// How a test addresses its values: count, increment (a negative one starts
// from the far end of the buffer) and an optional list with its stride.
struct Layout {
    int n;
    int inc;
    bool listed;
    int listStride;
};

constexpr Layout kLayouts[] = {
    {0, 1, false, 1},   {1, 1, false, 1},  {17, 1, false, 1}, {200, 3, false, 1},
    {151, 1, true, 1},  {150, 2, true, 2}, {64, -2, false, 1}, {33, -1, true, 3},
};

// Values, an optional list into them, and the addressed sequence.
struct Addressed {
    std::vector<double> buffer;
    std::vector<int> list;
    const double* x = nullptr;
    std::vector<double> values;  // the k-th addressed value

    Addressed(std::mt19937& rng, const Layout& layout, bool withNa)
    {
        const int span = layout.listed ? layout.n + 7 : layout.n;
        const long stride = std::abs(layout.inc);
        buffer = RandomValues(rng, static_cast<int>(std::max<long>(1, span * stride)), withNa);
        x = layout.inc < 0 ? buffer.data() + (span - 1) * stride : buffer.data();
        if (layout.listed) {
            std::vector<int> picks(static_cast<size_t>(layout.n));
            std::uniform_int_distribution<int> pick(0, span - 1);
            for (int& p : picks)
                p = pick(rng);
            list.assign(static_cast<size_t>(layout.n) * layout.listStride, -1);
            for (int k = 0; k < layout.n; ++k)
                list[static_cast<size_t>(k) * layout.listStride] = picks[static_cast<size_t>(k)];
        }
        Address(layout);
    }
    void Address(const Layout& layout)
    {
        values.clear();
        for (long k = 0; k < layout.n; ++k) {
            const long at = layout.listed ? list[static_cast<size_t>(k * layout.listStride)] : k;
            values.push_back(x[at * layout.inc]);
        }
    }
    const int* List() const { return list.empty() ? nullptr : list.data(); }
};

// Runs a check on every layout, with and without missing values in the
// data and with and without skipping, the variant in the failure trace.
template <class Check>
void ForEachVariant(Check check)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    for (const Layout& layout : kLayouts) {
        for (const bool withNa : {false, true}) {
            for (const bool skip : {false, true}) {
                SCOPED_TRACE(testing::Message() << "n " << layout.n << " inc " << layout.inc << " list "
                                                << layout.listed << " na " << withNa << " skip " << skip);
                check(rng, layout, withNa, skip);
            }
        }
    }
}

TEST(Reductions, EdgeCases)
{
    const double cancel[] = {1e16, 1.0, -1e16, 1.0};
    int count = -1;
    // Even positions cancel in one accumulator, the ones meet in the other.
    EXPECT_EQ(VecSumNA(4, cancel, 1, nullptr, 0, false, &count), 2.0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(VecSum(4, cancel, 1), 2.0);
    // A stride of 2 reads 1e16 and -1e16 only.
    EXPECT_EQ(VecSum(2, cancel, 2), 0.0);

    const double mixed[] = {1.0, kNaValue, kInf, 2.0};
    EXPECT_EQ(VecSumNA(4, mixed, 1, nullptr, 0, true, &count), 3.0);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(std::isnan(VecSumNA(4, mixed, 1, nullptr, 0, false, &count)));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(VecSumSqNA(4, mixed, 1, nullptr, 0, true, &count), 5.0);
    EXPECT_EQ(VecCountValid(4, mixed, 1, nullptr, 0), 2);

    const double big[] = {1e9 + 1, 1e9 + 2, 1e9 + 3};
    double mean = 0.0;
    EXPECT_EQ(VecMeanVarNA(3, big, 1, nullptr, 0, true, &count, nullptr, &mean), 1.0);
    EXPECT_EQ(mean, 1e9 + 2);
    double n = 0.0;
    EXPECT_EQ(VecMeanVar(3, big, 1, &n, &mean), 2.0);
    EXPECT_EQ(n, 3.0);

    const double xs[] = {1.0, 2.0, 3.0};
    const double ys[] = {3.0, 5.0, 7.0};
    double intercept = 0.0;
    EXPECT_DOUBLE_EQ(VecRegressionNA(3, xs, 1, ys, 1, nullptr, 0, false, &intercept), 2.0);
    EXPECT_DOUBLE_EQ(intercept, 1.0);

    // Nothing used: means and variances are NaN, sums 0.
    EXPECT_EQ(VecSumNA(0, xs, 1, nullptr, 0, false, &count), 0.0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(std::isnan(VecMeanVar(0, xs, 1, nullptr, &mean)));
    EXPECT_TRUE(std::isnan(mean));
    const double allMissing[] = {kNaValue, kInf};
    EXPECT_TRUE(std::isnan(VecMeanVarNA(2, allMissing, 1, nullptr, 0, true, &count, nullptr, &mean)));
    EXPECT_EQ(count, 0);
    // A single value has no variance unless the sum of squares is asked for.
    EXPECT_TRUE(std::isnan(VecMeanVar(1, xs, 1, nullptr, nullptr)));
    EXPECT_EQ(VecMeanVar(1, xs, 1, &n, nullptr), 0.0);
}

TEST(Reductions, CovarianceSkipsOnlyTheExactNaPattern)
{
    const double y[] = {1.0, 2.0, 4.0, 3.0};
    struct Case {
        double third;
        bool nanResult;
    };
    // The third x: NA drops the pair; an infinity or another NaN stays in.
    for (const Case& c : {Case{kNaValue, false}, Case{kInf, true}, Case{kOtherNaN, true}}) {
        const double x[] = {1.0, 2.0, c.third, 4.0};
        double n = 0.0;
        const double s = VecCovarianceNA(4, x, 1, y, 1, nullptr, 0, true, &n, nullptr, nullptr);
        EXPECT_EQ(std::isfinite(s), !c.nanResult) << c.third;
        EXPECT_EQ(n, c.nanResult ? 4.0 : 3.0) << c.third;
        if (!c.nanResult) {
            EXPECT_DOUBLE_EQ(s, 3.0);  // pairs (1,1), (2,2), (4,3)
        }
    }
    // An NA in y drops its pair too.
    const double x[] = {1.0, 2.0, 3.0, 4.0};
    const double yNa[] = {1.0, kNaValue, 3.0, 4.0};
    double meanX = 0.0;
    double meanY = 0.0;
    VecCovarianceNA(4, x, 1, yNa, 1, nullptr, 0, true, nullptr, &meanX, &meanY);
    EXPECT_DOUBLE_EQ(meanX, 8.0 / 3.0);
    EXPECT_DOUBLE_EQ(meanY, 8.0 / 3.0);
}

TEST(Reductions, AgreeWithNaiveLoops)
{
    ForEachVariant([](std::mt19937& rng, const Layout& layout, bool withNa, bool skip) {
        const Addressed a(rng, layout, withNa);
        std::vector<double> used;
        for (double v : a.values)
            if (!skip || !ISNA(v))
                used.push_back(v);
        const long m = static_cast<long>(used.size());
        long double sum = 0.0L, sumSq = 0.0L, magnitude = 0.0L, magnitudeSq = 0.0L;
        for (double v : used) {
            sum += v;
            sumSq += static_cast<long double>(v) * v;
            magnitude += std::fabs(v);
            magnitudeSq += static_cast<long double>(v) * v;
        }
        const long double mean = sum / m;
        long double ss = 0.0L;
        for (double v : used)
            ss += (v - mean) * (v - mean);

        int count = -1;
        ExpectMatches(VecSumNA(layout.n, a.x, layout.inc, a.List(), layout.listStride, skip, &count), sum,
                      Bound(m, magnitude), "sum");
        EXPECT_EQ(count, m);
        ExpectMatches(VecSumSqNA(layout.n, a.x, layout.inc, a.List(), layout.listStride, skip, &count),
                      sumSq, Bound(m, magnitudeSq), "sum of squares");
        EXPECT_EQ(VecCountValid(layout.n, a.x, layout.inc, a.List(), layout.listStride),
                  std::count_if(a.values.begin(), a.values.end(), [](double v) { return !ISNA(v); }));

        double meanOut = 0.0;
        double nOut = 0.0;
        const double var = VecMeanVarNA(layout.n, a.x, layout.inc, a.List(), layout.listStride, skip, &count,
                                        nullptr, &meanOut);
        EXPECT_EQ(count, m);
        if (m > 1)
            ExpectMatches(var, ss / (m - 1), Bound(m, magnitudeSq), "variance");
        ExpectMean(meanOut, mean, Bound(m, magnitude / std::max(m, 1L)), "mean");
        const double corrected = VecMeanVarNA(layout.n, a.x, layout.inc, a.List(), layout.listStride, skip,
                                              nullptr, &nOut, nullptr);
        EXPECT_EQ(nOut, static_cast<double>(m));
        if (m > 0)
            ExpectMatches(corrected, ss, Bound(m, magnitudeSq), "corrected sum of squares");

        if (!a.List() && !skip) {
            ExpectMatches(VecSumSq(layout.n, a.x, layout.inc), sumSq, Bound(m, magnitudeSq), "plain sumsq");
            if (m > 1)
                ExpectMatches(VecMeanVar(layout.n, a.x, layout.inc, nullptr, &meanOut), ss / (m - 1),
                              Bound(m, magnitudeSq), "plain variance");
        }
    });
}

TEST(Reductions, PairKernelsAgreeWithNaiveLoops)
{
    ForEachVariant([](std::mt19937& rng, const Layout& layout, bool withNa, bool skip) {
        // y shares x's list and increment: y = 0.5 x + noise, with
        // missing values of its own.
        const Addressed ax(rng, layout, withNa);
        Addressed ay = ax;
        ay.x = ay.buffer.data() + (ax.x - ax.buffer.data());
        std::normal_distribution<double> noise(0.0, 1.0);
        const std::vector<double> missing = RandomValues(rng, static_cast<int>(ay.buffer.size()), withNa);
        for (size_t i = 0; i < ay.buffer.size(); ++i) {
            const double v = ay.buffer[i];
            ay.buffer[i] = ISNA(missing[i]) ? missing[i] : ISNA(v) ? noise(rng) : 0.5 * v + noise(rng);
        }
        ay.Address(layout);

        std::vector<std::pair<double, double>> used;
        for (size_t k = 0; k < ax.values.size(); ++k)
            if (!skip || (!IsExactNA(ax.values[k]) && !IsExactNA(ay.values[k])))
                used.emplace_back(ax.values[k], ay.values[k]);
        const long m = static_cast<long>(used.size());
        long double sx = 0.0L, sy = 0.0L;
        for (auto [x, y] : used) {
            sx += x;
            sy += y;
        }
        const long double mx = sx / m, my = sy / m;
        long double sxy = 0.0L, sxx = 0.0L, magnitude = 0.0L;
        for (auto [x, y] : used) {
            sxy += (x - mx) * (y - my);
            sxx += (x - mx) * (x - mx);
            magnitude += std::fabs((x - mx) * (y - my)) + (x - mx) * (x - mx);
        }
        if (m < 2)
            return;

        double nOut = 0.0, meanX = 0.0, meanY = 0.0;
        const double cov = VecCovarianceNA(layout.n, ax.x, layout.inc, ay.x, layout.inc, ax.List(),
                                           layout.listStride, skip, nullptr, &meanX, &meanY);
        ExpectMatches(cov, sxy / (m - 1), Bound(m, magnitude), "covariance");
        ExpectMean(meanX, mx, Bound(m, 10.0L), "mean x");
        ExpectMean(meanY, my, Bound(m, 10.0L), "mean y");
        const double s = VecCovarianceNA(layout.n, ax.x, layout.inc, ay.x, layout.inc, ax.List(),
                                         layout.listStride, skip, &nOut, nullptr, nullptr);
        EXPECT_EQ(nOut, static_cast<double>(m));
        ExpectMatches(s, sxy, Bound(m, magnitude), "cross products");

        double intercept = 0.0;
        const double slope = VecRegressionNA(layout.n, ax.x, layout.inc, ay.x, layout.inc, ax.List(),
                                             layout.listStride, skip, &intercept);
        const long double expectedSlope = sxy / sxx;
        const double slopeTolerance = Bound(m, magnitude) / static_cast<double>(sxx) * 4.0;
        ExpectMatches(slope, expectedSlope, slopeTolerance, "slope");
        ExpectMatches(intercept, my - expectedSlope * mx, slopeTolerance * 10.0 + Bound(m, 10.0L),
                      "intercept");
    });
}

TEST(Reductions, WeightedNorm)
{
    const double three4[] = {3.0, 4.0};
    const double ones[] = {1.0, 1.0};
    EXPECT_EQ(VecWeightedNorm2(2, three4, 1, ones, 1, 1.0), 5.0);
    const double huge[] = {1e300, 1e300};
    EXPECT_NEAR(VecWeightedNorm2(2, huge, 1, ones, 1, 1.0), std::sqrt(2.0) * 1e300, 1e285);
    const double tiny[] = {3e-300, 4e-300};
    EXPECT_NEAR(VecWeightedNorm2(2, tiny, 1, ones, 1, 1.0), 5e-300, 1e-314);
    // An infinite term ends the walk: a NaN after it is never seen.
    const double withInf[] = {1.0, kInf, kOtherNaN};
    const double threeOnes[] = {1.0, 1.0, 1.0};
    EXPECT_EQ(VecWeightedNorm2(3, withInf, 1, threeOnes, 1, 1.0), kInf);
    const double nanFirst[] = {kOtherNaN, 1.0};
    EXPECT_TRUE(std::isnan(VecWeightedNorm2(2, nanFirst, 1, ones, 1, 1.0)));
    EXPECT_EQ(VecWeightedNorm2(0, three4, 1, ones, 1, 1.0), 0.0);

    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    std::uniform_real_distribution<double> weight(0.5, 2.0);
    const int n = 101;
    std::vector<double> x(n * 2), w(n * 3);
    for (double& v : x)
        v = value(rng);
    for (double& v : w)
        v = weight(rng);
    x[10] = 0.0;  // zero terms are skipped
    // Each special power and one general one.
    for (const double p : {1.0, -1.0, 0.5, -0.5, 0.0, 2.0, 1.5}) {
        long double ssq = 0.0L;
        for (int k = 0; k < n; ++k) {
            const long double t = x[k * 2] * std::pow(static_cast<long double>(w[k * 3]), static_cast<long double>(p));
            ssq += t * t;
        }
        const double expected = static_cast<double>(std::sqrt(ssq));
        EXPECT_NEAR(VecWeightedNorm2(n, x.data(), 2, w.data(), 3, p), expected, Bound(n, expected)) << "p " << p;
    }
}

// log2 |product| and the sign of the product, from the values.
std::pair<long double, int> LogProduct(const std::vector<double>& values)
{
    long double log2Sum = 0.0L;
    int sign = 1;
    for (double v : values) {
        log2Sum += std::log2(std::fabs(static_cast<long double>(v)));
        sign *= v < 0 ? -1 : 1;
    }
    return {log2Sum, sign};
}

TEST(Reductions, ScaledProduct)
{
    double r = 0.0;
    int e = -1;
    const std::vector<double> many(100, 1e300);
    EXPECT_NEAR(VecProdScaled(100, many.data(), 1, 0, &r, &e), 1.7936, 1e-4);
    EXPECT_EQ(e, 99657);
    // A zero restarts the exponent, which then counts the later values.
    const double withZero[] = {2.0, 0.0, 3.0};
    EXPECT_EQ(VecProdScaled(3, withZero, 1, 0, &r, &e), 0.0);
    EXPECT_EQ(e, 1);
    const double withInf[] = {1e300, 1e300, kInf, 4.0};
    EXPECT_EQ(VecProdScaled(4, withInf, 1, 0, &r, &e), kInf);
    EXPECT_EQ(VecProdScaled(0, withZero, 1, 0, &r, &e), 1.0);
    EXPECT_EQ(e, 0);
    // The partial product 1e-322 is subnormal although the whole one is
    // not: its lost bits must not reach the result.
    const std::vector<double> dip = {1e-200, 1e-122, 1e250, 1e70};
    VecProdScaled(4, dip.data(), 1, 0, &r, &e);
    EXPECT_NEAR(std::log2(r) + e, static_cast<double>(LogProduct(dip).first), 1e-12);

    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> exponent(-300.0, 300.0);
    std::bernoulli_distribution negative(0.3);
    // Products far beyond the double range in both directions, a subnormal
    // value among them, read with an increment.
    for (const int n : {1, 31, 32, 33, 250}) {
        std::vector<double> values(static_cast<size_t>(n));
        for (double& v : values)
            v = (negative(rng) ? -1.0 : 1.0) * std::pow(10.0, exponent(rng));
        if (n > 2)
            values[2] = 3e-310;
        std::vector<double> strided(values.size() * 2, kOtherNaN);
        for (size_t k = 0; k < values.size(); ++k)
            strided[k * 2] = values[k];
        const auto [log2Product, sign] = LogProduct(values);
        VecProdScaled(n, strided.data(), 2, 0, &r, &e);
        EXPECT_GE(std::fabs(r), 1.0) << n;
        EXPECT_LE(std::fabs(r), 2.0) << n;
        EXPECT_EQ(r < 0 ? -1 : 1, sign) << n;
        EXPECT_NEAR(std::log2(std::fabs(r)) + e, static_cast<double>(log2Product), 1e-9 * n) << n;
    }

    // The diagonal walk through a packed matrix of order 40: steps 40, 39,
    // ...; every off-diagonal element is a NaN that must not be read.
    const int order = 40;
    std::vector<double> packed(static_cast<size_t>(order) * (order + 1) / 2, kOtherNaN);
    std::vector<double> diagonal;
    for (int j = 0; j < order; ++j) {
        const double v = std::pow(10.0, exponent(rng));
        packed[static_cast<size_t>(j) * order - static_cast<size_t>(j) * (j - 1) / 2] = v;
        diagonal.push_back(v);
    }
    VecProdScaled(order, packed.data(), order, -1, &r, &e);
    EXPECT_NEAR(std::log2(r) + e, static_cast<double>(LogProduct(diagonal).first), 1e-9 * order);
}

} // namespace
