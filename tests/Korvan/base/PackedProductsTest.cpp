#include "PackedProducts.h"

#include <gtest/gtest.h>

#include "InPlaceReference.h"
#include "KernelTestSupport.h"

namespace {

class PackedProductsTest : public NumericTest {
protected:
    std::mt19937 rng{TestSeed()};
};

TEST_F(PackedProductsTest, SandwichesMatchNaiveProductsOnBothSidesOfTheBlasSwitch)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    // Orders 17 to 21 straddle both switch-over sizes (18 and 20).
    for (int m : {3, 17, 18, 19, 20, 21}) {
        const int k = 5;
        const Dense a = RandomSymmetric(rng, m);
        const Dense b = RandomDense(rng, m, k);
        const Dense old = RandomSymmetric(rng, k);
        PackedSym result = ToPacked(old, k);
        Sandwich(result, ToPacked(a, m), FromDense(b, m, k), 2.0, 0.5);
        Dense expected = Multiply(Multiply(Transpose(b, m, k), a, k, m, m), b, k, m, k);
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = 2.0 * expected[i] + 0.5 * old[i];
        EXPECT_LT(RelDiff(FromPacked(result), expected), 1e-13) << "order " << m;

        // B A B' with B k x m.
        const Dense bt = Transpose(b, m, k);
        PackedSym resultT(k);
        resultT.Fill(kNaValue);
        SandwichT(resultT, ToPacked(a, m), FromDense(bt, k, m), 1.0, 0.0);
        const Dense expectedT = Multiply(Multiply(bt, a, k, m, m), b, k, m, k);
        EXPECT_LT(RelDiff(FromPacked(resultT), expectedT), 1e-13) << "order " << m;
    }
}

TEST_F(PackedProductsTest, BetaZeroNeverReadsTheOldResult)
{
    const int n = 4;
    const Dense a = RandomSpd(rng, n);
    PackedSym result(n);
    result.Fill(kNaValue);
    Sandwich(result, ToPacked(a, n), FromDense(Identity(n), n, n), 1.0, 0.0);
    EXPECT_LT(RelDiff(FromPacked(result), a), 1e-15);

    PackedSym g(n);
    g.Fill(kNaValue);
    PackedSymProduct(g, ToPacked(a, n), ToPacked(Identity(n), n), 1.0, 0.0);
    EXPECT_LT(RelDiff(FromPacked(g), a), 1e-15);
}

TEST_F(PackedProductsTest, ProductsOfPackedMatrices)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    for (int n : {5, 19, 20, 24}) {
        const Dense a = RandomSymmetric(rng, n);
        const Dense b = RandomSymmetric(rng, n);
        const Dense old = RandomSymmetric(rng, n);
        PackedSym g = ToPacked(old, n);
        PackedSymProduct(g, ToPacked(a, n), ToPacked(b, n), -1.0, 1.0);
        Dense expected = Multiply(Multiply(b, a, n, n, n), b, n, n, n);
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = old[i] - expected[i];
        EXPECT_LT(RelDiff(FromPacked(g), expected), 1e-13) << n;

        DblMatrix dense(n, n);
        PackedSymProductDense(dense, ToPacked(a, n), ToPacked(b, n), 1.0, 0.0);
        EXPECT_LT(RelDiff(ToDense(dense), Multiply(a, b, n, n, n)), 1e-13) << n;
    }
}

TEST_F(PackedProductsTest, WeightedSumsAndSquares)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    // (rows, cols): the loop form and the chunked BLAS form.
    const std::pair<int, int> shapes[] = {{6, 4}, {6, 9}, {25, 30}, {30, 2000}};
    for (auto [n, m] : shapes) {
        const Dense z = RandomDense(rng, n, m);
        std::vector<double> w = RandomWeights(rng, m);
        const Dense old = RandomSymmetric(rng, n);
        PackedSym s = ToPacked(old, n);
        WeightedOuterSum(s, FromDense(z, n, m), ToVector(w), 0.5, 2.0);
        Dense expected(static_cast<size_t>(n) * n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                long double sum = 0.0L;
                for (int c = 0; c < m; ++c)
                    sum += static_cast<long double>(Elem(z, m, i, c)) * w[c] * Elem(z, m, j, c);
                Elem(expected, n, i, j) = 2.0 * Elem(old, n, i, j) + 0.5 * static_cast<double>(sum);
            }
        EXPECT_LT(RelDiff(FromPacked(s), expected), 1e-12) << n << " x " << m;
    }

    const int n = 7;
    const Dense s = RandomSymmetric(rng, n);
    std::vector<double> v = RandomWeights(rng, n);
    PackedSym result(n);
    WeightedSquare(result, ToPacked(s, n), ToVector(v), 3.0, 0.0);
    Dense sv = s;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            Elem(sv, n, i, j) *= 3.0 * v[j];
    EXPECT_LT(RelDiff(FromPacked(result), Multiply(sv, s, n, n, n)), 1e-13);

    // x (M S + S M') against the naive sum.
    const Dense m = RandomDense(rng, n, n);
    PackedSym sum(n);
    SymmetricProductSum(sum, FromDense(m, n, n), ToPacked(s, n), 0.25, 0.0);
    const Dense ms = Multiply(m, s, n, n, n);
    const Dense smt = Multiply(s, Transpose(m, n, n), n, n, n);
    Dense expected(ms.size());
    for (size_t i = 0; i < ms.size(); ++i)
        expected[i] = 0.25 * (ms[i] + smt[i]);
    EXPECT_LT(RelDiff(FromPacked(sum), expected), 1e-14);
}

TEST_F(PackedProductsTest, DiagonalScalingsAndVectorProduct)
{
    const int n = 5;
    const Dense a = RandomSymmetric(rng, n);
    std::vector<double> v = RandomWeights(rng, n);
    PackedSym d(n);
    DiagSandwich(d, ToPacked(a, n), ToVector(v));
    for (double p : {1.0, -1.0, 2.0, -2.0, 0.5, -0.5, 0.0, 1.7}) {
        PackedSym s = ToPacked(a, n);
        ScaleSymmetric(s, ToVector(v), p);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j) {
                const double expected = Elem(a, n, i, j) * std::pow(v[i], p) * std::pow(v[j], p);
                EXPECT_NEAR(s(i, j), expected, 1e-14) << "power " << p;
                if (p == 1.0) {
                    EXPECT_DOUBLE_EQ(d(i, j), s(i, j));
                }
            }
    }
    // x shorter than the order reads as zero beyond its length.
    std::vector<double> x = {1.0, -2.0, 0.5};
    DblVector y;
    MulVector(y, ToPacked(a, n), ToVector(x));
    ASSERT_EQ(y.Length(), n);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(y[i], Elem(a, n, i, 0) - 2.0 * Elem(a, n, i, 1) + 0.5 * Elem(a, n, i, 2), 1e-15);
}

TEST_F(PackedProductsTest, MismatchedShapesRaiseTheInternalErrorAndChangeNothing)
{
    PackedSym result = ToPacked(Identity(3), 3);
    Sandwich(result, ToPacked(Identity(4), 4), FromDense(Identity(3), 3, 3), 1.0, 0.0);
    EXPECT_EQ(ErrorCode(), kErrInternal);
    EXPECT_EQ(FromPacked(result), Identity(3));
}

} // namespace
