#include "IntByteBitKernels.h"

#include <cstring>
#include <utility>

namespace {

using Index = long;

// Wrap-around arithmetic without signed overflow.
int Wrap(uint32_t u) { return static_cast<int>(u); }
uint32_t U(int i) { return static_cast<uint32_t>(i); }

bool BitOf(const uint32_t* words, int entry)
{
    const uint32_t b = U(entry);
    return ((words[b >> 5] >> (b & 31)) & 1u) != 0;
}

} // namespace

void IntVecAddScalar(int n, int c, int* x, int incx)
{
    if (c == 0)
        return;
    for (Index k = 0; k < n; ++k)
        x[k * incx] = Wrap(U(x[k * incx]) + U(c));
}

void IntVecScale(int n, int c, int* x, int incx)
{
    if (c == 1)
        return;
    for (Index k = 0; k < n; ++k)
        x[k * incx] = Wrap(U(x[k * incx]) * U(c));
}

void IntVecAdd(int n, const int* x, int incx, int* y, int incy)
{
    for (Index k = 0; k < n; ++k)
        y[k * incy] = Wrap(U(y[k * incy]) + U(x[k * incx]));
}

void IntVecSub(int n, const int* x, int incx, int* y, int incy)
{
    for (Index k = 0; k < n; ++k)
        y[k * incy] = Wrap(U(y[k * incy]) - U(x[k * incx]));
}

void IntVecFillIndexed(int n, int value, int* x, int incx, const int* list, int liststride)
{
    for (Index k = 0; k < n; ++k)
        x[static_cast<Index>(incx) * list[k * liststride]] = value;
}

int IntVecSum(int n, const int* x, int incx)
{
    // Even and odd positions in two accumulators; in wrap-around arithmetic
    // the order does not change the result.
    uint32_t even = 0, odd = 0;
    Index k = 0;
    for (; k + 1 < n; k += 2) {
        even += U(x[k * incx]);
        odd += U(x[(k + 1) * incx]);
    }
    if (k < n)
        even += U(x[k * incx]);
    return Wrap(odd + even);
}

void ByteVecCopy(int n, const uint8_t* src, int incsrc, uint8_t* dst, int incdst)
{
    if (n <= 0)
        return;
    if (incsrc == 1 && incdst == 1) {
        std::memmove(dst, src, static_cast<size_t>(n));
        return;
    }
    for (Index k = 0; k < n; ++k)
        dst[k * incdst] = src[k * incsrc];
}

void ByteVecFill(int n, int value, uint8_t* p, int inc)
{
    if (n <= 0)
        return;
    const auto byte = static_cast<uint8_t>(value & 0xFF);
    if (inc == 1) {
        std::memset(p, byte, static_cast<size_t>(n));
        return;
    }
    for (Index k = 0; k < n; ++k)
        p[k * inc] = byte;
}

void BitVecFillRange(int n, bool set, uint32_t* words, uint32_t start, int stride)
{
    if (n <= 0)
        return;
    if (stride != 1) {
        uint32_t b = start;
        for (int k = 0; k < n; ++k, b += U(stride)) {
            if (set)
                words[b >> 5] |= 1u << (b & 31);
            else
                words[b >> 5] &= ~(1u << (b & 31));
        }
        return;
    }
    const uint32_t last = start + U(n) - 1;
    const uint32_t w0 = start >> 5, w1 = last >> 5;
    const uint32_t low = (1u << (start & 31)) - 1;                               // bits below start
    const uint32_t high = (last & 31) == 31 ? 0u : ~((2u << (last & 31)) - 1);   // bits above last
    if (set) {
        if (w0 == w1) {
            words[w0] |= ~(low | high);
            return;
        }
        words[w0] |= ~low;
        std::memset(words + w0 + 1, 0xFF, sizeof(uint32_t) * (w1 - w0 - 1));
        words[w1] |= ~high;
    } else {
        if (w0 == w1) {
            words[w0] &= low | high;
            return;
        }
        words[w0] &= low;
        std::memset(words + w0 + 1, 0, sizeof(uint32_t) * (w1 - w0 - 1));
        words[w1] &= high;
    }
}

int IntVecPartitionByBits(int n, int* list, const uint32_t* words)
{
    // Two pointers from both ends; c counts the entries known to have their
    // bit clear (the front part).
    int i = 0, j = n - 1, c = 0;
    while (i <= j) {
        if (i < j) {
            while (i < j && !BitOf(words, list[i])) {
                ++i;
                ++c;
            }
            while (i < j && BitOf(words, list[j]))
                --j;
        }
        std::swap(list[i], list[j]);
        ++c;
        ++i;
        --j;
    }
    if (n > 0 && BitOf(words, list[c - 1]))
        --c;
    return n - c;
}
