#pragma once

// n-dimensional value arrays over an NdStructure: one value per cell, the
// value of a cell at the first-cell pointer plus the cell's linear offset
// (sum of category times stride; the structure's base offset excluded).
// Views made by DropDimensions and Slice share the values and start at the
// view's base offset, so writing through a totals view or a slice writes
// those cells of the full array.

#include <type_traits>

#include "NdStructure.h"
#include "SizeGuards.h"

template <typename T>
class NdArray : public NdStructure {
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, int>, "NdArray holds doubles or ints");

public:
    // A fresh array over the structure's layout (base offset plus extent
    // values, not set). A failed allocation leaves no values (the size or
    // out-of-memory error is pending).
    explicit NdArray(const NdStructure& shape, IAllocator* allocator = DefaultAllocator) : NdStructure(shape)
    {
        const long long n = static_cast<long long>(BaseOffset()) + Extent();
        const int count = n > 0 && n <= 0x7FFFFFFF ? static_cast<int>(n) : -1;
        const int bytes = sizeof(T) == 8 ? CheckedDblBytes(count) : CheckedIntBytes(count);
        if (bytes > 0 && m_block.Reset(bytes, allocator))
            m_first = reinterpret_cast<T*>(m_block.Payload());
        if (m_first)
            m_first += BaseOffset();
    }
    NdArray(const NdArray&) = default;
    NdArray& operator=(const NdArray&) = default;
    ~NdArray() override = default;

    bool HasValues() const { return m_first != nullptr; }
    // The value of the first cell; cell values lie at First() + offset.
    T* First() const { return m_first; }
    T& At(int offset) const { return m_first[offset]; }
    T& At(const NdCellCursor& cursor) const { return m_first[cursor.Offset()]; }
    // Every cell of the layout := x.
    void Fill(T x) const
    {
        NdCellCursor cursor(*this);
        if (!m_first)
            return;
        do
            At(cursor) = x;
        while (cursor.Next());
    }

    // The views below share the values.
    NdArray DropDimensions(const BitVector& drop) const { return View(NdStructure::DropDimensions(drop)); }
    NdArray Slice(const IntVector& fixed) const { return View(NdStructure::Slice(fixed)); }

private:
    NdArray(const NdStructure& shape, const BlockRef& block, T* first) : NdStructure(shape), m_block(block), m_first(first)
    {
    }
    NdArray View(const NdStructure& shape) const
    {
        return NdArray(shape, m_block, m_first ? m_first + (shape.BaseOffset() - BaseOffset()) : nullptr);
    }

    BlockRef m_block;
    T* m_first = nullptr;
};

using DblNdArray = NdArray<double>;
using IntNdArray = NdArray<int>;
