#pragma once

// Stored single-precision numbers. Workfiles saved in single precision keep
// each value as a float; reading gives back the decimal number the float
// stood for rather than its binary expansion, so that 0.1 saved as a float
// reads as 0.1 and not 0.100000001490116.

// The double of a stored float: x itself when its exponent bits are all
// ones (infinity, NaN), 0 for zero; otherwise |x| rounded to seven
// significant digits (d = floor(log10 |x|), a multiple of 10^(d - 6), half
// away from zero, sign kept) when that differs from |x| by less than
// |x| x 2^-24, else x.
double WidenSingle(float x);
