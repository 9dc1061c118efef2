#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "DistributionReference.h"
#include "ErrorState.h"
#include "NormalDistribution.h"
#include "ParametricDensities.h"
#include "StridedKernels.h"
#include "krvcommon.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr bool kNA = true;

using ParametricDensitiesTest = SpecialFunctionTest;

TEST_F(ParametricDensitiesTest, MatchesReferenceValues)
{
    // The tail class also holds large parameters, where the log-sum forms
    // lose eps times their largest term (about 1e-12 at 1e3). The t density
    // has the widest: its gamma ratio cancels (1e-10 at df = 1e5) and from
    // df = 1e7 on takes its limit, 1e-8 off.
    const ReferenceFunction functions[] = {
        {"FPdf", 3, [](const double* a) { return FPdf(a[0], a[1], a[2]); }, kBodyTolerance, kTailTolerance},
        {"TPdf", 2, [](const double* a) { return TPdf(a[0], a[1]); }, kBodyTolerance, 2e-8},
        {"BetaPdf", 3, [](const double* a) { return BetaPdf(a[0], a[1], a[2]); }, kBodyTolerance, kTailTolerance},
        {"BinomialPmf", 3, [](const double* a) { return BinomialPmf(a[0], a[1], a[2]); }, kBodyTolerance,
         kTailTolerance},
        {"ChiSquarePdf", 2, [](const double* a) { return ChiSquarePdf(a[0], a[1]); }, kBodyTolerance,
         kTailTolerance},
        {"ExponentialPdf", 2, [](const double* a) { return ExponentialPdf(a[0], a[1]); }, kBodyTolerance,
         kTailTolerance},
        {"GammaPdf", 3, [](const double* a) { return GammaPdf(a[0], a[1], a[2]); }, kBodyTolerance, kTailTolerance},
        {"GedPdf", 2, [](const double* a) { return GedPdf(a[0], a[1]); }, kBodyTolerance, kTailTolerance},
        {"GedLogPdf", 2, [](const double* a) { return GedLogPdf(a[0], a[1]); }, kBodyTolerance, kTailTolerance},
        {"LogNormalPdf", 3, [](const double* a) { return LogNormalPdf(a[0], a[1], a[2]); }, kBodyTolerance,
         kTailTolerance},
        {"LogNormalCdf", 4,
         [](const double* a) { return LogNormalCdf(a[0], a[1], a[2], static_cast<int>(a[3])); }, kBodyTolerance,
         kTailTolerance},
        {"NegBinomialPmf", 3, [](const double* a) { return NegBinomialPmf(a[0], a[1], a[2]); }, kBodyTolerance,
         kTailTolerance},
        {"NegBinomialCdf", 3, [](const double* a) { return NegBinomialCdf(a[0], a[1], a[2]); }, kBodyTolerance,
         kTailTolerance},
        {"ParetoPdf", 3, [](const double* a) { return ParetoPdf(a[0], a[1], a[2]); }, kBodyTolerance,
         kTailTolerance},
        {"ParetoCdf", 4, [](const double* a) { return ParetoCdf(a[0], a[1], a[2], static_cast<int>(a[3])); },
         kBodyTolerance, kTailTolerance},
        {"ParetoSurvival", 3, [](const double* a) { return ParetoSurvival(a[0], a[1], a[2]); }, kBodyTolerance,
         kTailTolerance},
        {"PoissonPmf", 2, [](const double* a) { return PoissonPmf(a[0], a[1]); }, kBodyTolerance, kTailTolerance},
        {"PoissonCdf", 2, [](const double* a) { return PoissonCdf(a[0], a[1]); }, kBodyTolerance, kTailTolerance},
        {"WeibullPdf", 3, [](const double* a) { return WeibullPdf(a[0], a[1], a[2]); }, kBodyTolerance,
         kTailTolerance},
        {"WeibullCdf", 4, [](const double* a) { return WeibullCdf(a[0], a[1], a[2], static_cast<int>(a[3])); },
         kBodyTolerance, kTailTolerance},
        {"WeibullSurvival", 3, [](const double* a) { return WeibullSurvival(a[0], a[1], a[2]); }, kBodyTolerance,
         kTailTolerance},
    };
    CheckReferenceTable("parametric_densities.txt", functions);
    EXPECT_EQ(ErrorCode(), 0);
}

// Per family: the boundaries of the support, each checked parameter at a
// bad value, and NA arguments, with the result and the error each gives.
TEST_F(ParametricDensitiesTest, ValidAndInvalidArguments)
{
    const double e2 = std::exp(-2.0);
    const CallCase cases[] = {
        {"FPdf(0, 3, 4)", [] { return FPdf(0, 3, 4); }, false, 0.0, 0},
        {"FPdf(1e-300, 1e6, 5)", [] { return FPdf(1e-300, 1e6, 5); }, false, 0.0, 0},
        {"FPdf(1, 0, 4)", [] { return FPdf(1, 0, 4); }, kNA, 0, 603},
        {"FPdf(1, 3, -4)", [] { return FPdf(1, 3, -4); }, kNA, 0, 603},
        {"FPdf(NA, 0, 4)", [] { return FPdf(kNaValue, 0, 4); }, kNA, 0, 0},
        {"FPdf(5e-324, 0.001, 5)", [] { return FPdf(5e-324, 0.001, 5); }, kNA, 0, 60},
        {"TPdf(0, 1)", [] { return TPdf(0, 1); }, false, std::numbers::inv_pi, 0},
        {"TPdf(NaN, -1)", [] { return TPdf(kNaN, -1); }, kNA, 0, 603},
        {"TPdf(inf, 3)", [] { return TPdf(kInf, 3); }, kNA, 0, 0},
        {"TPdf(1e200, 3)", [] { return TPdf(1e200, 3); }, false, 0.0, 0},
        {"BetaPdf(0, 2, 3)", [] { return BetaPdf(0, 2, 3); }, false, 0.0, 0},
        {"BetaPdf(1, 2, 3)", [] { return BetaPdf(1, 2, 3); }, false, 0.0, 0},
        {"BetaPdf(0.5, 1, 1)", [] { return BetaPdf(0.5, 1, 1); }, false, 1.0, 0},
        {"BetaPdf(0.5, -1, 1)", [] { return BetaPdf(0.5, -1, 1); }, kNA, 0, 603},
        {"BetaPdf(NA, 2, 3)", [] { return BetaPdf(kNaValue, 2, 3); }, kNA, 0, 0},
        {"BinomialPmf(1.5, 4, 0.5)", [] { return BinomialPmf(1.5, 4, 0.5); }, false, 0.0, 0},
        {"BinomialPmf(5, 4, 0.5)", [] { return BinomialPmf(5, 4, 0.5); }, false, 0.0, 0},
        {"BinomialPmf(-1, 4, 0.5)", [] { return BinomialPmf(-1, 4, 0.5); }, false, 0.0, 0},
        {"BinomialPmf(0, 4, 0)", [] { return BinomialPmf(0, 4, 0); }, false, 1.0, 0},
        {"BinomialPmf(4, 4, 1)", [] { return BinomialPmf(4, 4, 1); }, false, 1.0, 0},
        {"BinomialPmf(3, 4, 1)", [] { return BinomialPmf(3, 4, 1); }, false, 0.0, 0},
        {"BinomialPmf(1, 2.5, 0.5)", [] { return BinomialPmf(1, 2.5, 0.5); }, kNA, 0, 606},
        {"BinomialPmf(1, -2, 0.5)", [] { return BinomialPmf(1, -2, 0.5); }, kNA, 0, 603},
        {"BinomialPmf(1, 4, 1.5)", [] { return BinomialPmf(1, 4, 1.5); }, kNA, 0, 605},
        {"BinomialPmf(NA, 2.5, 0.5)", [] { return BinomialPmf(kNaValue, 2.5, 0.5); }, kNA, 0, 0},
        {"ChiSquarePdf(0, 2)", [] { return ChiSquarePdf(0, 2); }, false, 0.0, 0},
        {"ChiSquarePdf(2, 2)", [] { return ChiSquarePdf(2, 2); }, false, 0.5 / std::exp(1.0), 0},
        {"ChiSquarePdf(2, 0)", [] { return ChiSquarePdf(2, 0); }, kNA, 0, 603},
        {"ExponentialPdf(0, 2)", [] { return ExponentialPdf(0, 2); }, false, 0.5, 0},
        {"ExponentialPdf(-1e-9, 2)", [] { return ExponentialPdf(-1e-9, 2); }, false, 0.0, 0},
        {"ExponentialPdf(1, -2)", [] { return ExponentialPdf(1, -2); }, kNA, 0, 603},
        {"GammaPdf(0, 1, 1)", [] { return GammaPdf(0, 1, 1); }, false, 0.0, 0},
        {"GammaPdf(2, 1, 1)", [=] { return GammaPdf(2, 1, 1); }, false, e2, 0},
        {"GammaPdf(2, 0, 1)", [] { return GammaPdf(2, 0, 1); }, kNA, 0, 603},
        {"GammaPdf(2, 1, -1)", [] { return GammaPdf(2, 1, -1); }, kNA, 0, 603},
        {"GedPdf(0.7, 2)", [] { return GedPdf(0.7, 2); }, false, NormalPdf(0.7), 0},
        {"GedPdf(1, 0)", [] { return GedPdf(1, 0); }, kNA, 0, 603},
        {"GedLogPdf(inf, 2)", [] { return GedLogPdf(kInf, 2); }, kNA, 0, 0},
        {"GedLogPdf(1, -2)", [] { return GedLogPdf(1, -2); }, kNA, 0, 603},
        {"LogNormalPdf(0, 0, 1)", [] { return LogNormalPdf(0, 0, 1); }, false, 0.0, 0},
        {"LogNormalPdf(1, 0, 1)", [] { return LogNormalPdf(1, 0, 1); }, false, 0.3989422804014327, 0},
        {"LogNormalPdf(1e-300, 0, 1e-100)", [] { return LogNormalPdf(1e-300, 0, 1e-100); }, false, 0.0, 0},
        {"LogNormalPdf(1, 0, 0)", [] { return LogNormalPdf(1, 0, 0); }, kNA, 0, 603},
        {"LogNormalCdf(0, lower)", [] { return LogNormalCdf(0, 0, 1, 0); }, false, 0.0, 0},
        {"LogNormalCdf(0, upper)", [] { return LogNormalCdf(0, 0, 1, 1); }, false, 1.0, 0},
        {"LogNormalCdf(1, 0, -1)", [] { return LogNormalCdf(1, 0, -1, 0); }, kNA, 0, 603},
        {"LogNormalCdf(1, NA, 1)", [] { return LogNormalCdf(1, kNaValue, 1, 0); }, kNA, 0, 0},
        {"NegBinomialPmf(0, 1, 0.5)", [] { return NegBinomialPmf(0, 1, 0.5); }, false, 0.5, 0},
        {"NegBinomialPmf(1.5, 1, 0.5)", [] { return NegBinomialPmf(1.5, 1, 0.5); }, false, 0.0, 0},
        {"NegBinomialPmf(0, 3, 1)", [] { return NegBinomialPmf(0, 3, 1); }, false, 1.0, 0},
        {"NegBinomialPmf(2, 3, 1)", [] { return NegBinomialPmf(2, 3, 1); }, false, 0.0, 0},
        {"NegBinomialPmf(0, 1, 0)", [] { return NegBinomialPmf(0, 1, 0); }, kNA, 0, 605},
        {"NegBinomialPmf(0, 0, 0.5)", [] { return NegBinomialPmf(0, 0, 0.5); }, kNA, 0, 603},
        {"NegBinomialCdf(-0.5, 1, 0.5)", [] { return NegBinomialCdf(-0.5, 1, 0.5); }, false, 0.0, 0},
        {"NegBinomialCdf(1.7, 1, 0.5)", [] { return NegBinomialCdf(1.7, 1, 0.5); }, false, 0.75, 0},
        {"NegBinomialCdf(3, 2, 1)", [] { return NegBinomialCdf(3, 2, 1); }, false, 1.0, 0},
        {"NegBinomialCdf(1, 1, 0)", [] { return NegBinomialCdf(1, 1, 0); }, kNA, 0, 605},
        {"NegBinomialCdf(1, 1, -0.5)", [] { return NegBinomialCdf(1, 1, -0.5); }, kNA, 0, 605},
        {"ParetoPdf(0.5, 1, 2)", [] { return ParetoPdf(0.5, 1, 2); }, false, 0.0, 0},
        {"ParetoPdf(1, 1, 2)", [] { return ParetoPdf(1, 1, 2); }, false, 2.0, 0},
        {"ParetoPdf(20, 10, 400)", [] { return ParetoPdf(20, 10, 400); }, false, 20.0 * std::pow(0.5, 400), 0},
        {"ParetoPdf(1, 0, 2)", [] { return ParetoPdf(1, 0, 2); }, kNA, 0, 603},
        {"ParetoCdf(0.5, lower)", [] { return ParetoCdf(0.5, 1, 2, 0); }, false, 0.0, 0},
        {"ParetoCdf(0.5, upper)", [] { return ParetoCdf(0.5, 1, 2, 1); }, false, 1.0, 0},
        {"ParetoCdf(1, lower)", [] { return ParetoCdf(1, 1, 2, 0); }, false, 0.0, 0},
        {"ParetoCdf(1, upper)", [] { return ParetoCdf(1, 1, 2, 1); }, false, 1.0, 0},
        {"ParetoCdf(2, 1, -2)", [] { return ParetoCdf(2, 1, -2, 0); }, kNA, 0, 603},
        {"ParetoSurvival(2, 1, 2)", [] { return ParetoSurvival(2, 1, 2); }, false, 0.25, 0},
        {"PoissonPmf(1.5, 2)", [] { return PoissonPmf(1.5, 2); }, false, 0.0, 0},
        {"PoissonPmf(-1, 2)", [] { return PoissonPmf(-1, 2); }, false, 0.0, 0},
        {"PoissonPmf(1, 2)", [=] { return PoissonPmf(1, 2); }, false, 2 * e2, 0},
        {"PoissonPmf(1, 0)", [] { return PoissonPmf(1, 0); }, kNA, 0, 603},
        {"PoissonCdf(0, 2)", [=] { return PoissonCdf(0, 2); }, false, e2, 0},
        {"PoissonCdf(2.5, 2)", [] { return PoissonCdf(2.5, 2); }, false, PoissonCdf(2, 2), 0},
        {"PoissonCdf(-1, 2)", [] { return PoissonCdf(-1, 2); }, false, 0.0, 0},
        {"PoissonCdf(NA, 0)", [] { return PoissonCdf(kNaValue, 0); }, kNA, 0, 0},
        {"UniformPdf(3, 1, 3)", [] { return UniformPdf(3, 1, 3); }, false, 0.5, 0},
        {"UniformPdf(0.5, 1, 3)", [] { return UniformPdf(0.5, 1, 3); }, false, 0.0, 0},
        {"UniformPdf(1, 2, 2)", [] { return UniformPdf(1, 2, 2); }, kNA, 0, 632},
        {"UniformPdf(1, 3, 2)", [] { return UniformPdf(1, 3, 2); }, kNA, 0, 632},
        {"UniformPdf(1, NA, 2)", [] { return UniformPdf(1, kNaValue, 2); }, kNA, 0, 0},
        {"UniformCdf(1, 1, 3)", [] { return UniformCdf(1, 1, 3); }, false, 0.0, 0},
        {"UniformCdf(2.5, 1, 3)", [] { return UniformCdf(2.5, 1, 3); }, false, 0.75, 0},
        {"UniformCdf(4, 1, 3)", [] { return UniformCdf(4, 1, 3); }, false, 1.0, 0},
        {"UniformCdf(2, 3, 3)", [] { return UniformCdf(2, 3, 3); }, kNA, 0, 632},
        {"WeibullPdf(0, 1, 1)", [] { return WeibullPdf(0, 1, 1); }, false, 0.0, 0},
        {"WeibullPdf(2, 1, 1)", [=] { return WeibullPdf(2, 1, 1); }, false, e2, 0},
        {"WeibullPdf(NA, 1, 0)", [] { return WeibullPdf(kNaValue, 1, 0); }, kNA, 0, 603},
        {"WeibullCdf(-1, lower)", [] { return WeibullCdf(-1, 1, 2, 0); }, false, 0.0, 0},
        {"WeibullCdf(-1, upper)", [] { return WeibullCdf(-1, 1, 2, 1); }, false, 1.0, 0},
        {"WeibullCdf(1, -1, 2)", [] { return WeibullCdf(1, -1, 2, 0); }, kNA, 0, 603},
        {"WeibullSurvival(-1, 1, 2)", [] { return WeibullSurvival(-1, 1, 2); }, false, 1.0, 0},
    };
    ExpectCalls(cases);
}

// The first failing argument decides the message; a pending error stays.
TEST_F(ParametricDensitiesTest, ChecksKeepPendingError)
{
    const CallCase cases[] = {
        {"FPdf(1, -1, 0)", [] { return FPdf(1, -1, 0); }, kNA, 0, 603},
        {"NegBinomialPmf(1, -1, 0)", [] { return NegBinomialPmf(1, -1, 0); }, kNA, 0, 603},
        {"BinomialPmf(1, -1, 2)", [] { return BinomialPmf(1, -1, 2); }, kNA, 0, 603},
        {"WeibullCdf(1, 0, -1)", [] { return WeibullCdf(1, 0, -1, 0); }, kNA, 0, 603},
    };
    ExpectCalls(cases);
    SetError(605);
    EXPECT_TRUE(ISNA(UniformPdf(1, 3, 2)));
    EXPECT_TRUE(ISNA(FPdf(5e-324, 0.001, 5)));
    EXPECT_EQ(ErrorCode(), 605);
}

// The t density from 1e7 degrees of freedom on uses the limit of its gamma
// ratio, which joins the exact form within its O(1/df) error; the distribution
// functions of the discrete families are the running sums of their
// probabilities.
TEST_F(ParametricDensitiesTest, FormsAgreeAcrossSwitchPoints)
{
    for (double x : {0.0, 0.5, 2.0, 6.0}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(TPdf(x, 1.001e7) / TPdf(x, 9.99e6), 1.0, 1e-7);
    }
    double poisson = 0.0;
    double negBinomial = 0.0;
    for (double k = 0; k <= 40; ++k) {
        SCOPED_TRACE(k);
        poisson += PoissonPmf(k, 7.5);
        negBinomial += NegBinomialPmf(k, 2.5, 0.3);
        EXPECT_NEAR(PoissonCdf(k, 7.5) / poisson, 1.0, 1e-13);
        EXPECT_NEAR(NegBinomialCdf(k, 2.5, 0.3) / negBinomial, 1.0, 1e-13);
    }
}

} // namespace
