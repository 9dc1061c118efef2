#pragma once

// The beta function family of the @-functions: B(a, b) and log B(a, b) with
// their derivatives in the parameters, the regularised incomplete beta
// function with argument checks (the beta distribution function), its
// derivatives, and its inverse.
//
// Errors: 603 for a non-positive a or b, 605 for x or p outside [0, 1]
// (ArgumentChecks.h), 188 for an unknown derivative type, 60 when B(a, b)
// overflows. Each gives NA except the overflow, whose value is still
// returned with the error pending. Tail selectors: false for the lower
// tail, true for the upper tail.

// "Invalid parameter of", with the suffix "derivative type".
constexpr int kErrInvalidParameter = 188;

// log B(a, b) = log Gamma(a) + log Gamma(b) - log Gamma(a + b); NA while an
// error is pending.
double LogBeta(double a, double b);
// B(a, b): 0 when log B < -708; error 60 when log B > 709.
double Beta(double a, double b);

// Derivatives of log B(a, b) and of B(a, b) in the parameters, by type:
// 1 d/da, 2 d/db, 3 d2/da2, 4 d2/da db, 5 d2/db2. The log forms come from
// digamma and trigamma.
double LogBetaDer(double a, double b, int type);
double BetaDer(double a, double b, int type);

// I_x(a, b), or 1 - I_x(a, b) for the upper tail: the checks of a, b and x
// in that order, then the continued fraction of IncBetaRatio
// (IncompleteBeta.h) with the log-gamma of GammaFunctions.h.
double IncompleteBeta(double x, double a, double b, bool upper);
// The beta distribution function: IncompleteBeta itself.
double BetaCdf(double x, double a, double b, bool upper);

// Derivatives of I_x(a, b) by type: 1 d/dx, 2 d/da, 3 d/db, 4 d2/dx2,
// 5 d2/dx da, 6 d2/dx db, 7 d2/da2, 8 d2/da db, 9 d2/db2. Those in x alone
// and the mixed ones with x are exact; those in a and b alone are central
// differences with steps of 1e-8 times the parameter (at least 1e-16), or
// their square roots for the second differences. 0 at x = 0 and x = 1.
double IncompleteBetaDer(double x, double a, double b, int type);

// The x with I_x(a, b) = p, by algorithm AS 109 (G. W. Cran, K. J. Martin
// and G. E. Thomas, Appl. Statist. 26 (1977)) with the accuracy rule of
// remark AS R83 (K. J. Berry, P. W. Mielke and G. W. Cran, Appl. Statist.
// 39 (1990)): a modified Newton iteration on the smaller tail from a
// closed-form start. For p > 0.5 the root is found for the upper tail;
// when `complemented` is given, *complemented is then 1 and that root,
// 1 - x, is returned to keep its precision; otherwise x itself. The
// accuracy bound of the rule is absolute (never below 1e-308), so it ends
// the iteration only once the step is also below 1e-12 of x: roots far
// below 1e-154 are found to that relative accuracy instead of being cut
// short. NA when an intermediate value is NA or the iteration does not
// settle within kInverseBetaMaxSteps steps; no error of its own.
double InverseIncompleteBeta(double p, double a, double b, int* complemented);

// The step bound of InverseIncompleteBeta. From its start at 1e-8 a root
// far below it is reached by steps that shrink x by a fixed factor, a few
// hundred of them for the smallest roots a double holds.
constexpr int kInverseBetaMaxSteps = 10000;
