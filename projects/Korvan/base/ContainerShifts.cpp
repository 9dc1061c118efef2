// Shifts and block moves inside the containers, in place on whatever block
// the container holds (a view writes through to the storage it views).

#include <cstdlib>
#include <cstring>

#include "DblMatrix.h"
#include "ErrorState.h"
#include "IndexedRange.h"
#include "IntVector.h"
#include "ScratchInts.h"

namespace {

constexpr int kErrIndexOutOfRange = 119;

// Longest smaller part that a block move copies through scratch; a longer
// one is rotated by cycles with one visited bit per position.
constexpr int kRotateCopyLimit = 1024;

// The rotation that moves first..last to start at target, inside n
// positions: the span that changes and the left rotation that does it.
struct BlockMove {
    int start = 0;
    int length = 0;
    int rotation = 0; // the span's first `rotation` elements go to its end

    int SmallerPart() const { return std::min(rotation, length - rotation); }
};

// False (error 119 unless one is pending) when the block or its new place
// lies outside n positions.
bool PlanBlockMove(int n, int first, int last, int target, BlockMove& move)
{
    const long blockLength = static_cast<long>(last) - first + 1;
    if (first < 0 || last < first || last >= n || target < 0 || target + blockLength > n) {
        if (ErrorCode() == 0)
            SetError(kErrIndexOutOfRange);
        return false;
    }
    move.start = std::min(first, target);
    if (target < first) {
        move.length = last - target + 1;
        move.rotation = first - target;
    } else {
        move.length = target - first + static_cast<int>(blockLength);
        move.rotation = static_cast<int>(blockLength);
    }
    return true;
}

} // namespace

void DblVector::ShiftInPlace(int k)
{
    if (!m_data || k == 0 || std::abs(static_cast<long>(k)) >= m_length)
        return;
    if (k > 0) {
        for (int i = m_length - 1; i >= k; --i)
            (*this)[i] = (*this)[i - k];
    } else {
        for (int i = 0; i < m_length + k; ++i)
            (*this)[i] = (*this)[i - k];
    }
}

void DblMatrix::ShiftRows(int k)
{
    if (!m_data || k == 0 || std::abs(static_cast<long>(k)) >= m_rows)
        return;
    const size_t bytes = sizeof(double) * static_cast<size_t>(m_rows - (k > 0 ? k : -k));
    for (int j = 0; j < m_cols; ++j) {
        double* column = Column(j);
        if (k > 0)
            std::memmove(column + k, column, bytes);
        else
            std::memmove(column, column - k, bytes);
    }
}

void IntVector::MoveBlock(int first, int last, int target)
{
    BlockMove move;
    if (target == first || !m_data || !PlanBlockMove(m_length, first, last, target, move))
        return;
    const int small = move.SmallerPart();
    const int work = small <= kRotateCopyLimit ? small : (move.length + 31) / 32;
    const bool gather = m_stride != 1;
    ScratchInts scratch(static_cast<long long>(work) + (gather ? move.length : 0));
    if (!scratch)
        return;
    int* span = gather ? scratch.Data() + work : m_data + move.start;
    if (gather) {
        for (int i = 0; i < move.length; ++i)
            span[i] = (*this)[move.start + i];
    }
    RotateInts(move.length, span, -move.rotation, work, scratch.Data());
    if (gather) {
        for (int i = 0; i < move.length; ++i)
            (*this)[move.start + i] = span[i];
    }
}

void DblMatrix::MoveRowBlock(int first, int last, int target)
{
    BlockMove move;
    if (target == first || !m_data || !PlanBlockMove(m_rows, first, last, target, move))
        return;
    const int small = move.SmallerPart();
    const int work = small <= kRotateCopyLimit ? small : (move.length + 63) / 64;
    ScratchDoubles scratch(work);
    if (!scratch)
        return;
    for (int j = 0; j < m_cols; ++j)
        RotateWords(move.length, Column(j) + move.start, -move.rotation, work, scratch.Data());
}
