#pragma once

// Moment matrices straight from column-pointer matrices: X'WX of the
// regressors, shifted cross products and cross products of the residuals
// X B - Y, into symmetric matrices in packed storage (lower triangle by
// columns). Rows are gathered in blocks of at most 8,000 doubles on the
// thread's scratch stack and reduced by BLAS level-2 calls.
//
// Shared arguments:
// - rows: observation indexes into X's columns, or null for rows 0 to
//   X.Rows() - 1; the call's row count n is the list's length or X.Rows().
// - w, wrows, p: optional weights; logical row k uses w[wrows[k]]^p, or
//   w[k]^p without wrows. p = 1 uses w as it is, p = 0 gives 1, 2, 0.5, -1,
//   -2 and -0.5 are computed directly, other powers by std::pow.
// - alpha, beta: result := alpha x (new moments) + beta x (old result); beta
//   0 never reads the old values. With no rows at all the result is only
//   scaled by beta.
// - total (optional out): the sum of the powered weights over the rows
//   used, or the number of rows without weights.
// - part (optional): positions first..last of the rows to which the call is
//   limited; a call with a part never goes parallel.
//
// Without a part, large calls split their rows: over a region of their own
// when OpenMP runs several threads (partial results added in the order the
// threads finish, so the last bits of sums may vary), else through the
// threaded-task forms of CrossProductTasks.h. Operands whose shapes do not
// agree raise the internal error and leave the result alone.

#include "DblMatrix.h"
#include "GroupMatrix.h"
#include "PackedSym.h"

// S (order k = X.Cols()) := alpha X'WX + beta S for the leading k - skip
// columns (every row from the diagonal down); the trailing skip x skip block
// is not written.
void GroupInner(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblVector* w, const IntVector* wrows,
                double p, int skip, double alpha, double beta, double* total, const IndexRange* part = nullptr);

// S := alpha (X - 1 shift')' W (X - 1 shift') + beta S; columnSums (length
// k, optional) := the weighted sums of the shifted columns.
void GroupInnerWithShift(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblVector& shift,
                         const DblVector* w, const IntVector* wrows, double p, double alpha, double beta, double* total,
                         DblVector* columnSums, const IndexRange* part = nullptr);

// With E = X B - Y (or X B without Y), X of f columns, B f x g, Y of g
// columns read through yrows: S (order g) := alpha E'WE + beta S and, when
// asked, Q (f x g) := X'WE (neither scaled by alpha nor added to Q's old
// values). f = 0 or g = 0 only scales S by beta.
void GroupInnerXb(PackedSym& S, const GroupMatrix& X, const IntVector* rows, const DblMatrix& B, const GroupMatrix* Y,
                  const IntVector* yrows, const DblVector* w, const IntVector* wrows, double p, double alpha,
                  double beta, double* total, DblMatrix* Q, const IndexRange* part = nullptr);

// S (order c) := alpha A' diag(w) A + beta S for A of r x c and w of r.
void AddWeightedCrossProduct(PackedSym& S, const DblMatrix& A, const DblVector& w, double alpha, double beta);
