#pragma once

// Densities (probability mass functions for the discrete families) and
// distribution functions of the families with parameters: F and Student t
// densities, beta, binomial, chi-square, exponential, gamma, generalized
// error (GED), lognormal, negative binomial, Pareto, Poisson, uniform and
// Weibull.
//
// Doubles in and out; an argument counts as NA when it is any NaN or an
// infinity. Tail flags: 0 for the lower tail P(X <= x), any other value for
// the upper tail P(X > x). Each function runs its argument checks in the
// order listed beside it and returns NA at the first that fails (the checks
// of ArgumentChecks.h: 603 for a parameter that must be positive, 606 for
// one that must be an integer, 605 for a probability outside [0, 1]); an NA
// argument that is checked gives NA without an error. Besides, 632 for
// uniform limits out of order and 60 when the F or t density overflows.
// Every other domain case gives 0 or NA without an error. Pure and
// re-entrant.
//
// The densities built as exp of a sum of logarithms lose about |term| * eps
// relative to cancellation among the terms, so their relative error grows
// with the size of the parameters and of x (about 1e-12 for parameters near
// 1e3).

constexpr int kErrUniformLimits = 632; // "Upper limit parameter must exceed lower limit parameter"

// F density with df1 and df2 degrees of freedom. Checks: NA x; df1, df2
// positive. 0 for x <= 0 and where the log density is below -708; 60 above
// 709.
double FPdf(double x, double df1, double df2);
// Student t density. Checks: df positive; NA x. From df = 1e7 on the
// ratio of gamma functions takes its limit sqrt(df/2).
double TPdf(double x, double df);
// Beta(a, b) density. Checks: NA x (a and b through the log-beta function).
// 0 for x <= 0 and x >= 1.
double BetaPdf(double x, double a, double b);
// Binomial probability of k successes in n trials. Checks: NA k; n a
// non-negative integer; p a probability. 0 for k fractional, negative or
// above n.
double BinomialPmf(double k, double n, double p);
// Chi-square density. Checks: NA x; df positive. 0 for x <= 0.
double ChiSquarePdf(double x, double df);
// Exponential density with mean m. Checks: NA x; m positive. 0 for x < 0.
double ExponentialPdf(double x, double m);
// Gamma density with scale b and shape c. Checks: NA x; b, c positive. 0
// for x <= 0.
double GammaPdf(double x, double b, double c);
// Density of the generalized error distribution with unit variance and
// shape r (r = 2 is the standard normal), and its logarithm. Checks: NA x;
// r positive.
double GedPdf(double x, double r);
double GedLogPdf(double x, double r);
// Lognormal density and distribution function, mu and sigma of log x.
// Checks: NA x; sigma positive. x <= 0: density 0, lower tail 0, upper 1.
double LogNormalPdf(double x, double mu, double sigma);
double LogNormalCdf(double x, double mu, double sigma, int upper);
// Negative binomial probability of k failures before the n-th success with
// success probability p, and its distribution function at x,
// I_p(n, floor(x) + 1). Checks: NA k or x; n positive; p a probability,
// where p = 0 also gives 605. 0 for k negative or fractional and for x < 0.
double NegBinomialPmf(double k, double n, double p);
double NegBinomialCdf(double x, double n, double p);
// Pareto density, distribution function and survival function with
// minimum k and shape alpha. Checks: k, alpha positive. Below k: density
// 0, lower tail 0, survival 1.
double ParetoPdf(double x, double k, double alpha);
double ParetoCdf(double x, double k, double alpha, int upper);
double ParetoSurvival(double x, double k, double alpha);
// Poisson probability of k and distribution function P(X <= k) with mean
// lambda. Checks: NA k; lambda positive. Probability 0 for k negative or
// fractional; the distribution function at a fractional k is its value at
// floor(k), 0 below 0.
double PoissonPmf(double k, double lambda);
double PoissonCdf(double k, double lambda);
// Uniform density and distribution function on [lo, hi]. Checks: NA in any
// argument; lo < hi (632).
double UniformPdf(double x, double lo, double hi);
double UniformCdf(double x, double lo, double hi);
// Weibull density, distribution function and survival function with scale
// b and shape c. Checks: c, b positive; NA x. x <= 0: density 0, lower
// tail 0, survival 1.
double WeibullPdf(double x, double b, double c);
double WeibullCdf(double x, double b, double c, int upper);
double WeibullSurvival(double x, double b, double c);
