#pragma once

// Residual filters of fitted autoregressions, used to prewhiten data
// before long-run covariances and to filter a series by its AR
// polynomial. The VAR coefficient layout and the flag bits are those of
// MomentRegressions.h.
//
// Observations: n is the sample list's length, else the rows list of X's
// length, else X's rows; observation t of the walk has the number s (the
// sample list's entry, else t). Rows lists of the data, of the output and
// of the weights are indexed by observation number. An observation whose
// earlier observations are not all there (the first ones of the sample,
// or those right after a gap of the list; bit 17 lets the first run use
// observations before the sample) gets the fill value in every column.

#include "DblMatrix.h"
#include "DblVector.h"
#include "GroupMatrix.h"
#include "IntVector.h"
#include "PackedSym.h"

// E(s, i) := beta X(s, i) + alpha (B(const, i) + B(trend, i) s
// + sum over lags l and columns j of B(lag l, j; i) X(s - l, j) [or its
// difference with bit 8] + the level block's B(j; i) X(s - 1, j)), data
// values times their observation's weight. Returns the number of filtered
// observations.
int VarResidualFilter(GroupMatrix& e, const IntVector* eRows, const GroupMatrix& x, const IntVector* xRows,
                      const DblMatrix& b, int flags, const DblVector* w, const IntVector* wRows,
                      const IntVector* sample, double alpha, double beta, double fill);

// The one-series form: out(s) := beta x(s) + alpha (c + sum k = 1..q of
// phi_k x(s - k)), c = phi[0] when `constant` is set (the lags then start
// at phi[1]); q = phi's length less the constant. Returns the filtered
// count.
int ArResidualFilter(DblVector& out, const IntVector* outRows, const DblVector& x, const IntVector* xRows,
                     const DblVector& phi, bool constant, const DblVector* w, const IntVector* wRows,
                     const IntVector* sample, double alpha, double beta, double fill);

// For every column i of X the regression on its own lags (and a constant
// with bit 0) from its moments; this B (rows: the constant, then the lag
// blocks of g rows) receives the constant in row 0 and lag l's coefficient
// in row (bit 0) + (l - 1) g + i of column i, every other element 0.
// results[i] := the column's residual variance; total := the observations
// of the last column fitted. rows: the positions of the observations in
// X's columns (none: all rows). Returns -1 at once when an error is
// pending, 0 when a user break stops it between columns, else the first
// non-zero status of a column's fit, or 0.
int FitOwnLagsPerColumn(DblMatrix& b, DblVector& results, double* total, const GroupMatrix& x, const IntVector* rows,
                        const DblVector* w, const IntVector* wRows, int flags);

// Fits B (its shape given) and writes the residuals X - fit into E. B
// without rows: E := X (times the weights), 0. With bit 2 each column on
// its own lags (sigma, when asked, diagonal from their variances), else
// the VAR by least squares (sigma its residual covariance). A failed fit
// fills E with NA and returns its status.
int Prewhiten(DblMatrix& b, PackedSym* sigma, double* total, GroupMatrix& e, const IntVector* eRows,
              const GroupMatrix& x, const IntVector* xRows, int flags, const DblVector* w, const IntVector* wRows,
              const IntVector* sample, double fill);
