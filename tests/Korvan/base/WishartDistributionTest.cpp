#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "ErrorState.h"
#include "MatrixDistributionTestSupport.h"
#include "NumericTestData.h"
#include "QuantileFunctions.h"
#include "RandomGenerators.h"
#include "WishartDistribution.h"

namespace {

class WishartDistributionTest : public NumericTest {};

constexpr int kSeed = 90210;

std::unique_ptr<RndGen> SeededGen()
{
    std::unique_ptr<RndGen> gen = CreateRndGen(kDefaultRndGenType);
    gen->Seed(kSeed);
    return gen;
}

using Pdf = double (*)(const PackedSym&, const PackedSym&, double);

// The four forms of a scale M given to a density: M, M^-1, chol(M),
// chol(M^-1).
std::vector<double> FourForms(Pdf plain, Pdf inverse, Pdf chol, Pdf inverseChol, const Dense& x, const Dense& m,
                              int k, double df)
{
    const PackedSym px = ToPacked(x, k);
    const Dense mi = NaiveInverse(m, k);
    return {plain(px, ToPacked(m, k), df), inverse(px, ToPacked(mi, k), df), chol(px, NaiveCholesky(m, k), df),
            inverseChol(px, NaiveCholesky(mi, k), df)};
}

std::vector<double> WishartForms(const Dense& x, const Dense& s, int k, double df)
{
    return FourForms(WishartPdf, WishartPdfInverse, WishartPdfChol, WishartPdfInverseChol, x, s, k, df);
}

std::vector<double> InvWishartForms(const Dense& x, const Dense& psi, int k, double df)
{
    return FourForms(InvWishartPdf, InvWishartPdfInverse, InvWishartPdfChol, InvWishartPdfInverseChol, x, psi, k, df);
}

// Log densities from the closed forms in
// tests/data/distributions/make_reference_matrix_densities.R.
struct DensityCase {
    const char* name;
    bool inverse;
    int k;
    Dense x;
    Dense scale;
    double df;
    double logPdf;
};

const Dense kSigma3 = {4, 1.2, -0.6, 1.2, 2.5, 0.4, -0.6, 0.4, 1.5};
const Dense kTwiceSigma3 = {8, 2.4, -1.2, 2.4, 5, 0.8, -1.2, 0.8, 3};
const Dense kScale3 = {1.3, 0.3, 0.3, 0.3, 2.3, 0.3, 0.3, 0.3, 3.3};

const DensityCase kDensityCases[] = {
    {"wishart k=2", false, 2, {3, -0.4, -0.4, 1.7}, {2, 0.5, 0.5, 1}, 4.5, -5.7359665166283351},
    {"inverse wishart k=2", true, 2, {3, -0.4, -0.4, 1.7}, {2, 0.5, 0.5, 1}, 4.5, -9.1512414277727707},
    {"wishart k=3", false, 3, kTwiceSigma3, kScale3, 7, -16.943041119381345},
    {"inverse wishart k=3 df below k", true, 3, kSigma3, kScale3, 2.5, -12.705358039235948},
    {"wishart k=1 (gamma)", false, 1, {1.3}, {0.8}, 5, std::log(0.15279692193057609)},
};

TEST_F(WishartDistributionTest, FourFormsMatchTheClosedForm)
{
    for (const DensityCase& c : kDensityCases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> got =
            c.inverse ? InvWishartForms(c.x, c.scale, c.k, c.df) : WishartForms(c.x, c.scale, c.k, c.df);
        const double expected = std::exp(c.logPdf);
        for (size_t form = 0; form < got.size(); ++form)
            EXPECT_NEAR(got[form], expected, 1e-12 * expected) << "form " << form;
        EXPECT_EQ(ErrorCode(), 0);
    }
}

// df must exceed k - 1: k - 1 is refused with the text of the family,
// k - 0.5 accepted.
TEST_F(WishartDistributionTest, DegreesOfFreedomBoundary)
{
    const Dense s = {2, 0.5, 0.5, 1};
    for (double df : {1.0, 0.3, kNaValue}) {
        SCOPED_TRACE(df);
        ClearError();
        for (double d : WishartForms(s, s, 2, df))
            EXPECT_TRUE(ISNA(d));
        EXPECT_EQ(ErrorCode(), 998);
        EXPECT_STREQ(FormatErrorMessage().optr(), std::string(kWishartDfText).append(".").c_str())
            << FormatErrorMessage().optr();
        ClearError();
        for (double d : InvWishartForms(s, s, 2, df))
            EXPECT_TRUE(ISNA(d));
        EXPECT_EQ(ErrorCode(), 998);
        EXPECT_NE(std::string(FormatErrorMessage().optr()).find(kInvWishartDfText), std::string::npos);
    }
    ClearError();
    for (double d : WishartForms(s, s, 2, 1.5))
        EXPECT_GT(d, 0.0);
    for (double d : InvWishartForms(s, s, 2, 1.5))
        EXPECT_GT(d, 0.0);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(WishartDistributionTest, BadMatricesGiveNaAndTheirError)
{
    const PackedSym x2 = ToPacked({2, 0.5, 0.5, 1}, 2);
    const PackedSym x3 = ToPacked(kSigma3, 3);
    const PackedSym indefinite = ToPacked({1, 2, 2, 1}, 2);
    const PackedSym singular = ToPacked({1, 1, 1, 1}, 2);
    const PackedSym zeroPivot = ToPacked({1, 0, 0.5, 0}, 2);
    struct Case {
        const char* name;
        Pdf pdf;
        const PackedSym* x;
        const PackedSym* scale;
        int code;
    };
    const Case cases[] = {
        {"2x2 scale, 3x3 point", WishartPdf, &x3, &x2, 127},
        {"2x2 scale, 3x3 point (inverse)", InvWishartPdfInverseChol, &x3, &x2, 127},
        {"indefinite scale", WishartPdf, &x2, &indefinite, 15},
        {"indefinite scale inverse", WishartPdfInverse, &x2, &indefinite, 15},
        {"singular psi", InvWishartPdf, &x2, &singular, 15},
        {"singular psi inverse", InvWishartPdfInverse, &x2, &singular, 15},
        {"zero pivot factor", WishartPdfChol, &x2, &zeroPivot, 15},
        {"zero pivot inverse factor", InvWishartPdfInverseChol, &x2, &zeroPivot, 15},
        {"indefinite point", WishartPdf, &indefinite, &x2, 15},
        {"singular point", InvWishartPdf, &singular, &x2, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearError();
        EXPECT_TRUE(ISNA(c.pdf(*c.x, *c.scale, 5.0)));
        EXPECT_EQ(ErrorCode(), c.code);
    }
}

// The Bartlett factor for k = 3 takes U, Z, Z, U, Z, U.
TEST_F(WishartDistributionTest, FactorDrawConsumesTheGeneratorInBartlettOrder)
{
    const double df = 5.5;
    const PackedSym l = NaiveCholesky(kScale3, 3);
    auto gen = SeededGen();
    auto twin = gen->Clone();
    PackedSym result(3);
    WishartFactorDraw(result, l, df, *gen);

    Dense a(9, 0.0);
    Elem(a, 3, 0, 0) = std::sqrt(ChiSquareQuantile(twin->Uniform(), df));
    Elem(a, 3, 1, 0) = twin->Normal();
    Elem(a, 3, 2, 0) = twin->Normal();
    Elem(a, 3, 1, 1) = std::sqrt(ChiSquareQuantile(twin->Uniform(), df - 1));
    Elem(a, 3, 2, 1) = twin->Normal();
    Elem(a, 3, 2, 2) = std::sqrt(ChiSquareQuantile(twin->Uniform(), df - 2));
    const Dense expected = Multiply(LowerFromPacked(l), a, 3, 3, 3);
    for (int j = 0; j < 3; ++j)
        for (int i = j; i < 3; ++i)
            EXPECT_NEAR(result(i, j), Elem(expected, 3, i, j), 1e-13) << i << "," << j;
    EXPECT_EQ(gen->Uniform(), twin->Uniform());
}

TEST_F(WishartDistributionTest, OneByOneDrawIsScaledChiSquare)
{
    auto gen = SeededGen();
    auto twin = gen->Clone();
    PackedSym result(1);
    WishartDrawFromFactor(result, ToPacked({1.5}, 1), 3.7, *gen);
    EXPECT_NEAR(result(0, 0), 2.25 * ChiSquareQuantile(twin->Uniform(), 3.7), 1e-13);
}

// The three draws target W(df, S); the sample mean of each element is
// df S(i, j) within four standard errors, Var W(i, j) = df (S(i, j)^2 +
// S(i, i) S(j, j)).
TEST_F(WishartDistributionTest, DrawMeanIsDfTimesScale)
{
    constexpr int n = 4000;
    const int k = 3;
    const double df = 6.5;
    const PackedSym l = NaiveCholesky(kScale3, k);
    const PackedSym li = NaiveCholesky(NaiveInverse(kScale3, k), k);
    using Draw = std::function<void(PackedSym&, RndGen&)>;
    const std::pair<const char*, Draw> draws[] = {
        {"factor draw",
         [&](PackedSym& w, RndGen& g) {
             WishartFactorDraw(w, l, df, g);
             const Dense f = LowerFromPacked(w);
             w = ToPacked(Multiply(f, Transpose(f, k, k), k, k, k), k);
         }},
        {"from factor", [&](PackedSym& w, RndGen& g) { WishartDrawFromFactor(w, l, df, g); }},
        {"from inverse factor", [&](PackedSym& w, RndGen& g) { WishartDrawFromInverseFactor(w, li, df, g); }},
    };
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        auto gen = SeededGen();
        Dense sum(k * k, 0.0);
        for (int t = 0; t < n; ++t) {
            PackedSym w(k);
            draw(w, *gen);
            for (int i = 0; i < k; ++i)
                for (int j = 0; j < k; ++j)
                    Elem(sum, k, i, j) += w(i, j);
        }
        for (int i = 0; i < k; ++i)
            for (int j = 0; j <= i; ++j) {
                const double sij = Elem(kScale3, k, i, j);
                const double se = std::sqrt(df * (sij * sij + Elem(kScale3, k, i, i) * Elem(kScale3, k, j, j)) / n);
                ExpectWithinSe(Elem(sum, k, i, j) / n, df * sij, se);
            }
    }
    EXPECT_EQ(ErrorCode(), 0);
}

// A failing draw leaves the result as it was and draws nothing.
TEST_F(WishartDistributionTest, FailingDrawsLeaveTheResult)
{
    const PackedSym l2 = ToPacked({1, 0.2, 0.2, 1}, 2);
    const PackedSym l3 = NaiveCholesky(kScale3, 3);
    const PackedSym zeroPivot = ToPacked({1, 0, 0.5, 0}, 2);
    using Draw = void (*)(PackedSym&, const PackedSym&, double, RndGen&);
    struct Case {
        const char* name;
        Draw draw;
        const PackedSym* factor;
        double df;
        int code;
    };
    const Case cases[] = {
        {"sizes", WishartFactorDraw, &l3, 5, 127},
        {"sizes from factor", WishartDrawFromFactor, &l3, 5, 127},
        {"df", WishartFactorDraw, &l2, 1, 998},
        {"df from factor", WishartDrawFromFactor, &l2, 1, 998},
        {"df from inverse factor", WishartDrawFromInverseFactor, &l2, 1, 998},
        {"singular inverse factor", WishartDrawFromInverseFactor, &zeroPivot, 5, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearError();
        auto gen = SeededGen();
        auto twin = gen->Clone();
        PackedSym result(2);
        result.Fill(7.0);
        c.draw(result, *c.factor, c.df, *gen);
        EXPECT_EQ(ErrorCode(), c.code);
        for (int j = 0; j < 2; ++j)
            for (int i = j; i < 2; ++i)
                EXPECT_EQ(result(i, j), 7.0);
        EXPECT_EQ(gen->Uniform(), twin->Uniform());
    }
}

} // namespace
