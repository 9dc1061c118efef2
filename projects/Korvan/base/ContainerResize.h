#pragma once

// Shape changes that keep the values that still fit. A resize builds the new
// block and copies the kept part from the old one, which it only reads: a
// container that shares its block (a copy, a view) may be resized, and the
// other holders keep the old block unchanged. The allocator of the new
// block is the one given, else the old block's, else the default one.
//
// DblMatrix::Resize and IntMatrix::Resize are members; the packed form is
// here.

#include <algorithm>
#include <cstring>

#include "DataBlock.h"
#include "PackedSym.h"

// New order n keeping the overlapping leading block (the new rows and
// columns are not set); nothing and true when n is the order. False with
// the error pending when the block cannot be had: out of memory leaves the
// matrix as it was; an order over the size guard leaves it of order 0.
bool ResizePackedSym(PackedSym& s, int n, IAllocator* allocator = nullptr);

// The allocator a resize takes: the given one, else the block's, else the
// default one.
IAllocator* ResizeAllocator(const BlockRef& block, IAllocator* allocator);

// The column-major resize shared by the dense matrices: the fields of a
// matrix, its new shape and the new byte size from its size guard.
template <class T>
bool ResizeColumnMajor(BlockRef& block, T*& data, int& rows, int& ld, int& cols, int newRows, int newCols,
                       int bytes, IAllocator* allocator)
{
    if (newRows == rows && newCols == cols && ld == rows && data)
        return true;
    if (bytes == 0 && newRows > 0 && newCols > 0) {
        // The size guard refused the shape (error 1769 pending).
        block = BlockRef();
        data = nullptr;
        rows = ld = cols = 0;
        return false;
    }
    BlockRef fresh;
    if (!fresh.Reset(bytes, ResizeAllocator(block, allocator)))
        return false;
    T* target = reinterpret_cast<T*>(fresh.Payload());
    const int keepRows = std::min(rows, newRows);
    const int keepCols = std::min(cols, newCols);
    if (target && data && keepRows > 0) {
        for (int j = 0; j < keepCols; ++j)
            std::memcpy(target + static_cast<long>(j) * newRows, data + static_cast<long>(j) * ld,
                        sizeof(T) * static_cast<size_t>(keepRows));
    }
    block = fresh;
    data = target;
    rows = ld = newRows;
    cols = newCols;
    return true;
}
