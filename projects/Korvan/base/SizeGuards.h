#pragma once

// Guards that turn element counts into byte counts known to fit in a signed
// 32-bit integer. Counts are taken as unsigned, so a negative count fails
// like an over-large one; products are formed in 64 bits. A failing guard
// raises the size error (MatrixError kind 1, error 1769) and gives 0, so the
// caller allocates nothing and lands on the empty block.

#include <cstdint>

// 4n bytes for n <= 0x1FFFFFFF.
int CheckedIntBytes(int n);
// 4 x rows x cols bytes for a product <= 0x1FFFFFFF.
int CheckedIntMatrixBytes(int rows, int cols);
// 8n bytes for n <= 0x0FFFFFFF.
int CheckedDblBytes(int n);
// 8 x rows x cols bytes for a product <= 0x0FFFFFFF.
int CheckedDblMatrixBytes(int rows, int cols);
// 4n(n + 1) bytes (n(n + 1)/2 doubles) for n < 65,536 and
// n x n <= 0x1FFFFFFF - n.
int CheckedPackedSymBytes(int n);

// n unchanged when n >= 0; a negative n raises the size error and gives 0.
int ToNonNegative(int n);

// Copies `sourceCount` words and zeroes the rest up to `destCount`
// (sourceCount must not exceed destCount).
void WordCopyPad(uint32_t* dest, int destCount, const uint32_t* source, int sourceCount);
