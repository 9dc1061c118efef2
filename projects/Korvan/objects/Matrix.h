#pragma once

// Matrix: the named dense matrix of the command language (MATRIX), rows x
// columns, stored by columns: element (i, j) is double j x rows + i (the
// leading dimension is the row count). The constructor takes the column
// count first. Behind the doubles the block keeps room for one pointer per
// column, where the column table is built in place.

#include "MatrixObject.h"

class sample;
class dblArray;
class TriangularMatrix;
class Vector;

class Matrix : public BaseMatrix {
public:
    // ---- construction (all unnamed unless they take a name) ----
    // cols columns and rows rows (note the order), zero-filled on request.
    // A shape over the size bound sets error 1769 and becomes 1 x 1.
    Matrix(int cols, int rows, bool zeroFill);
    // 0 x 0.
    Matrix();
    // The source's shape (its ColumnCount and RowCount) and values, copied
    // by AssignFrom over the current page's sample.
    explicit Matrix(object& source);
    // Matrix (cols, rows, zeroFill), then entered in the current page under
    // the name (RenameIn with checkName and listed).
    Matrix(const char* name, int cols, int rows, bool checkName, bool listed, bool zeroFill);
    // From a stored record (type 13) (MatrixRecords.cpp).
    explicit Matrix(diskBuffer& buffer);
    ~Matrix() override;

    using BaseMatrix::ColumnLabel;
    using nobject::MemberValue;

    // ---- the interface ----
    double** ColumnTable(int base) override;
    // Entry j addresses row base - IndexOrigin () of column j, so that
    // table[j][i] reads row i + base - IndexOrigin ().
    double** BuildColumnTable(int base) override;
    // The element row + col x rows; null outside the matrix.
    double* ElementAddress(int col, int row) override;

    // ---- object operations ----
    int TypeCode() const override;
    int ValueKind() const override { return 199; }
    int StorageRecordType() const override { return 13; }
    // Copies the object (of its own class) under the name in the current
    // page, or unnamed without a name; null on failure.
    nobject* CopyTo(const char* name) override;
    // A new shape of cols x rows filled with value (also for the same
    // shape without keep). With keep and a current shape of at least
    // 1 x 1: the same shape changes nothing; another keeps the overlapping
    // block of old values in place. Errors: 113 for a dimension below 1,
    // 1769 over the size bound (nothing changes), 11 for a self-updating
    // object or a series, and out of memory leaves a 1 x 1 object.
    int Resize(int cols, int rows, double value, bool keep) override;
    // n x n with ones on the diagonal and zeros elsewhere.
    void MakeIdentity(int n);

    // ---- data members ----
    const MemberKeyword* ClassMemberTable() const override;
    // The members without arguments: @ROWS, @COLS (a new scalar), @T (the
    // transpose), @DIAG (the diagonal as a column vector), @ROWLABELS and
    // @COLLABELS (a new string). A member with arguments reached here has
    // no argument object: internal error 200. Codes the class's table does
    // not list go to the common members.
    void DataMember(ObjectRef& result, const vstring& name, const vstring& args, int code) override;
    // A member with arguments by name (@ROW, @COL, @SUB, @DROPROW,
    // @DROPCOL): each argument a scalar or a vector of 1-based indices.
    void MemberValue(ObjectRef& result, const vstring& name, object* first, object* second);

    // ---- conversions and fills ----
    // The fill procedure: the comma-separated items of `list`, each read
    // as a number or evaluated as an expression, go into the positions
    // column by column, or row by row with option B=R. Options by their
    // first letter: L loops the list, O=n starts at position n.
    void FillFromText(const vstring& list, const vstring* options, int optionCount);
    // The lower triangle (column by column) into a packed symmetric matrix:
    // into `target`, resized to this order when it differs, or into a new
    // one (owned by the caller). Error 124 for a non-square matrix, and
    // with checkSymmetry for one that is not symmetric.
    TriangularMatrix* ToSymmetric(TriangularMatrix* target, bool checkSymmetry);
    // Transposes the object in place (its block takes the transpose).
    void TransposeInPlace();
    // The group's (or series') columns over the sample into this matrix:
    // its members' values at each included observation (the member's lag
    // added; NA outside the page). Without keepNA the observations at
    // which any member is NA are left out. With append the columns go after
    // the existing ones (the row count must equal the sample's count).
    void MatrixFromGroup(object& group, sample& s, bool append, bool keepNA);

    // A one-dimensional matrix's elements into a series over the sample:
    // the included observations in order take the elements in order, until
    // the elements run out; the rest of the series keeps its values. Without
    // a target a new series is made (SeriesMaker in MatrixAssignment.h).
    // Errors: 429 for a two-dimensional source, 135 for a target lag, 129
    // (the source's name before it) for more elements than observations.
    // Answers the series.
    BaseMatrix* VectorToSeries(const sample& s, int targetLag, BaseMatrix* target);


    // ---- block copies (indexes from 0) ----
    // Rows firstObservation to the sample's last of column sourceColumn of
    // the source into column targetColumn of this object, both read
    // through their column tables. Out of range: error 19.
    void CopyColumnRange(vmatrix& source, const sample& s, int targetColumn, int sourceColumn, int firstObservation);
    // Element (i, j) of this matrix := the source's packed element
    // (rowOffset + i, columnOffset + j), or transposed (rowOffset + j,
    // columnOffset + i).
    void CopyBlockFromPacked(TriangularMatrix& source, int columnOffset, int rowOffset, bool transposed);
    // The vector's elements into column `index` (asColumn) or row `index`.
    void PutVectorLine(BaseMatrix& vector, int index, bool asColumn);
    // This matrix or vector into a plain array of doubles: a 1 x 1 matrix
    // without asVector sets every element of the array; otherwise the
    // array must have as many elements as the vector. Error 16 for a
    // two-dimensional matrix or a length that differs; error 704 after
    // copying an NA.
    void CopyToValueArray(dblArray& array, bool asVector);

protected:
    // The vector classes start from the same storage.
    struct Dims {
        int cols;
        int rows;
    };
    // The shape a construction gets: 0 x 0 while an error is pending on
    // entry, 1 x 1 after a failed size check, else the request.
    static Dims CheckedDims(int cols, int rows);
    explicit Matrix(Dims dims, bool zeroFill);
    // The shape of a stored record, then its values.
    Matrix(const MatrixDimRecord& dims, diskBuffer& buffer);
    // Answers a copy of the class (unnamed, owned by the caller).
    virtual Matrix* NewCopy();
    // Sets the shape after a change of storage.
    void SetShape(int cols, int rows);
};

// The member codes of the matrix classes.
enum MatrixMemberCode : int {
    kMatrixMemberT = 1646,
    kMatrixMemberRow = 1657,
    kMatrixMemberCol = 1658,
    kMatrixMemberSub = 1659,
    kMatrixMemberDropRow = 1660,
    kMatrixMemberDropCol = 1661,
    kMatrixMemberDiag = 1663,
    kMatrixMemberRows = 1664,
    kMatrixMemberCols = 1665,
    kMatrixMemberColLabels = 1354,
    kMatrixMemberRowLabels = 1355,
};
