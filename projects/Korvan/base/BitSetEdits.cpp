// Edits of bit sets: removing one bit, setting listed positions or a range,
// and stepping through the subsets of a mask.

#include <algorithm>

#include "BitVector.h"
#include "IntVector.h"

void BitVector::EraseBit(int p)
{
    if (!m_words || p < 0 || p >= m_bits)
        return;
    const int last = WordCount() - 1;
    const int w = p >> 5;
    const int b = p & 31;
    const uint32_t below = b == 0 ? 0u : m_words[w] & ((1u << b) - 1u);
    const uint32_t above = b == 31 ? 0u : (m_words[w] >> (b + 1)) << b;
    m_words[w] = below | above;
    for (int i = w; i < last; ++i) {
        m_words[i] |= (m_words[i + 1] & 1u) << 31;
        m_words[i + 1] >>= 1;
    }
    --m_bits;
}

void BitVector::SetPositions(const IntVector& list, int offset)
{
    if (!list.HasValues())
        return;
    for (int i = 0; i < list.Length(); ++i)
        Set(static_cast<int>(std::clamp<long>(static_cast<long>(offset) + list[i], -1, m_bits)));
}

void BitVector::SetRange(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, m_bits - 1);
    if (!m_words || last < first)
        return;
    const int firstWord = first >> 5;
    const int lastWord = last >> 5;
    const uint32_t fromFirst = ~0u << (first & 31);
    const uint32_t toLast = ~0u >> (31 - (last & 31));
    if (firstWord == lastWord) {
        m_words[firstWord] |= fromFirst & toLast;
        return;
    }
    m_words[firstWord] |= fromFirst;
    for (int w = firstWord + 1; w < lastWord; ++w)
        m_words[w] = ~0u;
    m_words[lastWord] |= toLast;
}

void BitVector::NextSubset(const BitVector& mask)
{
    const int words = std::min(WordCount(), mask.WordCount());
    for (int w = 0; w < words; ++w) {
        const uint32_t a = m_words[w];
        const uint32_t m = mask.m_words[w];
        const uint32_t missing = m & ~a;
        if (missing != 0) {
            const uint32_t lowest = missing & (~missing + 1u);
            m_words[w] = lowest | (a & ~(m & (lowest - 1u)));
            return;
        }
        m_words[w] = a & ~m;
    }
}
