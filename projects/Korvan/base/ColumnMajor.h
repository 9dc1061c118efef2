#pragma once

// The storage shared by DblMatrix and IntMatrix: a reference to a DataBlock,
// a pointer to element (0, 0), rows, a leading dimension (the distance in
// elements between the starts of consecutive columns) and cols. Element
// (i, j) lives at data + i + j x leading dimension, so blocks of rows or
// columns are views over the same storage. A matrix whose size guard or
// allocation failed keeps its requested shape with no data (null).

#include "Allocators.h"
#include "DataBlock.h"
#include "IndexRange.h"
#include "SizeGuards.h"

template <class T>
class ColumnMajor {
public:
    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    int LeadingDim() const { return m_ld; }
    T* Data() const { return m_data; }
    T& operator()(int i, int j) const { return m_data[i + static_cast<long>(j) * m_ld]; }
    T* Column(int j) const { return m_data + static_cast<long>(j) * m_ld; }
    const BlockRef& Block() const { return m_block; }
    bool OwnsValues() const { return !m_block.IsEmptyBlock(); }
    bool HasValues() const { return m_data != nullptr; }
    // True when every element can be read (values, or no elements at all).
    bool Readable() const { return m_data != nullptr || m_rows <= 0 || m_cols <= 0; }

protected:
    ColumnMajor() = default;

    static int CheckedBytes(int rows, int cols)
    {
        if constexpr (sizeof(T) == 8)
            return CheckedDblMatrixBytes(rows, cols);
        else
            return CheckedIntMatrixBytes(rows, cols);
    }

    // A fresh compact rows x cols block (values not set).
    void AllocateFresh(int rows, int cols, IAllocator* allocator)
    {
        m_block.Reset(CheckedBytes(rows, cols), allocator ? allocator : DefaultAllocator);
        Shape(rows, cols);
    }

    // When the byte size differs, a new block (contents not kept); then the
    // shape, compact. The allocation's result (true when nothing changed).
    bool SetShape(int rows, int cols, IAllocator* allocator)
    {
        const int bytes = CheckedBytes(rows, cols);
        const bool ok = bytes == m_block.Get()->capacity || m_block.Reset(bytes, allocator);
        Shape(rows, cols);
        return ok;
    }

    void ViewOutside(T* data, int rows, int ld, int cols) { ViewShared(BlockRef(), data, rows, ld, cols); }

    // A view into a block that another container holds (count + 1).
    void ViewShared(const BlockRef& block, T* data, int rows, int ld, int cols)
    {
        m_block = block;
        m_data = data;
        m_rows = rows;
        m_ld = ld;
        m_cols = cols;
    }

    // Makes this a view of the columns first, first + step, ... of source.
    void ViewColumns(const ColumnMajor& source, const IndexRange& range)
    {
        m_block = source.m_block;
        m_data = source.m_data ? source.Column(range.first) : nullptr;
        m_rows = source.m_rows;
        m_ld = source.m_ld * range.step;
        m_cols = range.Count();
    }

    // Makes this a view of the consecutive rows from first (the step only
    // sets the count).
    void ViewRows(const ColumnMajor& source, const IndexRange& range)
    {
        m_block = source.m_block;
        m_data = source.m_data ? source.m_data + range.first : nullptr;
        m_rows = range.Count();
        m_ld = source.m_ld;
        m_cols = source.m_cols;
    }

    BlockRef m_block;
    T* m_data = nullptr;
    int m_rows = 0;
    int m_ld = 0;
    int m_cols = 0;

private:
    void Shape(int rows, int cols)
    {
        m_data = reinterpret_cast<T*>(m_block.Payload());
        m_rows = rows;
        m_ld = rows;
        m_cols = cols;
    }
};
