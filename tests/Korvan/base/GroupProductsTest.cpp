#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GroupProducts.h"
#include "KernelTestSupport.h"

namespace {

// Relative to the largest expected magnitude.
constexpr double kTolerance = 1e-12;

class GroupProductsTest : public KernelTest {};

std::string What(Threading mode, int bits) { return std::string(ThreadingName(mode)) + ", bits " + std::to_string(bits); }

TEST_F(GroupProductsTest, GroupMultMatchesNaiveSumsInEveryThreading)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    constexpr int kRows = 6000, kN = 5000;
    struct {
        int kx, ky, bits;
        bool yList;
        double p, alpha, beta;
    } const cases[] = {
        {3, 2, 0, false, 1.0, 1.0, 0.0},  {3, 2, 3, true, 2.0, 2.0, 0.5}, {2, 3, 7, true, -1.0, 1.0, 1.0},
        {2, 3, 6, false, 0.5, -1.0, 0.0}, {1, 1, 1, true, 1.0, 1.0, -2.0},
    };
    for (const auto& c : cases) {
        TestColumns x(rng, kRows, c.kx), y(rng, kRows, c.ky);
        GroupMatrix X = x.Group(), Y = y.Group();
        RowsAndWeights rw = MakeRowsAndWeights(rng, kRows, kN, c.bits, c.p);
        std::vector<int> yrowValues = RandomRows(rng, kRows, rw.n);
        IntVector yrows = ListOf(yrowValues);
        auto yRow = [&](long k) { return c.yList ? yrowValues[size_t(k)] : rw.Row(k); };
        DblMatrix old(c.kx, c.ky);
        FillRandom(rng, old);
        std::vector<long double> expected;
        for (int j = 0; j < c.ky; ++j)
            for (int i = 0; i < c.kx; ++i) {
                long double sum = 0.0L;
                for (long k = 0; k < rw.n; ++k)
                    sum += rw.Weight(k) * x.At(rw.Row(k), i) * y.At(yRow(k), j);
                expected.push_back(c.alpha * sum + c.beta * old(i, j));
            }
        for (Threading mode : kAllThreadings) {
            ScopedThreading threading(mode);
            DblMatrix r = old.Clone();
            // Without its own list Y is read through X's.
            GroupMult(r, X, rw.Rows(), Y, c.yList ? &yrows : rw.Rows(), rw.W(), rw.WRows(), rw.p, c.alpha, c.beta);
            ASSERT_EQ(ErrorCode(), 0) << What(mode, c.bits);
            for (int j = 0; j < c.ky; ++j)
                for (int i = 0; i < c.kx; ++i)
                    EXPECT_NEAR(r(i, j), static_cast<double>(expected[size_t(j * c.kx + i)]),
                                kTolerance * Magnitude(expected))
                        << What(mode, c.bits) << " " << c.kx << "x" << c.ky;
        }
    }
}

TEST_F(GroupProductsTest, EmptyOperandsLeaveTheResultsAsTheyWere)
{
    TestColumns x(rng, 20, 2);
    GroupMatrix X = x.Group();
    std::vector<double> bValues = {1.0, 2.0};
    DblVector b = VectorOf(bValues);

    DblMatrix r(2, 0);
    GroupMult(r, X, nullptr, GroupMatrix(), nullptr, nullptr, nullptr, 1.0, 1.0, 0.0);
    DblMatrix r2(0, 2);
    GroupMult(r2, GroupMatrix(), nullptr, X, nullptr, nullptr, nullptr, 1.0, 1.0, 0.0);

    std::vector<double> yValues(20, kNaValue);
    DblVector y = VectorOf(yValues);
    GroupMatVec(y, nullptr, GroupMatrix(20, 0), nullptr, b, 1.0, 0.0);
    EXPECT_TRUE(ISNA(yValues[0]));

    // An empty X scales only the logical rows of Y.
    std::vector<int> listed = {3, 7};
    IntVector rows = ListOf(listed);
    TestColumns target(rng, 20, 2);
    const double before3 = target.At(3, 1), before4 = target.At(4, 1);
    GroupMatrix Y = target.Group();
    GroupMatMat(Y, &rows, GroupMatrix(20, 0), &rows, DblMatrix(0, 2), 1.0, 0.5);
    EXPECT_EQ(target.At(3, 1), 0.5 * before3);
    EXPECT_EQ(target.At(4, 1), before4);

    // GroupInnerXy without columns leaves the total alone; its column
    // means over no rows are not finite.
    double total = -1.0;
    DblVector none;
    GroupInnerXy(none, GroupMatrix(20, 0), nullptr, nullptr, nullptr, 1.0, 1.0, 0.0, &total);
    EXPECT_EQ(total, -1.0);
    std::vector<int> noRows;
    IntVector empty = ListOf(noRows);
    std::vector<double> meanValues(2, 0.0);
    DblVector means = VectorOf(meanValues);
    GroupColumnMeans(means, X, &empty, nullptr, nullptr, 1.0);
    EXPECT_FALSE(std::isfinite(meanValues[0]));
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(GroupProductsTest, MatrixTimesVectorAtListedRows)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    constexpr int kRows = 9000, kCols = 3, kN = 8000;
    TestColumns x(rng, kRows, kCols);
    GroupMatrix X = x.Group();
    std::vector<double> bValues = {0.5, -2.0, 1.25};
    DblVector b = VectorOf(bValues);
    struct {
        bool xList, yList;
        double beta;
    } const cases[] = {{false, false, 0.0}, {true, false, 0.5}, {false, true, 1.0}, {true, true, -1.0}};
    for (const auto& c : cases) {
        const int n = c.xList ? kN : kRows;
        std::vector<int> xrowValues = RandomRows(rng, kRows, kN), yrowValues = RandomRows(rng, kRows + 5, n);
        IntVector xrows = ListOf(xrowValues), yrows = ListOf(yrowValues);
        std::vector<double> start = RandomWeights(rng, kRows + 5);
        if (c.beta == 0.0)
            start[c.yList ? size_t(yrowValues[0]) : 0] = kNaValue;
        for (Threading mode : kAllThreadings) {
            ScopedThreading threading(mode);
            std::vector<double> yValues = start;
            DblVector y = VectorOf(yValues);
            GroupMatVec(y, c.yList ? &yrows : nullptr, X, c.xList ? &xrows : nullptr, b, 2.0, c.beta);
            for (long k = 0; k < n; ++k) {
                const long row = c.xList ? xrowValues[size_t(k)] : k;
                const size_t out = c.yList ? size_t(yrowValues[size_t(k)]) : size_t(k);
                long double expected = c.beta == 0.0 ? 0.0L : c.beta * static_cast<long double>(start[out]);
                for (int j = 0; j < kCols; ++j)
                    expected += 2.0L * bValues[size_t(j)] * x.At(row, j);
                ASSERT_NEAR(yValues[out], static_cast<double>(expected), 1e-14 * 16) << ThreadingName(mode) << " k " << k;
            }
        }
    }
}

TEST_F(GroupProductsTest, TransposeTimesVectorThroughEitherList)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    constexpr int kRows = 500, kCols = 3, kN = 400;
    TestColumns x(rng, kRows, kCols);
    GroupMatrix X = x.Group();
    std::vector<double> yValues = RandomWeights(rng, kRows);
    DblVector y = VectorOf(yValues);
    for (int lists = 0; lists < 4; ++lists) {
        const bool xList = lists & 1, yList = lists & 2;
        const int n = xList ? kN : kRows;
        std::vector<int> xrowValues = RandomRows(rng, kRows, kN), yrowValues = RandomRows(rng, kRows, n);
        IntVector xrows = ListOf(xrowValues), yrows = ListOf(yrowValues);
        std::vector<double> vValues = {1.0, kNaValue, 3.0};
        DblVector v = VectorOf(vValues);
        GroupTMatVec(v, X, xList ? &xrows : nullptr, y, yList ? &yrows : nullptr, -1.0, 0.0);
        for (int j = 0; j < kCols; ++j) {
            long double dot = 0.0L;
            for (long k = 0; k < n; ++k)
                dot += static_cast<long double>(x.At(xList ? xrowValues[size_t(k)] : k, j)) *
                       yValues[size_t(yList ? yrowValues[size_t(k)] : k)];
            EXPECT_NEAR(vValues[size_t(j)], static_cast<double>(-dot), 1e-12) << "lists " << lists;
        }
    }
}

TEST_F(GroupProductsTest, MatrixTimesCoefficientsIntoColumnsAndIntoADenseMatrix)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    constexpr int kRows = 7000, kX = 3, kY = 2, kN = 6000;
    TestColumns x(rng, kRows, kX);
    GroupMatrix X = x.Group();
    DblMatrix b(kX, kY);
    FillRandom(rng, b);
    std::vector<double> centreValues = {0.5, -1.0, 2.0};
    DblVector centres = VectorOf(centreValues);
    for (int bits = 0; bits < 8; ++bits) {
        const bool xList = bits & 1, yList = bits & 2, centred = bits & 4;
        const int n = xList ? kN : kRows;
        std::vector<int> xrowValues = RandomRows(rng, kRows, kN), yrowValues = RandomRows(rng, kRows, n);
        IntVector xrows = ListOf(xrowValues), yrows = ListOf(yrowValues);
        TestColumns start(rng, kRows, kY);
        auto expectedAt = [&](long k, int j, double beta) {
            const long row = xList ? xrowValues[size_t(k)] : k;
            long double sum = 0.0L;
            for (int l = 0; l < kX; ++l)
                sum += (x.At(row, l) - (centred ? centreValues[size_t(l)] : 0.0)) * static_cast<long double>(b(l, j));
            return 1.5L * sum + beta * static_cast<long double>(start.At(yList ? yrowValues[size_t(k)] : k, j));
        };
        for (Threading mode : kAllThreadings) {
            ScopedThreading threading(mode);
            TestColumns target = start;
            GroupMatrix Y = target.Group();
            if (centred)
                GroupMatMatCentered(Y, yList ? &yrows : nullptr, X, xList ? &xrows : nullptr, centres, b, 1.5, -0.5);
            else
                GroupMatMat(Y, yList ? &yrows : nullptr, X, xList ? &xrows : nullptr, b, 1.5, -0.5);
            for (long k = 0; k < n; k += 7)
                for (int j = 0; j < kY; ++j)
                    ASSERT_NEAR(target.At(yList ? yrowValues[size_t(k)] : k, j),
                                static_cast<double>(expectedAt(k, j, -0.5)), 1e-13 * 16)
                        << What(mode, bits) << " k " << k;

            // The same product into a dense n-row matrix.
            if (yList || centred)
                continue;
            DblMatrix r(n, kY);
            FillRandom(rng, r);
            DblMatrix before = r.Clone();
            GroupMatMatToDense(r, X, xList ? &xrows : nullptr, b, 1.5, 2.0);
            for (long k = 0; k < n; k += 7)
                for (int j = 0; j < kY; ++j)
                    ASSERT_NEAR(r(k, j),
                                static_cast<double>(expectedAt(k, j, 0.0) + 2.0L * before(k, j)), 1e-13 * 16)
                        << What(mode, bits) << " dense, k " << k;
        }
    }
}

TEST_F(GroupProductsTest, WeightedColumnSumsTotalsAndMeans)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    constexpr int kRows = 7000, kCols = 3, kN = 6500;
    TestColumns x(rng, kRows, kCols);
    GroupMatrix X = x.Group();
    for (int bits : {0, 1, 2, 3, 7}) {
        RowsAndWeights rw = MakeRowsAndWeights(rng, kRows, kN, bits, -2.0);
        std::vector<long double> sums(kCols);
        long double weightTotal = 0.0L;
        for (long k = 0; k < rw.n; ++k) {
            weightTotal += rw.Weight(k);
            for (int j = 0; j < kCols; ++j)
                sums[size_t(j)] += rw.Weight(k) * x.At(rw.Row(k), j);
        }
        for (Threading mode : kAllThreadings) {
            ScopedThreading threading(mode);
            std::vector<double> vValues = {1.0, 2.0, 3.0};
            DblVector v = VectorOf(vValues);
            double total = 0.0;
            GroupInnerXy(v, X, rw.Rows(), rw.W(), rw.WRows(), rw.p, 3.0, 0.5, &total);
            for (int j = 0; j < kCols; ++j)
                EXPECT_NEAR(vValues[size_t(j)], static_cast<double>(3.0L * sums[size_t(j)] + 0.5L * (j + 1)),
                            kTolerance * rw.n * 16)
                    << What(mode, bits);
            EXPECT_NEAR(total, static_cast<double>(weightTotal), kTolerance * rw.n * 16) << What(mode, bits);

            DblVector means = VectorOf(vValues);
            GroupColumnMeans(means, X, rw.Rows(), rw.W(), rw.WRows(), rw.p);
            for (int j = 0; j < kCols; ++j)
                EXPECT_NEAR(vValues[size_t(j)], static_cast<double>(sums[size_t(j)] / weightTotal), 1e-13)
                    << What(mode, bits);
        }
    }

    // A part without weights counts its rows.
    std::vector<double> vValues(kCols);
    DblVector v = VectorOf(vValues);
    double total = 0.0;
    const IndexRange part{100, 299, 1};
    GroupInnerXy(v, X, nullptr, nullptr, nullptr, 1.0, 1.0, 0.0, &total, &part);
    EXPECT_EQ(total, 200.0);
    long double sum = 0.0L;
    for (int r = 100; r < 300; ++r)
        sum += x.At(r, 2);
    EXPECT_NEAR(vValues[2], static_cast<double>(sum), 1e-12);
}

} // namespace
