#pragma once

// Factorisations of dense matrices stored by columns (LU, QR with and
// without column pivoting, singular values) and what is done with a factor
// (inverse, applying Q, forming Q, the numerical rank of R).
//
// Every routine reports a LAPACK-style status and sets no error itself: 0
// on success, k > 0 for LAPACK's 1-based failing index, -1 when a work
// array could not be had (the size or out-of-memory error is then
// pending). A matrix without values (its allocation failed) gives -1 too.
// Pivot lists are 0-based. Condition numbers are reciprocal one-norm
// estimates in [0, 1]; 0 when the factorisation failed.

#include "DblMatrix.h"
#include "DblVector.h"
#include "IntVector.h"

// A = P L U in place (LAPACK DGETRF); pivots (made of length min(rows,
// cols) when it has another) receive the 0-based row interchanges. With
// rcond, the reciprocal condition number of a square A (DGECON on the
// one-norm taken before factorising).
int LUFactor(DblMatrix& a, IntVector& pivots, double* rcond = nullptr);
// A^-1 in place from LUFactor's factor and pivots (LAPACK DGETRI).
int InvertFromLU(DblMatrix& a, const IntVector& pivots);

// A = QR in place (LAPACK DGEQRF): R on and above the diagonal, the
// Householder vectors below it, their factors in tau (made of length
// min(rows, cols) when it has another). With rcond, the reciprocal
// condition number of R (DTRCON on the one-norm; 1 for an empty matrix).
int QRFactor(DblMatrix& a, DblVector& tau, double* rcond = nullptr);
// A P = QR with column pivoting (LAPACK DGEQP3, every column free);
// pivots (made of length cols when it has another) receive the 0-based
// column taken into place k.
int QRPivoted(DblMatrix& a, DblVector& tau, IntVector& pivots);
// The numerical rank of the R of a QR factor by incremental condition
// estimation (LAPACK DLAIC1): 0 when R(0, 0) is 0; otherwise it grows while
// the estimated smallest singular value of the leading block is not 0 and
// at least tolerance times the estimated largest one.
int QRRank(const DblMatrix& factor, double tolerance);
// B := Q'B (transpose) or QB for the Q of a QR factor (LAPACK DORMQR from
// the left); B has the factor's row count.
int ApplyQ(DblMatrix& b, const DblMatrix& factor, const DblVector& tau, bool transpose);
// b (k values) := R_k^-1 b for the leading k x k block R_k of a QR factor
// (LAPACK DTRTRS); its status (j > 0: R(j-1, j-1) is 0).
int SolveUpperR(const DblMatrix& factor, int k, double* b);
// Overwrites the factor's first `columns` columns with those of Q (LAPACK
// DORGQR) from tau's length of reflectors; tau's length <= columns <= rows
// and columns <= the factor's cols.
int FormQ(DblMatrix& factor, const DblVector& tau, int columns);

// The min(rows, cols) singular values of A in descending order into values
// (made contiguous of that length when it is not), from a copy (LAPACK
// DGESDD, no vectors). A holding NA is not passed to LAPACK and gives
// status 1.
int SingularValues(const DblMatrix& a, DblVector& values);
