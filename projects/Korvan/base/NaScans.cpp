#include "NaScans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ILagContext.h"
#include "Reductions.h"
#include "krvcommon.h"

int ClassifyValues(const DblVector& v)
{
    int result = kAllIntegers | kAllUnitInterval;
    if (!v.HasValues())
        return result;
    for (int i = 0; i < v.Length() && result != 0; ++i) {
        const double x = v[i];
        if (ISNA(x))
            return 0;
        if (x == 0)
            continue;
        if (x != std::floor(x))
            result &= ~kAllIntegers;
        if (x < 0 || x >= 1)
            result &= ~kAllUnitInterval;
    }
    return result;
}

int CountNA(const DblVector& v)
{
    if (!v.HasValues() || v.Length() <= 0)
        return 0;
    return v.Length() - VecCountValid(v.Length(), v.Data(), v.Stride(), nullptr, 1);
}

int CountNaN(const DblVector& v)
{
    if (!v.HasValues())
        return 0;
    int count = 0;
    for (int i = 0; i < v.Length(); ++i)
        count += std::isnan(v[i]) ? 1 : 0;
    return count;
}

int TrimNaNEnds(const DblVector& v, IndexRange& range, bool useRange)
{
    int c = 0;
    int e = v.Length() - 1;
    if (useRange) {
        c = std::max(range.first, 0);
        e = std::min(range.last, e);
    }
    const auto isNaN = [&](int i) { return !v.HasValues() || std::isnan(v[i]); };
    int first = c;
    while (first <= e && isNaN(first))
        ++first;
    if (first > e) {
        range = IndexRange{c, c - 1, 1};
        return std::max(e - c + 1, 0);
    }
    int last = e;
    while (isNaN(last))
        --last;
    int inside = 0;
    for (int i = first + 1; i < last; ++i)
        inside += isNaN(i) ? 1 : 0;
    range = IndexRange{first, last, 1};
    return inside;
}

namespace {

template <class Missing>
bool RowHas(const GroupMatrix& m, int t, Missing missing)
{
    if (!m.Columns())
        return false;
    for (int j = 0; j < m.Cols(); ++j) {
        const double* column = m.Column(j);
        if (column && missing(column[t]))
            return true;
    }
    return false;
}

// The NA status of column j at t (a null column counts as NA).
bool ColumnNA(const GroupMatrix& m, int j, int t)
{
    const double* column = m.Column(j);
    return !column || ISNA(column[t]);
}

// Whether the columns agree in NA status at t.
bool AllAgree(const GroupMatrix& m, int t)
{
    const bool first = ColumnNA(m, 0, t);
    for (int j = 1; j < m.Cols(); ++j)
        if (ColumnNA(m, j, t) != first)
            return false;
    return true;
}

} // namespace

bool RowHasNA(const GroupMatrix& m, int t)
{
    return RowHas(m, t, [](double x) { return ISNA(x) != 0; });
}

bool RowHasNaN(const GroupMatrix& m, int t)
{
    return RowHas(m, t, [](double x) { return std::isnan(x); });
}

bool LagValid(const GroupMatrixL& m, int t, int offset)
{
    if (offset == 0)
        return true;
    if (m.Owner())
        return m.Owner()->IsValidLag(t, offset);
    const long long shifted = static_cast<long long>(t) + offset;
    return shifted >= 0 && shifted < m.Rows();
}

bool SameNAPattern(const GroupMatrixL& m, const IntVector& observations)
{
    if (m.Cols() <= 0 || !m.Columns() || !m.Offsets() || !observations.HasValues())
        return true;
    // An unset offset pair means no column is lagged.
    const int smallest = m.HasValidOffsets() ? m.Smallest() : 0;
    const int largest = m.HasValidOffsets() ? m.Largest() : 0;
    for (int k = 0; k < observations.Length(); ++k) {
        const int t = observations[k];
        if (t == kMissingObservation)
            continue;
        if (smallest == largest) {
            if (smallest != 0 && !LagValid(m, t, smallest))
                continue;
            if (!AllAgree(m, t))
                return false;
            continue;
        }
        if (LagValid(m, t, smallest) && LagValid(m, t, largest)) {
            if (!AllAgree(m, t))
                return false;
            continue;
        }
        // Some columns lie outside the data at t: consistent only when every
        // column that can be read there is NA.
        for (int j = 0; j < m.Cols(); ++j)
            if (LagValid(m, t, m.Offset(j)) && !ColumnNA(m, j, t))
                return false;
    }
    return true;
}

bool IsConsecutiveFrom(const IntVector& list, int start)
{
    const int n = list.Length();
    if (n <= 0)
        return true;
    if (!list.HasValues())
        return false;
    int i = 0;
    long long s = start;
    if (start == kMissingObservation) {
        s = list[0];
        i = 1;
    }
    for (; i < n; ++i)
        if (list[i] != s + i)
            return false;
    return true;
}

bool IsStrictlyIncreasing(const IntVector& list)
{
    if (!list.HasValues())
        return true;
    for (int i = 1; i < list.Length(); ++i)
        if (list[i] <= list[i - 1])
            return false;
    return true;
}

int MultipleStep(const IntVector& list)
{
    const int n = list.Length();
    if (n <= 0 || !list.HasValues())
        return 1;
    const long long s = list[0];
    for (int i = 1; i < n; ++i)
        if (static_cast<long long>(list[i]) - list[i - 1] != s)
            return 0;
    return static_cast<int>(s);
}

int Product(const IntVector& list)
{
    // Unsigned arithmetic wraps where a signed overflow would be undefined.
    uint32_t product = 1;
    if (list.HasValues())
        for (int i = 0; i < list.Length(); ++i)
            product *= static_cast<uint32_t>(list[i]);
    return static_cast<int>(product);
}
