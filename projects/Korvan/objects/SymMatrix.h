#pragma once

// TriangularMatrix: the symmetric matrix of the command language (SYM), of
// order n, stored as its packed lower triangle column by column (LAPACK's
// lower packed form): element (i, j), i >= j, is double
// j x n + i - j(j + 1)/2, and (i, j) with i < j is the same double as
// (j, i). Shrinking keeps the block, so the capacity may exceed the
// n(n + 1)/2 stored elements.

#include "MatrixObject.h"

class Matrix;

class TriangularMatrix : public BaseMatrix {
public:
    // Order n, filled with 0.0. An order over the size bound sets error
    // 1769 and becomes order 1.
    explicit TriangularMatrix(int n);
    // Order = the source's row count; the source copied by AssignFrom (a
    // full square source gives its lower triangle).
    explicit TriangularMatrix(object& source);
    // From a stored record (type 15): the packed lower triangle
    // (MatrixRecords.cpp).
    explicit TriangularMatrix(diskBuffer& buffer);
    ~TriangularMatrix() override;

    using BaseMatrix::ColumnLabel;

    int Order() const { return RowCount(); }

    // ---- the interface ----
    // A packed matrix has no column table: ColumnTable and
    // BuildColumnTable give internal error 200 (BaseMatrix).
    // The packed double of (row, col); null outside.
    double* ElementAddress(int col, int row) override;

    // ---- object operations ----
    int TypeCode() const override;
    int ValueKind() const override { return 199; }
    int ClassInfoValue() const override { return 1108; }
    int ViewMenuNumber() const override { return 124; }
    int ProcMenuNumber() const override { return 125; }
    int StorageRecordType() const override { return 15; }
    int LinearIndex(int col, int row) const override;
    nobject* CopyTo(const char* name) override;
    // cols must equal rows (else error 124); then PackedResize (cols).
    int Resize(int cols, int rows, double value, bool keep) override;
    // Order n filled with value; with keep and a current order of at
    // least 1 the same order changes nothing, another keeps the old
    // elements inside both orders. The block is reallocated only when it
    // is too small. Errors: 113 for n below 1, 1769 over the size bound.
    int PackedResize(int n, double value, bool keep);
    // Order n, zeros with ones on the diagonal.
    void PackedIdentity(int n);
    // The address of element (i, j) in either triangle; null outside.
    double* PackedElement(int i, int j) const;

    // ---- conversions ----
    // Into `target` (resized to n x n when it is not) or a new n x n
    // matrix (owned by the caller): each packed (i, j) to (i, j) and (j, i).
    Matrix* ToFullMatrix(Matrix* target);
    // The fill procedure in packed storage order; options L and O only
    // (any B or S option is error 285).
    void FillFromText(const vstring& list, const vstring* options, int optionCount);

    // ---- block copies (indexes from 0) ----
    // This matrix (order n) receives the source's (offset + i, offset + j).
    void CopyPackedBlock(const TriangularMatrix& source, int offset);
    // The source's (i, j) into this matrix's (offset + i, offset + j).
    void PutPackedSubmatrix(const TriangularMatrix& source, int offset);
    // The full source's (i, j) (or, transposed, (j, i) of a square source)
    // into position (rowOffset + i, columnOffset + j).
    void PutBlock(BaseMatrix& source, int columnOffset, int rowOffset, bool transposed);

private:
    // An order already checked.
    struct Order_ {
        int n;
    };
    explicit TriangularMatrix(Order_ order);
    TriangularMatrix(const MatrixDimRecord& dims, diskBuffer& buffer);
    void SetOrder(int n);
};
