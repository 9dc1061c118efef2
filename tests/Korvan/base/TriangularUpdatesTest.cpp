#include "TriangularUpdates.h"

#include <gtest/gtest.h>

#include "InPlaceReference.h"
#include "NumericTestData.h"

namespace {

class TriangularUpdatesTest : public NumericTest {
protected:
    std::mt19937 rng{TestSeed()};
};

// R (upper) stored with row i where the packed layout keeps column i.
PackedSym PackUpper(const Dense& r, int n)
{
    PackedSym p(n);
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
            p(j, i) = Elem(r, n, i, j);
    return p;
}

Dense UnpackUpper(const PackedSym& p)
{
    const int n = p.Order();
    Dense r(static_cast<size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
            Elem(r, n, i, j) = p(j, i);
    return r;
}

Dense Gram(const Dense& r, int n) { return Multiply(Transpose(r, n, n), r, n, n, n); }

TEST_F(TriangularUpdatesTest, AddingThenRemovingARowRestoresTheFactor)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int n = 5;
    Dense r = Transpose(RandomLower(rng, n), n, n);
    Dense x = RandomDense(rng, 1, n);
    x[2] = 0.0; // a zero element is skipped
    const Dense b0 = RandomDense(rng, n, 1);
    PackedSym p = PackUpper(r, n);
    DblVector b = ToVector(b0);
    double beta = 0.7;
    TriangularAddRow(p, ToVector(x), 2.0, &b, &beta);
    // R'R grows by (w x)(w x)'; R'b by (w x)(w beta).
    Dense expected = Gram(r, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            Elem(expected, n, i, j) += 4.0 * x[i] * x[j];
    EXPECT_LT(RelDiff(Gram(UnpackUpper(p), n), expected), 1e-14);
    for (int i = 0; i < n; ++i)
        EXPECT_GE(p(i, i), 0.0);
    const Dense rtb = Multiply(Transpose(UnpackUpper(p), n, n), FromVector(b), n, n, 1);
    const Dense rtb0 = Multiply(Transpose(r, n, n), b0, n, n, 1);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(rtb[i], rtb0[i] + 2.0 * x[i] * 2.0 * 0.7, 1e-13);

    // The removed observation's own right-hand side, not the rotated one.
    double removed = 0.7;
    EXPECT_EQ(TriangularRemoveRow(p, ToVector(x), 2.0, &b, &removed), 0);
    EXPECT_LT(RelDiff(UnpackUpper(p), r), 1e-13);
    EXPECT_LT(RelDiff(FromVector(b), b0), 1e-13);
}

TEST_F(TriangularUpdatesTest, RemovingARowThatBreaksDefinitenessZeroesTheRest)
{
    const Dense r = {2, 1, 0, 0, 1, 1, 0, 0, 3};
    PackedSym p = PackUpper(r, 3);
    DblVector b = ToVector(Dense{1, 2, 3});
    double beta = 1.0;
    // x_0 = 1 < 2 passes; then x_1 meets R(1, 1) shrunk below it.
    EXPECT_EQ(TriangularRemoveRow(p, ToVector(Dense{1, 5, 0}), 1.0, &b, &beta), 2);
    EXPECT_EQ(p(1, 1), 0.0);
    EXPECT_EQ(p(2, 1), 0.0);
    EXPECT_EQ(p(2, 2), 0.0);
    EXPECT_EQ(b[1], 0.0);
    EXPECT_EQ(b[2], 0.0);
    EXPECT_EQ(beta, 0.0);
}

TEST_F(TriangularUpdatesTest, RankOneUpdateFactorsTheChangedMatrix)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    for (int n : {1, 2, 6}) {
        const Dense r = Transpose(RandomLower(rng, n), n, n);
        const Dense u = RandomDense(rng, n, 1);
        const Dense v = RandomDense(rng, n, 1);
        const Dense q0 = RandomDense(rng, n + 2, n);
        PackedSym p = PackUpper(r, n);
        DblMatrix q = FromDense(q0, n + 2, n);
        DblVector b = ToVector(RandomDense(rng, n, 1));
        TriangularRankOneUpdate(p, ToVector(u), ToVector(v), &b, &q);
        Dense changed = r;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                Elem(changed, n, i, j) += u[i] * v[j];
        const Dense updated = UnpackUpper(p);
        EXPECT_LT(RelDiff(Gram(updated, n), Gram(changed, n)), 1e-13) << n;
        EXPECT_GE(p(n - 1, n - 1), 0.0);
        EXPECT_LT(RelDiff(Multiply(ToDense(q), updated, n + 2, n, n), Multiply(q0, changed, n + 2, n, n)), 1e-13)
            << n;
    }
}

} // namespace
