#pragma once

// Column-pointer matrices: one pointer per column into memory that belongs
// to someone else (the values of a series, a column of a dense matrix), so
// building one copies no data and a lagged column is a pointer moved a few
// elements. Element (i, j) is column pointer j plus i. The memory the
// pointers address must outlive the matrix; a pointer may be null.
//
// Handles share the pointer array (copies, column views); a handle over an
// object's own pointer array sits on the thread's empty block. Before any
// pointer changes the matrix makes its array its own (MakeOwned), so a
// shared array is never written.

#include "DataBlock.h"
#include "DblVector.h"
#include "IndexRange.h"

class DblMatrix;
class ILagContext;

class GroupMatrix {
public:
    // 0 x 0.
    GroupMatrix() = default;
    // rows x cols with every pointer null.
    GroupMatrix(int rows, int cols, IAllocator* allocator = DefaultAllocator);
    // Pointer j = column j of the matrix moved firstRow rows; rows and cols
    // of the matrix (the row count is not reduced, as for every lagged
    // column).
    explicit GroupMatrix(const DblMatrix& matrix, int firstRow = 0, IAllocator* allocator = DefaultAllocator);
    // Pointer j = src's pointer j moved rowShift rows (null stays null).
    GroupMatrix(const GroupMatrix& src, int rowShift, IAllocator* allocator);
    // Over an object's own pointer array; with `own` the array is copied at
    // once.
    GroupMatrix(double** columns, int rows, int cols, bool own);
    GroupMatrix(const GroupMatrix&) = default;
    GroupMatrix& operator=(const GroupMatrix&) = default;
    virtual ~GroupMatrix() = default;

    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    double** Columns() const { return m_data; }
    double* Column(int j) const { return m_data[j]; }
    double& operator()(int i, int j) const { return m_data[j][i]; }
    const BlockRef& Block() const { return m_block; }
    // True when the pointer array can be read (it exists or is empty).
    bool HasColumns() const { return m_data != nullptr || m_cols <= 0; }

    // True when the array is shared with another handle, or belongs to an
    // object and there is at least one column.
    bool NeedsOwnCopy() const;
    // When NeedsOwnCopy: a new array of cols pointers with the old ones.
    void MakeOwned();

    // A view of the range's count of consecutive columns from first.
    GroupMatrix ColumnRange(const IndexRange& range) const;
    // a's rows, a's columns then b's.
    static GroupMatrix ConcatColumns(const GroupMatrix& a, const GroupMatrix& b);
    // Sets rows; when cols changes, a new array keeps the first pointers
    // and nulls the added ones. False on failure (then unchanged).
    bool SetSize(int rows, int cols, IAllocator* allocator = nullptr);

    // After MakeOwned, the pointers at the range's positions := the
    // source's columns (listed, or in order), moved rowShift rows.
    void SetColumnsFromMatrix(const IndexRange& range, const DblMatrix& source, int rowShift,
                              const IntVector* columnList);
    void SetColumnsFromGroup(const IndexRange& range, const GroupMatrix& source, int rowShift,
                             const IntVector* columnList);
    // Copies the dense matrix's columns into these columns at the rows the
    // list gives (the first rows without one).
    void ScatterFrom(const IntVector* rowList, const DblMatrix& dense);

protected:
    // A fresh array of cols null pointers.
    void AllocatePointers(int cols, IAllocator* allocator);
    // Whether the array is this handle's own to write.
    bool OwnsPointers() const { return !m_block.IsEmptyBlock() && !m_block.IsShared(); }

    BlockRef m_block;
    double** m_data = nullptr;
    int m_rows = 0;
    int m_cols = 0;
};

// A column-pointer matrix that also knows, per column, the observation
// offset of its pointer (lag or lead), the largest and smallest offset and
// the lag context of the page the columns come from. The pair (largest,
// smallest) is valid when largest >= smallest; a matrix whose offsets are
// not yet set has (kNoLargest, kNoSmallest).
class GroupMatrixL : public GroupMatrix {
public:
    static constexpr int kNoLargest = static_cast<int>(0x80000000);
    static constexpr int kNoSmallest = 0x7FFFFFFF;

    GroupMatrixL() = default;
    // Null pointers, offsets 0, the pair unset.
    GroupMatrixL(int rows, int cols, ILagContext* owner, IAllocator* allocator = DefaultAllocator);
    // Pointers from row `offset` of each column; every offset and the pair
    // = offset.
    GroupMatrixL(const DblMatrix& matrix, int offset, ILagContext* owner);
    // src's pointers moved `shift` rows; every offset and the pair = shift.
    GroupMatrixL(const GroupMatrix& src, int shift, ILagContext* owner);

    int Offset(int j) const { return m_offsets[j]; }
    int* Offsets() const { return m_offsets; }
    int Largest() const { return m_largest; }
    int Smallest() const { return m_smallest; }
    bool HasValidOffsets() const { return m_largest >= m_smallest; }
    ILagContext* Owner() const { return m_owner; }

    // A view of the range's count of consecutive columns from first,
    // sharing the pointer and offset arrays; the pair is recomputed over the
    // run. A write through the view first gives it arrays of its own.
    GroupMatrixL ColumnRange(const IndexRange& range) const;

    // a's columns then b's, with their offsets; the pair covers all columns
    // and the owner ends as b's.
    static GroupMatrixL ConcatColumns(const GroupMatrixL& a, const GroupMatrixL& b);
    // a's columns, then one over v's data with v's offset; owner v's context.
    static GroupMatrixL AppendColumn(const GroupMatrixL& a, const DblVectorL& v);
    // One column over v's data with v's offset, then a's; owner a's.
    static GroupMatrixL PrependColumn(const DblVectorL& v, const GroupMatrixL& a);
    // Grows by other's columns (pointers and offsets); false on failure.
    bool AppendColumns(const GroupMatrixL& other);
    // GroupMatrix::SetSize, then the offsets keep their first values (added
    // ones 0). False when either allocation fails.
    bool SetSize(int rows, int cols, IAllocator* allocator = nullptr);
    // Pointers and offsets of the range's positions := the source's
    // (listed, or in order); the pair is widened and the owner becomes the
    // source's.
    void SetColumnsFromGroupL(const IndexRange& range, const GroupMatrixL& source, const IntVector* columnList);

private:
    void AllocateOffsets(int cols, IAllocator* allocator);
    void MakeOffsetsOwned();
    void Widen(int offset);
    // Copies `count` columns of src (pointers and offsets) to position `at`.
    void CopyColumns(int at, const GroupMatrixL& src, int count);

    BlockRef m_offsetsBlock;
    int* m_offsets = nullptr;
    int m_largest = kNoLargest;
    int m_smallest = kNoSmallest;
    ILagContext* m_owner = nullptr;
};
