#pragma once

// Tick steps of graph axes: simple multiples of powers of ten for linear
// axes, decades or octaves for logarithmic ones. Degenerate input gives a
// single tick; no error is set.

// The ticks of a linear axis from low to high with at most maxTicks ticks.
// The step is stepFactor x 10^power (factor 1, 0.5, 0.25 or 2); the ticks
// are (firstIndex + j) x step for j < count, and the caller takes count - 1
// intervals. With `inside` no tick lies below low. maxTicks 1, low equal to
// high, or a bound that is not finite gives count 1, factor 0, power 0 and
// first index 0. Reversed bounds are taken in order.
void NiceLinearSteps(int maxTicks, double low, double high, bool inside, int* count, double* stepFactor,
                     int* power, double* firstIndex);

// The ticks of a logarithmic axis; returns the tick count. With three or
// more decade ticks: the step is 10^r (r decades a tick), firstExponent the
// first decade's exponent and firstPower -1. Otherwise octaves of
// 10^firstExponent: step 2 (ticks 2^k x 10^firstExponent from k = firstPower)
// or, when those would exceed maxTicks, step 4 (ticks 4^k x ... from k =
// firstPower). A negative range is mirrored first. maxTicks 1, equal
// bounds, a range touching zero or a bound that is not finite give one
// tick, step 1, exponent 0; with `flag` clear nothing is computed (0 ticks).
int LogScaleSteps(int maxTicks, double low, double high, bool flag, double* step, int* firstExponent,
                  int* firstPower);
