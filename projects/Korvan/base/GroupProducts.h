#pragma once

// Products of column-pointer matrices (columns pointing into series or
// dense matrices, rows being observations) with each other, with vectors
// and with dense coefficient matrices.
//
// Conventions:
// - Rows lists: with a list, logical row k of an operand is physical row
//   list[k]; without one it is row k. The number of logical rows n is the
//   length of X's list, else X's row count; the lists of the other operands
//   (and the weight list) must hold at least n positions.
// - Weights: the weight of logical row k is w[wrows[k]]^p (or w[k]^p); p = 1
//   uses w as it is, 2, 0.5, -1, -2, -0.5 are computed directly, other
//   powers by std::pow.
// - result := beta x result + alpha x product; beta 0 never reads the old
//   result (NA values in it do not survive), beta 1 leaves it before the
//   accumulation. A null column pointer reads as NA.
// - part (optional): logical rows first..last only, and no threading.
// Rows go through blocks of at most 16,000 doubles on the thread's scratch
// stack. Without a part, a call whose cost is large enough splits its rows
// over an OpenMP region of its own when OpenMP runs several threads;
// GroupMult and GroupInnerXy then add their partial results in the order in
// which the threads finish (the last bits of sums may vary), the other
// kernels write disjoint rows. In one-thread mode GroupMult goes through the
// Threaded_mult task above a row threshold. Operands whose shapes do not
// agree raise the internal error and leave the result alone.

#include "DblMatrix.h"
#include "GroupMatrix.h"

// R (kX x kY) := beta R + alpha X' diag(w^p) Y. An X or Y without columns
// leaves R exactly as it was.
void GroupMult(DblMatrix& R, const GroupMatrix& X, const IntVector* xrows, const GroupMatrix& Y,
               const IntVector* yrows, const DblVector* w, const IntVector* wrows, double p, double alpha, double beta,
               const IndexRange* part = nullptr);

// y := beta y + alpha X b over the logical rows; logical row k of y is
// y[yrows[k]] (or y[k]). An X without columns leaves y as it was.
void GroupMatVec(DblVector& y, const IntVector* yrows, const GroupMatrix& X, const IntVector* xrows,
                 const DblVector& b, double alpha, double beta, const IndexRange* part = nullptr);

// v (length kX) := beta v + alpha X' y, y read through yrows. No threading.
void GroupTMatVec(DblVector& v, const GroupMatrix& X, const IntVector* xrows, const DblVector& y,
                  const IntVector* yrows, double alpha, double beta);

// Y := beta Y + alpha X B, written into Y's columns at the logical rows (B
// is kX x kY). An empty X or Y scales those rows of Y by beta.
void GroupMatMat(GroupMatrix& Y, const IntVector* yrows, const GroupMatrix& X, const IntVector* xrows,
                 const DblMatrix& B, double alpha, double beta, const IndexRange* part = nullptr);

// Y := beta Y + alpha (X - 1 m') B: column j of X less m[j].
void GroupMatMatCentered(GroupMatrix& Y, const IntVector* yrows, const GroupMatrix& X, const IntVector* xrows,
                         const DblVector& m, const DblMatrix& B, double alpha, double beta,
                         const IndexRange* part = nullptr);

// R := beta R + alpha X S, row k of R belonging to logical row k (R has n
// rows, S is kX x R.Cols()). An X without columns or an R without columns
// only scales R by beta.
void GroupMatMatToDense(DblMatrix& R, const GroupMatrix& X, const IntVector* xrows, const DblMatrix& S, double alpha,
                        double beta, const IndexRange* part = nullptr);

// v (length kX) := beta v + alpha X' w^p (alpha times the column sums
// without w); total (optional out) := the sum of w^p over the logical rows,
// or their number without w. An X without columns leaves v and total alone.
void GroupInnerXy(DblVector& v, const GroupMatrix& X, const IntVector* xrows, const DblVector* w,
                  const IntVector* wrows, double p, double alpha, double beta, double* total,
                  const IndexRange* part = nullptr);

// v := X' w^p / total, the weighted column means (non-finite over no rows).
void GroupColumnMeans(DblVector& v, const GroupMatrix& X, const IntVector* xrows, const DblVector* w,
                      const IntVector* wrows, double p);
