#pragma once

// Closed-form functions of four standard distributions without parameters:
// the logistic (distribution function, density and its first two
// derivatives, quantile), the Laplace or double exponential (distribution
// function, density, quantile), the extreme-value distribution of the
// minimum, F(x) = 1 - exp(-e^x) (density and its first two derivatives,
// quantile), and the quantile of the Cauchy distribution with location and
// scale.
//
// Doubles in and out; an argument counts as NA when it is any NaN or an
// infinity. Tail selectors: 0 for the lower tail P(X <= x), any other value
// for the upper tail P(X > x). Errors: 605 for a probability outside
// [0, 1], 603 for a scale that is not positive (ArgumentChecks.h), 60 from
// CLogLog at 0 and 1, and 64 for the logarithm of 0 in the quantiles; each
// only when no error is pending. Pure, re-entrant and allocation-free: the
// likelihood loops of the discrete-choice models call them from parallel
// workers.

// e^x/(1 + e^x), or 1/(1 + e^x) for the upper tail; exactly 1 (lower) and 0
// (upper) above 709.
double LogisticCdf(double x, int upper);
// F(x) (1 - F(x)), evaluated at -|x| (the density is even) so that it keeps
// its relative precision for large positive x as well.
double LogisticPdf(double x);
// log(p/(1 - p)), the logistic quantile: 64 at p = 0, NA without an error
// at p = 1.
double Logit(double p);

// 0.5 e^x below 0 and 1 - 0.5 e^-x above, or the complement.
double LaplaceCdf(double x, int upper);
// 0.5 e^-|x|; no NA test: a NaN propagates, an infinity gives 0.
double LaplacePdf(double x);
// log(2p) below 1/2, else -log(2(1 - p)); 64 at p = 0 and p = 1.
double LaplaceQuantile(double p);

// exp(x - e^x); 0 for |x| > 709.
double ExtremePdf(double x);
// log(-log(1 - p)), the extreme-value quantile; 60 at p = 0 and p = 1.
double CLogLog(double p);

// location + scale tan(pi (p - 1/2)); NA without an error at p = 0 and
// p = 1, where the quantile is infinite.
double CauchyQuantile(double p, double location, double scale);

// Derivatives of the densities in x. NA gives NA; above 709 each is 0, and
// so is each where the density itself underflows to 0.
double LogisticPdfDeriv(double x);  // f (1 - 2F)
double LogisticPdfDeriv2(double x); // f'^2/f - 2 f^2
double ExtremePdfDeriv(double x);   // f (1 - e^x)
double ExtremePdfDeriv2(double x);  // f' (1 - e^x) - e^x f
