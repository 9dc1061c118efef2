#include "SizeGuards.h"

#include "MatrixError.h"

namespace {

constexpr uint64_t kMaxInts = 0x1FFFFFFF;
constexpr uint64_t kMaxDoubles = 0x0FFFFFFF;

// The byte count of `count` elements of `bytes` each, or the size error.
int Guarded(uint64_t count, uint64_t limit, uint64_t bytes)
{
    if (count > limit) {
        MatrixError(kMatrixErrorSize);
        return 0;
    }
    return static_cast<int>(count * bytes);
}

uint64_t Product(int rows, int cols)
{
    return static_cast<uint64_t>(static_cast<uint32_t>(rows)) * static_cast<uint32_t>(cols);
}

} // namespace

int CheckedIntBytes(int n) { return Guarded(static_cast<uint32_t>(n), kMaxInts, 4); }

int CheckedIntMatrixBytes(int rows, int cols) { return Guarded(Product(rows, cols), kMaxInts, 4); }

int CheckedDblBytes(int n) { return Guarded(static_cast<uint32_t>(n), kMaxDoubles, 8); }

int CheckedDblMatrixBytes(int rows, int cols) { return Guarded(Product(rows, cols), kMaxDoubles, 8); }

int CheckedPackedSymBytes(int n)
{
    const uint64_t order = static_cast<uint32_t>(n);
    if (order >= 65536 || order * order > kMaxInts - order) {
        MatrixError(kMatrixErrorSize);
        return 0;
    }
    return static_cast<int>(4 * order * (order + 1));
}

int ToNonNegative(int n)
{
    if (n >= 0)
        return n;
    MatrixError(kMatrixErrorSize);
    return 0;
}

void WordCopyPad(uint32_t* dest, int destCount, const uint32_t* source, int sourceCount)
{
    int i = 0;
    for (; i < sourceCount; ++i)
        dest[i] = source[i];
    for (; i < destCount; ++i)
        dest[i] = 0;
}
