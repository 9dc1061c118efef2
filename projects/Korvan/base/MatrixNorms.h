#pragma once

// Scalar summaries of the numeric containers: matrix norms (LAPACK DLANGE,
// DLANSP, DLANSB), the largest off-diagonal element, quadratic forms with a
// leading block of a packed matrix and with Toeplitz matrices given by
// their coefficients (optionally over observations with gaps), sums over a
// packed matrix, and the (weighted) residual sum of squares of a linear
// model, computed in row blocks, with its gradient. Only the Toeplitz form
// over listed observations checks its operands (internal error 500 and NA).

#include "BandSym.h"
#include "DblMatrix.h"
#include "DblVector.h"
#include "GroupMatrix.h"
#include "IntVector.h"
#include "PackedSym.h"

// ---- norms ----

// The one-norm (largest absolute column sum), the largest magnitude and
// the Frobenius norm; 0 for an empty matrix.
double Norm1(const DblMatrix& a);
double NormMax(const DblMatrix& a);
double NormFrobenius(const DblMatrix& a);
double Norm1(const PackedSym& s);
double NormFrobenius(const PackedSym& s);
double Norm1(const BandSym& b);
// The norm letter of a norm type code: 0 "1", 1 "2", 2 "I", 3 "F", other "?".
const char* NormTypeLetter(int type);

// ---- elements ----

// The largest magnitude off the diagonal, its row and column: scanned by
// columns, top to bottom, a strictly larger magnitude replacing the best
// (the first wins a tie, NaN never). -1, -1 and -1 when there is none.
double MaxAbsOffDiagonal(const DblMatrix& a, int& row, int& column);
// The largest magnitude below the diagonal, for order 2 or more (NA below).
double MaxAbsOffDiagonal(const PackedSym& s);
// The sum of A(i, j)^2 over j = 0..i; 0 for i < 0.
double RowSumSquares(const PackedSym& s, int i);
// The sum of all n x n elements (the diagonal once, the others twice).
double SumOfElements(const PackedSym& s);

// ---- quadratic forms ----

// x'A11 x for the leading block A11 of A of the order of x's length (at
// most A's order).
double PackedLeadingQuadForm(const PackedSym& a, const DblVector& x);
// x'Tx for the symmetric Toeplitz T(i, j) = g[|i - j|] of the order of g's
// length; x has at least that many elements.
double ToeplitzQuadForm(const DblVector& g, const DblVector& x);
// The Toeplitz form over the entries e_j = x[positions[j]] (or x[j]), with
// the coefficients from the first non-zero one to the last non-zero one
// (NaN counts as non-zero). With observation numbers (increasing, one per
// entry; a consecutive run is treated as none) the lag between two entries
// is the difference of their observations, the partners of an entry being
// scanned from list offset d (the first non-zero coefficient) until a lag
// reaches the coefficient count. Symmetric: e'Te, lag 0 once and the other
// lags twice; otherwise e'Ue with U upper-triangular Toeplitz. g is read
// only.
double ToeplitzQuadForm(const DblVector& x, const IntVector* positions, const DblVector& g,
                        const IntVector* observations, bool symmetric);

// ---- residuals ----

// The sum of w_t r_t^2 with r = Xb - y over X's rows (or the listed rows),
// y and w optional, each read through its own row list or by position; 0
// when b is empty. With a gradient (at least b's length), gradient :=
// X'Wr. Works in blocks of at most 1,000 rows, skipping regressors whose
// coefficient is exactly 0.
double GroupResidualSumSquares(const GroupMatrix& x, const IntVector* rows, const DblVector& b, const DblVector* y,
                               const IntVector* yRows, const DblVector* w, const IntVector* wRows,
                               DblVector* gradient);

// c a^p, with the common powers (1, -1, 2, -2, 0.5, -0.5) done directly.
double PowerTimes(double a, double p, double c);
