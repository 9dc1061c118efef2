#pragma once

// One random number from a named scalar distribution, drawn from the
// calling thread's current generator (CurrentRndGen). U below is one call of
// RndGen::Uniform, Z one call of RndGen::Normal.
//
// Inverse-transform draws take their one U first, before any argument is
// looked at, and hand it to the family's quantile, which runs its own
// argument checks: an invalid call still advances the generator by one U and
// gives NA with the quantile's error. The counting and rejection draws
// (binomial, Poisson, negative binomial, integer) check their arguments
// before drawing anything. Failures never throw: they set the thread's
// error record and give NA. A draw touches only the thread's current
// generator, so none needs a lock.

// Inverse-transform draws: one U each.
double FDraw(double df1, double df2);                  // FQuantile(U, df1, df2)
double TDraw(double df);                               // TQuantile(U, df)
double BetaDraw(double a, double b);                   // BetaQuantile(U, a, b)
double CauchyDraw(double location, double scale);      // CauchyQuantile(U, location, scale)
double ChiSquareDraw(double df);                       // ChiSquareQuantile(U, df)
double ExponentialDraw(double mean);                   // ExponentialQuantile(U, mean)
double ExtremeDraw();                                  // CLogLog(U)
double GammaDraw(double scale, double shape);          // GammaQuantile(U, scale, shape)
double GedDraw(double r);                              // GedQuantile(U, r)
double LaplaceDraw();                                  // LaplaceQuantile(U)
double LogisticDraw();                                 // Logit(U)
double ParetoDraw(double k, double alpha);             // ParetoQuantile(U, k, alpha)
double UniformDraw(double lo, double hi);              // ScaleUniform(U, lo, hi), in [lo, hi)
double WeibullDraw(double b, double c);                // WeibullQuantile(U, b, c)

// exp(Z sigma + mu): Z is taken first and the arguments are not checked, so
// an NA argument gives NA without an error. Z comes from the generator's
// polar pairs, so every other call draws no uniform at all.
double LogNormalDraw(double mu, double sigma);

// Binomial(n, p) with n a non-negative integer (603, 606) and p in [0, 1]
// (605). With q = min(p, 1 - p): below 25 trials one U per trial counting
// U < q; else, for n q < 1, the product of successive U against exp(-n q);
// else rejection against a Cauchy envelope. The count is reflected (n minus
// it) when p > 1/2.
double BinomialDraw(double n, double p);
// Poisson(lambda), lambda > 0 (603): the product of successive U against
// exp(-lambda) below 12, rejection against a Cauchy envelope from 12 on.
double PoissonDraw(double lambda);
// The number of failures before n successes (n > 0, 603) of trials that
// succeed with probability p (605; p = 0 is 605 too, as no success could
// ever come). One U per trial, U <= p a success; a fractional n stops at the
// first success count not below it.
double NegBinomialDraw(double n, double p);
// floor(U (n + 1)), drawn again when that rounds up to n + 1: an integer in
// 0..n for an integer n > 0 (603 otherwise, n = 0 included).
double RandomIntUpTo(double n);
