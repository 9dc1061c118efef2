#pragma once

// The standard bivariate normal distribution function, by A. Genz's BVND
// ("Numerical computation of rectangular bivariate and trivariate normal
// and t probabilities", Statistics and Computing 14 (2004) 251-260): for
// |r| < 0.925 Drezner and Wesolowsky's integral over asin(r) by 6-, 12- or
// 20-point Gauss-Legendre rules (chosen by |r| at 0.3 and 0.75); closer to
// +-1 the integral in the distance from the singular case, with the
// asymptotic correction terms, added to the r = +-1 limit. Accurate to
// about 1e-15 absolute.

// P(X > h, Y > k) for standard normal X and Y with correlation r, -1 <= r
// <= 1 (r = +-1 gives the limits). bvnd(-a, -b, r) is P(X < a, Y < b).
// Arguments must not be NA; the caller tests them.
double bvnd(double h, double k, double r);
