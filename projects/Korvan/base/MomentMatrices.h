#pragma once

// Moment matrices built on the cross-product kernels: centered (weighted)
// moments, covariances with their divisor rule, and the moments of X after
// regressing it on Z. Arguments follow CrossProducts.h.

#include "CrossProducts.h"

// S := alpha x the centered weighted cross products of X + beta S, by two
// passes: the weighted means m, then the cross products about m with a
// correction for the rounding of m (S -= W v v', v the mean of the shifted
// columns; the correction is not multiplied by alpha, so callers pass
// alpha 1). total := the weight total W; means := the corrected means.
void CenteredMoments(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblVector* w,
                     const IntVector* wrows, double p, double alpha, double beta, double* total, DblVector* means);

// S := the raw (raw set: X'WX, means 0) or centered moments. When total is
// asked it receives the weight total, which is returned, and S is not
// divided. Otherwise the divisor is the total, less 1 for centered moments:
// a divisor below 0 or NA fills S with NA, else S is divided by it (unless
// it is 1); the divisor is returned.
double GroupCovariance(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblVector* w,
                       const IntVector* wrows, double p, bool raw, double* total, DblVector* means);

// S (order f = X.Cols()) := alpha E'WE + beta S with E the residuals of X
// regressed on Z (through zrows and xrows) with weights W, refined by one
// correction step. L (optional, order Z.Cols()) receives the Cholesky factor
// of Z'WZ and B (optional, Z.Cols() x f) the coefficients. Returns false,
// with S unchanged, when Z'WZ is not positive definite within
// CholeskyPivotTolerance. Without Z columns this is GroupInner.
bool GroupInnerPartial(PackedSym& S, const GroupMatrix& X, const IntVector* xrows, const GroupMatrix& Z,
                       const IntVector* zrows, const DblVector* w, const IntVector* wrows, double p, double alpha,
                       double beta, double* total, DblMatrix* B, PackedSym* L);
