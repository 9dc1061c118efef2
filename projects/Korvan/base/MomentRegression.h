#pragma once

// Least squares from moment matrices, through the Cholesky factor of the
// regressors' block.

#include "DblVector.h"
#include "GroupMatrix.h"
#include "IntVector.h"
#include "PackedSym.h"

// Coefficients of y on X from the augmented moment matrix of order k + 1:
// element (0, 0) y'y, column 0 below it X'y, the trailing block X'X, which
// is factorised in place (CholeskyTol, no drop, CholeskyPivotTolerance).
// b (made of length k when it differs) receives the coefficients. With
// observationsOut, value := the sum of squared residuals and
// *observationsOut := observations; without, value := SSR / (observations
// - k). On failure b and value are NA. Returns the factorisation's status.
int LeastSquaresFromMomentMatrix(DblVector& b, PackedSym& augmented, int observations, double& value,
                                 int* observationsOut);

// Moments of an instrumental-variable regression with the sweep of the
// last columns. X has n columns, the first e of them instruments; S (made
// of order n when it differs) receives their moments (GroupInner over the
// rows, weights w^p) in its first e columns, which are factorised with
// dropping (CholeskyTol, CholeskyPivotTolerance; *dropped := the count
// dropped), so that the trailing block of order l = n - e becomes
// M = X2' P X2, X2 being the other columns projected on the instruments.
// M is split after its first u columns and its last l - u columns (M22)
// are factorised with the caller's drop flag. On success M is rewritten as
// [M11 - M12 M22^-1 M21, M22^-1 M21, M22^-1]; with dropped columns of M22
// the same is done over the columns kept, and the rows and columns of the
// dropped ones are 0. Failure without the drop flag sets every element of
// M to NA. Returns the status of the M22 factorisation.
int CholeskyPartialRegression(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblVector* w,
                              const IntVector* wrows, double p, int u, int e, bool drop, int* dropped);
