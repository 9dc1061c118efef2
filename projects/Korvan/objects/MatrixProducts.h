#pragma once

// Products of the matrix objects that estimators call on coefficient
// covariances and moment matrices: quadratic forms and sandwiches (mostly
// in packed symmetric storage), products into a prepared target, cross
// products X'X of a matrix and of the columns of a series or group over a
// sample, and their weighted form.
//
// Packed operands are TriangularMatrix objects; "full" operands are
// matrices or vectors (a symmetric object passed where a full one is
// expected is read as its full form). A target that is also an operand
// receives the result after it has been formed. Shape errors are 127
// ("Sizes do not match in matrix function"), with "in quadratic form"
// after the message in the quadratic forms. Every operation does nothing
// while an error is pending.

#include "MatrixObject.h"

class Matrix;
class TriangularMatrix;
class sample;

// x'Sx for a vector x of S's order (x's row count must equal S's column
// count: error 127 and NA).
double ScalarQuadraticForm(TriangularMatrix& s, BaseMatrix& x);

// target := X'SX (order cols(X)), or XSX' (order rows(X)) with transposed
// set. The target's order, the inner dimension of X and the row count of a
// given workspace are checked, not changed.
void QuadraticForm(TriangularMatrix& s, BaseMatrix& x, TriangularMatrix& target, bool transposed, BaseMatrix* workspace);

// output := X'AX (XAX' with transposed set) for a square full A: the
// output is square of order cols(X) (rows(X)); A not square is error 622
// ("Quadratic form requires a square matrix") with "in quadratic form".
void QuadraticFormFull(BaseMatrix& a, BaseMatrix& x, Matrix& output, bool transposed, BaseMatrix* workspace);

// target := M S M for packed S and M of one order.
void SymSandwich(TriangularMatrix& s, TriangularMatrix& m, TriangularMatrix& target, BaseMatrix* workspace);

// target := op(X) op(A), op the transpose when its flag is set. The
// target's shape is the caller's to prepare; shapes that do not fit are
// error 127 and nothing is written.
void MultiplyInto(BaseMatrix& x, BaseMatrix& a, BaseMatrix& target, bool transposeThis, bool transposeA);

// target := S M (S M' with transposeM); target := X S (X' S with
// transposeThis). Shapes as MultiplyInto.
void SymTimesMatrix(TriangularMatrix& s, BaseMatrix& m, BaseMatrix& target, bool transposeM);
void MatrixTimesSym(BaseMatrix& x, TriangularMatrix& s, BaseMatrix& target, bool transposeThis);

// Packed X'X of a full matrix (a given target must have order cols(X):
// error 125, "Matrix size error"), or S S of a symmetric one (a given
// target is resized). Answers the target or a new symmetric matrix; a
// user break answers null.
TriangularMatrix* CrossProduct(BaseMatrix& x, TriangularMatrix* target);

// The cross products of the columns of a group or a series over the
// sample's observations into the packed target (order = the column
// count), split over threads by the cross-product kernel. Any other source
// is its own CrossProduct (target). A target without room for the order is
// error 16 ("Matrix size mismatch") and keeps its order; an empty sample
// leaves the target as it was.
void CrossProductOf(TriangularMatrix& target, object& source, sample& s);

// The weighted cross products: observation t adds w_t x_t x_t' for the
// columns from firstColumn on (a negative weight gives NA). Weights are
// read at the observation of a series or vector; the rows of a group or
// series are observations, the rows of another source count the included
// observations from 0. Without weights it is CrossProductOf; no source is
// the internal error 500.
void WeightedCrossProductOf(TriangularMatrix& target, object* source, sample& s, BaseMatrix* weights,
                            int firstColumn);
