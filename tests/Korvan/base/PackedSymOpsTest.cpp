#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "DenseKernels.h"
#include "DenseReference.h"
#include "ErrorState.h"
#include "NumericTestData.h"
#include "PackedSymOps.h"

namespace {

class PackedSymOpsTest : public NumericTest {
protected:
    void SetUp() override
    {
        NumericTest::SetUp();
        rng.seed(TestSeed());
    }
    // A random symmetric matrix of order n, entries 1 to 99 (exact sums).
    Dense RandomInts(int n)
    {
        std::uniform_int_distribution<int> value(1, 99);
        Dense a(static_cast<size_t>(n) * n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j)
                Elem(a, n, i, j) = Elem(a, n, j, i) = value(rng);
        return a;
    }
    std::mt19937 rng;
};

// The dense matrix seen through a packed one's symmetric accessor.
Dense Full(const PackedSym& s) { return FromPacked(s); }

} // namespace

TEST_F(PackedSymOpsTest, RowAndDiagonalOperationsMatchNaiveLoops)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int n = 6;
    const Dense a = RandomInts(n);
    const std::vector<double> vValues = {1, -2, 3, 0.5, NAN, 4};
    const DblVector v = ToVector(vValues);

    PackedSym s = ToPacked(a, n);
    DblVector y(n);
    s.GetRow(2, y);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(y[i], Elem(a, n, 2, i));

    s.RowSums(y);
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j)
            sum += Elem(a, n, i, j);
        EXPECT_EQ(y[i], sum);
    }

    // Row and column k, with twice the scale on the diagonal; the NA of v
    // reaches row 4 and column 4 only.
    s.AddRowColumn(1, v, 2.0);
    Dense expected = a;
    for (int i = 0; i < n; ++i) {
        Elem(expected, n, 1, i) += 2.0 * vValues[i] * (i == 1 ? 2.0 : 1.0);
        if (i != 1)
            Elem(expected, n, i, 1) = Elem(expected, n, 1, i);
    }
    const Dense got = Full(s);
    for (size_t k = 0; k < got.size(); ++k)
        EXPECT_TRUE(SameValue(got[k], expected[k])) << k;

    s = ToPacked(a, n);
    s.SetRowColumn(3, v);
    s.FillRowColumn(0, 7.0);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(s(0, i), 7.0);
        if (i != 0) {
            EXPECT_TRUE(SameValue(s(i, 3), vValues[i]));
        }
    }

    // Sub-diagonal -2: (2, 0), (3, 1), (4, 2), (5, 3).
    s = ToPacked(a, n);
    s.AddPowerToDiagonal(-2, v, 3.0, 2.0);
    for (int i = 0; i < n - 2; ++i)
        EXPECT_TRUE(SameValue(s(i + 2, i), Elem(a, n, i + 2, i) + 3.0 * vValues[i] * vValues[i])) << i;
    s.SetDiagonal(-1, v);
    s.AddToDiagonal(-1, 1.0);
    DblVector sub(n - 1);
    s.GetDiagonal(-1, sub);
    for (int i = 0; i < n - 1; ++i)
        EXPECT_TRUE(SameValue(sub[i], vValues[i] + 1.0));
}

TEST_F(PackedSymOpsTest, ScaleDiagonalAndArgSearchesFollowTheirNaRules)
{
    PackedSym s(3);
    s.Fill(1.0);
    s(0, 0) = kNaValue;
    s.ScaleDiagonal(0, 1.0);
    EXPECT_TRUE(ISNA(s(0, 0)));
    s.ScaleDiagonal(0, 0.0);
    EXPECT_EQ(s(0, 0), 0.0);
    EXPECT_EQ(s(1, 0), 1.0);

    struct Case {
        std::vector<double> diagonal;
        int k, maxAbs, max, min;
    } cases[] = {
        {{2, -5, 5}, 0, 1, 2, 1},           // ties keep the first
        {{NAN, 9, -9}, 0, 0, 0, 0},         // NA at k is never replaced
        {{1, NAN, 3, -4}, 0, 3, 2, 3},      // a later NA is never chosen
        {{8, 1, 2}, 1, 2, 2, 1},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.diagonal.size());
        PackedSym d = PackedSym::FromDiagonal(ToVector(c.diagonal));
        EXPECT_EQ(d.ArgMaxAbsDiagonal(c.k), c.maxAbs);
        EXPECT_EQ(d.ArgMaxDiagonal(c.k), c.max);
        EXPECT_EQ(d.ArgMinDiagonal(c.k), c.min);
        EXPECT_EQ(d.Order(), n);
    }
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(s.ArgMaxDiagonal(3), -1);
    EXPECT_EQ(ErrorCode(), kErrInternal);
}

TEST_F(PackedSymOpsTest, ConstructorsAndToeplitz)
{
    const PackedSym identity = PackedSym::Identity(4);
    EXPECT_EQ(Full(identity), Identity(4));
    PackedSym t(4);
    t.Toeplitz(ToVector({4, 3, 2, 1, 99}));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(t(i, j), 4 - std::abs(i - j));
    double buffer[3] = {0, 0, 0};
    t.CopyTo(buffer, 3);
    EXPECT_EQ(buffer[2], 2.0);
}

TEST_F(PackedSymOpsTest, PackedBlocksArePlacedByWhereTheyLie)
{
    // Order 2 at (3, 0) in order 5: wholly below the diagonal, so both
    // triangles of the source land.
    PackedSym src = ToPacked({1, 2, 2, 3}, 2);
    PackedSym s = PackedSym::Identity(5);
    s.Scale(0.0);
    s.SetBlock(3, 0, src, 1.0);
    EXPECT_EQ(s(3, 0), 1.0);
    EXPECT_EQ(s(4, 0), 2.0);
    EXPECT_EQ(s(3, 1), 2.0);
    EXPECT_EQ(s(4, 1), 3.0);
    // At (1, 1): the lower triangle only.
    s.Fill(0.0);
    s.AddBlock(1, 1, src, 2.0);
    const Dense full = Full(s);
    double total = 0.0;
    for (double x : full)
        total += x;
    EXPECT_EQ(s(1, 1), 2.0);
    EXPECT_EQ(s(2, 1), 4.0);
    EXPECT_EQ(s(2, 2), 6.0);
    EXPECT_EQ(total, 2.0 + 6.0 + 2.0 * 4.0);

    // Out of range: error 500 and no change.
    s.SetBlock(4, 0, src, 1.0);
    EXPECT_EQ(ErrorCode(), kErrInternal);
    EXPECT_EQ(s(4, 0), 0.0);
}

TEST_F(PackedSymOpsTest, RectangularBlocksRoundTripAgainstNaiveLoops)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int n = 7;
    const Dense a = RandomInts(n);
    const PackedSym s = ToPacked(a, n);
    // Below, above and straddling the diagonal.
    const int places[][4] = {{4, 0, 3, 2}, {0, 3, 2, 4}, {1, 1, 2, 2}, {2, 1, 4, 3}};
    for (const auto& p : places) {
        DblMatrix out(p[2], p[3]);
        s.GetRectBlock(p[0], p[1], out);
        for (int i = 0; i < p[2]; ++i)
            for (int j = 0; j < p[3]; ++j)
                EXPECT_EQ(out(i, j), Elem(a, n, p[0] + i, p[1] + j)) << p[0] << "," << p[1];
    }
    DblMatrix block(2, 3);
    s.GetRectBlock(4, 0, block);
    PackedSym t = ToPacked(Dense(static_cast<size_t>(n) * n, 0.0), n);
    t.SetRectBlock(4, 0, block, 1.0);
    t.AddRectBlock(4, 0, block, 0.5);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(t(j, 4 + i), 1.5 * Elem(a, n, 4 + i, j));

    PackedSym d(3);
    s.GetBlock(2, 1, d);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j <= i; ++j)
            EXPECT_EQ(d(i, j), Elem(a, n, 2 + i, 1 + j));
}

TEST_F(PackedSymOpsTest, SymmetricBlocksIntoDenseMatrices)
{
    const PackedSym src = ToPacked({1, 2, 2, 3}, 2);
    DblMatrix m(4, 4);
    MatFill(4, 4, 0.0, m.Data(), 4);
    SetSymBlock(m, 2, 0, src, 2.0); // below: both triangles
    EXPECT_EQ(m(2, 0), 2.0);
    EXPECT_EQ(m(3, 0), 4.0);
    EXPECT_EQ(m(2, 1), 4.0);
    EXPECT_EQ(m(3, 1), 6.0);
    AddSymBlock(m, 0, 0, src, 1.0); // a diagonal block: lower triangle
    EXPECT_EQ(m(0, 0), 1.0);
    EXPECT_EQ(m(1, 0), 2.0);
    EXPECT_EQ(m(0, 1), 0.0);
    EXPECT_EQ(m(1, 1), 3.0);
}

TEST_F(PackedSymOpsTest, DropIndexShiftMovesTheRestBehindAFreeColumn)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int n = 6;
    const Dense a = RandomInts(n);
    for (int k = 0; k < n; ++k) {
        PackedSym s = ToPacked(a, n);
        s.DropIndexShift(k);
        // Indices 1..n-1 of the layout hold a without row and column k.
        std::vector<int> kept;
        for (int i = 0; i < n; ++i)
            if (i != k)
                kept.push_back(i);
        for (int j = 0; j < n - 1; ++j)
            for (int i = j; i < n - 1; ++i)
                EXPECT_EQ(s(i + 1, j + 1), Elem(a, n, kept[i], kept[j])) << "k " << k;
    }
    // Dropping the last index: the leading block, as columns 1.. of the
    // new layout, fills positions n onwards.
    PackedSym s = ToPacked(a, n);
    PackedSym lead(n - 1);
    s.GetBlock(0, 0, lead);
    s.DropIndexShift(n - 1);
    for (long p = 0; p < lead.Size(); ++p)
        EXPECT_EQ(s.Data()[n + p], lead.Data()[p]);
}
