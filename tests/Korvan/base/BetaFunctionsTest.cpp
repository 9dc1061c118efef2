#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>

#include "ArgumentChecks.h"
#include "BetaFunctions.h"
#include "DistributionReference.h"
#include "ErrorMessages.h"
#include "ErrorState.h"
#include "ReferenceTable.h"
#include "krvcommon.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class BetaFunctionsTest : public SpecialFunctionTest {};

// The derivatives in the parameters come from digamma and trigamma by
// algorithms AS 103 and AS 121, which are good to about 1e-9.
constexpr double kPsiTolerance = 2e-8;

// Tolerance of each derivative type of I_x(a, b): exact in x (1, 4),
// through digamma (5, 6), central differences (2, 3) and second
// differences (7 to 9).
constexpr double kIncBetaDerTolerance[10] = {0, 1e-13, 1e-6, 1e-6, 1e-13, 1e-9, 1e-9, 1e-5, 1e-5, 1e-5};

TEST_F(BetaFunctionsTest, BetaAndItsDerivativesMatchReferenceValues)
{
    for (const ReferenceRow& row : ReadReferenceRows("beta_functions.txt")) {
        SCOPED_TRACE(row.line);
        ResetErrorRecord(CurrentError());
        if (row.Kind() == "logbeta") {
            EXPECT_TRUE(RelativelyClose(LogBeta(row.Num(1), row.Num(2)), row.Num(3), 1e-14));
        } else if (row.Kind() == "beta") {
            // exp magnifies the absolute error of log B: 1e-13 at log B = -192.
            EXPECT_TRUE(RelativelyClose(Beta(row.Num(1), row.Num(2)), row.Num(3), 2e-13));
        } else if (row.Kind() == "logbetader") {
            const int type = static_cast<int>(row.Num(1));
            EXPECT_TRUE(RelativelyClose(LogBetaDer(row.Num(2), row.Num(3), type), row.Num(4), kPsiTolerance));
        } else if (row.Kind() == "betader") {
            const int type = static_cast<int>(row.Num(1));
            EXPECT_TRUE(RelativelyClose(BetaDer(row.Num(2), row.Num(3), type), row.Num(4), kPsiTolerance));
        } else if (row.Kind() == "incbetader") {
            const int type = static_cast<int>(row.Num(1));
            EXPECT_TRUE(RelativelyClose(IncompleteBetaDer(row.Num(2), row.Num(3), row.Num(4), type), row.Num(5),
                                        kIncBetaDerTolerance[type]));
        } else {
            continue;
        }
        EXPECT_EQ(ErrorCode(), 0);
    }
}

TEST_F(BetaFunctionsTest, BetaOutsideTheDoubleRange)
{
    // log B = 2 * 736.8 - 736.1: the overflow is reported and the value
    // still returned.
    EXPECT_EQ(Beta(1e-320, 1e-320), kInf);
    EXPECT_EQ(ErrorCode(), 60);
    ResetErrorRecord(CurrentError());
    EXPECT_EQ(Beta(1e5, 1e5), 0.0);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(ISNA(Beta(0.0, 1.0)));
    EXPECT_EQ(ErrorCode(), kErrNonNegativeArg);
}

TEST_F(BetaFunctionsTest, PendingErrorGivesNA)
{
    SetError(kErrProbabilityArg);
    EXPECT_TRUE(ISNA(LogBeta(2.0, 3.0)));
    EXPECT_TRUE(ISNA(Beta(2.0, 3.0)));
    EXPECT_TRUE(ISNA(LogBetaDer(2.0, 3.0, 1)));
    EXPECT_TRUE(ISNA(IncompleteBetaDer(0.5, 2.0, 3.0, 2)));
    EXPECT_EQ(ErrorCode(), kErrProbabilityArg);
}

TEST_F(BetaFunctionsTest, UnknownDerivativeType)
{
    struct Case {
        const char* call;
        double (*f)();
    };
    const Case cases[] = {
        {"LogBetaDer type 0", [] { return LogBetaDer(2.0, 3.0, 0); }},
        {"LogBetaDer type 6", [] { return LogBetaDer(2.0, 3.0, 6); }},
        {"BetaDer type -1", [] { return BetaDer(2.0, 3.0, -1); }},
        {"BetaDer type 6", [] { return BetaDer(2.0, 3.0, 6); }},
        {"IncompleteBetaDer type 0", [] { return IncompleteBetaDer(0.5, 2.0, 3.0, 0); }},
        {"IncompleteBetaDer type 10", [] { return IncompleteBetaDer(0.5, 2.0, 3.0, 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ResetErrorRecord(CurrentError());
        EXPECT_TRUE(ISNA(c.f()));
        EXPECT_EQ(ErrorCode(), kErrInvalidParameter);
        EXPECT_EQ(CurrentError().prefix, "");
        EXPECT_EQ(CurrentError().suffix, "derivative type");
    }
    EXPECT_STREQ(ErrorMessageText(kErrInvalidParameter), "Invalid parameter of");
}

TEST_F(BetaFunctionsTest, IncompleteBetaDerivativesVanishAtTheEnds)
{
    for (int type = 1; type <= 10; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(IncompleteBetaDer(0.0, 2.0, 3.0, type), 0.0);
        EXPECT_EQ(IncompleteBetaDer(1.0, 0.5, 3.0, type), 0.0);
    }
    EXPECT_EQ(ErrorCode(), 0);
}

// Valid and invalid arguments of the checked incomplete beta function and
// its inverse: a, b, then x (or p) are checked in that order, so the first
// failing argument decides the error; an NA argument gives NA quietly.
TEST_F(BetaFunctionsTest, ArgumentChecks)
{
    const CallCase cases[] = {
        {"IncompleteBeta(0, 2, 3)", [] { return IncompleteBeta(0.0, 2.0, 3.0, false); }, false, 0.0, 0},
        {"IncompleteBeta(1, 2, 3)", [] { return IncompleteBeta(1.0, 2.0, 3.0, false); }, false, 1.0, 0},
        {"IncompleteBeta(0.3, 1, 1)", [] { return IncompleteBeta(0.3, 1.0, 1.0, false); }, false, 0.3, 0},
        {"IncompleteBeta(1.5, 2, 3)", [] { return IncompleteBeta(1.5, 2.0, 3.0, false); }, true, 0, kErrProbabilityArg},
        {"IncompleteBeta(-0.5, 2, 3)", [] { return IncompleteBeta(-0.5, 2.0, 3.0, true); }, true, 0,
         kErrProbabilityArg},
        {"IncompleteBeta(0.5, 0, 3)", [] { return IncompleteBeta(0.5, 0.0, 3.0, false); }, true, 0, kErrNonNegativeArg},
        {"IncompleteBeta(0.5, 2, -1)", [] { return IncompleteBeta(0.5, 2.0, -1.0, false); }, true, 0,
         kErrNonNegativeArg},
        {"IncompleteBeta(1.5, 0, 3)", [] { return IncompleteBeta(1.5, 0.0, 3.0, false); }, true, 0, kErrNonNegativeArg},
        {"IncompleteBeta(1.5, 2, NaN)", [] { return IncompleteBeta(1.5, 2.0, kNaN, false); }, true, 0, 0},
        {"IncompleteBeta(NaN, 2, 3)", [] { return IncompleteBeta(kNaN, 2.0, 3.0, false); }, true, 0, 0},
        {"IncompleteBeta(0.5, inf, 2)", [] { return IncompleteBeta(0.5, kInf, 2.0, false); }, true, 0, 0},
        {"InverseIncompleteBeta(0, 2, 3)", [] { return InverseIncompleteBeta(0.0, 2.0, 3.0, nullptr); }, false, 0.0, 0},
        {"InverseIncompleteBeta(1, 2, 3)", [] { return InverseIncompleteBeta(1.0, 2.0, 3.0, nullptr); }, false, 1.0, 0},
        {"InverseIncompleteBeta(0.3, 1, 1)", [] { return InverseIncompleteBeta(0.3, 1.0, 1.0, nullptr); }, false, 0.3,
         0},
        {"InverseIncompleteBeta(1.5, 2, 3)", [] { return InverseIncompleteBeta(1.5, 2.0, 3.0, nullptr); }, true, 0,
         kErrProbabilityArg},
        {"InverseIncompleteBeta(0.5, 0, 3)", [] { return InverseIncompleteBeta(0.5, 0.0, 3.0, nullptr); }, true, 0,
         kErrNonNegativeArg},
        {"InverseIncompleteBeta(1.5, 0, 3)", [] { return InverseIncompleteBeta(1.5, 0.0, 3.0, nullptr); }, true, 0,
         kErrNonNegativeArg},
        {"InverseIncompleteBeta(NaN, 2, 3)", [] { return InverseIncompleteBeta(kNaN, 2.0, 3.0, nullptr); }, true, 0,
         0},
    };
    ExpectCalls(cases);
    int complemented = -1;
    EXPECT_TRUE(ISNA(InverseIncompleteBeta(1.5, 2.0, 3.0, &complemented)));
    EXPECT_EQ(complemented, 0);
}

// Rows: incbetainv p a b x 1-x.
TEST_F(BetaFunctionsTest, InverseMatchesReferenceRootsAndRoundTrips)
{
    for (const ReferenceRow& row : ReadReferenceRows("beta_functions.txt", "incbetainv")) {
        SCOPED_TRACE(row.line);
        const double p = row.Num(1), a = row.Num(2), b = row.Num(3), x = row.Num(4), xc = row.Num(5);
        EXPECT_TRUE(RelativelyClose(InverseIncompleteBeta(p, a, b, nullptr), x, 1e-13));

        // Above 0.5 the root of the upper tail comes back as it is: 1 - x
        // keeps digits that x itself cannot hold.
        int complemented = -1;
        const double root = InverseIncompleteBeta(p, a, b, &complemented);
        EXPECT_EQ(complemented, p > 0.5 ? 1 : 0);
        EXPECT_TRUE(RelativelyClose(root, complemented ? xc : x, 1e-13));
        const double tail = complemented ? 1.0 - p : p;
        const double back = complemented ? IncompleteBeta(root, b, a, false) : IncompleteBeta(root, a, b, false);
        EXPECT_TRUE(RelativelyClose(back, tail, tail < 1e-3 ? 1e-10 : 1e-13));
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(BetaFunctionsTest, InverseAtTheCentreAndOnTheUpperTail)
{
    EXPECT_NEAR(InverseIncompleteBeta(0.5, 2.0, 2.0, nullptr), 0.5, 0.5 * std::numeric_limits<double>::epsilon());
    int complemented = 0;
    const double root = InverseIncompleteBeta(0.9, 2.0, 3.0, &complemented);
    EXPECT_EQ(complemented, 1);
    EXPECT_EQ(InverseIncompleteBeta(0.9, 2.0, 3.0, nullptr), 1.0 - root);
}

// Roots far below the starting point 1e-8, where the absolute test on the
// squared Newton step cannot tell convergence; values from the closed forms
// I_x(1, b) = 1 - (1 - x)^b and I_x(a, 1) = x^a.
TEST_F(BetaFunctionsTest, InverseResolvesTinyRoots)
{
    struct Case {
        double p, a, b, root;
    };
    const Case cases[] = {
        {1e-300, 1.0, 1.0, 1e-300},
        {1e-200, 1.0, 1.0, 1e-200},
        {3e-300, 1.0, 3.0, 1e-300},
        {1e-300, 0.5, 1.0, 0.0}, // 1e-600, below the double range
        {1e-290, 1.5, 1.0, 4.6415888336127791e-194},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << "p " << c.p << " a " << c.a << " b " << c.b);
        const double got = InverseIncompleteBeta(c.p, c.a, c.b, nullptr);
        if (c.root == 0.0)
            EXPECT_LT(got, 1e-300);
        else
            EXPECT_TRUE(RelativelyClose(got, c.root, 1e-13));
    }
}

} // namespace
