#pragma once

// The error function and its complement, the normal tail probability built
// on them, the logarithm of a normal tail probability that stays finite far
// past the point where the probability itself underflows, Cody's log-gamma,
// and log(1 + x) by series for small x.
//
// These are pure functions of doubles: re-entrant, allocation-free and safe
// on any thread. They never touch the thread's error record; an argument
// outside the domain gives NA (any NaN or infinity counts as NA when tested).

// erf(x) for kind 0, erfc(x) for kind 1, by W. J. Cody's rational Chebyshev
// approximations (CALERF) on |x| <= 0.46875, 0.46875 < |x| <= 4 and
// 4 < |x| <= 30; erfc is 0 beyond 30 (2 below -30). A NaN gives NA; the
// infinities give erf = +-1, erfc = 0 or 2.
double ErrorFunction(double x, int kind);
double Erf(double x);
double Erfc(double x);

// Standard normal Phi(x) (lower tail) or 1 - Phi(x) (upper tail), as
// 0.5 erfc(-+x/sqrt 2).
double NormalTailProb(double x, bool upper);

// log Phi(x) or log(1 - Phi(x)), computed without forming the probability,
// so that it is finite for every finite x: about -x^2/2 deep in the tail,
// -d^2 (d = |x|/sqrt 2) beyond d = 1e10. A NaN gives NA.
double LogCNorm(double x, bool upper);
// NA when the flag is a NaN; otherwise LogCNorm(x, flag != 0), so an
// infinite flag selects the upper tail.
double LogCNormByValue(double x, double flag);

// log Gamma(x) for x >= 0 by Cody's ALGAMA: NA below 0, +infinity at 0 and
// from 2.5599833278516387e305 on.
double LnGamma(double x);

// log(1 + x): for finite |x| <= 0.125 the alternating series to at most the
// x^16 term, stopped once |x^k| <= 16 eps |x|; otherwise log(1 + x).
double Log1pSeries(double x);
