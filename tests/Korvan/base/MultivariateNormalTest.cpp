#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "DblMatrix.h"
#include "ErrorState.h"
#include "MatrixDistributionTestSupport.h"
#include "MultivariateNormal.h"
#include "NumericTestData.h"
#include "RandomGenerators.h"

namespace {

class MultivariateNormalTest : public NumericTest {};

constexpr int kSeed = 4711;

std::unique_ptr<RndGen> SeededGen()
{
    std::unique_ptr<RndGen> gen = CreateRndGen(kDefaultRndGenType);
    gen->Seed(kSeed);
    return gen;
}

// Sigma and x, with the closed-form log density from
// tests/data/distributions/make_reference_matrix_densities.R.
struct LogPdfCase {
    const char* name;
    int k;
    Dense sigma;
    std::vector<double> x;
    double logPdf;
};

const LogPdfCase kLogPdfCases[] = {
    {"k=3", 3, {4, 1.2, -0.6, 1.2, 2.5, 0.4, -0.6, 0.4, 1.5}, {0.7, -1.3, 2.1}, -7.2646494666080361},
    {"k=1", 1, {2}, {1.5}, -1.8280121234846454},
    {"k=4 badly scaled",
     4,
     {1e-3, 2e-4, 0, 0, 2e-4, 5e-3, 1e-4, 0, 0, 1e-4, 2e-2, 3e-3, 0, 0, 3e-3, 9},
     {0.01, -0.05, 0.2, 4},
     1.0800003974878152},
    {"identity x=0", 2, {1, 0, 0, 1}, {0, 0}, -std::log(2.0 * std::numbers::pi)},
};

// The four forms of one distribution.
std::vector<double> FourForms(const DblVector& x, const Dense& sigma, int k)
{
    const Dense p = NaiveInverse(sigma, k);
    return {MvNormalLogPdf(x, ToPacked(sigma, k)), MvNormalLogPdfPrecision(x, ToPacked(p, k)),
            MvNormalLogPdfChol(x, NaiveCholesky(sigma, k)), MvNormalLogPdfPrecisionChol(x, NaiveCholesky(p, k))};
}

TEST_F(MultivariateNormalTest, FourFormsMatchTheClosedForm)
{
    for (const LogPdfCase& c : kLogPdfCases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> got = FourForms(ToVector(c.x), c.sigma, c.k);
        for (size_t form = 0; form < got.size(); ++form)
            EXPECT_NEAR(got[form], c.logPdf, 1e-12 * (1.0 + std::fabs(c.logPdf))) << "form " << form;
        EXPECT_EQ(ErrorCode(), 0);
    }
}

TEST_F(MultivariateNormalTest, StridedVectorIsReadWithItsStride)
{
    const LogPdfCase& c = kLogPdfCases[0];
    std::vector<double> spaced = {c.x[0], -99, c.x[1], -99, c.x[2]};
    const DblVector x = DblVector::View(spaced.data(), 3, 2);
    for (double got : FourForms(x, c.sigma, 3))
        EXPECT_NEAR(got, c.logPdf, 1e-12 * std::fabs(c.logPdf));
}

// Each bad argument gives NA and its error.
TEST_F(MultivariateNormalTest, BadArgumentsGiveNaAndTheirError)
{
    const DblVector x2 = ToVector({0.5, -0.5});
    const PackedSym order3 = ToPacked(Identity(3), 3);
    const PackedSym indefinite = ToPacked({1, 2, 2, 1}, 2); // invertible, determinant -3
    const PackedSym singular = ToPacked({1, 1, 1, 1}, 2);
    const PackedSym zeroPivot = ToPacked({1, 0, 0.5, 0}, 2); // a factor with L(1, 1) = 0
    struct Case {
        const char* name;
        double (*pdf)(const DblVector&, const PackedSym&);
        const PackedSym* matrix;
        int code;
    };
    const Case cases[] = {
        {"sizes", MvNormalLogPdf, &order3, 127},
        {"sizes precision", MvNormalLogPdfPrecision, &order3, 127},
        {"sizes chol", MvNormalLogPdfChol, &order3, 127},
        {"sizes precision chol", MvNormalLogPdfPrecisionChol, &order3, 127},
        {"indefinite", MvNormalLogPdf, &indefinite, 15},
        {"indefinite precision", MvNormalLogPdfPrecision, &indefinite, 15},
        {"singular", MvNormalLogPdf, &singular, 15},
        {"singular precision", MvNormalLogPdfPrecision, &singular, 15},
        {"zero pivot chol", MvNormalLogPdfChol, &zeroPivot, 15},
        {"zero pivot precision chol", MvNormalLogPdfPrecisionChol, &zeroPivot, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearError();
        EXPECT_TRUE(ISNA(c.pdf(x2, *c.matrix)));
        EXPECT_EQ(ErrorCode(), c.code);
    }
    ClearError();
    MvNormalLogPdf(x2, order3);
    EXPECT_STREQ(FormatErrorMessage().optr(), "Sizes do not match in matrix function");
}

TEST_F(MultivariateNormalTest, IdentityFactorGivesTheRawDeviatesInOrder)
{
    auto gen = SeededGen();
    auto twin = gen->Clone();
    DblVector x(5);
    DrawCorrelatedNormal(x, ToPacked(Identity(5), 5), *gen);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(x[i], twin->Normal());
}

TEST_F(MultivariateNormalTest, MismatchedFactorDrawsNothing)
{
    auto gen = SeededGen();
    auto twin = gen->Clone();
    std::vector<double> values = {3.0, 4.0};
    DblVector x = DblVector::View(values.data(), 2);
    const PackedSym order3 = ToPacked(Identity(3), 3);
    DrawCorrelatedNormal(x, order3, *gen);
    EXPECT_EQ(ErrorCode(), 127);
    ClearError();
    DrawNormalByInverseFactor(x, order3, *gen);
    EXPECT_EQ(ErrorCode(), 127);
    ClearError();
    DrawNormalByInverseFactor(x, ToPacked({1, 0, 0.5, 0}, 2), *gen);
    EXPECT_EQ(ErrorCode(), 15);
    EXPECT_EQ(values, (std::vector<double>{3.0, 4.0}));
    EXPECT_EQ(gen->Uniform(), twin->Uniform()); // the generator did not move
}

// L z and (L')^-1 z for the same seeded z, against plain-loop algebra.
TEST_F(MultivariateNormalTest, DrawsApplyTheFactorToSeededDeviates)
{
    const Dense sigma = kLogPdfCases[0].sigma;
    const PackedSym l = NaiveCholesky(sigma, 3);
    const Dense lower = LowerFromPacked(l);
    auto gen = SeededGen();
    auto twin = gen->Clone();
    DblVector x(3);
    DrawCorrelatedNormal(x, l, *gen);
    Dense z(3);
    for (double& v : z)
        v = twin->Normal();
    const Dense expected = Multiply(lower, z, 3, 3, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(x[i], expected[i], 1e-14 * 4);

    DblVector y(3);
    DrawNormalByInverseFactor(y, l, *gen);
    for (double& v : z)
        v = twin->Normal();
    const Dense solved = NaiveSolve(Transpose(lower, 3, 3), z, 3, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(y[i], solved[i], 1e-13);

    // A strided vector gets the same values at its own positions.
    std::vector<double> spaced(6, -1.0);
    DblVector strided = DblVector::View(spaced.data(), 3, 2);
    auto again = SeededGen();
    DrawCorrelatedNormal(strided, l, *again);
    DrawNormalByInverseFactor(strided, l, *again);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(spaced[2 * i], y[i]);
        EXPECT_EQ(spaced[2 * i + 1], -1.0);
    }
}

// Sample mean and covariance of many draws against N(0, Sigma), both for
// the factor of Sigma and for the factor of its inverse.
TEST_F(MultivariateNormalTest, SampleMomentsMatchTheTarget)
{
    constexpr int n = 20000;
    const int k = 3;
    const Dense sigma = kLogPdfCases[0].sigma;
    const PackedSym l = NaiveCholesky(sigma, k);
    const PackedSym lp = NaiveCholesky(NaiveInverse(sigma, k), k);
    for (bool byInverse : {false, true}) {
        SCOPED_TRACE(byInverse ? "inverse factor" : "factor");
        auto gen = SeededGen();
        std::vector<double> sum(k, 0.0), cross(k * k, 0.0);
        DblVector x(k);
        for (int t = 0; t < n; ++t) {
            if (byInverse)
                DrawNormalByInverseFactor(x, lp, *gen);
            else
                DrawCorrelatedNormal(x, l, *gen);
            for (int i = 0; i < k; ++i) {
                sum[i] += x[i];
                for (int j = 0; j < k; ++j)
                    cross[i * k + j] += x[i] * x[j];
            }
        }
        for (int i = 0; i < k; ++i) {
            ExpectWithinSe(sum[i] / n, 0.0, std::sqrt(Elem(sigma, k, i, i) / n));
            for (int j = 0; j < k; ++j) {
                const double sij = Elem(sigma, k, i, j);
                const double se = std::sqrt((Elem(sigma, k, i, i) * Elem(sigma, k, j, j) + sij * sij) / n);
                ExpectWithinSe(cross[i * k + j] / n, sij, se);
            }
        }
    }
}

// X = R Z C' with Z drawn column by column, against plain loops; a strided
// vector gets the same values at its own positions.
TEST_F(MultivariateNormalTest, MatrixNormalIsRZCTransposed)
{
    const int r = 3, c = 2;
    const PackedSym rf = NaiveCholesky(kLogPdfCases[0].sigma, r);
    const PackedSym cf = NaiveCholesky({2, -0.7, -0.7, 1.1}, c);
    auto gen = SeededGen();
    auto twin = gen->Clone();
    DblVector x(r * c);
    DrawMatrixNormal(x, cf, rf, *gen);
    Dense z(r * c); // row-major r x c
    for (int j = 0; j < c; ++j)
        for (int i = 0; i < r; ++i)
            z[i * c + j] = twin->Normal();
    const Dense expected =
        Multiply(Multiply(LowerFromPacked(rf), z, r, r, c), Transpose(LowerFromPacked(cf), c, c), r, c, c);
    for (int j = 0; j < c; ++j)
        for (int i = 0; i < r; ++i)
            EXPECT_NEAR(x[i + j * r], expected[i * c + j], 1e-13);

    std::vector<double> spaced(2 * r * c, -1.0);
    DblVector strided = DblVector::View(spaced.data(), r * c, 2);
    auto again = SeededGen();
    DrawMatrixNormal(strided, cf, rf, *again);
    for (int i = 0; i < r * c; ++i) {
        EXPECT_EQ(spaced[2 * i], x[i]);
        EXPECT_EQ(spaced[2 * i + 1], -1.0);
    }
}

TEST_F(MultivariateNormalTest, MatrixNormalWithIdentitiesKeepsColumnOrderAndChecksLength)
{
    auto gen = SeededGen();
    auto twin = gen->Clone();
    DblVector x(6);
    DrawMatrixNormal(x, ToPacked(Identity(2), 2), ToPacked(Identity(3), 3), *gen);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(x[i], twin->Normal());

    DblVector wrong(5);
    DrawMatrixNormal(wrong, ToPacked(Identity(2), 2), ToPacked(Identity(3), 3), *gen);
    EXPECT_EQ(ErrorCode(), 127);
    EXPECT_EQ(gen->Uniform(), twin->Uniform());
}

} // namespace
