#pragma once

// Rounding to a number of decimal places and an overflow-safe hypotenuse.

// x rounded half away from zero to d decimal places (d < 0 rounds to tens,
// hundreds, ...): with a = |x|, floor(10^d a + 0.5) / 10^d, the sign of x
// put back. Powers of ten come from the table (ScalePow10). When 10^d a is
// too large to be finite, x is already integral at that scale and comes
// back unchanged.
double RoundDigits(double x, int d);

// NA when x or d is NA (exponent bits all set); else RoundDigits(x,
// floor(d)), with d clamped to the int range.
double RoundDigitsNA(double x, double d);

// sqrt(a^2 + b^2) as big sqrt(1 + (small / big)^2), big and small the larger
// and smaller magnitude: no overflow or underflow on the way. NaN when
// either is NaN.
double SafeHypot(double a, double b);
