#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "DenseReference.h"
#include "ErrorState.h"
#include "MatrixNorms.h"
#include "NumericTestData.h"
#include "RandomLists.h"

namespace {

class MatrixNormsTest : public NumericTest {
protected:
    void SetUp() override
    {
        NumericTest::SetUp();
        rng.seed(TestSeed());
    }
    std::mt19937 rng;
};

} // namespace

TEST_F(MatrixNormsTest, NormsMatchNaiveLoops)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const DblMatrix full = RandomMatrix(rng, 7, 5);
    // A view with a leading dimension larger than its rows.
    const DblMatrix a = full.RowRange(IndexRange{1, 5, 1});
    double oneNorm = 0.0, maxNorm = 0.0, squares = 0.0;
    for (int j = 0; j < a.Cols(); ++j) {
        double column = 0.0;
        for (int i = 0; i < a.Rows(); ++i) {
            column += std::fabs(a(i, j));
            maxNorm = std::fmax(maxNorm, std::fabs(a(i, j)));
            squares += a(i, j) * a(i, j);
        }
        oneNorm = std::fmax(oneNorm, column);
    }
    EXPECT_NEAR(Norm1(a), oneNorm, 1e-13 * oneNorm);
    EXPECT_EQ(NormMax(a), maxNorm);
    EXPECT_NEAR(NormFrobenius(a), std::sqrt(squares), 1e-13 * std::sqrt(squares));

    const Dense s = RandomSymmetric(rng, 6);
    const PackedSym packed = ToPacked(s, 6);
    double frobenius = 0.0;
    for (double x : s)
        frobenius += x * x;
    EXPECT_NEAR(Norm1(packed), NormInf(s, 6, 6), 1e-14);
    EXPECT_NEAR(NormFrobenius(packed), std::sqrt(frobenius), 1e-14);

    BandSym band(5, 1);
    for (int i = 0; i < 5; ++i) {
        band(i, i) = 4.0;
        if (i > 0)
            band(i, i - 1) = -1.5;
    }
    EXPECT_EQ(Norm1(band), 7.0);

    const char* letters[] = {"1", "2", "I", "F", "?", "?"};
    const int types[] = {0, 1, 2, 3, 7, -1};
    for (int k = 0; k < 6; ++k)
        EXPECT_STREQ(NormTypeLetter(types[k]), letters[k]);
}

TEST_F(MatrixNormsTest, OffDiagonalMaximaAndSums)
{
    DblMatrix a(2, 2);
    a(0, 0) = a(1, 1) = 1.0;
    a(0, 1) = a(1, 0) = 5.0;
    int row = 0, column = 0;
    EXPECT_EQ(MaxAbsOffDiagonal(a, row, column), 5.0);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 0);
    a(1, 0) = kNaValue;
    MaxAbsOffDiagonal(a, row, column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 1);
    DblMatrix one(1, 1);
    one(0, 0) = 9.0;
    MaxAbsOffDiagonal(one, row, column);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(column, -1);

    const PackedSym s = ToPacked({1, -7, 2, -7, 3, 4, 2, 4, 5}, 3);
    EXPECT_EQ(MaxAbsOffDiagonal(s), 7.0);
    EXPECT_EQ(RowSumSquares(s, 2), 4.0 + 16.0 + 25.0);
    EXPECT_EQ(RowSumSquares(s, -1), 0.0);
    EXPECT_EQ(SumOfElements(s), 9.0 + 2.0 * (-7.0 + 2.0 + 4.0));
}

TEST_F(MatrixNormsTest, LeadingAndToeplitzQuadraticForms)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int n = 7;
    const Dense s = RandomSymmetric(rng, n);
    const PackedSym packed = ToPacked(s, n);
    for (int m : {1, 4, n}) {
        const std::vector<double> x = RandomValues(rng, m, false);
        double expected = 0.0;
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                expected += x[i] * Elem(s, n, i, j) * x[j];
        EXPECT_NEAR(PackedLeadingQuadForm(packed, ToVector(x)), expected, 1e-12 * (1 + std::fabs(expected))) << m;
    }

    EXPECT_EQ(ToeplitzQuadForm(ToVector({1}), ToVector({3, 9})), 9.0);
    EXPECT_EQ(ToeplitzQuadForm(ToVector({1, 0.5}), ToVector({1, 1})), 3.0);

    const DblVector x = ToVector({1, 2, 3});
    const DblVector g = ToVector({2, 1});
    EXPECT_EQ(ToeplitzQuadForm(x, nullptr, g, nullptr, true), 44.0);
    EXPECT_EQ(ToeplitzQuadForm(x, nullptr, g, nullptr, false), 36.0);
    const IntVector gaps = ToIntVector({1, 2, 4});
    EXPECT_EQ(ToeplitzQuadForm(x, nullptr, g, &gaps, true), 32.0);
    const IntVector consecutive = ToIntVector({5, 6, 7});
    EXPECT_EQ(ToeplitzQuadForm(x, nullptr, g, &consecutive, true), 44.0);
    EXPECT_EQ(g[0], 2.0);
}

TEST_F(MatrixNormsTest, ToeplitzFormOverPositionsMatchesTheFullMatrix)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const std::vector<double> values = RandomValues(rng, 12, false);
    const std::vector<int> positions = {0, 2, 3, 5, 8, 9, 11};
    const std::vector<int> observations = {0, 1, 3, 4, 5, 8, 9};
    const std::vector<double> g = {0, 0.5, NAN, -1, 0, 0};
    const int count = static_cast<int>(positions.size());
    // The naive e'Te over observation lags (only lags below 4 count; lag 0
    // has coefficient 0, so lag 2's NaN is the only one that spreads).
    for (bool symmetric : {false, true}) {
        double expected = 0.0;
        bool sawNan = false;
        for (int j = 0; j < count; ++j)
            for (int k = j + 1; k < count; ++k) {
                const int lag = observations[k] - observations[j];
                if (lag >= 4 || k - j < 1)
                    continue;
                if (std::isnan(g[lag]))
                    sawNan = true;
                else
                    expected += (symmetric ? 2.0 : 1.0) * g[lag] * values[positions[j]] * values[positions[k]];
            }
        const IntVector positionList = ToIntVector(positions);
        const IntVector observationList = ToIntVector(observations);
        const double got =
            ToeplitzQuadForm(ToVector(values), &positionList, ToVector(g), &observationList, symmetric);
        if (sawNan)
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_NEAR(got, expected, 1e-12 * (1 + std::fabs(expected)));
    }
}

TEST_F(MatrixNormsTest, ResidualSumOfSquaresInBlocks)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int rows = 2600;
    const int k = 3;
    std::vector<std::vector<double>> columns;
    for (int j = 0; j < k; ++j)
        columns.push_back(RandomValues(rng, rows, false));
    GroupMatrix x(rows, k);
    for (int j = 0; j < k; ++j)
        x.Columns()[j] = columns[j].data();
    std::vector<int> listed;
    for (int t = 0; t < rows; t += 1)
        if (t % 13 != 0)
            listed.push_back(t);
    const int m = static_cast<int>(listed.size()); // about 2,400: three blocks
    const IntVector rowList = ToIntVector(listed);
    const DblVector y = FromValues(RandomValues(rng, m, false));
    std::vector<double> weights = RandomValues(rng, rows, false);
    for (double& w : weights)
        w = std::fabs(w);
    const DblVector w = ToVector(weights);
    const DblVector b = ToVector({0.5, 0.0, -2.0});

    long double expected = 0.0;
    std::vector<long double> gradient(k, 0.0);
    for (int t = 0; t < m; ++t) {
        const int row = listed[t];
        long double r = -y[t];
        for (int j = 0; j < k; ++j)
            r += b[j] * columns[j][row];
        const long double wr = weights[row] * r;
        expected += r * wr;
        for (int j = 0; j < k; ++j)
            gradient[j] += columns[j][row] * wr;
    }
    // y by position in the list, w through the same row list as X.
    DblVector got(k);
    const double sum = GroupResidualSumSquares(x, &rowList, b, &y, nullptr, &w, &rowList, &got);
    EXPECT_NEAR(sum, static_cast<double>(expected), 1e-10 * static_cast<double>(expected));
    for (int j = 0; j < k; ++j)
        EXPECT_NEAR(got[j], static_cast<double>(gradient[j]), 1e-9 * (1 + std::fabs(static_cast<double>(gradient[j]))));

    // b all zero: the sum of squares of y.
    const DblVector zero = ToVector({0, 0, 0});
    double squares = 0.0;
    for (int t = 0; t < m; ++t)
        squares += y[t] * y[t];
    EXPECT_NEAR(GroupResidualSumSquares(x, &rowList, zero, &y, nullptr, nullptr, nullptr, nullptr), squares,
                1e-12 * squares);
    EXPECT_EQ(GroupResidualSumSquares(x, nullptr, DblVector(), &y, nullptr, nullptr, nullptr, nullptr), 0.0);
}

TEST_F(MatrixNormsTest, PowerTimesShortcutsAgreeWithPow)
{
    EXPECT_EQ(PowerTimes(4, 0.5, 3), 6.0);
    EXPECT_EQ(PowerTimes(2, -2, 8), 2.0);
    for (double p : {1.0, -1.0, 2.0, -0.5, 3.0, 0.0})
        EXPECT_NEAR(PowerTimes(2.5, p, 1.5), std::pow(2.5, p) * 1.5, 1e-15) << p;
}
