#pragma once

// A dense matrix of 32-bit integers with the layout of DblMatrix (by
// columns with a leading dimension).

#include "ColumnMajor.h"

class IntMatrix : public ColumnMajor<int> {
public:
    IntMatrix() = default;
    // rows x cols, leading dimension rows, values not set.
    IntMatrix(int rows, int cols, IAllocator* allocator = DefaultAllocator) { AllocateFresh(rows, cols, allocator); }

    // When the byte size changes, a new block (contents not kept); then the
    // shape, compact. The allocation's result.
    bool SetSize(int rows, int cols, IAllocator* allocator = nullptr) { return SetShape(rows, cols, allocator); }
    // New shape keeping the overlapping leading corner, as DblMatrix::Resize.
    bool Resize(int rows, int cols, IAllocator* allocator = nullptr);
};
