#include "PackedSymPermutations.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "ErrorState.h"
#include "Permutations.h"
#include "VectorKernels.h"

namespace {

constexpr int kErrIndexOutOfRange = 119;

bool IndicesInside(const PackedSym& s, std::initializer_list<long> indices)
{
    for (long i : indices) {
        if (i < 0 || i >= s.Order()) {
            if (ErrorCode() == 0)
                SetError(kErrIndexOutOfRange);
            return false;
        }
    }
    return s.HasValues();
}

// Exchanges indices lo < hi of the packed lower triangle of order n.
void SwapOrdered(int n, double* a, int lo, int hi)
{
    auto at = [&](int i, int j) -> double& { return a[PackedIndex(n, i, j)]; };
    for (int k = 0; k < lo; ++k)
        std::swap(at(lo, k), at(hi, k));
    for (int k = lo + 1; k < hi; ++k)
        std::swap(at(k, lo), at(hi, k));
    std::swap(at(lo, lo), at(hi, hi));
    for (int k = hi + 1; k < n; ++k)
        std::swap(at(k, lo), at(k, hi));
}

auto IndexSwapper(PackedSym& s)
{
    return [&s](int a, int b) {
        if (a != b)
            SwapOrdered(s.Order(), s.Data(), std::min(a, b), std::max(a, b));
    };
}

// Applies the permutation of the whole order that `fill` writes.
template <class Fill>
void PermuteWith(PackedSym& s, Fill fill)
{
    WithScratchPermutation(s.Order(), fill, [&](IntVector& p) { ApplyForwardCycles(p, IndexSwapper(s)); });
}

} // namespace

void PackedSymSwapIndices(PackedSym& s, int a, int b)
{
    if (a != b && IndicesInside(s, {a, b}))
        IndexSwapper(s)(a, b);
}

void PackedSymPermute(PackedSym& s, IntVector& p)
{
    if (CheckPermutation(p, s.Order()) && s.HasValues())
        ApplyForwardCycles(p, IndexSwapper(s));
}

void PackedSymInversePermute(PackedSym& s, IntVector& p)
{
    if (CheckPermutation(p, s.Order()) && s.HasValues())
        ApplyInverseCycles(p, IndexSwapper(s));
}

void PackedSymUndoInterchanges(PackedSym& s, const IntVector& q)
{
    if (CheckInterchanges(q, s.Order()) && s.HasValues())
        ApplyInterchangeList(q, true, IndexSwapper(s));
}

void PackedSymReverseRange(PackedSym& s, int a, int b)
{
    if (!IndicesInside(s, {a, b}))
        return;
    for (int lo = std::min(a, b), hi = std::max(a, b); lo < hi; ++lo, --hi)
        IndexSwapper(s)(lo, hi);
}

void PackedSymMoveRange(PackedSym& s, const IndexRange& range, int to)
{
    const int first = range.first;
    const int last = range.last;
    if (last < first || to == first)
        return;
    const long length = static_cast<long>(last) - first + 1;
    if (!IndicesInside(s, {first, last, to, to + length - 1}))
        return;
    // From position min(first, to) on, the run goes to `to` and the indices
    // it passes over close up behind it.
    const int lo = std::min(first, to);
    PermuteWith(s, [&](int* p) {
        for (int k = 0; k < s.Order(); ++k)
            p[k] = k;
        int k = lo;
        if (to < first) {
            for (int i = first; i <= last; ++i)
                p[k++] = i;
            for (int i = to; i < first; ++i)
                p[k++] = i;
        } else {
            for (int i = last + 1; i < to + length; ++i)
                p[k++] = i;
            for (int i = first; i <= last; ++i)
                p[k++] = i;
        }
    });
}

void PackedSymMoveIndex(PackedSym& s, int from, int to)
{
    if (from == to || !IndicesInside(s, {from, to}))
        return;
    PackedSymMoveRange(s, IndexRange{from, from, 1}, to);
}

void PackedSymCommutationPermute(PackedSym& s, int count, const IndexRange& range)
{
    const long length = static_cast<long>(range.last) - range.first + 1;
    if (count < 1 || length < 1 || length % count != 0 || !IndicesInside(s, {range.first, range.last}))
        return;
    const int a = static_cast<int>(length / count);
    PermuteWith(s, [&](int* p) {
        for (int k = 0; k < s.Order(); ++k)
            p[k] = k;
        for (int k = 0; k < length; ++k)
            p[range.first + k] = range.first + k / a + count * (k % a);
    });
}
