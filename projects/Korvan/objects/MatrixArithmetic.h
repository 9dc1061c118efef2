#pragma once

// The arithmetic of the matrix objects: the language's operators on
// matrices (a scalar operand, the matrix product, element-wise sums,
// differences, quotients and products), the element comparisons and
// extremes (@EEQ and its relatives, @EMIN, @EMAX), @EINV, @OUTER and
// @KRONECKER, and the in-place updates that estimators apply to
// coefficient and covariance matrices.
//
// Kinds are type codes: 40 symmetric, 41 matrix, 42 vector, 43
// coefficient vector, 44 series, 45 link. The matrix-like kinds are 41,
// 42, 43 and 45. NA is any NaN or infinity; the arithmetic itself runs in
// IEEE doubles and raises no floating-point error (an infinity or NaN it
// produces reads as NA).
//
// Every operation does nothing (answering null) while an error is pending.
// An operation that answers a new object hands it to the caller, who
// deletes it. With a target, the result goes into the target, which is
// answered.

#include "MatrixObject.h"

class Matrix;
class TriangularMatrix;
class dblArray;
class sample;

// Operators of ScalarOp and BinaryOp: '*' (the matrix product for two
// matrices), '+', '-', '/' (scalar only), '#' element-wise division and
// '$' element-wise product.

// Whether the kind is 41, 42, 43 or 45.
bool IsMatrixLikeKind(int kind);

// The object itself for kinds 41, 42, 43 and 45, and for a symmetric
// object when convertSymmetric is off; otherwise a new Matrix assigned
// from it over the current page's sample (null when that fails). The
// caller deletes an answer that is not the object.
BaseMatrix* AsMatrix(object& source, bool convertSymmetric);

// Every element e of the object becomes x*e, x+e, e-x or e/x (the scalar
// is always the right operand of '-' and '/'). A matrix-shaped object
// (kind 40 and up) is worked on in place when it is also the target, else
// in an unnamed copy; anything else is first converted into a new Matrix.
// With a target other than the object, the result is assigned to it
// (resizing allowed) and the target answered; else the worked object.
BaseMatrix* ScalarOp(object& self, double x, BaseMatrix* target, char op);

// A op B. The product and operands of different kinds work on full forms
// of symmetric operands. Errors: an operand that cannot be read as a
// matrix gives the operator's type error (172 "multiplied by", 170 "added
// to", 171 "subtracted from", naming both kinds); shapes that do not fit
// give 127. The result: a matrix-like target (when an operand is
// matrix-like), or a symmetric target for an element-wise operation on two
// symmetric operands, resized to the result's shape unless it is an
// operand; else a new symmetric matrix (element-wise on two symmetric
// operands), a new vector (one row or one column) or a new matrix. A
// result that is not the target is assigned to it without resizing (116
// for another shape). '#' gives NA where the divisor is NA or 0, '$' NA
// where either element is NA.
BaseMatrix* BinaryOp(object& a, object* b, BaseMatrix* target, char op);

// Element-wise comparison or extreme by function code (1555 @EEQ, 1556
// @EEQNA, 1557 @EGE, 1558 @EGT, 1562 @ELE, 1564 @ELT, 1565 @EMIN, 1566
// @EMAX, 1568 @ENEQ, 1569 @ENEQNA): 1 or 0, or the chosen element. An NA
// gives NA except in @EEQNA and @ENEQNA, which compare NA as a value.
// Errors: 127 for other shapes, 18 for operands of different kinds. The
// result: a matrix-like target that is neither operand (while an operand
// is matrix-like), resized; else a new object of the operands' kind (a
// symmetric matrix, a matrix, or a vector for vector and coefficient
// operands), assigned to a target as BinaryOp does.
BaseMatrix* CompareElements(object& a, object& b, int code, BaseMatrix* target);

// 1/e element-wise (@EINV), NA where e is NA or 0; the work object and the
// target as ScalarOp.
BaseMatrix* Reciprocal(object& self, BaseMatrix* target);

// In place over the stored elements: -e, and x*e.
void Negate(BaseMatrix& m);
void Scale(BaseMatrix& m, double x);

// m := m + b (sign 1) or m - b (any other sign), element by element over
// the stored elements; both must store as many elements (error 127).
void AddInPlace(BaseMatrix& m, BaseMatrix& b, int sign);
// m := m +- b, or +- b' with transposed set; shapes must fit (127).
void AddTransposedInPlace(Matrix& m, BaseMatrix& b, int sign, bool transposed);
// target := m, then AddTransposedInPlace (b, sign, transposed) on it.
void SumInto(Matrix& m, BaseMatrix& b, Matrix& target, int sign, bool transposed);
// target := m, then AddInPlace (b, sign) on it.
void PackedSumInto(TriangularMatrix& m, TriangularMatrix& b, TriangularMatrix& target, int sign);

// m := m +- x y' (x of m's rows, y of its columns; else 127).
void RankOneUpdate(Matrix& m, BaseMatrix& x, BaseMatrix& y, int sign);
// packed m := m +- x x' (x of m's order; else 127).
void SymRankOneUpdate(TriangularMatrix& m, BaseMatrix& x, int sign);

// @OUTER: a new n x n Matrix x y' for x and y of n elements each (127
// when the counts differ).
Matrix* OuterProduct(BaseMatrix& x, BaseMatrix& y);

// @KRONECKER: A (x) B into the target (resized to rows(A) rows(B) rows and
// cols(A) cols(B) columns) or a new Matrix. A symmetric operand counts as
// its full form. B must be a matrix object (error 114, "Invalid operand
// for Kronecker"). A target that is also an operand receives the product
// after it has been formed.
BaseMatrix* Kronecker(BaseMatrix& a, object& b, Matrix* target);

// A new packed correlation matrix: S(i, j) / sqrt(S(i, i) S(j, j)), NA
// where that product is NA or not positive.
TriangularMatrix* CovarianceToCorrelation(TriangularMatrix& s);

// array[j] := the sum of column j over the sample's included observations
// (rows of the object, observations of a series) divided by the sample's
// count (by 1 below 2), for the first min(columns, array length) columns;
// no NA test. Observations outside the object's rows are not read.
void ColumnMeans(BaseMatrix& m, dblArray& array, sample& s);
