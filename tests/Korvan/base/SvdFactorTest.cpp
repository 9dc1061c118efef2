#include "SvdFactor.h"

#include <gtest/gtest.h>

#include "InPlaceReference.h"
#include "NumericTestData.h"

namespace {

class SvdFactorTest : public NumericTest {
protected:
    std::mt19937 rng{TestSeed()};
};

// U diag(s) V' over the first k = s.Length() columns of U and rows of V'.
Dense Rebuild(const DblMatrix& u, const DblVector& s, const DblMatrix& vt)
{
    const int r = u.Rows();
    const int c = vt.Cols();
    Dense out(static_cast<size_t>(r) * c, 0.0);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j)
            for (int l = 0; l < s.Length(); ++l)
                out[static_cast<size_t>(i) * c + j] += u(i, l) * s[l] * vt(l, j);
    return out;
}

// Random, rank-deficient (third column the sum of the first two) and
// Hilbert matrices.
std::vector<std::pair<Dense, std::pair<int, int>>> Matrices(std::mt19937& rng)
{
    std::vector<std::pair<Dense, std::pair<int, int>>> out;
    out.push_back({RandomDense(rng, 7, 4), {7, 4}});
    out.push_back({RandomDense(rng, 3, 6), {3, 6}});
    Dense deficient = RandomDense(rng, 6, 4);
    for (int i = 0; i < 6; ++i)
        Elem(deficient, 4, i, 2) = Elem(deficient, 4, i, 0) + Elem(deficient, 4, i, 1);
    out.push_back({deficient, {6, 4}});
    for (int n : {8, 12})
        out.push_back({Hilbert(n), {n, n}});
    return out;
}

TEST_F(SvdFactorTest, DecompositionsRebuildTheMatrix)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    for (const auto& [a, shape] : Matrices(rng)) {
        const auto [m, n] = shape;
        const double scale = NormInf(a, m, n);
        for (bool divide : {true, false}) {
            DblMatrix work = FromDense(a, m, n);
            DblVector s;
            DblMatrix u, vt;
            ASSERT_EQ(SVDThin(work, s, u, vt, divide), 0);
            EXPECT_LT(MaxAbsDiff(Rebuild(u, s, vt), a), 50 * kEps * scale) << m << "x" << n << " " << divide;
            for (int i = 1; i < s.Length(); ++i)
                EXPECT_GE(s[i - 1], s[i]);

            DblMatrix over = FromDense(a, m, n);
            DblVector s2;
            DblMatrix vt2;
            ASSERT_EQ(SVDOverwrite(over, s2, vt2, divide), 0);
            EXPECT_LT(MaxAbsDiff(Rebuild(over, s2, vt2), a), 50 * kEps * scale) << m << "x" << n << " " << divide;

            DblMatrix full = FromDense(a, m, n);
            DblMatrix uf, sigma, vtf;
            ASSERT_EQ(SVDMatrices(full, uf, sigma, vtf, divide), 0);
            ASSERT_EQ(uf.Rows(), m);
            ASSERT_EQ(uf.Cols(), m);
            ASSERT_EQ(vtf.Cols(), n);
            const Dense rebuilt = Multiply(Multiply(ToDense(uf), ToDense(sigma), m, m, n), ToDense(vtf), m, n, n);
            EXPECT_LT(MaxAbsDiff(rebuilt, a), 50 * kEps * scale) << m << "x" << n << " " << divide;
            // U is orthogonal.
            EXPECT_LT(MaxAbsDiff(Multiply(Transpose(ToDense(uf), m, m), ToDense(uf), m, m, m), Identity(m)),
                      50 * kEps);
        }
    }
}

TEST_F(SvdFactorTest, RankDeficiencyShowsAsAZeroSingularValue)
{
    const Dense a = Matrices(rng)[2].first;
    DblMatrix work = FromDense(a, 6, 4);
    DblVector s;
    DblMatrix u, vt;
    ASSERT_EQ(SVDThin(work, s, u, vt, true), 0);
    EXPECT_LT(s[3], 1e-14 * s[0]);
    EXPECT_GT(s[2], 1e-3 * s[0]);
}

TEST_F(SvdFactorTest, NaInputFailsWithNaOutputs)
{
    DblMatrix work = FromDense(Dense{1, 2, kNaValue, 4}, 2, 2);
    DblVector s;
    DblMatrix u, vt;
    EXPECT_GT(SVDThin(work, s, u, vt, true), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(ISNA(s[i]));
        EXPECT_TRUE(ISNA(vt(i, 0)));
    }
}

} // namespace
