#include "BitSets.h"

#include <algorithm>
#include <bit>

namespace {

// Word w of the set with the bits at or above the bit count cleared.
uint32_t MaskedWord(const BitVector& bits, int w)
{
    const uint32_t word = bits.Words()[w];
    const int used = bits.BitCount() - 32 * w;
    return used >= 32 ? word : word & ((1u << used) - 1u);
}

// The first position at or after p whose bit equals `set`.
int NextBit(const BitVector& bits, int p, bool set)
{
    const int n = bits.BitCount();
    if (p < 0)
        p = 0;
    if (p >= n)
        return n;
    if (!bits.HasWords())
        return set ? n : p;
    const uint32_t flip = set ? 0u : ~0u;
    int w = p >> 5;
    // Bits below p in the first word are masked off.
    uint32_t word = (bits.Words()[w] ^ flip) & (~0u << (p & 31));
    const int words = bits.WordCount();
    while (word == 0 && ++w < words)
        word = bits.Words()[w] ^ flip;
    if (word == 0)
        return n;
    return std::min(32 * w + LowestSetBitIndex(word), n);
}

} // namespace

bool AnyBitSet(const BitVector& bits)
{
    if (!bits.HasWords())
        return false;
    for (int w = 0; w < bits.WordCount(); ++w)
        if (MaskedWord(bits, w) != 0)
            return true;
    return false;
}

int CountBits(const BitVector& bits, bool set)
{
    int count = 0;
    if (bits.HasWords())
        for (int w = 0; w < bits.WordCount(); ++w)
            count += std::popcount(MaskedWord(bits, w));
    return set ? count : std::max(bits.BitCount(), 0) - count;
}

int NextSetBit(const BitVector& bits, int p) { return NextBit(bits, p, true); }
int NextClearBit(const BitVector& bits, int p) { return NextBit(bits, p, false); }

int LowestSetBitIndex(uint32_t word) { return std::countr_zero(word); }

void ClearPositions(BitVector& bits, const IntVector& list, int offset)
{
    if (!bits.HasWords() || !list.HasValues())
        return;
    uint32_t* words = bits.Words();
    for (int i = 0; i < list.Length(); ++i) {
        const long long p = static_cast<long long>(list[i]) + offset;
        if (p >= 0 && p < bits.BitCount())
            words[p >> 5] &= ~(1u << (p & 31));
    }
}

void ClearRange(BitVector& bits, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, bits.BitCount() - 1);
    if (!bits.HasWords() || last < first)
        return;
    uint32_t* words = bits.Words();
    const int wFirst = first >> 5;
    const int wLast = last >> 5;
    const uint32_t head = ~0u << (first & 31);          // bits first.. of its word
    const uint32_t tail = ~0u >> (31 - (last & 31));    // bits ..last of its word
    if (wFirst == wLast) {
        words[wFirst] &= ~(head & tail);
        return;
    }
    words[wFirst] &= ~head;
    std::fill(words + wFirst + 1, words + wLast, 0u);
    words[wLast] &= ~tail;
}
