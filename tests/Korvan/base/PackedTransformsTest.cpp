#include "PackedTransforms.h"

#include <gtest/gtest.h>

#include "InPlaceReference.h"
#include "KernelTestSupport.h"
#include "PackedTraces.h"

namespace {

class PackedTransformsTest : public NumericTest {
protected:
    std::mt19937 rng{TestSeed()};
};

TEST_F(PackedTransformsTest, CorrelationsAndTheirZeroVarianceRule)
{
    const Dense cov = {4.0, 2.0, 0.0, 1.0,  //
                       2.0, 9.0, 0.0, -3.0, //
                       0.0, 0.0, 0.0, 0.0,  //
                       1.0, -3.0, 0.0, -1.0};
    PackedSym strict = ToPacked(cov, 4);
    ToCorrelation(strict, false);
    EXPECT_DOUBLE_EQ(strict(1, 0), 2.0 / 6.0);
    EXPECT_DOUBLE_EQ(strict(3, 1), -3.0 / 3.0);
    EXPECT_DOUBLE_EQ(strict(0, 0), 1.0);
    EXPECT_DOUBLE_EQ(strict(3, 3), -1.0);
    EXPECT_TRUE(ISNA(strict(2, 2)));

    PackedSym tolerant = ToPacked(cov, 4);
    tolerant(2, 0) = 5.0;
    ToCorrelation(tolerant, true);
    EXPECT_EQ(tolerant(2, 2), 0.0);
    EXPECT_DOUBLE_EQ(tolerant(2, 0), 5.0 / 2.0); // row 2 unscaled, column 0 scaled
    EXPECT_DOUBLE_EQ(tolerant(1, 1), 1.0);
}

TEST_F(PackedTransformsTest, TriangularProductsAndTheCholeskyDifferential)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int n = 6;
    const Dense l = RandomLower(rng, n);
    const Dense e = RandomLower(rng, n);

    PackedSym llt = ToPacked(l, n); // lower triangle holds L
    LowerTimesTranspose(llt);
    EXPECT_LT(RelDiff(FromPacked(llt), Multiply(l, Transpose(l, n, n), n, n, n)), 1e-15);

    PackedSym product = ToPacked(e, n);
    PackedLowerMultiply(ToPacked(l, n), product);
    EXPECT_LT(RelDiff(LowerFromPacked(product), Multiply(l, e, n, n, n)), 1e-15);

    std::vector<double> v = RandomWeights(rng, n);
    PackedSym scaled = ToPacked(l, n);
    PackedLowerScaleRows(scaled, ToVector(v));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j)
            EXPECT_DOUBLE_EQ(scaled(i, j), v[i] * Elem(l, n, i, j));

    // Q = L E' + E L' gives back E.
    const Dense le = Multiply(l, Transpose(e, n, n), n, n, n);
    Dense q(le.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            Elem(q, n, i, j) = Elem(le, n, i, j) + Elem(le, n, j, i);
    PackedSym x = ToPacked(q, n);
    CholeskyDifferential(x, ToPacked(l, n));
    EXPECT_LT(RelDiff(LowerFromPacked(x), e), 1e-13);
}

TEST_F(PackedTransformsTest, EigenPowersAndTheirStoppingPair)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int n = 5;
    const Dense a = RandomSpd(rng, n);
    PackedSym inverse = ToPacked(a, n);
    DblMatrix vectors;
    DblVector values;
    ASSERT_EQ(FromEigenPower(inverse, vectors, values, -1.0), 0);
    EXPECT_LT(RelDiff(Multiply(FromPacked(inverse), a, n, n, n), Identity(n)), 1e-12);

    PackedSym root = ToPacked(a, n);
    ASSERT_EQ(FromEigenFunction(root, vectors, values, [](double x) { return std::sqrt(x); }), 0);
    const Dense r = FromPacked(root);
    EXPECT_LT(RelDiff(Multiply(r, r, n, n, n), a), 1e-13);

    // diag(3, 2, 0): the zero eigenvalue comes last; 1/0 stops there.
    PackedSym singular = ToPacked(Dense{3, 0, 0, 0, 2, 0, 0, 0, 0}, 3);
    EXPECT_EQ(FromEigenPower(singular, vectors, values, -1.0), 3);
    EXPECT_NEAR(singular(0, 0), 1.0 / 3.0, 1e-15);
}

TEST_F(PackedTransformsTest, EigenBoundsContainTheSpectrum)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    for (int start : {0, 2}) {
        const int n = 7;
        const Dense a = RandomSymmetric(rng, n);
        double lower = 0.0, upper = 0.0;
        EigenBounds(ToPacked(a, n), start, lower, upper);
        const int k = n - start;
        Dense block(static_cast<size_t>(k) * k);
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j)
                Elem(block, k, i, j) = Elem(a, n, start + i, start + j);
        PackedSym copy = ToPacked(block, k);
        DblMatrix vectors;
        DblVector values;
        ASSERT_EQ(FromEigenPower(copy, vectors, values, 1.0), 0);
        EXPECT_LE(lower, values[k - 1] + 1e-12);
        EXPECT_GE(upper, values[0] - 1e-12);
    }
    // A 2 x 2 block is bounded exactly.
    double lower = 0.0, upper = 0.0;
    EigenBounds(ToPacked(Dense{2, 1, 1, 2}, 2), 0, lower, upper);
    EXPECT_NEAR(lower, 1.0, 1e-15);
    EXPECT_NEAR(upper, 3.0, 1e-15);
}

TEST_F(PackedTransformsTest, TracesMatchNaiveLoops)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    for (int n : {1, 10, 11, 30}) {
        const Dense a = RandomSymmetric(rng, n);
        const Dense b = RandomSymmetric(rng, n);
        const Dense m = RandomDense(rng, n, n);
        double ab = 0.0, am = 0.0, trace = 0.0;
        for (int i = 0; i < n; ++i) {
            trace += Elem(a, n, i, i);
            for (int j = 0; j < n; ++j) {
                ab += Elem(a, n, i, j) * Elem(b, n, j, i);
                am += Elem(a, n, i, j) * Elem(m, n, j, i);
            }
        }
        EXPECT_NEAR(PackedTraceProduct(ToPacked(a, n), ToPacked(b, n)), ab, 1e-12) << n;
        EXPECT_NEAR(PackedTraceProduct(ToPacked(a, n), ToPacked(Identity(n), n)), trace, 1e-13) << n;
        EXPECT_NEAR(TraceWithDense(ToPacked(a, n), FromDense(m, n, n)), am, 1e-12) << n;
        const Dense r = RandomDense(rng, n, 3);
        const Dense c = RandomDense(rng, 3, n);
        double rc = 0.0;
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k)
                rc += Elem(r, 3, i, k) * c[static_cast<size_t>(k) * n + i];
        EXPECT_NEAR(TraceProduct(FromDense(r, n, 3), FromDense(c, 3, n)), rc, 1e-13) << n;
    }
}

TEST_F(PackedTransformsTest, ZeroDiagonalsFirstAndIntBlockAdditions)
{
    PackedSym s = ToPacked(Dense{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0}, 4);
    IntVector order;
    EXPECT_EQ(ZeroDiagonalFirst(order, s), 2);
    EXPECT_EQ((std::vector<int>{order[0], order[1], order[2], order[3]}), (std::vector<int>{1, 3, 0, 2}));

    const int n = 5;
    for (const std::vector<int>& list : {std::vector<int>{1, 2, 3}, std::vector<int>{0, 2, 4}}) {
        std::vector<int> packed(15, 0);
        std::vector<int> positions = list;
        AddToPackedIntBlock(n, packed.data(), IntVector::View(positions.data(), 3), 7);
        for (int j = 0; j < n; ++j)
            for (int i = j; i < n; ++i) {
                const bool in = std::count(list.begin(), list.end(), i) && std::count(list.begin(), list.end(), j);
                EXPECT_EQ(packed[PackedIndex(n, i, j)], in ? 7 : 0) << i << "," << j;
            }
    }
}

} // namespace
