#pragma once

// Least squares through the normal equations, accurate enough for the
// ill-conditioned designs of certified test data (Longley, Wampler).
//
// When the regressors hold a constant column, the fit works on the data
// centred on their weighted means, so that the factorised matrix is the
// centred cross product of the other regressors: its condition number is
// that of the correlation structure, not that of the raw levels. The
// moments are first formed in double precision by the cross-product kernel
// in one pass and centred from themselves (the constant's row gives the
// means), then factored in extended precision (the 80-bit long double).
// When the digits lost to the centring times the inverse of the smallest
// pivot ratio exceed 1e3 (a variance inflation above 1000, as in Longley or
// the Wampler polynomials, or large means against small deviations), the
// means and the centred moments are summed again in extended precision,
// which carries about three more digits per product, and one step of
// iterative refinement with extended-precision residuals brings the
// coefficients to the accuracy of the residual computation.
//
// The inverse of the uncentred X'WX is rebuilt from the blocks: with m the
// means of the non-constant regressors, W the weight sum and C^-1 the
// inverse of their centred cross product,
//   (X'WX)^-1 = [ 1/W + m'C^-1 m   -m'C^-1 ]
//               [ -C^-1 m           C^-1   ].
//
// A regressor is accepted when its pivot is positive and above `tolerance`
// times its (centred) diagonal before the factorisation; a rejected one
// stops the fit and is reported by its 1-based position among the
// regressors. The extended sums of the parts of a large sample are added in
// part order; the double-precision kernel's last bits may vary with the
// thread count.

#include "DblVector.h"
#include "GroupMatrix.h"
#include "PackedSym.h"

struct SampleSpan;

struct NormalEquationsFit {
    // The k coefficients in regressor order.
    DblVector coefficients;
    // (X'WX)^-1, of order k.
    PackedSym inverse;
    // Sum of the weights (the number of rows without weights).
    double weightSum = 0;
    // Weighted mean and centred weighted sum of squares of the dependent.
    double dependentMean = 0;
    double dependentTss = 0;
    // 0 on success, else the 1-based regressor whose pivot failed.
    int failedColumn = 0;
};

// Column 0 of `data` is the dependent variable, columns 1..k the
// regressors, each a pointer to the value at observation 0 (lags already
// applied), read at the observations of `rows`. `weights` (null for none)
// is read at the same observations. `constantColumn` is the 1-based
// position of a regressor that is 1 at every row, 0 or below for none.
// Returns false when a pivot fails (failedColumn set) or when an error is
// pending; the error record is not written here.
bool FitNormalEquations(const GroupMatrix& data, const SampleSpan& rows, const double* weights, int constantColumn,
                        double tolerance, NormalEquationsFit& fit);
