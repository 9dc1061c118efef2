#include "PartitionedPackedSym.h"

#include <cstring>

#include "DenseKernels.h"
#include "ErrorState.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"

namespace {

constexpr int kErrIndexOutOfRange = 119;

bool Refuse()
{
    if (ErrorCode() == 0)
        SetError(kErrIndexOutOfRange);
    return false;
}

// Where the columns of A11 and A21 start in either layout of a packed
// matrix of order n split at k (m = n - k rows of A21).
struct Partition {
    Partition(const PackedSym& s, int k) : n(s.Order()), k(k), m(s.Order() - k), a(s.Data()) {}

    // Standard layout.
    double* Leading(int j) const { return a + PackedIndex(n, j, j); }
    double* LowerLeft(int j) const { return Leading(j) + (k - j); }
    // Partitioned layout.
    double* PackedLeading(int j) const { return a + PackedIndex(k, j, j); }
    double* DenseLowerLeft(int j) const { return a + static_cast<long>(k) * (k + 1) / 2 + static_cast<long>(j) * m; }

    int n, k, m;
    double* a;
};

// True when k is a block order of s and s has values to work on.
bool BlockOrderInside(const PackedSym& s, long k)
{
    if (k < 0 || k > s.Order())
        return Refuse();
    return s.HasValues() || s.Order() == 0;
}

// True when d has the shape of A21 for k = d's columns and both have
// values to work on.
bool LowerLeftFits(const PackedSym& s, const DblMatrix& d)
{
    if (!BlockOrderInside(s, d.Cols()))
        return false;
    if (d.Rows() != s.Order() - d.Cols())
        return Refuse();
    return d.Readable();
}

void MoveDoubles(double* to, const double* from, long count)
{
    if (count > 0 && to != from)
        std::memmove(to, from, sizeof(double) * static_cast<size_t>(count));
}

// Whether the split and the join buffer A11 (else A21): the smaller of the
// two moves.
bool BufferLeading(int k, int m) { return static_cast<long>(k) * (k - 1) / 2 < static_cast<long>(m) * (k - 1); }

// Both layouts coincide: nothing to move.
bool LayoutsCoincide(const PackedSym& s, int k) { return k <= 1 || k >= s.Order(); }

} // namespace

// ---- blocks of the standard layout ----

void PackedSymGetLeadingBlock(const PackedSym& s, PackedSym& out)
{
    const int k = out.Order();
    if (!BlockOrderInside(s, k) || (k > 0 && !out.HasValues()))
        return;
    const Partition p(s, k);
    for (int j = 0; j < k; ++j)
        MoveDoubles(out.Data() + PackedIndex(k, j, j), p.Leading(j), k - j);
}

void PackedSymSetLeadingBlock(PackedSym& s, const PackedSym& source)
{
    const int k = source.Order();
    if (!BlockOrderInside(s, k) || (k > 0 && !source.HasValues()))
        return;
    const Partition p(s, k);
    for (int j = 0; j < k; ++j)
        MoveDoubles(p.Leading(j), source.Data() + PackedIndex(k, j, j), k - j);
}

void PackedSymCopyLeadingBlockTo(const PackedSym& s, PackedSym& dest, int m)
{
    if (m < 0 || m > s.Order() || m > dest.Order()) {
        Refuse();
        return;
    }
    if (m > 0 && (!s.HasValues() || !dest.HasValues()))
        return;
    for (int j = 0; j < m; ++j)
        MoveDoubles(dest.Data() + PackedIndex(dest.Order(), j, j), s.Data() + PackedIndex(s.Order(), j, j), m - j);
}

void PackedSymFillLeadingBlock(PackedSym& s, int k, double value)
{
    if (!BlockOrderInside(s, k))
        return;
    const Partition p(s, k);
    for (int j = 0; j < k; ++j)
        MatFill(k - j, 1, value, p.Leading(j), k - j);
}

void PackedSymGetLowerLeftBlock(const PackedSym& s, DblMatrix& out)
{
    const int k = out.Cols();
    if (!LowerLeftFits(s, out))
        return;
    const Partition p(s, k);
    for (int j = 0; j < k && p.m > 0; ++j)
        MoveDoubles(out.Column(j), p.LowerLeft(j), p.m);
}

void PackedSymSetLowerLeftBlock(PackedSym& s, const DblMatrix& source)
{
    const int k = source.Cols();
    if (!LowerLeftFits(s, source))
        return;
    const Partition p(s, k);
    for (int j = 0; j < k && p.m > 0; ++j)
        MoveDoubles(p.LowerLeft(j), source.Column(j), p.m);
}

void PackedSymScaleLowerLeftBlock(PackedSym& s, int k, double factor)
{
    if (!BlockOrderInside(s, k))
        return;
    const Partition p(s, k);
    for (int j = 0; j < k && p.m > 0; ++j)
        MatScale(p.m, 1, factor, p.LowerLeft(j), p.m);
}

void PackedSymFillLowerLeftBlock(PackedSym& s, int k, double value)
{
    if (!BlockOrderInside(s, k))
        return;
    const Partition p(s, k);
    for (int j = 0; j < k && p.m > 0; ++j)
        MatFill(p.m, 1, value, p.LowerLeft(j), p.m);
}

// ---- the in-place steps ----

void PackedSymExtractLeadingCompactLowerLeft(PackedSym& s, PackedSym& out)
{
    const int k = out.Order();
    if (!BlockOrderInside(s, k) || (k > 0 && !out.HasValues()))
        return;
    const Partition p(s, k);
    // A21 moves towards the back, so the columns go from the last one down;
    // each column's A11 part is saved before the A21 column in front of it
    // moves over it.
    for (int j = k - 1; j >= 0; --j) {
        MoveDoubles(out.Data() + PackedIndex(k, j, j), p.Leading(j), k - j);
        if (j > 0)
            MoveDoubles(p.DenseLowerLeft(j - 1), p.LowerLeft(j - 1), p.m);
    }
}

void PackedSymExtractLowerLeftCompactLeading(PackedSym& s, DblMatrix& out)
{
    const int k = out.Cols();
    if (!LowerLeftFits(s, out))
        return;
    const Partition p(s, k);
    // A11 moves towards the front; each A21 column is saved before the next
    // A11 column moves over it.
    for (int j = 0; j < k; ++j) {
        if (p.m > 0)
            MoveDoubles(out.Column(j), p.LowerLeft(j), p.m);
        if (j + 1 < k)
            MoveDoubles(p.PackedLeading(j + 1), p.Leading(j + 1), k - 1 - j);
    }
}

void PackedSymCompactLeadingBlock(PackedSym& s, int k)
{
    if (!BlockOrderInside(s, k))
        return;
    const Partition p(s, k);
    for (int j = 1; j < k; ++j)
        MoveDoubles(p.PackedLeading(j), p.Leading(j), k - j);
}

void PackedSymSpreadLeadingBlock(PackedSym& s, int k)
{
    if (!BlockOrderInside(s, k))
        return;
    const Partition p(s, k);
    for (int j = k - 1; j >= 1; --j)
        MoveDoubles(p.Leading(j), p.PackedLeading(j), k - j);
}

void PackedSymSpreadLowerLeftBlock(PackedSym& s, int k)
{
    if (!BlockOrderInside(s, k))
        return;
    const Partition p(s, k);
    for (int j = 0; j + 1 < k; ++j)
        MoveDoubles(p.LowerLeft(j), p.DenseLowerLeft(j), p.m);
}

// ---- split and join ----

void PackedSymSplitLeadingBlock(PackedSym& s, int k)
{
    if (!BlockOrderInside(s, k) || LayoutsCoincide(s, k))
        return;
    const PackedSym hold = s; // the storage stays alive while it is rewritten
    const Partition p(s, k);
    if (BufferLeading(k, p.m)) {
        PackedSym leading(k, &ThreadScratch());
        if (!leading.HasValues())
            return;
        PackedSymExtractLeadingCompactLowerLeft(s, leading);
        MoveDoubles(p.a, leading.Data(), leading.Size());
    } else {
        DblMatrix lowerLeft(p.m, k, &ThreadScratch());
        if (!lowerLeft.HasValues())
            return;
        PackedSymExtractLowerLeftCompactLeading(s, lowerLeft);
        MatCopy('N', p.m, k, lowerLeft.Data(), p.m, p.DenseLowerLeft(0), p.m);
    }
}

void PackedSymJoinLeadingBlock(PackedSym& s, int k)
{
    if (!BlockOrderInside(s, k) || LayoutsCoincide(s, k))
        return;
    const PackedSym hold = s;
    const Partition p(s, k);
    if (BufferLeading(k, p.m)) {
        PackedSym leading(k, &ThreadScratch());
        if (!leading.HasValues())
            return;
        MoveDoubles(leading.Data(), p.a, leading.Size());
        PackedSymSpreadLowerLeftBlock(s, k);
        PackedSymSetLeadingBlock(s, leading);
    } else {
        DblMatrix lowerLeft(p.m, k, &ThreadScratch());
        if (!lowerLeft.HasValues())
            return;
        MatCopy('N', p.m, k, p.DenseLowerLeft(0), p.m, lowerLeft.Data(), p.m);
        PackedSymSpreadLeadingBlock(s, k);
        PackedSymSetLowerLeftBlock(s, lowerLeft);
    }
}
