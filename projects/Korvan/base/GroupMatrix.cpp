#include "GroupMatrix.h"

#include <algorithm>
#include <cstring>

#include "DblMatrix.h"
#include "ILagContext.h"
#include "SizeGuards.h"
#include "VectorKernels.h"

namespace {

// Pointers are 8 bytes, so the double guard sizes pointer arrays.
static_assert(sizeof(double*) == sizeof(double));

double* Moved(double* column, int rows) { return column ? column + rows : nullptr; }

// Position k of a column list, or k itself.
int Listed(const IntVector* list, int k) { return list ? (*list)[k] : k; }

} // namespace

// ---- GroupMatrix ----

GroupMatrix::GroupMatrix(int rows, int cols, IAllocator* allocator) : m_rows(rows)
{
    AllocatePointers(cols, allocator);
}

GroupMatrix::GroupMatrix(const DblMatrix& matrix, int firstRow, IAllocator* allocator) : m_rows(matrix.Rows())
{
    AllocatePointers(matrix.Cols(), allocator);
    if (m_data && matrix.HasValues()) {
        for (int j = 0; j < m_cols; ++j)
            m_data[j] = matrix.Column(j) + firstRow;
    }
}

GroupMatrix::GroupMatrix(const GroupMatrix& src, int rowShift, IAllocator* allocator) : m_rows(src.m_rows)
{
    AllocatePointers(src.m_cols, allocator);
    if (m_data && src.m_data) {
        for (int j = 0; j < m_cols; ++j)
            m_data[j] = Moved(src.m_data[j], rowShift);
    }
}

GroupMatrix::GroupMatrix(double** columns, int rows, int cols, bool own) : m_data(columns), m_rows(rows), m_cols(cols)
{
    if (own)
        MakeOwned();
}

void GroupMatrix::AllocatePointers(int cols, IAllocator* allocator)
{
    m_block.Reset(CheckedDblBytes(cols), allocator ? allocator : DefaultAllocator);
    m_data = reinterpret_cast<double**>(m_block.Payload());
    m_cols = cols;
    if (m_data)
        std::fill(m_data, m_data + cols, nullptr);
}

bool GroupMatrix::NeedsOwnCopy() const
{
    if (m_block.IsEmptyBlock())
        return m_cols >= 1;
    return m_block.IsShared();
}

void GroupMatrix::MakeOwned()
{
    if (!NeedsOwnCopy())
        return;
    // The new array is filled before the old reference is dropped, so the
    // old array stays alive while it is read.
    GroupMatrix fresh(m_rows, m_cols, m_block.Allocator());
    if (fresh.m_data && m_data)
        std::copy(m_data, m_data + m_cols, fresh.m_data);
    m_block = fresh.m_block;
    m_data = fresh.m_data;
}

GroupMatrix GroupMatrix::ColumnRange(const IndexRange& range) const
{
    GroupMatrix view(*this);
    view.m_data = m_data ? m_data + range.first : nullptr;
    view.m_cols = range.Count();
    return view;
}

GroupMatrix GroupMatrix::ConcatColumns(const GroupMatrix& a, const GroupMatrix& b)
{
    GroupMatrix result(a.m_rows, a.m_cols + b.m_cols);
    if (result.m_data) {
        if (a.m_data)
            std::copy(a.m_data, a.m_data + a.m_cols, result.m_data);
        if (b.m_data)
            std::copy(b.m_data, b.m_data + b.m_cols, result.m_data + a.m_cols);
    }
    return result;
}

bool GroupMatrix::SetSize(int rows, int cols, IAllocator* allocator)
{
    if (cols != m_cols) {
        const int oldBytes = m_data ? m_cols * static_cast<int>(sizeof(double*)) : 0;
        const int newBytes = CheckedDblBytes(cols);
        if (!m_block.Reallocate(m_data, oldBytes, newBytes, 0, allocator))
            return false;
        m_data = reinterpret_cast<double**>(m_block.Payload());
        if (m_data)
            std::fill(m_data + std::min(oldBytes / static_cast<int>(sizeof(double*)), cols), m_data + cols, nullptr);
        m_cols = cols;
    }
    m_rows = rows;
    return true;
}

void GroupMatrix::SetColumnsFromMatrix(const IndexRange& range, const DblMatrix& source, int rowShift,
                                       const IntVector* columnList)
{
    MakeOwned();
    if (!OwnsPointers() || !source.HasValues())
        return;
    const int count = range.Count();
    for (int k = 0; k < count; ++k) {
        const long at = range.first + static_cast<long>(k) * range.step;
        const int column = Listed(columnList, k);
        if (at >= 0 && at < m_cols && column >= 0 && column < source.Cols())
            m_data[at] = source.Column(column) + rowShift;
    }
}

void GroupMatrix::SetColumnsFromGroup(const IndexRange& range, const GroupMatrix& source, int rowShift,
                                      const IntVector* columnList)
{
    // The source may be this matrix: read its pointers before they change.
    const GroupMatrix from(source);
    MakeOwned();
    if (!OwnsPointers() || !from.m_data)
        return;
    const int count = range.Count();
    for (int k = 0; k < count; ++k) {
        const long at = range.first + static_cast<long>(k) * range.step;
        const int column = Listed(columnList, k);
        if (at >= 0 && at < m_cols && column >= 0 && column < from.m_cols)
            m_data[at] = Moved(from.m_data[column], rowShift);
    }
}

void GroupMatrix::ScatterFrom(const IntVector* rowList, const DblMatrix& dense)
{
    if (!m_data || !dense.HasValues() || (rowList && !rowList->HasValues()))
        return;
    const int rows = rowList ? std::min(rowList->Length(), dense.Rows()) : dense.Rows();
    ScatterColumns(rows, std::min(m_cols, dense.Cols()), dense.Data(), dense.LeadingDim(), m_data,
                   rowList ? rowList->Data() : nullptr, rowList ? rowList->Stride() : 1, 0);
}

// ---- GroupMatrixL ----

GroupMatrixL::GroupMatrixL(int rows, int cols, ILagContext* owner, IAllocator* allocator)
    : GroupMatrix(rows, cols, allocator), m_owner(owner)
{
    AllocateOffsets(cols, allocator);
}

GroupMatrixL::GroupMatrixL(const DblMatrix& matrix, int offset, ILagContext* owner)
    : GroupMatrix(matrix, offset), m_largest(offset), m_smallest(offset), m_owner(owner)
{
    AllocateOffsets(m_cols, DefaultAllocator);
    if (m_offsets)
        std::fill(m_offsets, m_offsets + m_cols, offset);
}

GroupMatrixL::GroupMatrixL(const GroupMatrix& src, int shift, ILagContext* owner)
    : GroupMatrix(src, shift, DefaultAllocator), m_largest(shift), m_smallest(shift), m_owner(owner)
{
    AllocateOffsets(m_cols, DefaultAllocator);
    if (m_offsets)
        std::fill(m_offsets, m_offsets + m_cols, shift);
}

void GroupMatrixL::AllocateOffsets(int cols, IAllocator* allocator)
{
    m_offsetsBlock.Reset(CheckedIntBytes(cols), allocator ? allocator : DefaultAllocator);
    m_offsets = reinterpret_cast<int*>(m_offsetsBlock.Payload());
    if (m_offsets)
        std::fill(m_offsets, m_offsets + cols, 0);
}

GroupMatrixL GroupMatrixL::ColumnRange(const IndexRange& range) const
{
    GroupMatrixL view(*this);
    const int count = range.Count();
    view.m_data = m_data ? m_data + range.first : nullptr;
    view.m_offsets = m_offsets ? m_offsets + range.first : nullptr;
    view.m_cols = count;
    view.m_largest = kNoLargest;
    view.m_smallest = kNoSmallest;
    if (view.m_offsets)
        for (int j = 0; j < count; ++j)
            view.Widen(view.m_offsets[j]);
    return view;
}

void GroupMatrixL::MakeOffsetsOwned()
{
    if (m_cols < 1 || (!m_offsetsBlock.IsEmptyBlock() && !m_offsetsBlock.IsShared()))
        return;
    BlockRef fresh;
    fresh.Reset(CheckedIntBytes(m_cols), m_offsetsBlock.Allocator());
    int* offsets = reinterpret_cast<int*>(fresh.Payload());
    if (offsets && m_offsets)
        std::copy(m_offsets, m_offsets + m_cols, offsets);
    m_offsetsBlock = fresh;
    m_offsets = offsets;
}

void GroupMatrixL::Widen(int offset)
{
    m_largest = std::max(m_largest, offset);
    m_smallest = std::min(m_smallest, offset);
}

void GroupMatrixL::CopyColumns(int at, const GroupMatrixL& src, int count)
{
    if (src.HasValidOffsets()) {
        Widen(src.m_largest);
        Widen(src.m_smallest);
    }
    if (!m_data || !m_offsets || !src.m_data || !src.m_offsets)
        return;
    std::copy(src.m_data, src.m_data + count, m_data + at);
    std::copy(src.m_offsets, src.m_offsets + count, m_offsets + at);
}

GroupMatrixL GroupMatrixL::ConcatColumns(const GroupMatrixL& a, const GroupMatrixL& b)
{
    GroupMatrixL result(a.m_rows, a.m_cols + b.m_cols, nullptr);
    result.CopyColumns(0, a, a.m_cols);
    result.CopyColumns(a.m_cols, b, b.m_cols);
    result.m_owner = b.m_owner;
    return result;
}

GroupMatrixL GroupMatrixL::AppendColumn(const GroupMatrixL& a, const DblVectorL& v)
{
    GroupMatrixL result(a.m_rows, a.m_cols + 1, nullptr);
    result.CopyColumns(0, a, a.m_cols);
    if (result.m_data && result.m_offsets) {
        result.m_data[a.m_cols] = v.Data();
        result.m_offsets[a.m_cols] = v.Offset();
    }
    result.Widen(v.Offset());
    result.m_owner = v.Context();
    return result;
}

GroupMatrixL GroupMatrixL::PrependColumn(const DblVectorL& v, const GroupMatrixL& a)
{
    GroupMatrixL result(a.m_rows, a.m_cols + 1, nullptr);
    if (result.m_data && result.m_offsets) {
        result.m_data[0] = v.Data();
        result.m_offsets[0] = v.Offset();
    }
    result.Widen(v.Offset());
    result.CopyColumns(1, a, a.m_cols);
    result.m_owner = a.m_owner;
    return result;
}

bool GroupMatrixL::AppendColumns(const GroupMatrixL& other)
{
    const GroupMatrixL from(other);
    const int at = m_cols;
    if (!SetSize(m_rows, m_cols + from.m_cols))
        return false;
    MakeOwned();
    MakeOffsetsOwned();
    CopyColumns(at, from, from.m_cols);
    return true;
}

bool GroupMatrixL::SetSize(int rows, int cols, IAllocator* allocator)
{
    const int oldCols = m_cols;
    // The offsets array is never left shorter than the pointer array: it
    // grows first and shrinks last.
    auto resizeOffsets = [&]() {
        if (cols == oldCols)
            return true;
        const int oldBytes = m_offsets ? oldCols * static_cast<int>(sizeof(int)) : 0;
        if (!m_offsetsBlock.Reallocate(m_offsets, oldBytes, CheckedIntBytes(cols), 0, allocator))
            return false;
        m_offsets = reinterpret_cast<int*>(m_offsetsBlock.Payload());
        if (m_offsets)
            std::fill(m_offsets + std::min(oldBytes / static_cast<int>(sizeof(int)), cols), m_offsets + cols, 0);
        return true;
    };
    if (cols > oldCols)
        return resizeOffsets() && GroupMatrix::SetSize(rows, cols, allocator);
    return GroupMatrix::SetSize(rows, cols, allocator) && resizeOffsets();
}

void GroupMatrixL::SetColumnsFromGroupL(const IndexRange& range, const GroupMatrixL& source,
                                        const IntVector* columnList)
{
    const GroupMatrixL from(source);
    MakeOwned();
    MakeOffsetsOwned();
    if (!OwnsPointers() || !m_offsets || !from.m_data || !from.m_offsets)
        return;
    const int count = range.Count();
    for (int k = 0; k < count; ++k) {
        const long at = range.first + static_cast<long>(k) * range.step;
        const int column = Listed(columnList, k);
        if (at < 0 || at >= m_cols || column < 0 || column >= from.m_cols)
            continue;
        m_data[at] = from.m_data[column];
        m_offsets[at] = from.m_offsets[column];
        Widen(from.m_offsets[column]);
    }
    m_owner = from.m_owner;
}
