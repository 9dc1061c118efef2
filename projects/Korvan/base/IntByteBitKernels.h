#pragma once

// Int counterparts of the strided double kernels (mostly for observation
// index lists and integer codes), byte copies and fills, and two bit-set
// operations. Element k of a strided vector is p[k * inc]; a count of 0 or
// less does nothing. Int arithmetic wraps around at 32 bits. Nothing is
// checked. IntVecFill and IntVecCopy are in VectorKernels.h.
//
// Bit sets are arrays of 32-bit words: bit b (taken as unsigned) is bit
// b mod 32 of word b / 32, bit 0 the least significant.

#include <cstdint>

#include "VectorKernels.h"

// x[k] += c; nothing when c is 0.
void IntVecAddScalar(int n, int c, int* x, int incx);
// x[k] *= c; nothing when c is 1.
void IntVecScale(int n, int c, int* x, int incx);
// y[k] += x[k] and y[k] -= x[k].
void IntVecAdd(int n, const int* x, int incx, int* y, int incy);
void IntVecSub(int n, const int* x, int incx, int* y, int incy);
// x[incx * list[liststride * k]] = value; the list is required.
void IntVecFillIndexed(int n, int value, int* x, int incx, const int* list, int liststride);
// The wrapped-around 32-bit sum.
int IntVecSum(int n, const int* x, int incx);

// dst[k] = src[k]; one block copy when both increments are 1.
void ByteVecCopy(int n, const uint8_t* src, int incsrc, uint8_t* dst, int incdst);
// p[k] = the low 8 bits of value; one block fill when inc is 1.
void ByteVecFill(int n, int value, uint8_t* p, int inc);

// Sets (set true) or clears the n bits start, start + stride, ...; whole
// words at once for stride 1.
void BitVecFillRange(int n, bool set, uint32_t* words, uint32_t start, int stride);
// Reorders list[0 .. n-1] in place (not stably) so that the entries whose
// bit is clear come first and those whose bit is set last; returns the
// number of entries whose bit is set.
int IntVecPartitionByBits(int n, int* list, const uint32_t* words);
