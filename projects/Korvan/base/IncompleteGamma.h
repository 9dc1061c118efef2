#pragma once

// The regularised incomplete gamma ratios P(a, x) = gamma(a, x)/Gamma(a)
// and Q(a, x) = 1 - P(a, x), shape a > 0 and x >= 0.
//
// Two families live here:
//  - IncGammaP and ChiSquareProb: the plain lower ratio by its series or
//    continued fraction (Numerical Recipes' gser and gcf); they never touch
//    the error record, and an argument outside the domain gives NA.
//  - IncompleteGammaRatio and its core IncGammaPQ: both ratios to full
//    relative precision in both tails by the method of A. Gil, J. Segura and
//    N. M. Temme, "Efficient and accurate algorithms for the computation and
//    inversion of the incomplete gamma function ratios", SIAM J. Sci.
//    Comput. 34 (2012): a Taylor series for P, a Taylor series for Q (x < 1),
//    a continued fraction for Q and a uniform asymptotic expansion, chosen
//    by Gautschi's bound alpha(x) (IncGammaAlpha). Only the argument checks
//    report errors (603).

// P(a, x), the lower ratio; note the order, x first. x < 0, a < 0, a NaN
// or a = +infinity gives NA; a = 0 gives 1; x = 0 gives 0; x = +infinity
// gives 1. The series is used for x < a + 1, the continued fraction
// otherwise; either stops at a relative change of ten double epsilons, and
// one that has not stopped within kIncGammaMaxSteps steps gives NA. The
// front factor comes from log-gamma values, so about a double epsilon
// times a is lost: 1e-10 relative at a = 1e5.
double IncGammaP(double x, double a);

// The step bound of IncGammaP. Near x = a both forms need on the order of
// 10 sqrt(a) steps, so the bound covers shapes up to about 1e12.
constexpr int kIncGammaMaxSteps = 10000000;

// The chi-square distribution function with df degrees of freedom: P(df/2,
// x/2) by IncGammaP, and its complement for the upper tail; above 1e6
// degrees of freedom the Wilson-Hilferty normal approximation.
double ChiSquareProb(double x, double df, bool upper);

// P(a, x), or Q(a, x) when `upper` is non-zero. a not positive (603) or NA
// gives NA, except that a = +infinity gives P = 0, Q = 1; x negative (603)
// or NA gives NA; x = 0 gives P = 0, Q = 1. When the core cannot form the
// dominant part, both ratios are 0.
double IncompleteGammaRatio(double a, double x, int upper);
// NA for an NA flag, else IncompleteGammaRatio(a, x, flag != 0).
double IncompleteGammaRatioByFlag(double a, double x, double flag);

// Both ratios for a > 0, x >= 0 without checks. False, with p = q = 0, when
// the dominant part overflows.
bool IncGammaPQ(double a, double x, double& p, double& q);

// The dominant part x^a e^-x / Gamma(a + 1), or -100 as an overflow mark.
// For the Q series (forQTaylor) only whether it underflows matters, and a
// rough value, 0 below e^-300, is returned.
double DominantPart(double a, double x, bool forQTaylor);
// P by its Taylor series, given the dominant part dp.
double PTaylor(double a, double x, double dp);
// Q by its Taylor series, for x < 1.
double QTaylor(double a, double x, double dp);
// P (wantP) or Q by the uniform asymptotic expansion in eta, where
// eta^2 / 2 = x/a - 1 - log(x/a) and eta has the sign of x - a.
double PQAsymp(double a, double x, double dp, bool wantP);
// The series R_a(eta) of the uniform expansion, at most 25 terms.
double SAeta(double a, double eta);
// Q by its continued fraction.
double QFraction(double a, double x, double dp);
// erf x, or erfc x when `complement` is set: the limits 2 (erfc below -6.5)
// and +-1 (erf beyond 6.5), erfc(x) = 2 - erfc(-x) below 0, and W. J.
// Cody's approximations (Erf, Erfc of ErrorFunction.h) elsewhere.
double ErrorFunctionGst(double x, bool complement);
