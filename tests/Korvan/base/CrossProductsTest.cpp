#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CrossProductTasks.h"
#include "CrossProductTiles.h"
#include "CrossProducts.h"
#include "KernelTestSupport.h"
#include "MomentMatrices.h"

namespace {

// Sums over a few thousand rows agree with the long-double reference to
// far better than this, relative to the largest element.
constexpr double kTolerance = 1e-12;

class CrossProductsTest : public KernelTest {};

// The weighted cross product sum_k W(k) a(k) b(k) over n logical rows.
template <class A, class B>
long double WeightedSum(const RowsAndWeights& rw, int n, A a, B b)
{
    long double sum = 0.0L;
    for (long k = 0; k < n; ++k)
        sum += rw.Weight(k) * a(k) * b(k);
    return sum;
}

long double WeightTotal(const RowsAndWeights& rw, int n)
{
    return WeightedSum(rw, n, [](long) { return 1.0L; }, [](long) { return 1.0L; });
}

void ExpectPackedNear(const PackedSym& s, const std::vector<long double>& expected, double scale, const std::string& what)
{
    for (long i = 0; i < s.Size(); ++i)
        EXPECT_NEAR(s.Data()[i], static_cast<double>(expected[static_cast<size_t>(i)]), kTolerance * scale)
            << what << ", stored element " << i;
}

TEST_F(CrossProductsTest, GroupInnerMatchesNaiveSumsInEveryThreading)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    constexpr int kRows = 7001, kCols = 7, kN = 6003;
    TestColumns x(rng, kRows, kCols);
    GroupMatrix X = x.Group();
    struct {
        int bits; // rows list, weights, weight list
        double p;
        int skip;
        double alpha, beta;
    } const cases[] = {
        {0, 1.0, 0, 1.0, 0.0}, {1, 1.0, 0, 2.0, 0.5}, {2, -1.0, 0, 1.0, 1.0}, {3, 2.0, 2, 1.0, -1.0},
        {7, 0.5, 0, 0.5, 0.0}, {6, 1.5, 1, 1.0, 2.0}, {3, 0.0, 6, 1.0, 0.0}, {2, 1.0, 3, 1.0, 0.0},
    };
    for (const auto& c : cases) {
        RowsAndWeights rw = MakeRowsAndWeights(rng, kRows, kN, c.bits, c.p);
        const int n = rw.n;
        PackedSym old(kCols);
        FillRandom(rng, old);
        std::vector<long double> expected(static_cast<size_t>(old.Size()));
        for (int j = 0; j < kCols; ++j) {
            for (int i = j; i < kCols; ++i) {
                const long double moment = WeightedSum(
                    rw, n, [&](long k) { return x.At(rw.Row(k), i); }, [&](long k) { return x.At(rw.Row(k), j); });
                const double before = old(i, j);
                expected[static_cast<size_t>(PackedIndex(kCols, i, j))] =
                    j < kCols - c.skip ? c.alpha * moment + c.beta * before : before;
            }
        }
        for (Threading mode : kAllThreadings) {
            ScopedThreading threading(mode);
            const std::string what = std::string(ThreadingName(mode)) + ", case bits " + std::to_string(c.bits) +
                                     " p " + std::to_string(c.p) + " skip " + std::to_string(c.skip);
            PackedSym s = old.Clone();
            double total = -1.0;
            GroupInner(s, X, rw.Rows(), rw.W(), rw.WRows(), c.p, c.skip, c.alpha, c.beta, &total);
            ASSERT_EQ(ErrorCode(), 0) << what;
            ExpectPackedNear(s, expected, Magnitude(expected), what);
            // The trailing block is not touched at all.
            for (int j = kCols - c.skip; j < kCols; ++j)
                for (int i = j; i < kCols; ++i)
                    EXPECT_EQ(s(i, j), old(i, j)) << what;
            EXPECT_NEAR(total, static_cast<double>(WeightTotal(rw, n)), kTolerance * n) << what;
        }
    }
}

TEST_F(CrossProductsTest, TileKernelMatchesNaiveSumsOnEveryInstructionSet)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    struct {
        int k, m, skip;
        bool weighted;
        double beta;
    } const cases[] = {
        {1, 1, 0, false, 0.0},  {2, 7, 0, true, -0.5},   {5, 130, 2, false, 1.0}, {7, 1001, 1, true, 0.0},
        {11, 333, 0, true, 2.0}, {13, 64, 5, false, -1.0}, {3, 30001, 0, true, 0.5}, // more rows than one step
    };
    const TileIsa best = BestTileIsa();
    for (TileIsa isa : {TileIsa::Baseline, TileIsa::Avx2, TileIsa::Avx512}) {
        if (isa > best)
            continue;
        for (const auto& c : cases) {
            const int ld = c.m + 3, order = c.k + 1;
            DblMatrix block(ld, c.k);
            FillRandom(rng, block);
            std::vector<double> w = RandomWeights(rng, c.m);
            PackedSym old(order);
            FillRandom(rng, old);
            std::vector<long double> expected(size_t(old.Size()));
            for (long e = 0; e < old.Size(); ++e)
                expected[size_t(e)] = old.Data()[e];
            for (int j = 0; j < c.k - c.skip; ++j)
                for (int i = j; i < c.k; ++i) {
                    long double sum = 0.0L;
                    for (int r = 0; r < c.m; ++r)
                        sum += (c.weighted ? w[size_t(r)] : 1.0L) * block(r, i) * block(r, j);
                    expected[size_t(PackedIndex(order, i, j))] = 1.5L * sum + c.beta * old(i, j);
                }
            PackedSym s = old.Clone();
            PackedColumnsAccumulateWith(isa, c.k, c.m, 1.5, block.Data(), ld, c.beta, s.Data(), order, c.skip,
                                        c.weighted ? w.data() : nullptr);
            ExpectPackedNear(s, expected, Magnitude(expected),
                             "instruction set " + std::to_string(int(isa)) + ", k " + std::to_string(c.k) + ", m " +
                                 std::to_string(c.m));
        }
    }
}

TEST_F(CrossProductsTest, TaskPartsFollowThePartCountAndTheLeastRowsPerPart)
{
    StartThreadSettings(4);
    struct {
        int n, minRows, parts;
    } const cases[] = {
        {6000, 1666, 3}, // 60000 / (4 x 9) rows at least per part
        {1000, 1666, 1},
        {6000, 10, 4},
        {3, 1, 3}, // no least rows: at most one part per row
        {0, 1, 1},
    };
    for (const auto& c : cases) {
        TaskRowParts parts;
        parts.Divide(c.n, c.minRows);
        ASSERT_EQ(parts.count, c.parts) << c.n << " rows";
        EXPECT_EQ(parts.parts[0].first, 0);
        EXPECT_EQ(parts.parts[c.parts - 1].last, c.n - 1);
        for (int i = 1; i < c.parts; ++i)
            EXPECT_EQ(parts.parts[i].first, parts.parts[i - 1].last + 1);
    }

    // Inside a running task there is one part.
    class Idle : public ThreadedTaskOmp {
    protected:
        void RunPart(int, int64_t) override {}
    } running;
    running.Begin();
    TaskRowParts nested;
    nested.Divide(6000, 10);
    running.RunParts();
    EXPECT_EQ(nested.count, 1);
    StopThreadSettings();
}

TEST_F(CrossProductsTest, EmptyOperandsAndBetaRules)
{
    TestColumns x(rng, 50, 3);
    GroupMatrix X = x.Group();
    PackedSym old(3);
    FillRandom(rng, old);
    std::vector<int> none;
    IntVector noRows = ListOf(none);

    // No columns: S as it was, even with beta 0.
    PackedSym s = old.Clone();
    GroupInner(s, GroupMatrix(), nullptr, nullptr, nullptr, 1.0, 0, 1.0, 0.0, nullptr);
    EXPECT_EQ(s(0, 0), old(0, 0));

    // No rows: beta still applies and the total is 0.
    s = old.Clone();
    double total = -1.0;
    GroupInner(s, X, &noRows, nullptr, nullptr, 1.0, 0, 1.0, 0.5, &total);
    EXPECT_EQ(s(2, 1), 0.5 * old(2, 1));
    EXPECT_EQ(total, 0.0);

    // beta 0 does not read the old values: NA does not survive.
    s.Fill(kNaValue);
    GroupInner(s, X, nullptr, nullptr, nullptr, 1.0, 0, 1.0, 0.0, &total);
    for (long i = 0; i < s.Size(); ++i)
        EXPECT_FALSE(ISNA(s.Data()[i]));
    EXPECT_EQ(total, 50.0);

    // A missing column reads as NA.
    GroupMatrix withHole = X;
    withHole.MakeOwned();
    withHole.Columns()[1] = nullptr;
    GroupInner(s, withHole, nullptr, nullptr, nullptr, 1.0, 0, 1.0, 0.0, nullptr);
    EXPECT_TRUE(ISNA(s(1, 0)));
    EXPECT_TRUE(ISNA(s(2, 1)));
    EXPECT_FALSE(ISNA(s(2, 0)));

    // GroupInnerXb with no X columns scales S by beta.
    s = old.Clone();
    DblMatrix noB(0, 3);
    GroupInnerXb(s, GroupMatrix(), nullptr, noB, nullptr, nullptr, nullptr, nullptr, 1.0, 1.0, 2.0, nullptr, nullptr);
    EXPECT_EQ(s(1, 0), 2.0 * old(1, 0));
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(CrossProductsTest, MismatchedOperandsRaiseTheInternalErrorAndLeaveTheResult)
{
    TestColumns x(rng, 40, 3);
    GroupMatrix X = x.Group();
    std::vector<double> shortWeights(10, 1.0);
    DblVector w = VectorOf(shortWeights);
    PackedSym wrongOrder(2), s(3);
    wrongOrder.Fill(7.0);
    s.Fill(7.0);
    GroupInner(wrongOrder, X, nullptr, nullptr, nullptr, 1.0, 0, 1.0, 0.0, nullptr);
    EXPECT_EQ(ErrorCode(), kErrInternal);
    EXPECT_EQ(wrongOrder(1, 1), 7.0);
    ResetErrorRecord(CurrentError());
    GroupInner(s, X, nullptr, &w, nullptr, 1.0, 0, 1.0, 0.0, nullptr);
    EXPECT_EQ(ErrorCode(), kErrInternal);
    EXPECT_EQ(s(2, 0), 7.0);
}

TEST_F(CrossProductsTest, ShiftedMomentsAndColumnSumsMatchNaiveSums)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    constexpr int kRows = 5000, kCols = 3, kN = 4500;
    TestColumns x(rng, kRows, kCols);
    GroupMatrix X = x.Group();
    std::vector<double> shiftValues = {0.25, -0.5, 3.0};
    DblVector shift = VectorOf(shiftValues);
    for (int bits : {0, 3, 7}) {
        RowsAndWeights rw = MakeRowsAndWeights(rng, kRows, kN, bits, -0.5);
        const int n = rw.n;
        auto shifted = [&](int j) { return [&, j](long k) { return x.At(rw.Row(k), j) - shiftValues[size_t(j)]; }; };
        PackedSym old(kCols);
        FillRandom(rng, old);
        std::vector<long double> expected(static_cast<size_t>(old.Size())), sums(kCols);
        for (int j = 0; j < kCols; ++j) {
            sums[size_t(j)] = WeightedSum(rw, n, shifted(j), [](long) { return 1.0L; });
            for (int i = j; i < kCols; ++i)
                expected[size_t(PackedIndex(kCols, i, j))] = WeightedSum(rw, n, shifted(i), shifted(j)) + 2 * old(i, j);
        }
        for (Threading mode : kAllThreadings) {
            ScopedThreading threading(mode);
            const std::string what = std::string(ThreadingName(mode)) + ", bits " + std::to_string(bits);
            PackedSym s = old.Clone();
            std::vector<double> sumValues(kCols, kNaValue);
            DblVector columnSums = VectorOf(sumValues);
            double total = 0.0;
            GroupInnerWithShift(s, X, rw.Rows(), shift, rw.W(), rw.WRows(), rw.p, 1.0, 2.0, &total, &columnSums);
            ExpectPackedNear(s, expected, Magnitude(expected), what);
            for (int j = 0; j < kCols; ++j)
                EXPECT_NEAR(sumValues[size_t(j)], static_cast<double>(sums[size_t(j)]), kTolerance * Magnitude(expected))
                    << what;
            EXPECT_NEAR(total, static_cast<double>(WeightTotal(rw, n)), kTolerance * n) << what;
        }
    }
}

TEST_F(CrossProductsTest, ResidualMomentsMatchNaiveSums)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    constexpr int kRows = 3000, kF = 3, kG = 2, kN = 2600;
    TestColumns x(rng, kRows, kF), y(rng, kRows + 50, kG);
    GroupMatrix X = x.Group(), Y = y.Group();
    DblMatrix b(kF, kG);
    FillRandom(rng, b);
    struct {
        int bits;
        bool withY, withQ;
    } const cases[] = {{0, true, true}, {3, true, true}, {7, false, true}, {1, false, false}, {2, true, false}};
    for (const auto& c : cases) {
        RowsAndWeights rw = MakeRowsAndWeights(rng, kRows, kN, c.bits, 2.0);
        const int n = rw.n;
        // Y is read through a list of its own, in step with X's rows.
        std::vector<int> yrowValues = RandomRows(rng, kRows + 50, n);
        IntVector yrows = ListOf(yrowValues);
        auto residual = [&](int i) {
            return [&, i](long k) {
                long double e = 0.0L;
                for (int l = 0; l < kF; ++l)
                    e += static_cast<long double>(x.At(rw.Row(k), l)) * b(l, i);
                return c.withY ? e - y.At(yrowValues[size_t(k)], i) : e;
            };
        };
        PackedSym old(kG);
        FillRandom(rng, old);
        std::vector<long double> expected(size_t(old.Size())), q;
        for (int j = 0; j < kG; ++j)
            for (int i = j; i < kG; ++i)
                expected[size_t(PackedIndex(kG, i, j))] = 0.5 * WeightedSum(rw, n, residual(i), residual(j)) - old(i, j);
        for (int i = 0; i < kG; ++i)
            for (int l = 0; l < kF; ++l)
                q.push_back(WeightedSum(rw, n, [&](long k) { return x.At(rw.Row(k), l); }, residual(i)));
        for (Threading mode : kAllThreadings) {
            ScopedThreading threading(mode);
            const std::string what = std::string(ThreadingName(mode)) + ", bits " + std::to_string(c.bits) +
                                     (c.withY ? " with Y" : "") + (c.withQ ? " with Q" : "");
            PackedSym s = old.Clone();
            DblMatrix qOut(kF, kG);
            qOut.Data()[0] = kNaValue;
            double total = 0.0;
            GroupInnerXb(s, X, rw.Rows(), b, c.withY ? &Y : nullptr, &yrows, rw.W(), rw.WRows(), rw.p, 0.5, -1.0,
                         &total, c.withQ ? &qOut : nullptr);
            ASSERT_EQ(ErrorCode(), 0) << what;
            ExpectPackedNear(s, expected, Magnitude(expected), what);
            if (c.withQ) {
                for (int i = 0; i < kG; ++i)
                    for (int l = 0; l < kF; ++l)
                        EXPECT_NEAR(qOut(l, i), static_cast<double>(q[size_t(i * kF + l)]), kTolerance * Magnitude(q))
                            << what;
            }
            EXPECT_NEAR(total, static_cast<double>(WeightTotal(rw, n)), kTolerance * n) << what;
        }
    }
}

TEST_F(CrossProductsTest, WeightedCrossProductOfADenseMatrixInBothBranches)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    struct {
        int rows, cols;
    } const cases[] = {{50, 3}, {10, 25}, {3000, 25}};
    for (const auto& c : cases) {
        DblMatrix a(c.rows, c.cols);
        FillRandom(rng, a);
        std::vector<double> weights = RandomWeights(rng, c.rows);
        DblVector w = VectorOf(weights);
        PackedSym s(c.cols);
        FillRandom(rng, s);
        std::vector<long double> expected(size_t(s.Size()));
        for (int j = 0; j < c.cols; ++j) {
            for (int i = j; i < c.cols; ++i) {
                long double sum = 0.0L;
                for (int r = 0; r < c.rows; ++r)
                    sum += static_cast<long double>(weights[size_t(r)]) * a(r, i) * a(r, j);
                expected[size_t(PackedIndex(c.cols, i, j))] = 1.5L * sum + 0.25L * s(i, j);
            }
        }
        AddWeightedCrossProduct(s, a, w, 1.5, 0.25);
        ExpectPackedNear(s, expected, Magnitude(expected), std::to_string(c.rows) + " x " + std::to_string(c.cols));
    }
}

TEST_F(CrossProductsTest, CenteredMomentsSurviveALargeOffset)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    constexpr int kRows = 3000, kCols = 3;
    TestColumns x(rng, kRows, kCols);
    for (int j = 0; j < kCols; ++j)
        for (int r = 0; r < kRows; ++r)
            x.At(r, j) += 1e6 * (j + 1);
    GroupMatrix X = x.Group();
    RowsAndWeights rw = MakeRowsAndWeights(rng, kRows, 2500, 3, 1.0);
    const int n = 2500;
    const long double total = WeightTotal(rw, n);
    std::vector<long double> mean(kCols), expected;
    for (int j = 0; j < kCols; ++j)
        mean[size_t(j)] = WeightedSum(rw, n, [&](long k) { return x.At(rw.Row(k), j); }, [](long) { return 1.0L; }) /
                          total;
    expected.resize(size_t(kCols * (kCols + 1) / 2));
    for (int j = 0; j < kCols; ++j)
        for (int i = j; i < kCols; ++i)
            expected[size_t(PackedIndex(kCols, i, j))] =
                WeightedSum(
                    rw, n, [&](long k) { return x.At(rw.Row(k), i) - mean[size_t(i)]; },
                    [&](long k) { return x.At(rw.Row(k), j) - mean[size_t(j)]; }) /
                (total - 1);
    for (Threading mode : kAllThreadings) {
        ScopedThreading threading(mode);
        PackedSym s(kCols);
        std::vector<double> meanValues(kCols);
        DblVector means = VectorOf(meanValues);
        const double divisor = GroupCovariance(s, X, rw.Rows(), rw.W(), rw.WRows(), rw.p, false, nullptr, &means);
        EXPECT_NEAR(divisor, static_cast<double>(total - 1), 1e-9) << ThreadingName(mode);
        // The moments are about 1/12 while the data are about 1e6: ten
        // correct digits need the centering correction.
        ExpectPackedNear(s, expected, 1e2, ThreadingName(mode));
        for (int j = 0; j < kCols; ++j)
            EXPECT_NEAR(meanValues[size_t(j)], static_cast<double>(mean[size_t(j)]), 1e-9) << ThreadingName(mode);
    }
}

TEST_F(CrossProductsTest, CovarianceDivisorRules)
{
    TestColumns x(rng, 10, 2);
    GroupMatrix X = x.Group();
    std::vector<int> one = {4}, none;
    IntVector oneRow = ListOf(one), noRow = ListOf(none);
    PackedSym s(2);
    std::vector<double> meanValues(2, kNaValue);
    DblVector means = VectorOf(meanValues);

    // One observation, centered: divisor 0; no observation: -1 and all NA.
    EXPECT_EQ(GroupCovariance(s, X, &oneRow, nullptr, nullptr, 1.0, false, nullptr, nullptr), 0.0);
    EXPECT_EQ(GroupCovariance(s, X, &noRow, nullptr, nullptr, 1.0, false, nullptr, nullptr), -1.0);
    for (long i = 0; i < s.Size(); ++i)
        EXPECT_TRUE(ISNA(s.Data()[i]));

    // Raw moments: means 0 and the divisor is the row count.
    EXPECT_EQ(GroupCovariance(s, X, nullptr, nullptr, nullptr, 1.0, true, nullptr, &means), 10.0);
    EXPECT_EQ(meanValues, std::vector<double>(2, 0.0));
    double cross = 0.0;
    for (int r = 0; r < 10; ++r)
        cross += x.At(r, 0) * x.At(r, 1);
    EXPECT_NEAR(s(1, 0) * 10.0, cross, 1e-13);

    // With the total asked for, S is not divided and the total comes back.
    PackedSym undivided(2);
    double total = 0.0;
    EXPECT_EQ(GroupCovariance(undivided, X, nullptr, nullptr, nullptr, 1.0, true, &total, nullptr), 10.0);
    EXPECT_EQ(total, 10.0);
    EXPECT_NEAR(undivided(1, 1), s(1, 1) * 10.0, 1e-13);
}

TEST_F(CrossProductsTest, PartialMomentsMatchNaiveRegressionResiduals)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    constexpr int kRows = 2500, kF = 2, kC = 3, kN = 2000;
    TestColumns x(rng, kRows, kF), z(rng, kRows, kC);
    GroupMatrix X = x.Group(), Z = z.Group();
    RowsAndWeights rw = MakeRowsAndWeights(rng, kRows, kN, 3, 1.0);

    // The normal equations in long double, solved by Gaussian elimination.
    long double zz[kC][kC + kF];
    for (int a = 0; a < kC; ++a) {
        for (int c = 0; c < kC; ++c)
            zz[a][c] = WeightedSum(rw, kN, [&](long k) { return z.At(rw.Row(k), a); },
                                   [&](long k) { return z.At(rw.Row(k), c); });
        for (int f = 0; f < kF; ++f)
            zz[a][kC + f] = WeightedSum(rw, kN, [&](long k) { return z.At(rw.Row(k), a); },
                                        [&](long k) { return x.At(rw.Row(k), f); });
    }
    const long double zzCopy00 = zz[0][0];
    for (int p = 0; p < kC; ++p)
        for (int r = p + 1; r < kC; ++r) {
            const long double factor = zz[r][p] / zz[p][p];
            for (int c = p; c < kC + kF; ++c)
                zz[r][c] -= factor * zz[p][c];
        }
    long double coef[kC][kF];
    for (int f = 0; f < kF; ++f)
        for (int p = kC - 1; p >= 0; --p) {
            long double v = zz[p][kC + f];
            for (int c = p + 1; c < kC; ++c)
                v -= zz[p][c] * coef[c][f];
            coef[p][f] = v / zz[p][p];
        }
    auto residual = [&](int f) {
        return [&, f](long k) {
            long double e = x.At(rw.Row(k), f);
            for (int c = 0; c < kC; ++c)
                e -= coef[c][f] * z.At(rw.Row(k), c);
            return e;
        };
    };
    PackedSym old(kF);
    FillRandom(rng, old);
    std::vector<long double> expected(size_t(old.Size()));
    for (int j = 0; j < kF; ++j)
        for (int i = j; i < kF; ++i)
            expected[size_t(PackedIndex(kF, i, j))] = WeightedSum(rw, kN, residual(i), residual(j)) + old(i, j);

    for (Threading mode : kAllThreadings) {
        ScopedThreading threading(mode);
        PackedSym s = old.Clone(), factor(kC);
        DblMatrix b(kC, kF);
        double total = 0.0;
        ASSERT_TRUE(GroupInnerPartial(s, X, rw.Rows(), Z, rw.Rows(), rw.W(), rw.WRows(), rw.p, 1.0, 1.0, &total, &b,
                                      &factor));
        ExpectPackedNear(s, expected, Magnitude(expected), ThreadingName(mode));
        for (int c = 0; c < kC; ++c)
            for (int f = 0; f < kF; ++f)
                EXPECT_NEAR(b(c, f), static_cast<double>(coef[c][f]), 1e-12) << ThreadingName(mode);
        EXPECT_NEAR(factor(0, 0) * factor(0, 0), static_cast<double>(zzCopy00), 1e-12 * kN);
        EXPECT_NEAR(total, static_cast<double>(WeightTotal(rw, kN)), 1e-9);
    }

    // Collinear Z: false and S as it was.
    for (int r = 0; r < kRows; ++r)
        z.At(r, 2) = 2.0 * z.At(r, 0) - z.At(r, 1);
    PackedSym s = old.Clone();
    EXPECT_FALSE(GroupInnerPartial(s, X, nullptr, Z, nullptr, nullptr, nullptr, 1.0, 1.0, 0.0, nullptr, nullptr,
                                   nullptr));
    EXPECT_EQ(s(1, 0), old(1, 0));

    // Without Z columns it is the plain cross product.
    PackedSym plain(kF), inner(kF);
    ASSERT_TRUE(GroupInnerPartial(plain, X, nullptr, GroupMatrix(), nullptr, nullptr, nullptr, 1.0, 1.0, 0.0, nullptr,
                                  nullptr, nullptr));
    GroupInner(inner, X, nullptr, nullptr, nullptr, 1.0, 0, 1.0, 0.0, nullptr);
    EXPECT_EQ(plain(1, 0), inner(1, 0));
}

} // namespace
