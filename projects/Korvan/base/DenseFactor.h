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

// B (n x k) := A^-1 B, or b := A^-1 b, from LUFactor's factor of the
// square A and its pivots (LAPACK DGETRS "N"). A strided b is solved
// through a compact copy.
int SolveLU(DblMatrix& b, const DblMatrix& lu, const IntVector& pivots);
int SolveLU(DblVector& b, const DblMatrix& lu, const IntVector& pivots);

// The reciprocal condition number of the leading upper triangle of r
// (order min(rows, cols); LAPACK DTRCON "U", "N"). Norm codes: 0 the
// one-norm, 2 the infinity-norm; DTRCON knows no other norm, so any other
// code gives NA rather than handing LAPACK a letter it rejects. 1 for an
// empty matrix, NA when a work array cannot be had.
double TriangularCondition(const DblMatrix& r, int normCode);

// QRPivoted, then the rank code: with r the number of leading diagonal
// elements of R, counted from the top until the first that fails, with
// |R(i, i)| >= tolerance |R(0, 0)| and R(i, i) != 0, answers 0 when r is the column count
// (full column rank), else r + 1. -1 when a work array could not be had.
int QRPivotFactor(DblMatrix& a, DblVector& tau, IntVector& pivots, double tolerance);

// With a QR factor of A (QRFactor or QRPivoted) and its tau: M := the part
// of M orthogonal to the first `a` columns of Q (Q [0; rows a.. of Q'M]),
// the residuals of regressing M on them; ProjectOnto keeps the fitted part
// (Q [rows 0..a-1 of Q'M; 0]). M has the factor's row count; `a` is
// limited to 0 .. rows. The status of the Q products.
int ProjectOut(DblMatrix& m, const DblMatrix& factor, const DblVector& tau, int a);
int ProjectOnto(DblMatrix& m, const DblMatrix& factor, const DblVector& tau, int a);
int ProjectOnto(DblVector& y, const DblMatrix& factor, const DblVector& tau, int a);

// Completes a basis from K (a x b, a = this's column count) and c (b
// values): this ((a - b) x a) := [rows b..a-1 of K, I(a - b)] and v (made
// of length a) := c followed by a - b zeros; with a permutation list
// (interchanges, as pivoting gives them) the columns of this and the
// entries of v are exchanged back from the last position to the first.
// Nothing when an error is pending; the internal error when the shapes
// disagree.
void CompleteBasis(DblMatrix& basis, DblVector& v, const DblMatrix& k, const DblVector& c,
                   const IntVector* permutation);
