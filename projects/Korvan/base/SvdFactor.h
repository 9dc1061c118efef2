#pragma once

// Singular value decompositions A = U S V' of a dense m x n matrix in
// place, with k = min(m, n): LAPACK DGESDD (divide and conquer) when
// `divide` is set, else DGESVD. Singular values come in descending order.
// Outputs are made anew when their shapes differ or they are not compact.
// Each returns the LAPACK status: 0, k > 0 when the iteration did not
// converge, -1 when a work array or an output could not be had (the size
// or memory error pending). A matrix holding NA (any NaN or infinity) is
// not passed to LAPACK and counts as not converged (status 1). When the
// status is not 0, s, A, U and V' are filled with NA.
// The values alone, from a copy, are SingularValues (DenseFactor.h).

#include "DblMatrix.h"
#include "DblVector.h"

// The thin decomposition: U m x k, s (k), V' k x n; A is destroyed.
int SVDThin(DblMatrix& a, DblVector& s, DblMatrix& u, DblMatrix& vt, bool divide);
// The first k columns of U over A's first k columns, s and V' (k x n).
int SVDOverwrite(DblMatrix& a, DblVector& s, DblMatrix& vt, bool divide);
// The full decomposition: U m x m, s (k), V' n x n; A is destroyed.
int SVDFull(DblMatrix& a, DblVector& s, DblMatrix& u, DblMatrix& vt, bool divide);
// Through SVDFull: sigma (m x n) zero with s on its diagonal.
int SVDMatrices(DblMatrix& a, DblMatrix& u, DblMatrix& sigma, DblMatrix& vt, bool divide);
