#pragma once

// Symmetric Toeplitz matrices T of order n given by their first row r
// (autocovariances r_0, r_1, ...; missing trailing values count as 0).
// The generalized Schur algorithm factorises T = C C' in O(n w) time, w
// being the band width (r without its trailing exact zeros), from two
// generator vectors on the thread's scratch stack: the pivots are the
// prediction-error variances d_0 >= d_1 >= ... of the matching
// autoregressions, C = L diag(sqrt(d)) with L unit lower triangular and
// banded like T.

#include "DblMatrix.h"
#include "DblVector.h"

// data := C^-1 data for the n rows of a matrix (every column at once) or
// for a vector of length n; `pivots` (made of length n when it differs)
// receives d. A pivot is accepted when it is positive and at least the
// previous pivot (r_0 for the first) times the tolerance; otherwise the
// result is the 1-based step and the data are partly transformed. Returns
// 0 on success, -1 when the generators cannot be had (error pending).
int ToeplitzSolve(DblMatrix& data, DblVector& pivots, const DblVector& r, double tolerance);
int ToeplitzSolve(DblVector& data, DblVector& pivots, const DblVector& r, double tolerance);

// x := C x (a draw with covariance T from one with identity covariance).
// 1 when r_0 is not positive, else 0 or the 1-based step whose pivot was
// not positive; x is unchanged on failure.
int ToeplitzCholesky(DblVector& x, const DblVector& r);
