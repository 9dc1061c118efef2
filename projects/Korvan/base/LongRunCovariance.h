#pragma once

// Long-run (kernel-weighted) sums of the autocovariances of one column
// set, optionally of the residuals of a VAR fitted beforehand
// (prewhitening). Rows lists, the sample list, row weights, lag weights
// and modes follow GroupKernelCross (KernelCrossProducts.h).
//
// Prewhitening coefficients are a VAR coefficient matrix in the layout of
// MomentRegressions.h (constant with flag bit 0, trend with bit 3, lag
// blocks; bits 1 and 8 as there). The columns (times the row weights) are
// replaced by their VAR residuals; observations without the earlier
// observations their lags need (the first ones, and with a sample list
// those right after a gap) contribute nothing. Trend rows count
// observation numbers: the sample list's entries, else 0, 1, ...

#include "DblMatrix.h"
#include "DblVector.h"
#include "GroupMatrix.h"
#include "IntVector.h"
#include "PackedSym.h"

// R (k x k) := beta R + alpha sum over lags j of weight_j (cross products
// of X with X j rows later), the directions and lag-0 weight by the mode.
void GroupLongRunCross(DblMatrix& r, const GroupMatrix& x, const IntVector* rows, const DblVector& lagWeights,
                       int mode, const DblMatrix* prewhitening, int flags, const IntVector* sample,
                       const DblVector* w, const IntVector* wRows, double alpha, double beta);

// S := beta S + alpha (k_0 Gamma_0 + sum over j >= 1 of k_j (Gamma_j +
// Gamma_j')), Gamma_j = sum over t of x_t x_(t+j)'.
void LongRunCovariance(PackedSym& s, const GroupMatrix& x, const IntVector* rows, const DblVector& lagWeights,
                       const DblMatrix* prewhitening, int flags, const IntVector* sample, const DblVector* w,
                       const IntVector* wRows, double alpha, double beta);
