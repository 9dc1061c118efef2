#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "DblMatrix.h"
#include "GroupMatrix.h"
#include "IntMatrix.h"
#include "KronMatrix.h"
#include "NumericTestData.h"
#include "PackedSym.h"

namespace {

class DenseMatrixTest : public NumericTest {
protected:
    static PackedSym RandomSym(std::mt19937& rng, int n)
    {
        PackedSym s(n);
        const std::vector<double> values = RandomValues(rng, static_cast<int>(s.Size()), false);
        for (long k = 0; k < s.Size(); ++k)
            s.Data()[k] = values[static_cast<size_t>(k)];
        return s;
    }
    // Element (i, j) of op(m).
    static double At(const DblMatrix& m, bool transposed, int i, int j) { return transposed ? m(j, i) : m(i, j); }
};

TEST_F(DenseMatrixTest, ViewsShareTheBlock)
{
    DblMatrix m(4, 6);
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 4; ++i)
            m(i, j) = 10.0 * j + i;
    const DblMatrix columns = m.ColumnRange({1, 5, 2});
    EXPECT_EQ(columns.Rows(), 4);
    EXPECT_EQ(columns.Cols(), 3);
    EXPECT_EQ(columns.LeadingDim(), 8);
    EXPECT_EQ(columns(2, 2), 52.0);
    const DblMatrix rows = m.RowRange({2, 3, 1});
    EXPECT_EQ(rows.Rows(), 2);
    EXPECT_EQ(rows.LeadingDim(), 4);
    EXPECT_EQ(rows(1, 5), 53.0);
    EXPECT_EQ(m.Block().Get()->refCount.load(), 3);
    rows(0, 0) = -1.0;
    EXPECT_EQ(m(2, 0), -1.0);

    const DblMatrix clone = columns.Clone();
    EXPECT_EQ(clone.LeadingDim(), 4);
    EXPECT_EQ(clone(3, 1), 33.0);
    const DblMatrix transposed = rows.Transposed();
    EXPECT_EQ(transposed.Rows(), 6);
    EXPECT_EQ(transposed.LeadingDim(), 6);
    for (int i = 0; i < rows.Rows(); ++i) {
        for (int j = 0; j < rows.Cols(); ++j)
            EXPECT_EQ(transposed(j, i), rows(i, j)) << i << ", " << j;
    }

    DblMatrix assigned;
    assigned.Assign(columns);
    EXPECT_EQ(assigned.LeadingDim(), 4);
    EXPECT_EQ(assigned(1, 2), 51.0);
    EXPECT_NE(assigned.Block().Get(), m.Block().Get());
}

TEST_F(DenseMatrixTest, SetSizeKeepsABlockOfTheSameBytes)
{
    DblMatrix m(2, 6);
    const DataBlock* block = m.Block().Get();
    EXPECT_TRUE(m.SetSize(3, 4));
    EXPECT_EQ(m.Block().Get(), block);
    EXPECT_EQ(m.Rows(), 3);
    EXPECT_EQ(m.LeadingDim(), 3);
    EXPECT_TRUE(m.SetSize(5, 5));
    EXPECT_NE(m.Block().Get(), block);
    EXPECT_TRUE(m.HasValues());

    IntMatrix ints(3, 3);
    ints(2, 2) = 9;
    EXPECT_TRUE(ints.SetSize(1, 9));
    EXPECT_EQ(ints.Cols(), 9);
    EXPECT_FALSE(ints.SetSize(65536, 8192) && ints.HasValues());
    EXPECT_EQ(ErrorCode(), 1769);
    EXPECT_EQ(ints.Rows(), 65536) << "the requested shape is kept on the empty block";
}

TEST_F(DenseMatrixTest, ProductsMatchPlainLoops)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const DblMatrix a = RandomMatrix(rng, 7, 5);
    const DblMatrix b = RandomMatrix(rng, 5, 4);
    const DblMatrix bt = RandomMatrix(rng, 4, 5);
    const DblMatrix c = RandomMatrix(rng, 7, 4);
    const PackedSym s = RandomSym(rng, 5);

    const DblMatrix e = RandomMatrix(rng, 5, 7);

    const struct {
        const char* name;
        DblMatrix result;
        DblMatrix left;
        const DblMatrix* right; // null: the packed matrix
        bool rightT;
    } cases[] = {
        {"A B", DblMatrix::Multiply(a, b), a, &b, false},
        {"A B'", DblMatrix::MultiplyTransposed(a, bt), a, &bt, true},
        {"A S", DblMatrix::TimesPackedSym(a, s), a, nullptr, false},
        {"E' S", DblMatrix::TransposeTimesPackedSym(e, s), e.Transposed(), nullptr, false},
    };
    const DblMatrix full = DblMatrix::FromPackedSym(s);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const int inner = k.right ? (k.rightT ? k.right->Cols() : k.right->Rows()) : s.Order();
        const int cols = k.right ? (k.rightT ? k.right->Rows() : k.right->Cols()) : s.Order();
        ASSERT_EQ(k.result.Rows(), k.left.Rows());
        ASSERT_EQ(k.result.Cols(), cols);
        for (int i = 0; i < k.result.Rows(); ++i) {
            for (int j = 0; j < cols; ++j) {
                double plain = 0;
                for (int p = 0; p < inner; ++p)
                    plain += k.left(i, p) * (k.right ? At(*k.right, k.rightT, p, j) : full(p, j));
                EXPECT_TRUE(CloseValue(plain, k.result(i, j), 1e-13)) << i << ", " << j;
            }
        }
    }

    // this := alpha A'B + beta this, over a view of a larger target.
    DblMatrix target = RandomMatrix(rng, 8, 6);
    const DblMatrix before = target.Clone();
    DblMatrix window = target.RowRange({1, 5, 1}).ColumnRange({0, 3, 1});
    const DblMatrix d = RandomMatrix(rng, 7, 5);
    window.AssignTransposeProduct(d, c, 0.5, 2.0);
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 6; ++j) {
            double expected = before(i, j);
            if (i >= 1 && i <= 5 && j <= 3) {
                double plain = 0;
                for (int p = 0; p < 7; ++p)
                    plain += d(p, i - 1) * c(p, j);
                expected = 0.5 * plain + 2.0 * before(i, j);
            }
            EXPECT_TRUE(CloseValue(expected, target(i, j), 1e-13)) << i << ", " << j;
        }
    }

    const DblMatrix difference = DblMatrix::Difference(a, a.Clone());
    EXPECT_EQ(difference(6, 4), 0.0);
}

TEST_F(DenseMatrixTest, BetaZeroOverwritesNa)
{
    std::mt19937 rng(TestSeed());
    const DblMatrix a = RandomMatrix(rng, 3, 2);
    const DblMatrix b = RandomMatrix(rng, 2, 3);
    DblMatrix target(3, 3);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            target(i, j) = kNaValue;
    target.AssignProduct(a, b, 1.0, 0.0);
    EXPECT_FALSE(ISNA(target(2, 2)));
    target.AssignProduct(DblMatrix(3, 0), DblMatrix(0, 3), 1.0, 0.0);
    EXPECT_EQ(target(1, 1), 0.0) << "an empty inner dimension gives beta times the target";
}

TEST_F(DenseMatrixTest, PackedLayoutDiagonalsAndBlocks)
{
    PackedSym s(5);
    for (int j = 0; j < 5; ++j)
        for (int i = j; i < 5; ++i)
            s(i, j) = 10.0 * i + j;
    EXPECT_EQ(s(1, 3), 31.0);
    const DblVector segment = s.ColumnSegment(2, {2, 4, 1});
    EXPECT_EQ(segment.Data(), s.Data() + 9);
    EXPECT_EQ(segment.Length(), 3);
    EXPECT_EQ(segment[2], 42.0);
    EXPECT_EQ(s.Block().Get()->refCount.load(), 2);

    const DblVector main = s.Diagonal(0);
    const DblVector second = s.Diagonal(-2);
    EXPECT_EQ(main.Length(), 5);
    EXPECT_EQ(main[4], 44.0);
    EXPECT_EQ(second.Length(), 3);
    EXPECT_EQ(second[1], 31.0);

    const DblMatrix block = s.LowerLeftBlock(2);
    EXPECT_EQ(block.Rows(), 3);
    EXPECT_EQ(block.Cols(), 2);
    EXPECT_EQ(block(2, 1), 41.0);

    const DblMatrix full = DblMatrix::FromPackedSym(s);
    EXPECT_EQ(full(1, 3), 31.0);
    EXPECT_EQ(full(3, 1), 31.0);

    PackedSym copy = s.Clone();
    copy.Add(s);
    EXPECT_EQ(copy(4, 0), 80.0);
    s(0, 0) = kNaValue;
    s.Scale(1.0);
    EXPECT_TRUE(ISNA(s(0, 0)));
    s.Scale(0.0);
    EXPECT_EQ(s(0, 0), 0.0);
}

TEST_F(DenseMatrixTest, StructuredFills)
{
    auto params = [](std::vector<double> values) {
        DblVector v(static_cast<int>(values.size()));
        for (int i = 0; i < v.Length(); ++i)
            v[i] = values[static_cast<size_t>(i)];
        return v;
    };
    const struct {
        int type;
        std::vector<double> parameters;
        double diagonal;   // (2, 2)
        double firstBand;  // (3, 2)
        double secondBand; // (3, 1)
    } cases[] = {
        {0, {}, 1, 0, 0},          {1, {3}, 3, 0, 0},         {2, {1, 2, 7, 4}, 7, 0, 0}, {3, {}, 1, 1, 1},
        {4, {2, 0.5}, 2.5, 0.5, 0.5}, {5, {1, 0.3}, 1, 0.3, 0},
    };
    for (const auto& c : cases) {
        PackedSym s(4);
        s.SetStructured(c.type, params(c.parameters));
        EXPECT_EQ(s(2, 2), c.diagonal) << "type " << c.type;
        EXPECT_EQ(s(3, 2), c.firstBand) << "type " << c.type;
        EXPECT_EQ(s(3, 1), c.secondBand) << "type " << c.type;
    }
    PackedSym packed(2);
    packed.SetStructured(6, params({1, 2, 3}));
    EXPECT_EQ(packed(1, 0), 2.0);
    packed.SetStructured(9, params({}));
    EXPECT_EQ(packed(1, 1), 3.0) << "other types change nothing";
    packed.SetStructured(2, params({5}));
    EXPECT_TRUE(ISNA(packed(1, 1))) << "a missing parameter reads as NA";
}

TEST_F(DenseMatrixTest, CrossProductsAndKronecker)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const DblMatrix x = RandomMatrix(rng, 9, 4);
    const DblMatrix y = RandomMatrix(rng, 9, 4);
    const PackedSym xx = PackedSym::CrossProduct(x);
    PackedSym acc = RandomSym(rng, 4);
    const PackedSym before = acc.Clone();
    acc.AddCrossProduct(x, y, -1.0, 3.0);
    for (int j = 0; j < 4; ++j) {
        for (int i = j; i < 4; ++i) {
            double plainXX = 0;
            double plainXY = 0;
            for (int p = 0; p < 9; ++p) {
                plainXX += x(p, i) * x(p, j);
                plainXY += x(p, i) * y(p, j);
            }
            EXPECT_TRUE(CloseValue(plainXX, xx(i, j), 1e-13)) << i << ", " << j;
            EXPECT_TRUE(CloseValue(3.0 * before(i, j) - plainXY, acc(i, j), 1e-13)) << i << ", " << j;
        }
    }

    const PackedSym a = RandomSym(rng, 3);
    const PackedSym b = RandomSym(rng, 2);
    PackedSym product;
    PackedSym::Kronecker(product, a, b);
    ASSERT_EQ(product.Order(), 6);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(product(i, j), a(i / 2, j / 2) * b(i % 2, j % 2)) << i << ", " << j;

    DblVector none;
    DblVector compound(2);
    compound[0] = 2.0;
    compound[1] = 0.5;
    const KronMatrix structure(0, none, 2, 4, compound, 3);
    PackedSym built;
    structure.ToPackedSym(built);
    ASSERT_EQ(built.Order(), 6);
    EXPECT_EQ(built(4, 4), 2.5);
    EXPECT_EQ(built(4, 3), 0.5) << "inside the second diagonal block";
    EXPECT_EQ(built(4, 1), 0.0) << "outside the diagonal blocks";
}

TEST_F(DenseMatrixTest, SweepOfTheLeadingBlockGivesTheSchurComplement)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int n = 5;
    const int c = 2;
    PackedSym s = PackedSym::CrossProduct(RandomMatrix(rng, 9, n));
    const DblMatrix full = DblMatrix::FromPackedSym(s);

    PackedSym layout = s.Clone();
    ASSERT_TRUE(layout.ToBlockLayout(3));
    EXPECT_EQ(layout.Data()[6], s(3, 0)) << "the dense block follows the leading packed block";
    ASSERT_TRUE(layout.FromBlockLayout(3));
    for (long k = 0; k < s.Size(); ++k)
        ASSERT_EQ(layout.Data()[k], s.Data()[k]) << k;

    ASSERT_EQ(s.SweepLeadingBlock(c, true), 0);
    // The 2 x 2 inverse in closed form.
    const double det = full(0, 0) * full(1, 1) - full(1, 0) * full(1, 0);
    const double inv[2][2] = {{full(1, 1) / det, -full(1, 0) / det}, {-full(1, 0) / det, full(0, 0) / det}};
    for (int i = 0; i < c; ++i)
        for (int j = 0; j <= i; ++j)
            EXPECT_TRUE(CloseValue(inv[i][j], s(i, j), 1e-10)) << "inverse " << i << ", " << j;
    for (int k = c; k < n; ++k) {
        // Row k of the off-diagonal block holds (S11^-1 S12)' .
        for (int j = 0; j < c; ++j) {
            const double coefficient = inv[j][0] * full(0, k) + inv[j][1] * full(1, k);
            EXPECT_TRUE(CloseValue(coefficient, s(k, j), 1e-10)) << "coefficient " << k << ", " << j;
        }
        for (int m = c; m <= k; ++m) {
            double correction = 0;
            for (int p = 0; p < c; ++p)
                for (int q = 0; q < c; ++q)
                    correction += full(k, p) * inv[p][q] * full(q, m);
            EXPECT_TRUE(CloseValue(full(k, m) - correction, s(k, m), 1e-10)) << "complement " << k << ", " << m;
        }
    }

    PackedSym notDefinite(2);
    notDefinite.SetStructured(2, DblVector(2));
    notDefinite(0, 0) = 1.0;
    notDefinite(1, 1) = -1.0;
    EXPECT_EQ(notDefinite.SweepLeadingBlock(2, false), 2) << "the failing column";
}

TEST_F(DenseMatrixTest, MomentsOfGroupColumns)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const DblMatrix x = RandomMatrix(rng, 12, 3);
    const GroupMatrix g(x);
    IntVector rows(IndexRange{1, 11, 2});
    const PackedSym moments = PackedSym::CrossProductOf(g, &rows, nullptr, nullptr, 1.0, 0);
    ASSERT_EQ(moments.Order(), 3);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j <= i; ++j) {
            double plain = 0;
            for (int r = 1; r < 12; r += 2)
                plain += x(r, i) * x(r, j);
            EXPECT_TRUE(CloseValue(plain, moments(i, j), 1e-12)) << i << ", " << j;
        }
    }
    IntVector positions(2);
    positions[0] = 2;
    positions[1] = 0;
    const PackedSym sub = PackedSym::SubMatrix(moments, positions);
    EXPECT_EQ(sub(0, 0), moments(2, 2));
    EXPECT_EQ(sub(1, 0), moments(2, 0));

    // Regressing on a constant: coefficients are the means, L = 1/n, and
    // S the sums of squared deviations.
    DblMatrix ones(12, 1);
    for (int r = 0; r < 12; ++r)
        ones(r, 0) = 1.0;
    DblMatrix coefficients(1, 3);
    PackedSym l(1);
    PackedSym residual(3);
    double total = 0;
    ASSERT_TRUE(coefficients.PartialRegression(l, residual, g, nullptr, GroupMatrix(ones), nullptr, nullptr, nullptr,
                                               1.0, &total));
    EXPECT_EQ(total, 12.0);
    EXPECT_TRUE(CloseValue(1.0 / 12.0, l(0, 0), 1e-12));
    for (int j = 0; j < 3; ++j) {
        double mean = 0;
        for (int r = 0; r < 12; ++r)
            mean += x(r, j) / 12.0;
        double squares = 0;
        for (int r = 0; r < 12; ++r)
            squares += (x(r, j) - mean) * (x(r, j) - mean);
        EXPECT_TRUE(CloseValue(mean, coefficients(0, j), 1e-12)) << j;
        EXPECT_TRUE(CloseValue(squares, residual(j, j), 1e-10)) << j;
    }

    DblMatrix zeros(12, 1);
    for (int r = 0; r < 12; ++r)
        zeros(r, 0) = 0.0;
    EXPECT_FALSE(coefficients.PartialRegression(l, residual, g, nullptr, GroupMatrix(zeros), nullptr, nullptr,
                                                nullptr, 1.0, nullptr));
    EXPECT_TRUE(ISNA(coefficients(0, 2))) << "a deficient Z'WZ leaves NA coefficients";
}

} // namespace
