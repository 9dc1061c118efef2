#pragma once

// The regularised incomplete beta function I_x(a, b) by its continued
// fraction, and the F distribution function built on it. These functions
// never touch the error record: an argument outside the domain gives NA or
// a NaN (which the system reads as NA). The checked form that reports
// argument errors is IncompleteBeta (BetaFunctions.h).
//
// Tail selectors: false for the lower tail P(X <= x), true for the upper
// tail P(X > x).

// The continued fraction of I_x(a, b) in the even/odd form with the running
// numerators and denominators rescaled at every step (Numerical Recipes'
// betacf): I_x(a, b) = x^a (1 - x)^b / (a B(a, b)) times this value. It
// stops when a step changes the value by at most four double epsilons
// relative; a NaN, or no convergence within kBetaFractionMaxSteps steps,
// gives NA.
double BetaContinuedFraction(double x, double a, double b);

// The step bound of BetaContinuedFraction. Near the centre of the
// distribution the fraction needs on the order of sqrt(max(a, b)) steps, so
// the bound leaves room for parameters far beyond 1e10.
constexpr int kBetaFractionMaxSteps = 1000000;

// I_x(a, b), or 1 - I_x(a, b) for the upper tail. x = 0 and x = 1 give the
// exact tails; x outside [0, 1] or a, b not positive give a NaN; a or b
// equal to +infinity gives NA. The fraction is taken at x below the point
// (a + 1)/(a + b + 2) and at 1 - x with the parameters swapped above it.
// The front factor x^a (1 - x)^b / B(a, b) is formed from log-gamma values,
// whose rounding grows with their size: the relative error is about 1e-14
// for parameters up to 100 and 1e-12 for parameters in the hundreds.
double IncBetaRatio(double x, double a, double b, bool upper);

// The same with the log of the normalising factor Gamma(a + b) /
// (Gamma(a) Gamma(b)) given; IncBetaRatio and the checked IncompleteBeta
// differ only in the log-gamma routine that forms it. Arguments must
// already lie inside (0, 1) and (0, infinity).
double IncBetaRatioByLogNorm(double x, double a, double b, double logNorm, bool upper);

// The F distribution function with df1 and df2 degrees of freedom. x < 0 or
// non-positive degrees of freedom give NA. Both degrees at least 1e6: a
// normal approximation. Otherwise each degree is capped at 1e5 times the
// other, and a capped probability is moved towards its chi-square limit in
// proportion to the capped share.
double FProb(double x, double df1, double df2, bool upper);
