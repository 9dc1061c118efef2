#pragma once

// The addressing rule of one side of an indexed kernel, shared by the
// indexed and power kernels: position k (start included) of a side lies at
// element inc * list[stride * k] of its array, or inc * k without a list.

// One side of an operation: its increment and its index list (null for
// none) with the list's stride.
struct IndexedSide {
    int inc;
    const int* list;
    int stride;

    long Offset(long k) const { return static_cast<long>(inc) * (list ? list[k * stride] : k); }
};

// Calls op(offset) for the n positions from `start` on.
template <class Op>
void ForEachIndexed(int n, const IndexedSide& side, int start, Op op)
{
    for (long k = start, end = k + n; k < end; ++k)
        op(side.Offset(k));
}

// Calls op(offset in x, offset in y) for the n positions from `start` on.
// When both sides read the same list entries with the same increment, each
// entry is read once and serves both.
template <class Op>
void ForEachIndexedPair(int n, const IndexedSide& x, const IndexedSide& y, int start, Op op)
{
    const long first = start;
    const long end = first + n;
    const bool shared = x.list && y.list && x.stride == y.stride && x.inc == y.inc &&
                        x.list + first * x.stride == y.list + first * y.stride;
    if (shared) {
        for (long k = first; k < end; ++k) {
            const long offset = x.Offset(k);
            op(offset, offset);
        }
        return;
    }
    for (long k = first; k < end; ++k)
        op(x.Offset(k), y.Offset(k));
}
