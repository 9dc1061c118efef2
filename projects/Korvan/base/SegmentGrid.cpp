#include "SegmentGrid.h"

#include <algorithm>

#include "ErrorState.h"
#include "ObservationFilters.h"
#include "krvcommon.h"

namespace {

// A fresh block of n pointers; null when it cannot be had (its error
// pending).
double** NewPointers(BlockRef& block, long long n, IAllocator* allocator)
{
    const long long bytes = n * static_cast<long long>(sizeof(double*));
    if (n <= 0 || bytes > 0x7FFFFFFF || !block.Reset(static_cast<int>(bytes), allocator ? allocator : DefaultAllocator))
        return nullptr;
    return reinterpret_cast<double**>(block.Payload());
}

inline int Entry(const int* list, int t) { return list ? list[t] : t; }

} // namespace

DblSegmentGrid::DblSegmentGrid(const DblMatrix& matrix, int length_, int count_, int step, IAllocator* allocator)
    : values(matrix.Block()), count(count_), columns(matrix.Cols()), length(length_)
{
    const int slots = step == 0 ? 1 : count;
    segmentStep = step == 0 ? 0 : 1;
    columnStep = slots;
    pointers = NewPointers(block, static_cast<long long>(slots) * columns, allocator);
    if (!pointers)
        return;
    const long s = step == -1 ? length : step;
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < slots; ++i)
            pointers[i + static_cast<long>(j) * slots] = matrix.HasValues() ? matrix.Column(j) + i * s : nullptr;
}

DblSegmentGrid::DblSegmentGrid(const GroupMatrix& group, bool blockDiagonal, int count_, IAllocator* allocator)
    : count(count_), length(group.Rows())
{
    const int k = group.Cols();
    if (!blockDiagonal) {
        segmentStep = 0;
        columnStep = 1;
        columns = k;
        pointers = NewPointers(block, k, allocator);
        for (int j = 0; pointers && j < k; ++j)
            pointers[j] = group.Columns() ? group.Column(j) : nullptr;
        return;
    }
    segmentStep = 1;
    columnStep = count;
    columns = count * k;
    pointers = NewPointers(block, static_cast<long long>(count) * columns, allocator);
    if (!pointers)
        return;
    std::fill(pointers, pointers + static_cast<long>(count) * columns, nullptr);
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < k; ++j)
            pointers[i + static_cast<long>(i * k + j) * count] = group.Columns() ? group.Column(j) : nullptr;
}

DblSegments DblSegmentGrid::ColumnSegments(int j) const
{
    DblSegments column;
    column.block = block;
    column.values = values;
    column.pointers = pointers ? pointers + static_cast<long>(j) * columnStep : nullptr;
    column.pointerStep = segmentStep;
    column.count = count;
    column.length = length;
    return column;
}

DblSegmentGrid DblSegmentGrid::ColumnsFrom(int first) const
{
    DblSegmentGrid view = *this;
    first = std::clamp(first, 0, columns);
    if (pointers)
        view.pointers = pointers + static_cast<long>(first) * columnStep;
    view.columns = columns - first;
    return view;
}

bool DblSegmentGrid::NeedsOwnCopy() const
{
    if (block.IsEmptyBlock())
        return count > 0 || columns > 0;
    return block.IsShared();
}

bool DblSegmentGrid::MakeOwned()
{
    BlockRef fresh;
    double** copy = NewPointers(fresh, static_cast<long long>(count) * columns, block.Allocator());
    if (!copy)
        return count <= 0 || columns <= 0;
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < count; ++i)
            copy[i + static_cast<long>(j) * count] = Block(i, j);
    block = fresh;
    pointers = copy;
    segmentStep = 1;
    columnStep = count;
    return true;
}

void DblSegmentGrid::KeepSegments(const IntVector& positions)
{
    const int kept = positions.Length();
    for (int i = 0; i < kept; ++i)
        if (positions[i] < 0 || positions[i] >= count) {
            SetError(kErrInternal);
            return;
        }
    if (segmentStep == 0) {
        count = kept;
        return;
    }
    // The kept pointers go to a new block, so that a copy of this grid and
    // a list that names a segment twice both see the old pointers intact.
    BlockRef fresh;
    double** copy = NewPointers(fresh, static_cast<long long>(kept) * columns, block.Allocator());
    if (!copy && kept > 0 && columns > 0)
        return;
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < kept; ++i)
            copy[i + static_cast<long>(j) * kept] = Block(positions[i], j);
    block = fresh;
    pointers = copy;
    columnStep = kept;
    count = kept;
}

GroupMatrix DblSegmentGrid::SegmentAsGroupMatrix(int k, double* fill) const
{
    GroupMatrix g(length, columns);
    if (!g.Columns())
        return g;
    for (int j = 0; j < columns; ++j) {
        double* p = Block(k, j);
        g.Columns()[j] = p ? p : fill;
    }
    return g;
}

void GatherSegmentColumns(DblMatrix& out, const DblSegmentGrid& grid, const IntSegments* lists, int k, double fill,
                          const IntVector* rows)
{
    const int n = rows ? rows->Length() : grid.length;
    if ((out.Rows() != n || out.Cols() != grid.columns) && !out.SetSize(n, grid.columns))
        return;
    if (!out.Readable())
        return;
    const int* list = lists ? lists->Segment(k) : nullptr;
    for (int j = 0; j < grid.columns; ++j)
        GatherSegmentValues(out.Column(j), 1, grid.Block(k, j), list, grid.length, rows, fill);
}

void GatherGrid(DblMatrix& out, const DblSegmentGrid& grid, const IntSegments* lists, double fill)
{
    const long long n = static_cast<long long>(grid.count) * grid.length;
    if (n > 0x7FFFFFFF) {
        SetError(kErrInternal);
        return;
    }
    if ((out.Rows() != n || out.Cols() != grid.columns) && !out.SetSize(static_cast<int>(n), grid.columns))
        return;
    if (!out.Readable())
        return;
    for (int j = 0; j < grid.columns; ++j)
        for (int k = 0; k < grid.count; ++k)
            GatherSegmentValues(out.Column(j) + static_cast<long>(k) * grid.length, 1, grid.Block(k, j),
                                lists ? lists->Segment(k) : nullptr, grid.length, nullptr, fill);
}

int MarkNAOfGrid(IntSegments& lists, const DblSegmentGrid& grid, bool mark)
{
    const int n = lists.length;
    if (lists.pointerStep == 0 && !mark) {
        IntVector list(n);
        if (!list.Readable())
            return 0;
        for (int t = 0; t < n; ++t)
            list[t] = Entry(lists.Segment(0), t);
        int removed = 0;
        for (int k = 0; k < grid.count; ++k)
            removed += FilterByGroupNA(list, list, 0, grid.SegmentAsGroupMatrix(k, nullptr), kTestNA, 0.0, 0, false);
        if (removed > 0) {
            BlockRef pointer;
            if (!pointer.Reset(static_cast<int>(sizeof(int*)), DefaultAllocator))
                return 0;
            lists.block = pointer;
            lists.values = list.Block();
            lists.pointers = reinterpret_cast<int**>(lists.block.Payload());
            lists.pointers[0] = list.Data();
            lists.length = list.Length();
        }
        return removed;
    }
    const int segments = lists.pointerStep == 0 ? std::min(lists.count, 1) : lists.count;
    BlockRef fresh;
    const long long bytes =
        static_cast<long long>(segments) * (n * static_cast<long long>(sizeof(int)) + static_cast<long long>(sizeof(int*)));
    if (segments <= 0 || n <= 0)
        return 0;
    if (bytes > 0x7FFFFFFF || !fresh.Reset(static_cast<int>(bytes), DefaultAllocator))
        return 0;
    int** newPointers = reinterpret_cast<int**>(fresh.Payload());
    int* storage = reinterpret_cast<int*>(newPointers + segments);
    int marked = 0;
    for (int i = 0; i < segments; ++i) {
        int* list = storage + static_cast<long>(i) * n;
        newPointers[i] = list;
        for (int t = 0; t < n; ++t)
            list[t] = Entry(lists.Segment(i), t);
        IntVector view = IntVector::View(list, n);
        // With a shared list every segment's columns decide its marks.
        const int first = lists.pointerStep == 0 ? 0 : i;
        const int last = lists.pointerStep == 0 ? grid.count - 1 : std::min(i, grid.count - 1);
        int before = 0;
        for (int t = 0; t < n; ++t)
            before += list[t] >= 0 ? 1 : 0;
        for (int k = first; k <= last; ++k)
            FilterByGroupNA(view, view, 0, grid.SegmentAsGroupMatrix(k, nullptr), kTestNA, 0.0, 0, true);
        for (int t = 0; t < n; ++t)
            before -= list[t] >= 0 ? 1 : 0;
        marked += before;
    }
    lists.block = fresh;
    lists.values = fresh;
    lists.pointers = newPointers;
    return marked;
}

void PanelGridTimes(DblSegments& out, const DblSegmentGrid& grid, const IntSegments* lists,
                    const DblVector& coefficients, double alpha, double beta)
{
    if (coefficients.Length() < grid.columns || out.length != grid.length) {
        SetError(kErrInternal);
        return;
    }
    for (int i = 0; i < std::min(out.count, grid.count); ++i) {
        double* segment = out.Segment(i);
        if (!segment)
            continue;
        if (beta == 0.0)
            std::fill(segment, segment + out.length, 0.0);
        else if (beta != 1.0)
            for (int t = 0; t < out.length; ++t)
                segment[t] *= beta;
        const int* list = lists ? lists->Segment(i) : nullptr;
        for (int j = 0; j < grid.columns; ++j) {
            const double* x = grid.Block(i, j);
            if (!x)
                continue;
            const double c = alpha * coefficients[j];
            for (int t = 0; t < out.length; ++t) {
                const int e = Entry(list, t);
                if (e >= 0)
                    segment[t] += c * x[e];
            }
        }
    }
}

void PanelGridTimes(DblVector& out, const DblSegmentGrid& grid, const IntSegments* lists,
                    const DblVector& coefficients, double alpha, double beta)
{
    const long long n = static_cast<long long>(grid.count) * grid.length;
    if (n > 0x7FFFFFFF || (out.Length() != n && !out.ResizeReset(static_cast<int>(n))) || !out.Readable())
        return;
    DblVector compact = out.Stride() == 1 ? out : out.Clone();
    DblSegments segments(compact, grid.length, grid.count, -1);
    if (!segments.pointers && grid.count > 0)
        return;
    PanelGridTimes(segments, grid, lists, coefficients, alpha, beta);
    if (out.Stride() != 1)
        out.CopyFrom(compact);
}
