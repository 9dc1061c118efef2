#pragma once

// Vector: a one-dimensional matrix, n x 1 (a column vector, the language's
// VECTOR, orientation 1) or 1 x n (a row vector, ROWVECTOR, orientation 0;
// bit 0 of the vector flags set). Element k is double k in either
// orientation. Series and coefficient vectors derive from it.

#include "Matrix.h"

class Vector : public Matrix {
public:
    // Orientations.
    static constexpr int kRow = 0;
    static constexpr int kColumn = 1;

    // n elements as a column (orientation 1) or a row (orientation 0).
    Vector(int n, int orientation, bool zeroFill);
    // 0 x 0, a column.
    Vector();
    // The source's shape (rows and columns) and values, copied by
    // AssignFrom over the current page's sample.
    explicit Vector(object& source);
    // Vector (n, orientation, zeroFill), entered in the current page under
    // the name.
    Vector(const char* name, int n, bool checkName, bool listed, int orientation, bool zeroFill);
    // From a stored record (type 14; also the coefficient vector's 12): the
    // orientation comes from its vector flags (MatrixRecords.cpp).
    explicit Vector(diskBuffer& buffer);
    ~Vector() override;

    using Matrix::ColumnLabel;
    using Matrix::MemberValue;

    // ---- the interface ----
    // The element col when col > 0, else the element row; null outside.
    double* ElementAddress(int col, int row) override;
    // One linear index: 0 <= col + row <= rows + cols - 2; on failure with
    // report, error 132 naming the 1-based position and
    // "vector-series-coefficient " with the name.
    int CheckIndex(int col, int row, bool report) const override;

    // ---- object operations ----
    int TypeCode() const override;
    int ValueKind() const override { return 42; }
    int ClassInfoValue() const override { return 1100; }
    int ViewMenuNumber() const override { return 126; }
    int ProcMenuNumber() const override { return 154; }
    int StorageRecordType() const override { return 14; }
    int LinearIndex(int col, int) const override { return col; }
    // Neither dimension 1 is error 429; else the matrix resize, after which
    // a shape of more than one element sets the orientation (one column:
    // column vector). A 1 x 1 result keeps the orientation it had.
    int Resize(int cols, int rows, double value, bool keep) override;
    const MemberKeyword* ClassMemberTable() const override;

    // ---- vector operations ----
    // A column vector of n when the row count differs from n, filled with
    // 0, element k - 1 set to 1; k outside 1..n is error 119. Answers the
    // vector.
    Vector* MakeUnitVector(int n, int k);
    // The sum of the products of corresponding elements (@DOT); error 127
    // and 0 when the element counts differ.
    double Dot(const Vector& other);
    // Clears the row flag for a column, sets it otherwise.
    void SetVectorOrientation(bool column);
protected:
    Vector(Dims dims, bool zeroFill, uint16_t flags);
    // The shape and orientation of a stored record, then its values.
    Vector(const MatrixDimRecord& dims, diskBuffer& buffer);
    Matrix* NewCopy() override;
};
