#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "BesselFunctions.h"
#include "DistributionReference.h"
#include "ErrorState.h"
#include "ReferenceTable.h"
#include "krvcommon.h"

namespace {

constexpr bool kNA = true;

using BesselFunctionsTest = SpecialFunctionTest;

TEST_F(BesselFunctionsTest, MatchesReferenceValues)
{
    const ReferenceFunction functions[] = {
        {"BesselI", 3, [](const double* a) { return BesselI(a[0], a[1], a[2]); }, kBodyTolerance, kTailTolerance},
        {"BesselK", 3, [](const double* a) { return BesselK(a[0], a[1], a[2]); }, kBodyTolerance, kTailTolerance},
    };
    CheckReferenceTable("bessel.txt", functions);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(BesselFunctionsTest, HalfOrderKIsClosedForm)
{
    for (double x : {1e-8, 0.2, 1.0, 3.0, 4.0, 17.0, 1e6}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(RelativelyClose(BesselK(0.5, x, 1), std::sqrt(std::numbers::pi / (2 * x)), 1e-14));
        EXPECT_EQ(ErrorCode(), 0);
    }
}

TEST_F(BesselFunctionsTest, RunOfOrdersEndsAtTheOrderAsked)
{
    DblVector orders(3);
    ASSERT_EQ(BesselIOrders(0.5, 2.0, false, orders), 3);
    // I_(1/2)(x) = sqrt(2/(pi x)) sinh x, I_(3/2) = sqrt(2/(pi x)) (cosh x - sinh x / x).
    const double c = std::sqrt(2 / (std::numbers::pi * 2.0));
    EXPECT_TRUE(RelativelyClose(orders[0], c * std::sinh(2.0), 1e-14));
    EXPECT_TRUE(RelativelyClose(orders[1], c * (std::cosh(2.0) - std::sinh(2.0) / 2), 1e-14));
    EXPECT_EQ(BesselI(2.5, 2.0, 0), orders[2]);

    ASSERT_EQ(BesselKOrders(0.5, 2.0, true, orders), 3);
    EXPECT_EQ(BesselK(2.5, 2.0, 1), orders[2]);
}

TEST_F(BesselFunctionsTest, ValidAndInvalidArguments)
{
    const double scaledFar = std::sqrt(std::numbers::pi / 1e16);
    const CallCase cases[] = {
        {"BesselI(0, 1)", [] { return BesselI(0, 1, 0); }, false, 1.2660658777520083, 0},
        {"BesselI(3, 710) unscaled", [] { return BesselI(3, 710, 0); }, kNA, 0, 63},
        {"BesselI(3, 10001) scaled", [] { return BesselI(3, 10001, 1); }, kNA, 0, 63},
        {"BesselK(0, 5e15) scaled", [] { return BesselK(0, 5e15, 1); }, false, scaledFar, 0},
        {"BesselK(3.3, 5e15) scaled", [] { return BesselK(3.3, 5e15, 1); }, false, scaledFar, 0},
        {"BesselK(1, 5e15) unscaled", [] { return BesselK(1, 5e15, 0); }, false, 0.0, 0},
        {"BesselI(1, 0)", [] { return BesselI(1, 0, 0); }, kNA, 0, 603},
        {"BesselK(1, -2)", [] { return BesselK(1, -2, 0); }, kNA, 0, 603},
        {"BesselI(-1, 2)", [] { return BesselI(-1, 2, 0); }, kNA, 0, 603},
        {"BesselK(NA, 2)", [] { return BesselK(kNaValue, 2, 0); }, kNA, 0, 0},
        {"BesselI(1, NA)", [] { return BesselI(1, kNaValue, 0); }, kNA, 0, 0},
        {"BesselI(1e12, 1)", [] { return BesselI(1e12, 1, 0); }, kNA, 0, 1769},
    };
    ExpectCalls(cases);

    ResetErrorRecord(CurrentError());
    EXPECT_TRUE(std::isfinite(BesselI(3, 710, 1)));
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(BesselFunctionsTest, UnderflowedOrdersAreReported)
{
    // I_300(1e-5) underflows: the later orders of the run are not accurate.
    ResetErrorRecord(CurrentError());
    const double value = BesselI(300, 1e-5, 0);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(ErrorCode(), 63);
}

} // namespace
