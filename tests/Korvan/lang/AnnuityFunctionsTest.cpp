#include <gtest/gtest.h>

#include <cmath>

#include "AnnuityFunctions.h"
#include "krvcommon.h"

namespace {

const double NA = kNaValue;

// Closed forms for an ordinary annuity (payments at the end of each period)
// and an annuity due, written independently of the code under test.
double OrdinaryPV(double r, double n, double pmt) { return pmt * (1 - std::pow(1 + r, -n)) / r; }
double DuePV(double r, double n, double pmt) { return OrdinaryPV(r, n, pmt) * (1 + r); }

TEST(AnnuityFunctionsTest, PublishedValues)
{
    EXPECT_DOUBLE_EQ(1000, AnnuityPV(0, 10, 100, 0, 0));
    EXPECT_NEAR(772.1734929, AnnuityPV(0.05, 10, 100, 0, 0), 5e-8);
    EXPECT_NEAR(810.7821676, AnnuityPV(0.05, 10, 100, 0, 1), 5e-8);
    EXPECT_NEAR(371.1053732, AnnuityFV(0.05, 10, 100, 1000, 0), 5e-8);
    EXPECT_NEAR(100, AnnuityPMT(0.05, 10, 772.1734929, 0, 0), 1e-7);
    EXPECT_NEAR(10, AnnuityNPER(0.05, 100, 772.1734929, 0, 0), 1e-8);
    EXPECT_EQ(0.0, AnnuityRATE(10, 100, 1000, 0, 0));
    EXPECT_NEAR(0.05, AnnuityRATE(10, 100, 772.1734929, 0, 0), 1e-10);
}

TEST(AnnuityFunctionsTest, ClosedFormsAndRoundTrips)
{
    const struct {
        double rate, nper, pmt, fv, type;
    } cases[] = {
        {0.05, 10, 100, 0, 0},   {0.05, 10, 100, 0, 1}, {0.01, 360, 1200, 0, 0}, {0.08, 5, -250, 2000, 0},
        {0.2, 3.5, 40, 100, 1}, {-0.03, 12, 50, 0, 0}, {0.07, 20, 10, 500, NA},
    };
    for (const auto& c : cases) {
        const double pv = AnnuityPV(c.rate, c.nper, c.pmt, c.fv, c.type);
        const double g = std::pow(1 + c.rate, c.nper);
        const bool due = c.type != 0;
        const double closed = (due ? DuePV(c.rate, c.nper, c.pmt) : OrdinaryPV(c.rate, c.nper, c.pmt)) + c.fv / g;
        EXPECT_NEAR(closed, pv, 1e-9 * std::fabs(closed)) << c.rate << " " << c.nper;
        // Each function inverts the identity for its own unknown.
        EXPECT_NEAR(c.fv, AnnuityFV(c.rate, c.nper, c.pmt, pv, c.type), 1e-8 * (1 + std::fabs(pv) * g));
        EXPECT_NEAR(c.pmt, AnnuityPMT(c.rate, c.nper, pv, c.fv, c.type), 1e-9 * (1 + std::fabs(c.pmt)));
        EXPECT_NEAR(c.nper, AnnuityNPER(c.rate, c.pmt, pv, c.fv, c.type), 1e-8 * c.nper);
        if (!ISNA(c.type)) {
            EXPECT_NEAR(c.rate, AnnuityRATE(c.nper, c.pmt, pv, c.fv, c.type), 1e-9) << c.rate << " " << c.nper;
        }
    }
}

TEST(AnnuityFunctionsTest, ZeroRateForms)
{
    EXPECT_DOUBLE_EQ(1000 - 10 * 100, AnnuityFV(0, 10, 100, 1000, 0));
    EXPECT_DOUBLE_EQ((1000 - 200) / 8.0, AnnuityPMT(0, 8, 1000, 200, 1));
    EXPECT_DOUBLE_EQ((1000 - 200) / 50.0, AnnuityNPER(0, 50, 1000, 200, 0));
}

TEST(AnnuityFunctionsTest, ImpossibleInputsGiveNA)
{
    EXPECT_TRUE(ISNA(AnnuityPV(0.05, 0, 100, 0, 0)));
    EXPECT_TRUE(ISNA(AnnuityFV(0.05, -1, 100, 0, 0)));
    EXPECT_TRUE(ISNA(AnnuityPMT(0.05, NA, 100, 0, 0)));
    EXPECT_TRUE(ISNA(AnnuityNPER(0.05, 0, 1000, 0, 0)));
    EXPECT_TRUE(ISNA(AnnuityNPER(-1.5, 100, 1000, 0, 0)));
    EXPECT_TRUE(ISNA(AnnuityRATE(0, 100, 1000, 0, 0)));
    EXPECT_TRUE(ISNA(AnnuityRATE(10, 100, 1000, 0, NA)));
    EXPECT_TRUE(ISNA(AnnuityPV(NA, 10, 100, 0, 0)));
    EXPECT_TRUE(ISNA(AnnuityPV(0.05, 10, NA, 0, 0)));
    // Payments that can never repay the balance: no number of periods.
    EXPECT_TRUE(ISNA(AnnuityNPER(0.1, 50, 1000, 0, 0)));
    // Payments and present value of opposite signs: no rate on either side.
    EXPECT_TRUE(ISNA(AnnuityRATE(10, 100, -500, 0, 0)));
    // The root lies above 0 (0.2), but the present value exceeds the
    // undiscounted total, so it is sought below 0, where there is none: the
    // finder must not report the approach to 0 as a root.
    const double pv = AnnuityPV(0.2, 3.5, 40, -100, 1);
    EXPECT_GT(pv, 3.5 * 40 - 100);
    EXPECT_TRUE(ISNA(AnnuityRATE(3.5, 40, pv, -100, 1)));
}

TEST(AnnuityFunctionsTest, RateFunctionStaysOnItsSideOfZero)
{
    annuityFunction positive(10, 100, 772.1734929, 0, 0, true);
    double value = 0;
    EXPECT_TRUE(positive.Evaluate(value, 0));
    EXPECT_TRUE(positive.Evaluate(value, -0.01));
    EXPECT_FALSE(positive.Evaluate(value, 0.05));
    EXPECT_NEAR(0, value, 1e-6);
    annuityFunction negative(10, 100, 1200, 0, 0, false);
    EXPECT_TRUE(negative.Evaluate(value, 0.01));
    EXPECT_FALSE(negative.Evaluate(value, -0.03));
}

} // namespace
