#include "BitVector.h"

#include "DblVector.h"
#include "SizeGuards.h"

namespace {

// Bits needed for each nibble value, and the 1-based lowest set bit of it.
constexpr int kNibbleLength[16] = {0, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
constexpr int kNibbleLowest[16] = {0, 1, 2, 1, 3, 1, 2, 1, 4, 1, 2, 1, 3, 1, 2, 1};

} // namespace

BitVector::BitVector(int bits, IAllocator* allocator)
{
    const int words = bits > 0 ? static_cast<int>(BitWordCount(static_cast<uint32_t>(bits))) : 0;
    m_block.Reset(CheckedIntBytes(words), allocator ? allocator : DefaultAllocator);
    m_words = reinterpret_cast<uint32_t*>(m_block.Payload());
    m_bits = bits > 0 ? bits : 0;
    ClearAll();
}

void BitVector::ClearAll()
{
    const int words = WordCount();
    for (int w = 0; w < words; ++w)
        m_words[w] = 0;
}

BitVector BitVector::Complement(const BitVector& source)
{
    BitVector result(source.m_bits, DefaultAllocator);
    const int words = result.WordCount() < source.WordCount() ? result.WordCount() : source.WordCount();
    for (int w = 0; w < words; ++w)
        result.m_words[w] = ~source.m_words[w];
    return result;
}

BitVector BitVector::FromThreshold(const DblVector& a, double x)
{
    BitVector result(a.Length(), DefaultAllocator);
    if (result.m_words && a.HasValues())
        ThresholdBits(a.Length(), x, a.Data(), a.Stride(), result.m_words);
    return result;
}

void ThresholdBits(int n, double t, const double* x, int incx, uint32_t* words)
{
    for (int w = 0; w < (n + 31) / 32; ++w)
        words[w] = 0;
    for (int i = 0; i < n; ++i)
        if (t >= x[static_cast<long>(i) * incx])
            words[i >> 5] |= 1u << (i & 31);
}

int BitLength(uint32_t u)
{
    int length = 0;
    while (u > 15) {
        u >>= 4;
        length += 4;
    }
    return length + kNibbleLength[u];
}

int LowestSetBit(uint32_t u)
{
    if (u == 0)
        return 0;
    int position = 0;
    while ((u & 15u) == 0) {
        u >>= 4;
        position += 4;
    }
    return position + kNibbleLowest[u & 15u];
}
