#pragma once

// The dense matrix of the numeric containers, stored by columns with a
// leading dimension so that blocks of rows or columns are views over the
// same storage and every matrix goes to BLAS and LAPACK without a copy.
// Products follow this := alpha product + beta this, where beta 0 writes
// this without reading it. Operations that make a new matrix skip their
// value copies when the new matrix got no block (size or memory error
// pending); operand shapes must agree as each operation states.

#include "ColumnMajor.h"
#include "DblVector.h"

class BaseMatrix;
class GroupMatrix;
class PackedSym;
class RndGen;

class DblMatrix : public ColumnMajor<double> {
public:
    // 0 x 0 on the thread's empty block.
    DblMatrix() = default;
    // rows x cols, leading dimension rows, values not set.
    DblMatrix(int rows, int cols, IAllocator* allocator = DefaultAllocator);
    // A view over a matrix object's values, which are stored by columns
    // like this matrix: same rows, columns and leading dimension. The
    // object must outlive the view. (Defined with the matrix objects.)
    explicit DblMatrix(BaseMatrix& object);

    // A view over doubles owned outside the numeric containers.
    static DblMatrix View(double* data, int rows, int ld, int cols);
    // A view into the block of another container (shares it).
    static DblMatrix ViewOf(const BlockRef& block, double* data, int rows, int ld, int cols);

    // ---- new matrices ----
    static DblMatrix FromPackedSym(const PackedSym& s);
    // Row i of column j is G's column j at row list[i] (or i).
    static DblMatrix FromGroupMatrix(const GroupMatrix& g, const IntVector* rowList);
    // A compact copy (leading dimension = rows).
    DblMatrix Clone() const;
    // The compact cols x rows transpose.
    DblMatrix Transposed() const;

    // When the byte size changes, a new block (contents not kept); then the
    // shape, compact. The allocation's result.
    bool SetSize(int rows, int cols, IAllocator* allocator = nullptr) { return SetShape(rows, cols, allocator); }

    // ---- views (share the block) ----
    // Columns first, first + step, ...
    DblMatrix ColumnRange(const IndexRange& range) const;
    // The range's count of consecutive rows from first.
    DblMatrix RowRange(const IndexRange& range) const;

    // ---- copies ----
    // SetSize to a's shape, then its values.
    void Assign(const DblMatrix& a);
    // a's values into this matrix of the same shape.
    void CopyValues(const DblMatrix& a);

    // ---- products ----
    static DblMatrix Multiply(const DblMatrix& a, const DblMatrix& b);           // A B
    static DblMatrix MultiplyTransposed(const DblMatrix& a, const DblMatrix& b); // A B'
    // this := alpha A B + beta this.
    void AssignProduct(const DblMatrix& a, const DblMatrix& b, double alpha, double beta);
    // this := alpha A B' + beta this.
    void AssignProductT(const DblMatrix& a, const DblMatrix& b, double alpha, double beta);
    // this := alpha A' B + beta this.
    void AssignTransposeProduct(const DblMatrix& a, const DblMatrix& b, double alpha, double beta);
    static DblMatrix TimesPackedSym(const DblMatrix& a, const PackedSym& s);          // A S
    static DblMatrix TransposeTimesPackedSym(const DblMatrix& a, const PackedSym& s); // A' S
    static DblMatrix Difference(const DblMatrix& a, const DblMatrix& b);              // A - B
    static DblVector TimesVector(const DblMatrix& a, const DblVector& x);             // A x
    static DblVector TransposeTimesVector(const DblMatrix& a, const DblVector& x);    // A' x

    // ---- shape changes and moves that keep values (ContainerResize.cpp,
    // ContainerShifts.cpp) ----
    // New shape rows x cols, compact, keeping the overlapping leading corner
    // (other elements not set), in a new block on the given allocator, else
    // the old block's, else the default one. The old block is only read, so
    // other holders keep it unchanged. False with the error pending when the
    // block cannot be had: out of memory leaves the matrix as it was; a shape
    // over the size guard leaves it 0 x 0.
    bool Resize(int rows, int cols, IAllocator* allocator = nullptr);
    // Every column: k > 0 lags (row i := row i - k from the last row down to
    // row k), k < 0 leads (row i := row i + |k|); the vacated rows keep their
    // values; nothing when |k| >= rows.
    void ShiftRows(int k);
    // Moves rows first..last so that they start at row `target`, the rows
    // between shifting to make room (every column). Error 119 and nothing
    // when the block or its new place is not inside the matrix.
    void MoveRowBlock(int first, int last, int target);

    // ---- reorderings in place (Permutations.cpp, Transposition.cpp,
    // RowSorting.cpp); permutations as Permutations.h describes ----
    // Column k := old column p[k]; row k := old row p[k].
    void PermuteColumns(IntVector& p);
    void PermuteRows(IntVector& p);
    // Old column (row) k moves to p[k]; each undoes its forward form.
    void InversePermuteColumns(IntVector& p);
    void InversePermuteRows(IntVector& p);
    // Exchanges columns i and q[i] for i = 0, 1, ...; the undo runs from
    // the last i down to 0.
    void SwapColumns(const IntVector& q);
    void UndoColumnInterchanges(const IntVector& q);
    // k = 1 reverses the column order; k > 1 the order of the whole blocks
    // of k columns (trailing columns stay); k < -1 the columns inside each
    // whole block of |k| (a trailing partial block stays); 0 and -1 nothing.
    void ReverseColumns(int k);
    // The same on the rows of every column.
    void ReverseRows(int k);
    // The matrix becomes its transpose. A compact matrix (or one of a single
    // column, or a square one) is transposed in its own storage; any other
    // view gets a compact copy of its own. Leading dimension = new rows
    // (a square matrix keeps its leading dimension).
    void TransposeInPlace();
    // With c columns: each whole block of c consecutive rows is transposed
    // in place (trailing rows of a partial block stay).
    void TransposeSquareBlocks();
    // With q = rows / m: row i m + j (block i, member j) moves to row j q + i;
    // rows from m q on stay. Nothing for m < 1.
    void RestackRows(int m);
    // Sorts the rows by up to three key columns, each ascending or (flag
    // set) descending; a negative key column ends the list. Rows whose key
    // is NA (any NaN or infinity) come after the others of their group.
    // Rows still tied after the last key keep their order (tie > 0) or are
    // put in descending former order (tie < 0); with tie 0 their order is
    // left as the sort gives it, which is their former one. Nothing without
    // a key column; error 119 and nothing for a key column at or beyond cols.
    void SortRows(int key1, bool descending1, int key2, bool descending2, int key3, bool descending3, int tie);

    // ---- fills and row selection (FilledContainers.cpp) ----
    // Column by column, rows top to bottom, with the generator's uniform
    // (normal) draws.
    void FillUniform(RndGen& generator);
    void FillNormal(RndGen& generator);
    // A new list-length x cols matrix whose row i is row list[i] of this
    // one; a listed row outside the matrix gives a row of NA.
    DblMatrix SelectRows(const IntVector& list) const;

    // ---- regression on moments ----
    // This matrix (Z's cols x X's cols) receives the coefficients of X
    // regressed on Z, S (order X's cols) the moments of the residuals and L
    // (order Z's cols) the inverse of Z'WZ; rows, weights, weight rows and
    // power as the cross-product kernels take them, total as they give it.
    // When Z'WZ is not positive definite this matrix is filled with NA and
    // the result is false.
    bool PartialRegression(PackedSym& l, PackedSym& s, const GroupMatrix& x, const IntVector* xRows,
                           const GroupMatrix& z, const IntVector* zRows, const DblVector* weights,
                           const IntVector* weightRows, double power, double* total);
};
