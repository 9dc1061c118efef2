#include "ColumnAssembly.h"

#include <algorithm>

namespace {

// Target position of the range's i-th column, or -1 outside the matrix.
int TargetColumn(const GroupMatrix& m, const IndexRange& range, int i)
{
    const long long at = range.first + static_cast<long long>(i) * range.step;
    return at >= 0 && at < m.Cols() ? static_cast<int>(at) : -1;
}

} // namespace

void SetColumnsFromVector(GroupMatrix& m, const IndexRange& range, const DblVector& v, int rows)
{
    m.MakeOwned();
    double** columns = m.Columns();
    if (!columns || !v.HasValues() || v.Stride() != 1 || rows < 0)
        return;
    const int count = range.Count();
    for (int i = 0; i < count; ++i) {
        const int at = TargetColumn(m, range, i);
        if (at >= 0 && (static_cast<long long>(i) + 1) * rows <= v.Length())
            columns[at] = v.Data() + static_cast<long>(i) * rows;
    }
}

void SetColumnsFromElements(GroupMatrix& m, const IndexRange& range, const DblVector& v, const IntVector* list)
{
    double** columns = m.Columns();
    if (!columns || !v.HasValues() || (list && !list->HasValues()))
        return;
    const int count = list ? list->Length() : v.Length();
    for (int i = 0; i < count; ++i) {
        const int at = TargetColumn(m, range, i);
        const int element = list ? (*list)[i] : i;
        if (at >= 0 && element >= 0 && element < v.Length())
            columns[at] = &v[element];
    }
}

GroupMatrix SelectColumns(const GroupMatrix& m, const IntVector& list)
{
    GroupMatrix result(m.Rows(), std::max(list.Length(), 0));
    double** to = result.Columns();
    if (!to || !m.Columns() || !list.HasValues())
        return result;
    for (int i = 0; i < list.Length(); ++i) {
        const int column = list[i];
        to[i] = column >= 0 && column < m.Cols() ? m.Column(column) : nullptr;
    }
    return result;
}

bool AllColumnsSet(const GroupMatrix& m)
{
    if (m.Cols() <= 0)
        return true;
    double** columns = m.Columns();
    return columns && std::none_of(columns, columns + m.Cols(), [](const double* p) { return p == nullptr; });
}
