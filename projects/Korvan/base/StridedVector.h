#pragma once

// The storage shared by DblVector and IntVector: a reference to a DataBlock,
// a pointer to element 0, a stride and a length. Element i lives at
// data + i x stride. Copies and views share the block. A vector whose size
// guard or allocation failed keeps its requested length on the empty block
// with no data (null), so value copies into it are skipped; a view over
// memory owned outside the numeric containers also sits on the empty block
// but has data.

#include <algorithm>
#include <cstdint>

#include "Allocators.h"
#include "DataBlock.h"
#include "IndexRange.h"
#include "SizeGuards.h"

template <class T>
class StridedVector {
public:
    int Length() const { return m_length; }
    int Stride() const { return m_stride; }
    T* Data() const { return m_data; }
    T& operator[](int i) const { return m_data[static_cast<long>(i) * m_stride]; }
    const BlockRef& Block() const { return m_block; }
    // True when the vector holds values of its own (not the empty block).
    bool OwnsValues() const { return !m_block.IsEmptyBlock(); }
    // True when there are values to read or write.
    bool HasValues() const { return m_data != nullptr; }
    // True when every element can be read (values, or no elements at all).
    bool Readable() const { return m_data != nullptr || m_length <= 0; }

protected:
    StridedVector() = default;

    static int CheckedBytes(int n)
    {
        if constexpr (sizeof(T) == 8)
            return CheckedDblBytes(n);
        else
            return CheckedIntBytes(n);
    }

    // A fresh contiguous block of n elements (values not set).
    void AllocateFresh(int n, IAllocator* allocator)
    {
        m_block.Reset(CheckedBytes(n), allocator ? allocator : DefaultAllocator);
        m_data = reinterpret_cast<T*>(m_block.Payload());
        m_stride = 1;
        m_length = n;
    }

    // A view over outside memory (the empty block).
    void ViewOutside(T* data, int length, int stride) { ViewShared(BlockRef(), data, length, stride); }

    // A view into a block that another container holds (count + 1).
    void ViewShared(const BlockRef& block, T* data, int length, int stride)
    {
        m_block = block;
        m_data = data;
        m_length = length;
        m_stride = stride;
    }

    // Makes this a view of positions first, first + step, ... of `source`.
    void ViewRange(const StridedVector& source, const IndexRange& range)
    {
        m_block = source.m_block;
        m_data = source.m_data ? source.m_data + static_cast<long>(range.first) * source.m_stride : nullptr;
        m_stride = source.m_stride * range.step;
        m_length = range.Count();
    }

    // Moves the values to a block of n elements, shifted up by `shift`
    // places (shift < 0 drops the first |shift| values). False, leaving the
    // vector as it was, when the new block cannot be had.
    bool ResizeShifted(int n, int shift, IAllocator* allocator)
    {
        StridedVector compact;
        const T* old = m_data;
        if (m_data && m_stride != 1) {
            // Values of a strided view are gathered first so that the raw
            // copy below sees them in order.
            compact.AllocateFresh(m_length, DefaultAllocator);
            if (!compact.m_data)
                return false;
            for (int i = 0; i < m_length; ++i)
                compact.m_data[i] = (*this)[i];
            old = compact.m_data;
        }
        const long long oldBytes = old ? static_cast<long long>(m_length) * sizeof(T) : 0;
        const int newBytes = CheckedBytes(n);
        const long long shiftBytes =
            std::clamp<long long>(static_cast<long long>(shift) * static_cast<long long>(sizeof(T)), -oldBytes, newBytes);
        if (!m_block.Reallocate(old, static_cast<int>(oldBytes), newBytes, static_cast<int>(shiftBytes), allocator))
            return false;
        m_data = reinterpret_cast<T*>(m_block.Payload());
        m_stride = 1;
        m_length = n;
        return true;
    }

    BlockRef m_block;
    T* m_data = nullptr;
    int m_stride = 1;
    int m_length = 0;
};
