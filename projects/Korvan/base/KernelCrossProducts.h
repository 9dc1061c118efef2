#pragma once

// Kernel-weighted sums of lagged cross products of two column sets, the
// building block of long-run (heteroskedasticity and autocorrelation
// consistent) covariances:
//   R (kX x kY) := beta R + alpha sum over lags j of k[j] Gamma(j).
//
// X and Y are read over n logical rows (n the smaller of their logical row
// counts: a rows list's length, else the matrix's rows); logical row t of
// X is X's row xRows[t] (or t), times w1[w1Rows[t] (or t)] when w1 is
// given, and likewise for Y with w2. Lag weights k[0 .. L - 1] with
// trailing zeros dropped; all zero applies beta alone.
//
// The mode chooses the lag-0 weight and the directions summed:
//   mode  lag-0 weight  X with later Y  Y with later X
//    0        0.5            yes             yes
//    1        1              no              yes
//    2        0              no              yes
//    3        1              yes             no
//    4        0              yes             no
// "X with later Y" adds X(t, i) k'[j] Y(t + j, l) to R(i, l), "Y with later
// X" adds Y(t, l) k'[j] X(t + j, i), k'[0] being the lag-0 weight times
// k[0] and k'[j] = k[j] otherwise. Mode 0 counts lag 0 twice at half
// weight. Another mode raises the internal error (500) and changes nothing.
//
// With a sample list (one observation number per logical row), the lag of
// rows t and t + j is the difference of their entries, and the window of
// later rows stops at the first whose lag is L or more; a contiguous list
// counts as none. Without one the lag is j.

#include "DblMatrix.h"
#include "DblVector.h"
#include "GroupMatrix.h"
#include "IntVector.h"

void GroupKernelCross(DblMatrix& r, const GroupMatrix& x, const IntVector* xRows, const GroupMatrix& y,
                      const IntVector* yRows, const DblVector& k, int mode, const IntVector* sample,
                      const DblVector* w1, const IntVector* w1Rows, const DblVector* w2, const IntVector* w2Rows,
                      double alpha, double beta);

// The number of lag weights left when trailing zeros are dropped.
int KernelLength(const DblVector& k);
// True when the list is absent or contiguous (last - first + 1 = length).
bool WithoutGaps(const IntVector* list);
