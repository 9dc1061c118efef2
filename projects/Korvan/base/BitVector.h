#pragma once

// A plain bit set over a DataBlock, used as observation masks and visited
// marks. Bit i is bit i mod 32 of 32-bit word i / 32; BitWordCount(bits)
// words in all. Copies share the block.

#include <cstdint>

#include "Allocators.h"
#include "DataBlock.h"

class DblVector;
class IntVector;

class BitVector {
public:
    // No bits.
    BitVector() = default;
    // `bits` clear bits in a new block. A block that cannot be had leaves
    // the vector with no words (every bit reads clear, sets are skipped).
    explicit BitVector(int bits, IAllocator* allocator = DefaultAllocator);

    int BitCount() const { return m_bits; }
    int WordCount() const { return m_words ? static_cast<int>(BitWordCount(static_cast<uint32_t>(m_bits))) : 0; }
    uint32_t* Words() const { return m_words; }
    const BlockRef& Block() const { return m_block; }
    bool HasWords() const { return m_words != nullptr; }

    // False outside 0 .. BitCount() - 1.
    bool Test(int i) const
    {
        return m_words && i >= 0 && i < m_bits && ((m_words[i >> 5] >> (i & 31)) & 1u) != 0;
    }
    void Set(int i)
    {
        if (m_words && i >= 0 && i < m_bits)
            m_words[i >> 5] |= 1u << (i & 31);
    }
    void ClearAll();

    // ---- edits (BitSetEdits.cpp) ----
    // Removes bit p: the bits above it move down by one and the count drops
    // by one (the freed top bit is cleared). Nothing outside 0 .. count - 1.
    void EraseBit(int p);
    // Sets bit offset + list[i] for every entry (entries outside the set are
    // skipped).
    void SetPositions(const IntVector& list, int offset);
    // Sets bits first .. last (clipped to the set); nothing when last < first.
    void SetRange(int first, int last);
    // Advances this set to the next subset of the mask (a set of the same
    // size), counting upward with the mask positions as binary digits: from
    // the empty set, repeated calls visit all subsets in increasing order,
    // and after the full mask comes the empty set again. Bits outside the
    // mask are left as they are.
    void NextSubset(const BitVector& mask);

    // A new vector on the default allocator whose words are the complements
    // of the source's, the spare bits of the last word included.
    static BitVector Complement(const BitVector& source);
    // A new vector on the default allocator with bit i set when x >= a[i]
    // (a NaN element or a NaN x sets no bit). No words when `a` has no
    // values to read.
    static BitVector FromThreshold(const DblVector& a, double x);

private:
    BlockRef m_block;
    uint32_t* m_words = nullptr;
    int m_bits = 0;
};

// Bits needed to write u: the position of its highest set bit plus 1; 0 for 0.
int BitLength(uint32_t u);
// 1-based position of the lowest set bit of u; 0 for 0.
int LowestSetBit(uint32_t u);

// Sets bit i of `words` (32 a word, bit 0 first) when t >= x[i * incx], and
// clears it otherwise, for i < n; the spare bits of the last word are clear.
void ThresholdBits(int n, double t, const double* x, int incx, uint32_t* words);
