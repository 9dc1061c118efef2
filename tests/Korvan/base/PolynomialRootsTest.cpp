#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "DistributionReference.h"
#include "ErrorState.h"
#include "PolynomialRoots.h"
#include "krvcommon.h"

namespace {

using PolynomialRootsTest = SpecialFunctionTest;
using Cx = std::complex<double>;

// Coefficients a[0..m] of lead * prod (x - r).
std::vector<Complex> FromRoots(const std::vector<Cx>& roots, Cx lead = 1.0)
{
    std::vector<Cx> a{lead};
    for (const Cx& r : roots) {
        std::vector<Cx> next(a.size() + 1, 0.0);
        for (size_t i = 0; i < a.size(); ++i) {
            next[i + 1] += a[i];
            next[i] -= r * a[i];
        }
        a = next;
    }
    std::vector<Complex> out;
    for (const Cx& c : a)
        out.push_back({c.real(), c.imag()});
    return out;
}

struct RootsCase {
    const char* name;
    std::vector<Cx> roots; // in the order the roots must come out
    Cx lead;
    double tolerance;
};

TEST_F(PolynomialRootsTest, RecoversKnownRootsSortedByRealPart)
{
    const RootsCase cases[] = {
        {"linear", {2.5}, 2.0, 1e-9},
        {"distinct reals", {-3.0, -1.0, 0.5, 2.0, 7.0}, 1.0, 1e-9},
        {"complex pair and real", {-1.0, {0.5, -2.0}, {0.5, 2.0}}, 3.0, 1e-9},
        {"unit-circle AR roots", {{-0.6, 0.8}, {-0.6, -0.8}, {0.9, 0.0}}, 1.0, 1e-9},
        // Laguerre's step stops once |p(x)| is within 1e-7 of its rounding
        // bound, so simple roots come out to about 1e-10; a multiple root
        // only to about the square or cube root of that residual.
        {"double root", {-2.0, 1.0, 1.0}, 1.0, 1e-3},
        {"triple root", {3.0, 3.0, 3.0}, 1.0, 2e-2},
        {"complex coefficients", {{-1.0, 1.0}, {0.0, -2.0}, {2.0, 0.5}}, {1.0, 1.0}, 1e-9},
    };
    for (const RootsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetErrorRecord(CurrentError());
        const int m = static_cast<int>(c.roots.size());
        const std::vector<Complex> a = FromRoots(c.roots, c.lead);
        std::vector<Complex> roots(m + 1);
        ASSERT_TRUE(PolynomialRoots(a.data(), m, roots.data(), true));
        EXPECT_EQ(ErrorCode(), 0);
        for (int j = 1; j <= m; ++j) {
            EXPECT_GE(roots[j].re, roots[j - 1 > 0 ? j - 1 : 1].re) << "order at " << j;
            // Roots of equal real part may come in either order.
            double best = INFINITY;
            for (const Cx& r : c.roots)
                best = std::min(best, std::abs(Cx(roots[j].re, roots[j].im) - r));
            EXPECT_LE(best, c.tolerance * (1.0 + std::abs(c.roots[j - 1]))) << "root " << j;
        }
        // Reconstruction: the product over the roots found gives back a.
        std::vector<Cx> found;
        for (int j = 1; j <= m; ++j)
            found.push_back({roots[j].re, roots[j].im});
        const std::vector<Complex> back = FromRoots(found, c.lead);
        for (int i = 0; i <= m; ++i) {
            EXPECT_NEAR(back[i].re, a[i].re, 10 * c.tolerance * (1 + std::abs(a[i].re)));
            EXPECT_NEAR(back[i].im, a[i].im, 10 * c.tolerance * (1 + std::abs(a[i].im)));
        }
    }
}

TEST_F(PolynomialRootsTest, UnitImaginaryPair)
{
    const Complex a[] = {{1, 0}, {0, 0}, {1, 0}};
    Complex roots[3];
    ASSERT_TRUE(PolynomialRoots(a, 2, roots, true));
    EXPECT_EQ(roots[1].re, 0.0);
    EXPECT_EQ(roots[2].re, 0.0);
    EXPECT_NEAR(std::fabs(roots[1].im), 1.0, 1e-7);
    EXPECT_NEAR(roots[1].im + roots[2].im, 0.0, 1e-7);
}

TEST_F(PolynomialRootsTest, NearlyRealRootIsMadeReal)
{
    // (x - 2)^2 + 1e-12: roots 2 +- 1e-6 i, below 4e-6 times the real part.
    const Complex a[] = {{4.0 + 1e-12, 0}, {-4, 0}, {1, 0}};
    Complex roots[3];
    ASSERT_TRUE(PolynomialRoots(a, 2, roots, false));
    EXPECT_EQ(roots[1].im, 0.0);
    EXPECT_EQ(roots[2].im, 0.0);
    EXPECT_NEAR(roots[1].re, 2.0, 1e-5);
}

TEST_F(PolynomialRootsTest, FailuresStopTheSearch)
{
    const Complex withNA[] = {{1, 0}, {kNaValue, 0}, {1, 0}};
    Complex roots[3];
    EXPECT_FALSE(PolynomialRoots(withNA, 2, roots, true));
    EXPECT_EQ(ErrorCode(), 469);

    ResetErrorRecord(CurrentError());
    const Complex huge[] = {{1e250, 0}, {0, 0}, {1, 0}};
    EXPECT_FALSE(PolynomialRoots(huge, 2, roots, true));
    EXPECT_EQ(ErrorCode(), 60);

    ResetErrorRecord(CurrentError());
    Complex big[101] = {};
    EXPECT_FALSE(PolynomialRoots(big, 100, big, false));
    EXPECT_EQ(ErrorCode(), 500);
}

} // namespace
