#pragma once

// A strided vector of bytes over a DataBlock: flag and mask vectors (run
// ends of a sorted list, per-observation marks).

#include <cstdint>

#include "StridedVector.h"

class ByteVector : public StridedVector<uint8_t> {
public:
    ByteVector() = default;
    // n zero bytes, stride 1.
    explicit ByteVector(int n, IAllocator* allocator = DefaultAllocator);
    // A view over bytes owned outside the numeric containers.
    static ByteVector View(uint8_t* data, int length, int stride = 1);

    // A view of positions first, first + step, ... (shares the block).
    ByteVector SubVector(const IndexRange& range) const;
    // data[i] += c for every element (modulo 256).
    void AddConstant(int c);
};
