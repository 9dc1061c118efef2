#include "LaggedColumns.h"
#include "ObjectTypes.h"

#include <algorithm>

#include "SizeGuards.h"

namespace {

double* Moved(double* column, long rows) { return column ? column + rows : nullptr; }

// Columns are written into a staged matrix first; copying them into the
// result with SetColumnsFromGroupL sets the offset pair to the largest and
// smallest offset of the columns, as every form here wants it unless the
// source's pair is unset.
class Staged {
public:
    Staged(int rows, int cols, ILagContext* owner) : m_matrix(rows, cols, owner) {}

    bool Ready() const { return m_matrix.HasColumns() && (m_matrix.Offsets() || m_matrix.Cols() <= 0); }
    void Set(int j, double* pointer, int offset)
    {
        m_matrix.Columns()[j] = pointer;
        m_matrix.Offsets()[j] = offset;
    }

    // The result on `allocator`; with `setPair` false its pair stays unset.
    GroupMatrixL Finish(IAllocator* allocator, bool setPair) const
    {
        const int cols = m_matrix.Cols();
        GroupMatrixL result(m_matrix.Rows(), cols, m_matrix.Owner(), allocator);
        if (cols <= 0 || !Ready())
            return result;
        if (setPair) {
            result.SetColumnsFromGroupL(IndexRange{0, cols - 1, 1}, m_matrix, nullptr);
        } else if (result.Columns() && result.Offsets()) {
            std::copy(m_matrix.Columns(), m_matrix.Columns() + cols, result.Columns());
            std::copy(m_matrix.Offsets(), m_matrix.Offsets() + cols, result.Offsets());
        }
        return result;
    }

private:
    GroupMatrixL m_matrix;
};

bool Readable(const GroupMatrixL& src) { return src.HasColumns() && (src.Offsets() || src.Cols() <= 0); }

} // namespace

// ---- from another lagged matrix ----

GroupMatrixL SelectColumns(const GroupMatrixL& src, const IntVector& columns, int shift, IAllocator* allocator)
{
    const int count = columns.Length();
    Staged staged(src.Rows(), count, src.Owner());
    if (staged.Ready() && Readable(src) && (columns.HasValues() || count == 0)) {
        for (int i = 0; i < count; ++i) {
            const int c = columns[i];
            if (c >= 0 && c < src.Cols())
                staged.Set(i, Moved(src.Column(c), shift), shift + src.Offset(c));
        }
    }
    return staged.Finish(allocator, true);
}

GroupMatrixL SelectColumnPair(const GroupMatrixL& src, int first, int second, int shift, IAllocator* allocator)
{
    int pair[2] = {first, second};
    return SelectColumns(src, IntVector::View(pair, 2), shift, allocator);
}

namespace {

// The expansion over `lagCount` lags given by lagAt(k).
template <class LagAt>
GroupMatrixL Expand(const GroupMatrixL& src, int lagCount, LagAt lagAt, bool byColumn, IAllocator* allocator,
                    bool setPair)
{
    const int cols = src.Cols();
    const long long total = static_cast<long long>(cols) * lagCount;
    Staged staged(src.Rows(), total <= 0x7FFFFFFF ? static_cast<int>(total) : ToNonNegative(-1), src.Owner());
    if (staged.Ready() && Readable(src) && total <= 0x7FFFFFFF) {
        for (int c = 0; c < cols; ++c) {
            for (int k = 0; k < lagCount; ++k) {
                const int lag = lagAt(k);
                const int j = byColumn ? c * lagCount + k : k * cols + c;
                staged.Set(j, Moved(src.Column(c), lag), lag + src.Offset(c));
            }
        }
    }
    return staged.Finish(allocator, setPair);
}

} // namespace

GroupMatrixL ExpandLags(const GroupMatrixL& src, const IntVector& lags, bool byColumn, IAllocator* allocator)
{
    if (!lags.HasValues())
        return Expand(src, 0, [](int) { return 0; }, byColumn, allocator, true);
    return Expand(src, lags.Length(), [&](int k) { return lags[k]; }, byColumn, allocator, true);
}

GroupMatrixL ExpandLags(const GroupMatrixL& src, LagRange lags, bool byColumn, IAllocator* allocator)
{
    return Expand(src, lags.Count(), [&](int k) { return lags.from - k; }, byColumn, allocator,
                  src.HasValidOffsets());
}

GroupMatrixL ShiftColumns(const GroupMatrixL& src, int shift, IAllocator* allocator)
{
    return Expand(src, 1, [&](int) { return shift; }, true, allocator, src.HasValidOffsets());
}

// ---- from a vector ----

GroupMatrixL ColumnsAt(const DblVectorL& v, const IntVector& positions, IAllocator* allocator)
{
    const int count = positions.Length();
    Staged staged(v.Length(), count, v.Context());
    if (staged.Ready() && (positions.HasValues() || count == 0)) {
        for (int i = 0; i < count; ++i) {
            const long at = static_cast<long>(positions[i]) * v.Stride();
            staged.Set(i, Moved(v.Data(), at), positions[i] + v.Offset());
        }
    }
    return staged.Finish(allocator, true);
}

GroupMatrixL LaggedCopies(const DblVectorL& v, LagRange lags, IAllocator* allocator)
{
    const int count = lags.Count();
    Staged staged(v.Length(), count, v.Context());
    if (staged.Ready()) {
        for (int i = 0; i < count; ++i) {
            const int lag = lags.from - i;
            staged.Set(i, Moved(v.Data(), static_cast<long>(lag) * v.Stride()), v.Offset() + lag);
        }
    }
    return staged.Finish(allocator, true);
}

// ---- from a data object ----

GroupMatrixL FromDataObject(ILaggedData& object, int shift, ILagContext* owner)
{
    const int rows = object.RowCount();
    const int cols = object.ColumnCount();
    const GroupMatrix columns(cols > 0 ? object.ColumnPointers() : nullptr, rows, cols, false);
    if (object.TypeCode() != kTypeGroup)
        return GroupMatrixL(columns, shift, object.FollowsSample() ? owner : nullptr);
    Staged staged(rows, cols, owner);
    if (staged.Ready() && columns.HasColumns()) {
        for (int i = 0; i < cols; ++i)
            staged.Set(i, Moved(columns.Column(i), shift), shift + object.MemberLag(i));
    }
    return staged.Finish(DefaultAllocator, true);
}

IntVector FromObjectSample(const ILaggedData& object, const IObjectSample* sample, int selector,
                           IAllocator* allocator)
{
    if (!sample && object.FollowsSample())
        sample = object.ActivePageSample();
    if (!sample)
        return IntVector(IndexRange{0, object.RowCount() - 1, 1}, allocator);
    IndexRange range{sample->First(), sample->Last(), 1};
    int reserved = sample->ObservationCount();
    if (selector >= 0) {
        sample->NarrowRange(selector, range);
        reserved = range.Count();
    }
    IntVector list(std::max(reserved, 0), allocator);
    const int count = FromSampleRange(list, *sample, range);
    const int capacity = list.Block().Get()->capacity / static_cast<int>(sizeof(int));
    if (count < 2 * capacity / 3)
        list.Resize(count, 0);
    return list;
}

// ---- from pointer arrays ----

GroupMatrix FromPointerLists(std::span<const PointerList> lists, double* base, int count, IAllocator* allocator)
{
    long long total = std::max(count, 0);
    for (const PointerList& list : lists)
        total += std::max(list.count, 0);
    GroupMatrix result(0, total <= 0x7FFFFFFF ? static_cast<int>(total) : ToNonNegative(-1), allocator);
    double** out = result.Columns();
    if (!out)
        return result;
    for (const PointerList& list : lists) {
        if (list.pointers && list.count > 0)
            out = std::copy(list.pointers, list.pointers + list.count, out);
    }
    for (int i = 0; i < count; ++i)
        *out++ = base ? base + i : nullptr;
    return result;
}
