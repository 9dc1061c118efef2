#pragma once

// Extraction, stacking and placing of the matrix objects (@COLUMNEXTRACT,
// @ROWEXTRACT, @SUBEXTRACT, @VEC, @VECH, @GETMAINDIAGONAL, @TRACE), column
// appends, block running sums, scaling by a vector and lookups of row and
// column labels. Indexes count from 0; a symmetric object is read through
// its elements in either triangle.
//
// Errors: 117 a source that is not a matrix object, 119 an index out of
// range, 16 sizes that do not fit, 19 a block size that does not divide
// the rows, 121 an empty vector, 182 a label that is not there. Checks run
// before anything is written. Every operation does nothing while an error
// is pending; new objects belong to the caller.

#include "MatrixObject.h"

class Matrix;
class TriangularMatrix;
class Vector;

// Column j as a new column vector; row i as a new row vector.
Vector* GetColumn(BaseMatrix& m, int j);
Vector* GetRow(BaseMatrix& m, int i);
// Column j (row i) := the source's elements: a vector's in order, else the
// first column (row) of a matrix, whose length must be the target's row
// (column) count.
void SetColumn(Matrix& m, object* source, int j);
void SetRow(Matrix& m, object* source, int i);

// The block of columns c1 to c2 and rows r1 to r2 (-1 for c2 or r2: the
// last): a 1 x 1 matrix, a column vector, a row vector or a matrix.
BaseMatrix* SubMatrix(BaseMatrix& m, int c1, int r1, int c2, int r2);
// The source's block placed with its top left element at (r, c).
void Place(Matrix& m, object* source, int c, int r);

// A new column vector of the columns stacked (the full form of a symmetric
// object); of each column j < columns from row j down (a symmetric object:
// its packed storage).
Vector* Vec(BaseMatrix& m);
Vector* Vech(BaseMatrix& m);
// The min(rows, cols) diagonal elements into the target (resized to a
// column) or a new column vector.
Vector* GetDiagonal(BaseMatrix& m, Vector* target);
// The sum of the diagonal; a vector's first element (121 and 0 when
// empty).
double Trace(BaseMatrix& m);
// target (n x n, zeros above the diagonal) := the lower triangle of S.
void LowerTriangleToFull(TriangularMatrix& s, Matrix& target);

// The source's columns appended after the object's own (its rows kept,
// new cells given fill); unless allowRagged the row counts must agree.
void AppendColumns(Matrix& m, BaseMatrix& source, bool allowRagged, double fill);
// Running sums over blocks of n rows: row b n + i += row (b - 1) n + i.
// The rows must be a multiple of n (error 19).
void CumulateBlocks(Matrix& m, int n);
// Rows (a column w) or columns (a row w) multiplied by w^power; a
// symmetric object becomes D S D with D = diag(w^power). Works on the
// object when it is the target, else on a copy that goes to the target
// (or is answered without one).
BaseMatrix* ScaleByVector(BaseMatrix& m, BaseMatrix& w, double power, BaseMatrix* target);

// The 0-based position of a name among the column (row) labels, without
// regard to case; -1 without labels, -1 with error 182 (the name before
// the message) when it is not there.
int FindColumnLabel(BaseMatrix& m, const vstring& name);
int FindRowLabel(BaseMatrix& m, const vstring& name);
