// In-place transposition of dense matrices.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "DblMatrix.h"
#include "ScratchInts.h"

namespace {

// Transposes a compact rows x cols array in place by following the cycles
// of the transposition: position k of the result (cols x rows) takes the
// element at k / cols + rows (k mod cols). One visited bit per position.
bool TransposeCompact(int rows, int cols, double* a)
{
    const long n = static_cast<long>(rows) * cols;
    ScratchInts marks((n + 31) / 32);
    if (!marks)
        return false;
    auto* bits = reinterpret_cast<uint32_t*>(marks.Data());
    std::fill(bits, bits + (n + 31) / 32, 0u);
    auto source = [&](long k) { return k / cols + rows * (k % cols); };
    auto visited = [&](long k) { return (bits[k >> 5] >> (k & 31)) & 1u; };
    for (long start = 1; start < n - 1; ++start) {
        if (visited(start))
            continue;
        const double saved = a[start];
        long k = start;
        for (;;) {
            bits[k >> 5] |= 1u << (k & 31);
            const long from = source(k);
            if (from == start) {
                a[k] = saved;
                break;
            }
            a[k] = a[from];
            k = from;
        }
    }
    return true;
}

} // namespace

void DblMatrix::TransposeInPlace()
{
    if (m_data && m_rows == m_cols) {
        for (int j = 0; j < m_cols; ++j)
            for (int i = j + 1; i < m_rows; ++i)
                std::swap((*this)(i, j), (*this)(j, i));
        return;
    }
    const bool single = m_rows <= 1 && (m_ld == m_rows || m_cols <= 1);
    if (m_data && m_cols > 1 && !single) {
        if (m_ld != m_rows) {
            // A view inside a larger block: its transpose would not fit the
            // storage it views, so it takes a compact copy of its own.
            *this = Transposed();
            return;
        }
        if (!TransposeCompact(m_rows, m_cols, m_data))
            return;
    }
    std::swap(m_rows, m_cols);
    m_ld = m_rows;
}

void DblMatrix::TransposeSquareBlocks()
{
    const int c = m_cols;
    if (!m_data || c < 2)
        return;
    for (long s = 0; s + c <= m_rows; s += c)
        for (int i = 0; i < c; ++i)
            for (int j = i + 1; j < c; ++j)
                std::swap((*this)(static_cast<int>(s) + i, j), (*this)(static_cast<int>(s) + j, i));
}
