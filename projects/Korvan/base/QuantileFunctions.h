#pragma once

// Quantiles (inverse distribution functions) of the parametric families:
// Student t, chi-square, F, beta, binomial, exponential, GED, lognormal,
// negative binomial, Pareto, Poisson, uniform and Weibull. The normal
// quantile lives in NormalDistribution.h and the gamma quantile in
// InverseIncompleteGamma.h.
//
// Doubles in and out, NA as any NaN or infinity. Each function checks its
// arguments first (ArgumentChecks.h: 603, 605, 606) and returns NA on the
// first that fails. A probability of exactly 0 or 1 whose quantile is
// infinite sets error 60 ("Overflow"); the discrete families report 63 when
// their quantile search fails. The t quantile alone gives NA without an
// error at p = 0 and p = 1. Re-entrant: only the calling thread's error
// record is touched.

// Student t with df > 0 degrees of freedom, through the inverse incomplete
// beta; above 1e5 degrees of freedom the 1e5 value is blended linearly
// towards the normal quantile with weight 1e5/df.
double TQuantile(double p, double df);
// Chi-square with df > 0, algorithm AS 91 (Best and Roberts 1975): a
// closed-form start and a seventh-order Taylor iteration on the incomplete
// gamma ratio, stopped at a relative change below 5e-7. The residual is
// taken on the smaller tail, so p near 1 keeps its precision; a step that
// leaves (0, infinity), or 50 steps without settling, hand over to
// InvIncGamma. From df = 1e14 on the normal approximation.
double ChiSquareQuantile(double p, double df);
// F(df1, df2): the inverse incomplete beta with each degree capped at 1e6,
// a capped result moved linearly towards its chi-square limit; both above
// 1e6, a normal approximation with the exact mean and variance.
double FQuantile(double p, double df1, double df2);
// Beta(a, b): InverseIncompleteBeta with its checks.
double BetaQuantile(double p, double a, double b);
// The smallest k with P(X <= k) >= p for X binomial(n, q), n a non-negative
// integer.
double BinomialQuantile(double p, double n, double q);
// Exponential with mean m.
double ExponentialQuantile(double p, double m);
// Unit-variance GED with shape r, by Newton's method from 0.
double GedQuantile(double p, double r);
// exp(mu + sigma NormalQuantile(p)), sigma > 0.
double LogNormalQuantile(double p, double mu, double sigma);
// The smallest k with P(X <= k) >= p for the negative binomial with n > 0
// and success probability q.
double NegBinomialQuantile(double p, double n, double q);
// Pareto with scale k and shape alpha: k (1 - p)^(-1/alpha); p = 1 is 60.
double ParetoQuantile(double p, double k, double alpha);
// The smallest k with P(X <= k) >= p for X Poisson(lambda).
double PoissonQuantile(double p, double lambda);
// lo + (hi - lo) p; lo >= hi is error 632 (kErrUniformLimits).
double ScaleUniform(double p, double lo, double hi);
// Weibull with scale b and shape c: b (-log(1 - p))^(1/c).
double WeibullQuantile(double p, double b, double c);
