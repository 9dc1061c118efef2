#pragma once

// Moduli of a series' discrete Fourier transform computed directly (O(n m)
// for m frequencies) from a table of cosines and sines, for periodograms
// over a few frequencies where an FFT would be wasted.

#include "DblVector.h"

// table[k] := cos(2 pi k / n) and table[n + k] := sin(2 pi k / n) for
// k < n; the table must hold 2n elements.
void FillDftTable(int n, double* table);

// out[i] := |sum_k x_k e^{-2 pi i i k / n}| (SafeHypot of the cosine and
// minus the sine sums) for i below out's length, n being x's length; the
// angle index i k is kept modulo n. With a table (2n elements, as
// FillDftTable writes) it is used; without one it is built on the
// thread's scratch. A table shorter than 2n sets error 16 and leaves out
// as it was.
void DftModulus(DblVector& out, const DblVector& x, const DblVector* table);
