#pragma once

// How the row kernels read their optional operands: a rows list (logical row
// k is physical row list[k], or k without a list), and a weight vector with
// its own optional list and a power (the weight of logical row k is
// w[wlist[k]]^p, or w[k]^p). Also the shape test every kernel runs before it
// touches memory.

#include <algorithm>

#include "DblVector.h"
#include "IntVector.h"
#include "RowBlockKernels.h"
#include "VectorKernels.h"

struct RowList {
    const int* data = nullptr;
    int stride = 1;
    int length = 0;

    RowList() = default;
    explicit RowList(const IntVector* list)
    {
        if (list) {
            data = list->Data();
            stride = list->Stride();
            length = list->Length();
        }
    }
    bool Listed() const { return data != nullptr; }
    // A list is usable when it has values and at least n positions.
    bool Covers(int n) const { return !data || length >= n; }
    // Physical row of logical row k.
    long operator[](long k) const { return data ? data[k * stride] : k; }
};

struct WeightSource {
    const double* data = nullptr;
    int stride = 1;
    RowList list;
    double power = 1.0;

    WeightSource() = default;
    WeightSource(const DblVector* w, const IntVector* wrows, double p) : list(wrows), power(p)
    {
        if (w) {
            data = w->Data();
            stride = w->Stride();
        }
    }
    bool Weighted() const { return data != nullptr; }
    // Weights that can be read where they are: no list, stride 1, power 1.
    bool Contiguous() const { return data && !list.Listed() && stride == 1 && power == 1.0; }
    // Weights for logical rows first .. first + count - 1 raised to the
    // power, into dest.
    void Gather(int count, int first, double* dest) const
    {
        const double* from = list.Listed() ? data : data + static_cast<long>(first) * stride;
        const int* at = list.Listed() ? list.data + static_cast<long>(first) * list.stride : nullptr;
        VecIndexedCopy(count, from, stride, at, list.stride, dest, 1, nullptr, 1, 0);
        VecPowInPlace(count, power, dest, 1);
    }
};

// A rows list (when given) with values for n logical rows.
inline bool ListCovers(const IntVector* list, int n)
{
    return !list || ((list->HasValues() || n == 0) && list->Length() >= n);
}

// Weights (when given) for n logical rows: through their list, or their
// first n values.
inline bool WeightsCover(const DblVector* w, const IntVector* wrows, int n)
{
    if (!w)
        return true;
    if (!w->HasValues() && n > 0)
        return false;
    return wrows ? ListCovers(wrows, n) : w->Length() >= n;
}

// The logical rows of an operand: its list's length, else its row count.
inline int LogicalRows(const IntVector* list, int rows) { return list ? list->Length() : rows; }

// A part (when given) within 0 .. n - 1.
inline bool PartFits(const IndexRange* part, int n)
{
    return !part || (part->first >= 0 && part->last < n && part->first <= part->last + 1);
}

// The positions a call works on: its part, or all n.
inline IndexRange CallRows(const IndexRange* part, int n) { return part ? *part : IndexRange{0, n - 1, 1}; }

// Rows per gathered block of at most `doubles` doubles with `perRow` doubles
// a row: min(n, doubles / perRow), at least 1.
inline int BlockRows(int n, int perRow, int doubles)
{
    return std::max(1, std::min(n, doubles / std::max(perRow, 1)));
}

// True when the operands agree; otherwise the internal error is raised and
// the kernel leaves its result alone.
bool OperandsAgree(bool agree);
