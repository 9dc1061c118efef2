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

class DblMatrix : public ColumnMajor<double> {
public:
    // 0 x 0 on the thread's empty block.
    DblMatrix() = default;
    // rows x cols, leading dimension rows, values not set.
    DblMatrix(int rows, int cols, IAllocator* allocator = DefaultAllocator);
    // A view over a matrix object's row-major values: rows and leading
    // dimension are the object's column count and cols its row count, so
    // the view is the object's transpose. The object must outlive the view.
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
