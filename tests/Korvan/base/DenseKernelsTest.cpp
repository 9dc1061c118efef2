#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "DenseKernels.h"
#include "NumericTestData.h"

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// Fills the rows between a column's end and the next column's start; no
// kernel may write there.
constexpr double kPad = 12345.25;

// A column-major matrix whose leading dimension exceeds its rows by `pad`.
struct Mat {
    int rows, cols, ld;
    std::vector<double> v;

    Mat(int r, int c, int pad) : rows(r), cols(c), ld(r + pad), v(static_cast<size_t>(std::max(1, ld * c)), kPad) {}
    double& operator()(int i, int j) { return v[static_cast<size_t>(i + j * ld)]; }
    double operator()(int i, int j) const { return v[static_cast<size_t>(i + j * ld)]; }
    double* data() { return v.data(); }
    const double* data() const { return v.data(); }

    // Random values, NA of several kinds among them when asked.
    void Randomize(std::mt19937& rng, bool withNa)
    {
        const std::vector<double> values = RandomValues(rng, rows * cols, withNa);
        for (int j = 0; j < cols; ++j)
            for (int i = 0; i < rows; ++i)
                (*this)(i, j) = values[static_cast<size_t>(i + j * rows)];
    }
    bool PaddingIntact() const
    {
        for (int j = 0; j < cols; ++j)
            for (int i = rows; i < ld; ++i)
                if ((*this)(i, j) != kPad)
                    return false;
        return true;
    }
};

bool Transposed(char t) { return t == 'T' || t == 't'; }

// Element (i, j) of op(X).
double Op(const Mat& x, char t, int i, int j) { return Transposed(t) ? x(j, i) : x(i, j); }

// Both NA, or within `tolerance` relative to the expected magnitude.
void ExpectSame(double actual, double expected, double tolerance, int i, int j)
{
    if (ISNA(expected) || ISNA(actual)) {
        if (std::isinf(expected))
            EXPECT_EQ(actual, expected) << "(" << i << ", " << j << ")";
        else
            EXPECT_TRUE(std::isnan(actual) && std::isnan(expected))
                << "(" << i << ", " << j << ") " << actual << " vs " << expected;
        return;
    }
    EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::fabs(expected))) << "(" << i << ", " << j << ")";
}

struct Shape {
    int m, n;
};
constexpr Shape kShapes[] = {{1, 1}, {5, 3}, {4, 7}, {40, 2}};

TEST(DenseKernels, ElementwiseAgreeWithNaiveLoops)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const char flags[] = {'N', 'T', 't'};
    for (const Shape s : kShapes) {
        for (const int pad : {0, 3}) {
            for (const char ta : flags) {
                for (const char tb : flags) {
                    SCOPED_TRACE(testing::Message() << s.m << " x " << s.n << " pad " << pad << " " << ta << tb);
                    Mat a = Transposed(ta) ? Mat(s.n, s.m, pad) : Mat(s.m, s.n, pad);
                    Mat b = Transposed(tb) ? Mat(s.n, s.m, pad) : Mat(s.m, s.n, pad);
                    a.Randomize(rng, true);
                    b.Randomize(rng, true);
                    Mat sum(s.m, s.n, pad), difference(s.m, s.n, pad), copy(s.m, s.n, pad), scaled(s.m, s.n, pad);
                    Mat axpy(s.m, s.n, pad);
                    axpy.Randomize(rng, false);
                    const Mat before = axpy;
                    MatAdd(ta, tb, s.m, s.n, a.data(), a.ld, b.data(), b.ld, sum.data(), sum.ld);
                    MatSub(ta, tb, s.m, s.n, a.data(), a.ld, b.data(), b.ld, difference.data(), difference.ld);
                    MatCopy(ta, s.m, s.n, a.data(), a.ld, copy.data(), copy.ld);
                    MatScaleTo(ta, s.m, s.n, -1.5, a.data(), a.ld, scaled.data(), scaled.ld);
                    MatAxpy(ta, s.m, s.n, 0.75, a.data(), a.ld, axpy.data(), axpy.ld);
                    for (int j = 0; j < s.n; ++j) {
                        for (int i = 0; i < s.m; ++i) {
                            const double x = Op(a, ta, i, j);
                            ExpectSame(sum(i, j), x + Op(b, tb, i, j), 0.0, i, j);
                            ExpectSame(difference(i, j), x - Op(b, tb, i, j), 0.0, i, j);
                            ExpectSame(copy(i, j), x, 0.0, i, j);
                            ExpectSame(scaled(i, j), -1.5 * x, 0.0, i, j);
                            ExpectSame(axpy(i, j), before(i, j) + 0.75 * x, 2 * kEpsilon, i, j);
                        }
                    }
                    for (const Mat* r : {&sum, &difference, &copy, &scaled, &axpy})
                        EXPECT_TRUE(r->PaddingIntact());
                }
            }
        }
    }
}

TEST(DenseKernels, ScalarRowAndColumnUpdates)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    std::vector<double> w = RandomValues(rng, 80, false);
    w[2] = 0.0;  // a zero product leaves its column or row alone, NA included
    for (const Shape s : kShapes) {
        for (const int pad : {0, 2}) {
            SCOPED_TRACE(testing::Message() << s.m << " x " << s.n << " pad " << pad);
            Mat m(s.m, s.n, pad);
            m.Randomize(rng, true);
            // Each case's update and the value it gives element (i, j)
            // that held v; a zero addend leaves NA alone.
            auto plus = [](double v, double a) { return a == 0.0 ? v : v + a; };
            struct Case {
                const char* name;
                std::function<void(Mat&)> apply;
                std::function<double(double v, int i, int j)> expected;
            };
            const Case cases[] = {
                {"scale by 0 clears NA too", [](Mat& r) { MatScale(r.rows, r.cols, 0.0, r.data(), r.ld); },
                 [](double, int, int) { return 0.0; }},
                {"scale by 1 leaves NA", [](Mat& r) { MatScale(r.rows, r.cols, 1.0, r.data(), r.ld); },
                 [](double v, int, int) { return v; }},
                {"scale by 2.5", [](Mat& r) { MatScale(r.rows, r.cols, 2.5, r.data(), r.ld); },
                 [](double v, int, int) { return 2.5 * v; }},
                {"fill", [](Mat& r) { MatFill(r.rows, r.cols, -4.0, r.data(), r.ld); },
                 [](double, int, int) { return -4.0; }},
                {"add scalar", [](Mat& r) { MatAddScalar(r.rows, r.cols, 0.5, r.data(), r.ld); },
                 [](double v, int, int) { return v + 0.5; }},
                {"add -0", [](Mat& r) { MatAddScalar(r.rows, r.cols, -0.0, r.data(), r.ld); },
                 [](double v, int, int) { return v; }},
                {"columns", [&](Mat& r) { MatAddScaledToColumns(r.rows, r.cols, 2.0, w.data(), 2, r.data(), r.ld); },
                 [&](double v, int, int j) { return plus(v, 2.0 * w[static_cast<size_t>(2 * j)]); }},
                {"rows", [&](Mat& r) { MatAddScaledToRows(r.rows, r.cols, 2.0, w.data(), 1, r.data(), r.ld); },
                 [&](double v, int i, int) { return plus(v, 2.0 * w[static_cast<size_t>(i)]); }},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                Mat r = m;
                c.apply(r);
                for (int j = 0; j < s.n; ++j)
                    for (int i = 0; i < s.m; ++i)
                        ExpectSame(r(i, j), c.expected(m(i, j), i, j), kEpsilon, i, j);
                EXPECT_TRUE(r.PaddingIntact());
            }
        }
    }
}

TEST(DenseKernels, SymmetrizeAndBilinearForm)
{
    double a[] = {1.0, 4.0, 2.0, 3.0};  // [[1, 2], [4, 3]] by columns
    MatSymmetrize(2, 0.5, a, 2);
    EXPECT_EQ(std::vector<double>(a, a + 4), (std::vector<double>{1.0, 3.0, 3.0, 3.0}));

    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    for (const double alpha : {1.0, 0.5, 0.0, -2.0}) {
        Mat s(6, 6, 1);
        s.Randomize(rng, false);
        const Mat original = s;
        MatSymmetrize(6, alpha, s.data(), s.ld);
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 6; ++i)
                ExpectSame(s(i, j), alpha * (original(i, j) + original(j, i)), kEpsilon, i, j);
        EXPECT_TRUE(s.PaddingIntact());
    }

    // Both sides of the switch to BLAS dot products, with strided x and y.
    for (const int m : {0, 1, 35, 36, 90}) {
        const int n = 5;
        Mat a2(m, n, 2);
        a2.Randomize(rng, false);
        const std::vector<double> x = RandomValues(rng, 2 * m + 1, false);
        const std::vector<double> y = RandomValues(rng, 3 * n, false);
        long double expected = 0.0L, magnitude = 0.0L;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i) {
                const long double term = static_cast<long double>(x[2 * i]) * a2(i, j) * y[3 * j];
                expected += term;
                magnitude += std::fabs(term);
            }
        EXPECT_NEAR(MatBilinearForm(m, n, a2.data(), a2.ld, x.data(), 2, y.data(), 3), static_cast<double>(expected),
                    4.0 * (m + n) * kEpsilon * static_cast<double>(magnitude))
            << "m " << m;
    }
    EXPECT_EQ(MatBilinearForm(3, 0, a, 3, a, 1, a, 1), 0.0);
}

TEST(DenseKernels, Triangles)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const Shape shapes[] = {{3, 2}, {2, 4}, {4, 4}, {1, 3}, {5, 1}};
    for (const Shape s : shapes) {
        for (const char uplo : {'U', 'u', 'L', 'x'}) {
            const bool upper = uplo == 'U' || uplo == 'u';
            SCOPED_TRACE(testing::Message() << s.m << " x " << s.n << " uplo " << uplo);
            Mat a(s.m, s.n, 2);
            a.Randomize(rng, true);

            for (const char diag : {'N', 'U', 'u'}) {
                const bool unit = diag != 'N';
                Mat b(s.m, s.n, 1);
                b.Randomize(rng, false);
                MatExtractTriangle(uplo, diag, s.m, s.n, a.data(), a.ld, b.data(), b.ld);
                for (int j = 0; j < s.n; ++j)
                    for (int i = 0; i < s.m; ++i) {
                        const bool inside = upper ? i < j : i > j;
                        const double expected = i == j ? (unit ? 1.0 : a(i, j)) : inside ? a(i, j) : 0.0;
                        ExpectSame(b(i, j), expected, 0.0, i, j);
                    }
                EXPECT_TRUE(b.PaddingIntact());
            }

            for (const char uploB : {'U', 'l'}) {
                const bool same = upper == (uploB == 'U');
                const int order = std::max(s.m, s.n);
                Mat b(order, order, 1);
                b.Randomize(rng, false);
                const Mat before = b;
                MatCopyTriangle(uplo, s.m, s.n, a.data(), a.ld, uploB, b.data(), b.ld);
                Mat expected = before;
                for (int j = 0; j < s.n; ++j)
                    for (int i = 0; i < s.m; ++i)
                        if (upper ? i <= j : i >= j)
                            (same ? expected(i, j) : expected(j, i)) = a(i, j);
                for (int j = 0; j < order; ++j)
                    for (int i = 0; i < order; ++i)
                        ExpectSame(b(i, j), expected(i, j), 0.0, i, j);
                EXPECT_TRUE(b.PaddingIntact());
            }

            Mat f = a;
            MatFillTriangle(uplo, s.m, s.n, -7.0, f.data(), f.ld);
            for (int j = 0; j < s.n; ++j)
                for (int i = 0; i < s.m; ++i)
                    ExpectSame(f(i, j), (upper ? i < j : i >= j) ? -7.0 : a(i, j), 0.0, i, j);
            EXPECT_TRUE(f.PaddingIntact());
        }
    }
}

} // namespace
