#pragma once

// The real Schur form A = Z T Z' of a square matrix: T quasi-upper
// triangular (1 x 1 blocks for real eigenvalues, 2 x 2 blocks for complex
// pairs), Z orthogonal (LAPACK DGEHRD, DORGHR, DHSEQR).

#include "DblMatrix.h"
#include "DblVector.h"

// H holds A on entry and T on return; wr and wi (made of length n when
// they have another length or are not contiguous) receive the real and
// imaginary parts of the eigenvalues; with z (made n x n when it has
// another shape), the Schur vectors. Returns the LAPACK status: 0; i > 0
// when the first i eigenvalues did not converge (they are NA then);
// -1 when work arrays could not be had. A square shape is required (the
// internal error 500 and -1 otherwise). A matrix holding NA (any NaN or
// infinity) is not passed to LAPACK: every eigenvalue is NA and the
// status is n.
int RealSchur(DblVector& wr, DblVector& wi, DblMatrix& h, DblMatrix* z);
