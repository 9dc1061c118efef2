#pragma once

// The base classes of the numeric matrix objects: `nvMatrix`, a named
// object with matrix-shaped numeric storage that carries the defaults of
// every matrix operation, and `BaseMatrix`, dense double storage with its
// shape and its row and column labels. The dense matrix (Matrix.h), the
// row or column vector (Vector.h), the coefficient vector (CoefVector.h),
// the packed symmetric matrix (SymMatrix.h) and the series derive from
// them; every one of them is also a `vmatrix`.
//
// Storage. The object's block holds the named-object header, then the
// shape record (MatrixShape), then `elementCount` doubles and, for dense
// matrices, room for one column pointer per column where the column table
// is built in place. Because the shape lives in the block, exchanging two
// objects' blocks exchanges their shapes and values together.
//
// Every operation that changes or creates an object does nothing while an
// error is pending on the calling thread; queries answer 0, null or NA
// then. Failures set the calling thread's error record.

#include <cstdint>
#include <memory>

#include "DisplayFormatCode.h"
#include "NamedObject.h"
#include "ObjectTypes.h"
#include "krvcommon.h"
#include "vmatrix.h"

class Vector;
class diskBuffer;
class workIOFile;
struct MatrixDimRecord;

// Error codes of the matrix objects.
enum MatrixObjectError : int {
    kMatErrSize = 19,            // "Matrix size error"
    kMatErrIndexRange = 119,     // "Matrix-Vector index is out of range"
    kMatErrNonPositive = 113,    // "Matrix or vector given non positive dimension"
    kMatErrExtract = 117,        // "Submatrix extracted from non matrix / vector"
    kMatErrSymmetric = 124,      // "Triangular matrix too small or source matrix asymmetric"
    kMatErrSizesDiffer = 127,    // "Sizes do not match in matrix function"
    kMatErrBadIndex = 132,       // "is not a valid index for"
    kMatErrBadArgument = 156,    // "Bad argument to function"
    kMatErrInternal = 200,       // internal error
    kMatErrNAFound = 265,        // "NA found in matrix"
    kMatErrOneDimensional = 429, // "Vectors, series and coefficients must be one dimensional"
    kMatErrTooLarge = 1769,      // "Matrix dimensions too large"
    kMatErrNoRecordType = 10001, // a bare BaseMatrix has no record type
};

// The class-specific head of a matrix object's data: the shape fields,
// then the element capacity of the block (the doubles it has room for,
// the column table's room not counted).
struct MatrixShape {
    int32_t rows;
    int32_t cols;
    // Observation number of the first stored element; 0 but for series.
    int32_t indexOrigin;
    // Stored doubles: rows x cols, or n(n + 1)/2 for a packed matrix.
    int32_t elementCount;
    // Bit 0: a row vector.
    uint16_t vectorFlags;
    uint16_t reserved;
    int32_t capacity;
};
static_assert(sizeof(MatrixShape) % sizeof(double) == 0, "the doubles follow the shape aligned");

// NA as workfiles store it: 1e-37 (bits 0x3841039D428A8B8F).
constexpr double kFileNAValue = 1e-37;

// Workfile NA: every NA of the n values becomes 1e-37, and back.
void NAToFileValues(int n, double* values);
void FileValuesToNA(int n, double* values);

// Whether a dense matrix of `cols` columns and `rows` rows, with its
// column table, stays within the size bound: 8 x cols x (rows + 1) at most
// 2,147,483,392 bytes, counted in 64 bits; negative counts fail. A failure
// sets error 1769.
bool CheckedMatrixCount(int cols, int rows);
// The same for a packed symmetric matrix of order n: n >= 0 and
// 8 x n(n + 1)/2 within the bound.
bool CheckedPackedCount(int n);

class nvMatrix : public nobject, public vmatrix {
public:
    // A named-object block with `dataBytes` bytes of class data.
    explicit nvMatrix(int dataBytes);
    ~nvMatrix() override;

    // Slots 83 and 84 of the object chain and the interface's label share a
    // name; both forms stay visible.
    using nobject::ColumnLabel;
    using vmatrix::ColumnLabel;

    // ---- display format ----
    // The object's 16-byte display format, the program default when made.
    CellDisplayFormat& DisplayFormat() { return m_displayFormat; }
    const CellDisplayFormat& DisplayFormat() const { return m_displayFormat; }

    // ---- operations the classes override; the defaults refuse ----
    // Every element of the capacity := value, then Touch. Default: 156.
    virtual void Fill(double value);
    // Fill with NA.
    void FillNA();
    // A new shape, filled with value; with keep the overlapping block of
    // the old values stays in place (see the classes). 1 on success.
    // Default: error 156 and 0.
    virtual int Resize(int cols, int rows, double value, bool keep);
    // The record type of the object's workfile record. Default: 156, -1.
    virtual int StorageRecordType() const;
    // Whether the workfile writer stores the object packed: never here.
    virtual int WantsPackedWrite() const { return 0; }
    // The doubles the block has room for. Default: 0.
    virtual int Capacity() const { return 0; }
    // The storage position of element (col, row). Default: 156, -1.
    virtual int LinearIndex(int col, int row) const;
    // 1 when any stored element is not NA. Default: 0.
    virtual int HasValue() const { return 0; }
    // Every element of the capacity equal to `from` (NA matches NA)
    // becomes `to`, then Touch. Default: error 156.
    virtual void ReplaceValue(double from, double to);
    void ReplaceNA(double value) { ReplaceValue(kNaValue, value); }

    // The display format and the graph attributes of the source (when it
    // has them) are copied; with withLabels also its label record.
    void CopyAttributesFrom(const nobject* source, bool withLabels) override;

protected:
    // The cached column table: valid from ColumnTable (0) until the next
    // change of shape or block.
    double** m_columnTable = nullptr;
    void ClearColumnTable() { m_columnTable = nullptr; }

private:
    CellDisplayFormat m_displayFormat;
};

class BaseMatrix : public nvMatrix {
public:
    // `count` doubles and `extraBytes` further bytes of storage (count
    // taken as 0 while an error is pending; negative extraBytes is error
    // 19); shape 0 x 0 with elementCount 0; zeroFill writes 0.0 into the
    // doubles. When the block cannot be had the allocator's error stays
    // and the object holds one double.
    BaseMatrix(int count, int extraBytes, bool zeroFill);
    ~BaseMatrix() override;

    using nvMatrix::ColumnLabel;

    // ---- shape ----
    int ColumnCount() const override { return Shape().cols; }
    int RowCount() const override { return Shape().rows; }
    int IndexOrigin() const override { return Shape().indexOrigin; }
    int GetElementCount() const { return Shape().elementCount; }
    bool IsColumnVector() const { return (Shape().vectorFlags & 1) == 0; }
    // The first stored double; null without storage.
    double* Values() const;
    // The shape record in the block (a zero record without storage).
    const MatrixShape& Shape() const;

    // ---- the interface ----
    // A bare BaseMatrix has no column table: internal error 200.
    double** ColumnTable(int base) override;
    double** BuildColumnTable(int base) override;
    // 0 <= col < cols and 0 <= row < rows; else, with report, error 132
    // naming "(row,col)" (1-based) before and "matrix " and the name after.
    int CheckIndex(int col, int row, bool report) const override;
    // 0 <= row < rows; else, with report, error 132 with "Row " and the
    // 1-based row before.
    int CheckRow(int row, bool report) const override;
    // One column: the object's name (useName) or display name; else word
    // col of the column labels when it is there and not empty; else "C"
    // and col + 1. A ring temporary.
    vstring& ColumnLabel(int col, bool useName) const override;
    // The same for rows from the row labels, "R" and row + 1 by default.
    vstring& RowLabelText(int row) const;
    // Slots 83 and 84: the column label (by display name) and the row
    // label, as ring temporaries' texts.
    const char* ColumnLabel(int col) const override;
    const char* RowLabel(int row) const override;
    // Element row + col x rows.
    double* ElementAddress(int col, int row) override;

    // ---- object operations ----
    int TypeCode() const override { return 0; }
    int ValueKind() const override { return 199; }
    int ViewMenuNumber() const override { return 23; }
    int ProcMenuNumber() const override { return 49; }
    // ---- views and procedures (MatrixCommands.cpp) ----
    // The matrix view and procedure words.
    const ClassInfoRecord& ClassInfo() const override;
    // Procedures run here and leave 0 in the code; a negative code is the
    // current view; other codes go to the common commands.
    viewObject* DoCommand(int& code, const vstring* options, const vstring& text) override;
    // The sheet (0) and statistics (4) views with their command texts, and
    // the copies to and from the default coefficient vector.
    viewObject* DoMenuCommand(int viewCode, int mode, vstring* commandText) override;
    // A bare BaseMatrix has none: error 10001, answers 9.
    int StorageRecordType() const override;
    int Capacity() const override { return Shape().capacity; }
    int LinearIndex(int col, int row) const override;
    int HasValue() const override;
    void Fill(double value) override;
    // The first count elements := value, then Touch.
    void FillCount(double value, int count);
    void ReplaceValue(double from, double to) override;
    // CopyTo, the copy also getting its own copies of the labels.
    nobject* CopyToForward(const char* name) override;
    // Error 265 and 1 when a stored element is NA; else 0.
    int CheckNoNA();
    // The value at ElementAddress (col, row); NA while an error is pending
    // or when there is no such element.
    double GetElementValue(int col, int row);

    // ---- NA in files ----
    // Before writing: every NA of the capacity becomes 1e-37. After
    // writing and after reading: every element equal to 1e-37 becomes NA.
    void NAToFileValue();
    void FileValueToNA();

    // ---- labels ----
    // The label lists (words separated by blanks, a word may be quoted);
    // null for the default labels.
    const vstring* RowLabels() const { return m_rowLabels.get(); }
    const vstring* ColumnLabels() const { return m_columnLabels.get(); }
    // An empty text restores the default labels.
    void SetRowLabels(const vstring& text);
    void SetColumnLabels(const vstring& text);

    // A new vector of the elements in storage order: a column vector for a
    // one-column matrix, a row vector otherwise; error 134 for a matrix
    // with more than one row and column.
    Vector* ToVector();

    // Exchanges the blocks of two objects (shapes and values go together);
    // names, labels and the rest of each object stay where they were. Both
    // column tables are dropped.
    void SwapStorage(BaseMatrix& other);

    // ---- workfile records (MatrixRecords.cpp) ----
    // The record of the class's StorageRecordType: the dimension record and
    // the elements as doubles, NA as 1e-37. 1 when written.
    int WriteData(diskBuffer& buffer) override;
    // The extras record (type 55): display format, row labels, column
    // labels. Answers the bytes appended.
    int WriteExtras(diskBuffer& buffer, workIOFile& file) override;
    // Display format from 800467, labels from 800823.
    void ReadExtras(diskBuffer& buffer, workIOFile& file) override;

protected:
    // A storage request: doubles and further bytes behind them.
    struct Storage {
        int count;
        int extraBytes;
    };
    // As the public form, but the request is made even while an error is
    // pending (the 1 x 1 object that a failed size check leaves).
    BaseMatrix(Storage storage, bool zeroFill);

    // Writable shape record; null without storage.
    MatrixShape* MutableShape();
    void SetIndexOrigin(int origin);
    void SetVectorFlags(uint16_t flags);
    // Makes the block hold the shape and `count` doubles plus `extraBytes`
    // (contents not kept); on failure the allocator's error stays and the
    // block shrinks to one double plus `fallbackExtra`. 1 on success.
    int ReallocateStorage(int64_t count, int extraBytes, int fallbackExtra);
    // Error 132: the position text before the message, the kind word
    // ("matrix " or "vector-series-coefficient ") and the name after it.
    void ReportBadIndex(const vstring& position, const char* kindWord) const;
    // Resize steps shared by the classes: a self-updating object or a
    // series keeps its shape (error 11 with its name).
    bool MayReshape();
    // The label word n (0-based) of a list, or empty.
    static vstring LabelWord(const vstring* labels, int n);
    // The dimension record of a stored body, checked against the data
    // block and the size bound before anything is allocated; a zero record
    // with the error pending when it does not fit.
    static MatrixDimRecord ReadStoredDims(diskBuffer& buffer, bool packed);
    // The data block into the object's elements (its shape already made
    // from the record); nothing when the shape did not come out.
    void ReadStoredValues(diskBuffer& buffer);

private:
    std::unique_ptr<vstring> m_rowLabels;
    std::unique_ptr<vstring> m_columnLabels;
};

// The source as the column-access interface, or null when it has none.
vmatrix* AsColumnAccess(object* source);
// The kind an assignment sees: a link counts as the kind of its values.
int AssignmentKind(const object& source);
