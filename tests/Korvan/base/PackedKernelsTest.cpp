#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "NumericTestData.h"
#include "PackedKernels.h"

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A column-major matrix with a leading dimension of its own.
struct Full {
    int rows, cols, ld;
    std::vector<double> v;

    Full(int r, int c, int pad, double fill = kNaN)
        : rows(r), cols(c), ld(r + pad), v(static_cast<size_t>(std::max(1, ld * c)), fill)
    {
    }
    double& operator()(int i, int j) { return v[static_cast<size_t>(i) + static_cast<size_t>(j) * ld]; }
    double operator()(int i, int j) const { return v[static_cast<size_t>(i) + static_cast<size_t>(j) * ld]; }
    double* data() { return v.data(); }
    const double* data() const { return v.data(); }
};

void Randomize(std::mt19937& rng, std::vector<double>& values)
{
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (double& x : values)
        x = value(rng);
}

std::vector<double> RandomPacked(std::mt19937& rng, int n)
{
    std::vector<double> p(static_cast<size_t>(n) * (n + 1) / 2);
    Randomize(rng, p);
    return p;
}

// Element (i, j) of a packed symmetric matrix, either order.
double Sym(const std::vector<double>& p, int n, int i, int j)
{
    return i >= j ? p[static_cast<size_t>(PackedIndex(n, i, j))] : p[static_cast<size_t>(PackedIndex(n, j, i))];
}

bool Transposed(char t) { return t == 'T' || t == 't'; }

// Both NaN, or within the tolerance.
testing::AssertionResult Close(double actual, double expected, double tolerance, int i, int j)
{
    if (std::isnan(expected) ? std::isnan(actual) : std::fabs(actual - expected) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << i << ", " << j << "): " << actual << " against " << expected
                                       << ", tolerance " << tolerance;
}

void ExpectClose(double actual, double expected, double tolerance, int i, int j)
{
    EXPECT_TRUE(Close(actual, expected, tolerance, i, j));
}

struct CrossCase {
    int n, k;
    char ta, tb;
    bool same;  // B is A: X'X of one matrix
};

// Orders on both sides of the block rule max(4, 8192 / n) (one block, 819
// rows a block with a short last one, 63, and 4 rows for n = 2049), and
// X'X of one matrix on both sides of order 128, where its tiled path ends.
constexpr CrossCase kCrossCases[] = {
    {1, 5, 'T', 'N', true},       {7, 3, 'N', 'T', false},    {7, 3, 'T', 'T', false},
    {7, 3, 'N', 'N', false},      {10, 2000, 'T', 'N', true}, {10, 2000, 'T', 'N', false},
    {10, 2000, 'n', 't', false},  {128, 70, 'T', 'N', true},  {130, 70, 'T', 'N', true},
    {2049, 9, 'T', 'N', true},
};

TEST(PackedKernels, CrossProductAgreesWithNaiveLoop)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    for (const CrossCase& c : kCrossCases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " k " << c.k << " " << c.ta << c.tb << " same " << c.same);
        Full a = Transposed(c.ta) ? Full(c.k, c.n, 2) : Full(c.n, c.k, 2);
        Randomize(rng, a.v);
        // One NA in A: only the results that read it may become NaN.
        a(a.rows / 2, a.cols / 2) = kNaValue;
        Full b = Transposed(c.tb) ? Full(c.n, c.k, 1) : Full(c.k, c.n, 1);
        Randomize(rng, b.v);
        if (c.same)
            b = a;
        const double* bData = c.same ? a.data() : b.data();
        auto opA = [&](int i, int l) { return Transposed(c.ta) ? a(l, i) : a(i, l); };
        auto opB = [&](int l, int j) { return Transposed(c.tb) ? b(j, l) : b(l, j); };
        // beta 0 must not read the NaN already there; beta 2 is applied once.
        for (const double beta : {0.0, 2.0}) {
            std::vector<double> r = RandomPacked(rng, c.n);
            if (beta == 0.0)
                std::fill(r.begin(), r.end(), kNaN);
            const std::vector<double> old = r;
            const double alpha = -0.5;
            PackedSymCrossProduct(c.ta, c.tb, c.n, c.k, alpha, a.data(), a.ld, bData, b.ld, beta, r.data());
            // The first wrong element of a case is reported, not every one.
            bool same = true;
            for (int j = 0; j < c.n && same; ++j) {
                for (int i = j; i < c.n && same; ++i) {
                    long double sum = 0.0L, magnitude = 0.0L;
                    for (int l = 0; l < c.k; ++l) {
                        const long double term = static_cast<long double>(opA(i, l)) * opB(l, j);
                        sum += term;
                        magnitude += std::fabs(term);
                    }
                    const size_t at = static_cast<size_t>(PackedIndex(c.n, i, j));
                    const double expected = static_cast<double>(alpha * sum) + (beta == 0.0 ? 0.0 : beta * old[at]);
                    const double tolerance = 4.0 * (c.k + 2) * kEpsilon * static_cast<double>(magnitude + 1);
                    const auto close = Close(r[at], expected, tolerance, i, j);
                    EXPECT_TRUE(close) << "beta " << beta;
                    same = close;
                }
            }
        }
    }
}

TEST(PackedKernels, CrossProductWithoutRowsOnlyScales)
{
    std::vector<double> r = {1.0, kNaN, 3.0};
    const double unused = 0.0;
    PackedSymCrossProduct('T', 'N', 0, 4, 1.0, &unused, 1, &unused, 1, 0.0, r.data());
    EXPECT_EQ(r[0], 1.0);  // order 0 touches nothing
    PackedSymCrossProduct('T', 'N', 2, 0, 1.0, &unused, 1, &unused, 1, 1.0, r.data());
    EXPECT_TRUE(std::isnan(r[1]));
    PackedSymCrossProduct('T', 'N', 2, 0, 1.0, &unused, 1, &unused, 1, 0.0, r.data());
    EXPECT_EQ(r, (std::vector<double>{0.0, 0.0, 0.0}));
    r = {1.0, 2.0, 3.0};
    PackedSymCrossProduct('N', 'T', 2, 0, 1.0, &unused, 1, &unused, 1, -2.0, r.data());
    EXPECT_EQ(r, (std::vector<double>{-2.0, -4.0, -6.0}));
}

TEST(PackedKernels, WeightedCrossProductFillsLeadingColumnsOfTheBlock)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int m = 6, r = 50, d = 9;
    Full a(r, m, 3);
    Randomize(rng, a.v);
    std::vector<double> w(r);
    for (double& x : w)
        x = std::uniform_real_distribution<double>(0.5, 2.0)(rng);
    std::vector<double> work(r);
    for (const bool weighted : {false, true}) {
        for (const int k : {0, 2}) {
            SCOPED_TRACE(testing::Message() << "weighted " << weighted << " k " << k);
            std::vector<double> packed = RandomPacked(rng, d);
            const std::vector<double> old = packed;
            const double alpha = 1.5, beta = 0.5;
            PackedWeightedCrossProduct(m, r, alpha, a.data(), a.ld, beta, packed.data(), d, k,
                                       weighted ? w.data() : nullptr, work.data());
            for (int j = 0; j < d; ++j) {
                for (int i = j; i < d; ++i) {
                    const size_t at = static_cast<size_t>(PackedIndex(d, i, j));
                    if (j >= m - k || i >= m) {
                        EXPECT_EQ(packed[at], old[at]) << "(" << i << ", " << j << ") outside the block's columns";
                        continue;
                    }
                    long double sum = 0.0L;
                    for (int l = 0; l < r; ++l)
                        sum += static_cast<long double>(a(l, i)) * a(l, j) * (weighted ? w[l] : 1.0);
                    const double expected = static_cast<double>(beta * old[at] + alpha * sum);
                    ExpectClose(packed[at], expected, 8.0 * r * kEpsilon, i, j);
                }
            }
        }
    }
}

TEST(PackedKernels, SymmetricTimesDense)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int m = 5, n = 4;
    for (const char side : {'L', 'l', 'R'}) {
        for (const char trans : {'N', 'T', 't'}) {
            for (const double beta : {0.0, 1.5}) {
                SCOPED_TRACE(testing::Message() << side << trans << " beta " << beta);
                const bool left = side != 'R';
                const int order = left ? m : n;
                const std::vector<double> ap = RandomPacked(rng, order);
                Full b = Transposed(trans) ? Full(n, m, 2) : Full(m, n, 2);
                Randomize(rng, b.v);
                Full result(m, n, 1);
                Randomize(rng, result.v);
                if (beta == 0.0)
                    std::fill(result.v.begin(), result.v.end(), kNaN);
                const Full old = result;
                const double alpha = 0.5;
                PackedSymMatMul(side, trans, m, n, alpha, ap.data(), b.data(), b.ld, beta, result.data(), result.ld);
                auto opB = [&](int i, int j) { return Transposed(trans) ? b(j, i) : b(i, j); };
                for (int j = 0; j < n; ++j) {
                    for (int i = 0; i < m; ++i) {
                        long double sum = 0.0L;
                        for (int l = 0; l < order; ++l)
                            sum += left ? static_cast<long double>(Sym(ap, m, i, l)) * opB(l, j)
                                        : static_cast<long double>(opB(i, l)) * Sym(ap, n, l, j);
                        const double expected =
                            static_cast<double>(alpha * sum) + (beta == 0.0 ? 0.0 : beta * old(i, j));
                        ExpectClose(result(i, j), expected, 16.0 * kEpsilon, i, j);
                    }
                    for (int i = m; i < result.ld; ++i)
                        EXPECT_EQ(std::bit_cast<uint64_t>(result(i, j)), std::bit_cast<uint64_t>(old(i, j)))
                            << "padding row " << i;
                }
            }
        }
    }
}

TEST(PackedKernels, QuadraticForm)
{
    const std::vector<double> identity = {1.0, 0.0, 0.0, 1.0, 0.0, 1.0};
    const double x3[] = {1.0, 2.0, 3.0};
    EXPECT_EQ(PackedQuadForm(3, identity.data(), x3, 1), 14.0);
    EXPECT_EQ(PackedQuadForm(0, identity.data(), x3, 1), 0.0);

    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    // Both sides of the switch to BLAS dot products, with a strided x.
    for (const int n : {1, 100, 101}) {
        const std::vector<double> ap = RandomPacked(rng, n);
        std::vector<double> x(static_cast<size_t>(2 * n));
        Randomize(rng, x);
        long double expected = 0.0L, magnitude = 0.0L;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const long double term = static_cast<long double>(x[2 * i]) * Sym(ap, n, i, j) * x[2 * j];
                expected += term;
                magnitude += std::fabs(term);
            }
        EXPECT_NEAR(PackedQuadForm(n, ap.data(), x.data(), 2), static_cast<double>(expected),
                    4.0 * n * kEpsilon * static_cast<double>(magnitude))
            << "n " << n;
    }
}

TEST(PackedKernels, ConversionsBetweenPackedAndFull)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    for (const int n : {0, 1, 5}) {
        SCOPED_TRACE(testing::Message() << "n " << n);
        const std::vector<double> ap = RandomPacked(rng, n);

        Full full(n, n, 2);
        PackedSymToFull(n, ap.data(), full.data(), full.ld);
        for (const char uplo : {'L', 'l', 'U'}) {
            const bool lower = uplo != 'U';
            Full f(n, n, 1);
            PackedToTriangle(n, ap.data(), uplo, f.data(), f.ld);
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    EXPECT_EQ(full(i, j), Sym(ap, n, i, j));
                    const bool written = lower ? i >= j : i <= j;
                    EXPECT_TRUE(written ? f(i, j) == Sym(ap, n, i, j) : std::isnan(f(i, j))) << uplo << i << j;
                }
        }

        // A symmetric F packs the same from either triangle; a unit
        // diagonal replaces F's.
        for (const char uplo : {'L', 'U', 'u'}) {
            for (const char diag : {'N', 'U', 'u'}) {
                std::vector<double> packed(ap.size() + 1, kNaN);
                TriangleToPacked(uplo, diag, n, full.data(), full.ld, packed.data());
                for (int j = 0; j < n; ++j)
                    for (int i = j; i < n; ++i)
                        EXPECT_EQ(packed[static_cast<size_t>(PackedIndex(n, i, j))],
                                  i == j && diag != 'N' ? 1.0 : Sym(ap, n, i, j))
                            << uplo << diag << i << j;
                EXPECT_TRUE(std::isnan(packed.back()));
            }
        }

        // alpha (A + A') + beta old, the old values unread for beta 0.
        Full a(n, n, 1);
        Randomize(rng, a.v);
        for (const double beta : {0.0, 2.0}) {
            std::vector<double> packed = RandomPacked(rng, n);
            if (beta == 0.0)
                std::fill(packed.begin(), packed.end(), kNaN);
            const std::vector<double> old = packed;
            PackedSymmetrize(n, packed.data(), a.data(), a.ld, 0.5, beta);
            for (int j = 0; j < n; ++j)
                for (int i = j; i < n; ++i) {
                    const size_t at = static_cast<size_t>(PackedIndex(n, i, j));
                    const double expected = 0.5 * (a(i, j) + a(j, i)) + (beta == 0.0 ? 0.0 : beta * old[at]);
                    EXPECT_NEAR(packed[at], expected, 4.0 * kEpsilon) << i << j;
                }
        }
    }
}

} // namespace
