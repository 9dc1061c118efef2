#pragma once

// The studentized range distribution: q = (max - min)/s for nmeans normal
// means with df degrees of freedom for s, optionally the largest of nranges
// independent ranges. Copenhaver and Holland's method (Applied Statistics
// algorithm AS 190 and its quantile companion): Hartley's form of the range
// probability by 16-point Gauss-Legendre quadrature, an outer integral over
// the distribution of s, and a secant search for the quantile from Lund and
// Lund's starting value.
//
// Parameters out of range (nranges < 1, nmeans < 2, df < 2) give NA without
// an error; a probability outside [0, 1] gives 605; an outer integral or a
// secant search that does not settle sets 63 and still returns its value.

// P(Q <= q), or P(Q > q) when upper.
double TukeyCdf(double q, double nranges, double nmeans, double df, int upper);

// The probability that the range of nmeans standard normals is at most w,
// raised to the power nranges (the limit of TukeyCdf for infinite df).
double TukeyRangeProb(double w, double nranges, double nmeans);

// Starting value of the quantile search.
double TukeyQuantileStart(double p, double nmeans, double df);

// q with TukeyCdf(q, ..., lower) = p; p is an upper-tail probability when
// upper.
double TukeyQuantile(double p, double nranges, double nmeans, double df, int upper);
