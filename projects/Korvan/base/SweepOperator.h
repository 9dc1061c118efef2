#pragma once

// The sweep operator on a packed symmetric cross-product matrix S of order
// n, and one Gauss-Jordan pivot step on a dense matrix.
//
// Sweeping pivot k with d = S(k, k): S(k, k) becomes -1/d, the other
// elements of row and column k become S(i, k)/d (-S(i, k)/d for a reverse
// sweep) and every other element S(i, j) becomes S(i, j) - S(i, k)S(j, k)/d.
// A reverse sweep of k undoes a sweep of k. The optional companions y
// (length n, the cross products with the dependent variable) and ssr (its
// sum of squares) are swept as the extra column and corner of the bordered
// matrix [S y; y' ssr], so that sweeping every regressor leaves the
// least-squares coefficients in y and the residual sum of squares in ssr,
// and a reverse sweep restores them too. Operands whose sizes do not fit
// raise the internal error (500) and change nothing.

#include "DblMatrix.h"
#include "DblVector.h"
#include "IndexRange.h"
#include "PackedSym.h"

// Sweeps pivot k; work holds n values. A pivot exactly 0 returns false and
// leaves everything as it was.
bool Sweep(PackedSym& s, int k, DblVector& work, bool reverse, DblVector* y, double* ssr);
// Sweeps the pivots of the range in order; returns 0 when all were swept,
// else the first zero pivot's position + 1 (the pivots before it swept).
int SweepRange(PackedSym& s, const IndexRange& range, bool reverse, DblVector* y, double* ssr);
// Sweeps each pivot b of the range whose current |S(b, b)| exceeds t times
// its |S(b, b)| before the first sweep. At a pivot that fails: without
// `continueOnFail` returns b + 1 at once; with it, row and column b are set
// to 0 and counted. Returns the count of zeroed pivots (or b + 1).
int SweepRangeTol(PackedSym& s, const IndexRange& range, bool continueOnFail, double t);
// Without changing S: diagonal (length n) := the diagonal that sweeping a
// would leave, column0 (length n) := the column 0 it would leave. False,
// nothing written, when S(a, a) is 0.
bool SweepPreview(DblVector& diagonal, DblVector& column0, const PackedSym& s, int a);
// With the trailing block T of order a already swept, updates the first
// `count` columns of the leading part in order: for column j, with u_k the
// rows n-a.. of column k, s = -T u_j; S(k, j) -= u_k's for k = j..count-1
// and -= u_k'u_j for k = count..n-a-1; then s replaces u_j.
void SweepLeadingColumns(PackedSym& s, int count, int a);

// Asked to remove a variable that is not in the model.
constexpr int kErrSweepNotInModel = 1348;

// One step of stepwise regression on the swept matrix (a variable is in
// the model while its diagonal element is negative), with y and ssr swept
// alongside. Nothing, false, while an error is pending. Removing: a
// variable not in the model raises error 1348; one in the model is swept
// back out (a reverse sweep, which restores the matrix it entered). Entering:
// false at once for a variable already in; with f = tolerance x
// tolerances[k], the step is refused when S(k, k) < f (k too collinear with
// the model) or when for some g in the model f > 1/(S(g, k)^2/S(k, k) -
// S(g, g)), the variance left to g once k enters. A refused step returns
// false, first zeroing row and column k when `zeroRefused` is set. Else the
// sweep's result.
bool SweepChecked(PackedSym& s, int k, DblVector* y, const DblVector& tolerances, double tolerance, bool remove,
                  double* ssr, bool zeroRefused);

// One Gauss-Jordan step on pivot (r, c) of the dense matrix A, d = A(r, c),
// e = -1 for a reverse step else 1: column c := e column c / d; every other
// column i := column i - A(r, i) e (column c as scaled), then
// A(r, i) := -e A(r, i)/d; A(r, c) := 1/d. The row vector (length of A's
// columns) is updated as an extra row, the column vector (length of A's
// rows) as an extra column and ssr as their corner. False, nothing
// changed, when d is 0.
bool PivotStep(DblMatrix& a, int r, int c, bool reverse, DblVector* row, DblVector* column, double* ssr);
