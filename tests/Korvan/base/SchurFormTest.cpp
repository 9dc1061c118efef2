#include "SchurForm.h"

#include <gtest/gtest.h>

#include "InPlaceReference.h"
#include "NumericTestData.h"

namespace {

class SchurFormTest : public NumericTest {
protected:
    std::mt19937 rng{TestSeed()};
};

TEST_F(SchurFormTest, SchurVectorsRebuildTheMatrix)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    std::vector<std::pair<Dense, int>> cases = {{RandomDense(rng, 6, 6), 6}, {Hilbert(10), 10}, {Dense{5}, 1}};
    Dense deficient = RandomDense(rng, 5, 5);
    for (int i = 0; i < 5; ++i)
        Elem(deficient, 5, i, 4) = Elem(deficient, 5, i, 0) - Elem(deficient, 5, i, 1);
    cases.push_back({deficient, 5});
    for (const auto& [a, n] : cases) {
        DblMatrix h = FromDense(a, n, n);
        DblMatrix z;
        DblVector wr, wi;
        ASSERT_EQ(RealSchur(wr, wi, h, &z), 0) << n;
        const Dense t = ToDense(h);
        const Dense zd = ToDense(z);
        // T is quasi-upper triangular and A = Z T Z'.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j + 1 < i; ++j)
                EXPECT_EQ(Elem(t, n, i, j), 0.0);
        const Dense rebuilt = Multiply(Multiply(zd, t, n, n, n), Transpose(zd, n, n), n, n, n);
        EXPECT_LT(MaxAbsDiff(rebuilt, a), 100 * kEps * NormInf(a, n, n)) << n;
        EXPECT_LT(MaxAbsDiff(Multiply(Transpose(zd, n, n), zd, n, n, n), Identity(n)), 100 * kEps) << n;
        // The eigenvalues sum to the trace.
        double trace = 0.0, sum = 0.0;
        for (int i = 0; i < n; ++i) {
            trace += Elem(a, n, i, i);
            sum += wr[i];
        }
        EXPECT_NEAR(sum, trace, 1e-12 * n);
    }
}

TEST_F(SchurFormTest, ComplexPairsAndTheFormWithoutVectors)
{
    // A rotation by 90 degrees scaled by 2: eigenvalues +-2i.
    DblMatrix h = FromDense(Dense{0, -2, 2, 0}, 2, 2);
    DblVector wr, wi;
    ASSERT_EQ(RealSchur(wr, wi, h, nullptr), 0);
    EXPECT_NEAR(wr[0], 0.0, 1e-15);
    EXPECT_NEAR(std::fabs(wi[0]), 2.0, 1e-15);
    EXPECT_NEAR(wi[0], -wi[1], 1e-15);
}

TEST_F(SchurFormTest, NaInputGivesNaEigenvalues)
{
    DblMatrix h = FromDense(Dense{1, kNaValue, 0, 1}, 2, 2);
    DblVector wr, wi;
    EXPECT_EQ(RealSchur(wr, wi, h, nullptr), 2);
    EXPECT_TRUE(ISNA(wr[0]) && ISNA(wr[1]) && ISNA(wi[0]) && ISNA(wi[1]));
}

} // namespace
