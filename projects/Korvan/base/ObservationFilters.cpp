#include "ObservationFilters.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>

#include "IndexLists.h"
#include "IndexedRange.h"
#include "IntSorting.h"
#include "krvcommon.h"

namespace {

// Which entries count as missing: every negative entry (value filters),
// only the missing index itself (range and sample restrictions), or none
// (filters that only look at the entry's own number).
enum class MissingRule { Negative, MarkerOnly, None };

bool IsMissing(int e, MissingRule rule)
{
    switch (rule) {
    case MissingRule::Negative:
        return e < 0;
    case MissingRule::MarkerOnly:
        return e == kMissingObservation;
    default:
        return false;
    }
}

// The common walk of every filter: `passes` (entry) decides for each entry
// that is not missing.
template <class Passes>
int Thin(IntVector& out, const IntVector& in, bool mark, MissingRule rule, Passes passes)
{
    const int n = in.Length();
    if (&out != &in && !ReserveList(out, n))
        return 0;
    int kept = 0, count = 0;
    for (int i = 0; i < n; ++i) {
        const int e = in[i];
        const bool missing = IsMissing(e, rule);
        if (mark) {
            if (missing || passes(e)) {
                out[i] = e;
            } else {
                out[i] = kMissingObservation;
                ++count;
            }
        } else if (!missing && passes(e)) {
            out[kept++] = e;
        } else {
            ++count;
        }
    }
    SetListLength(out, mark ? n : kept);
    return count;
}

// Every entry passes (`all`) or none does, missing ones included.
int ThinAll(IntVector& out, const IntVector& in, bool mark, bool all)
{
    const int n = in.Length();
    if (&out != &in && !ReserveList(out, n))
        return 0;
    for (int i = 0; mark && i < n; ++i)
        out[i] = all ? in[i] : kMissingObservation;
    for (int i = 0; !mark && all && i < n; ++i)
        out[i] = in[i];
    SetListLength(out, all || mark ? n : 0);
    return all ? 0 : n;
}

template <class T>
bool Satisfies(T v, int test, T a)
{
    switch (test) {
    case kTestNA:
        if constexpr (std::is_floating_point_v<T>)
            return ISNA(v);
        return false;
    case kTestNaN:
        if constexpr (std::is_floating_point_v<T>)
            return std::isnan(v);
        return false;
    case kTestEqual:
        return v == a;
    case kTestNotEqual:
        return !(v == a);
    case kTestLess:
        return v < a;
    case kTestGreaterEqual:
        return v >= a;
    case kTestGreater:
        return v > a;
    case kTestLessEqual:
        return v <= a;
    default:
        return false;
    }
}

// An entry stays when its value satisfies the test exactly when inverted.
bool Keeps(bool satisfied, int invert) { return invert != 0 ? satisfied : !satisfied; }

// How far lagged columns reach, from the offsets pair.
enum class Reach { None, Lags, Both, Leads };

Reach ReachOf(OffsetPair offsets)
{
    const int L = offsets.largest, S = offsets.smallest;
    if (S > L || (S == 0 && L == 0))
        return Reach::None;
    if (L <= 0 && S < L)
        return Reach::Lags;
    if ((S < 0 && L > 0) || S == L)
        return Reach::Both;
    return Reach::Leads;
}

// The restriction walk: `exists` (entry, offset, lag side) tells whether
// the entry shifted by the offset exists; the lag side is asked with the
// smallest offset, the lead side with the largest.
template <class Exists>
int Restrict(IntVector& out, const IntVector& in, int invert, OffsetPair offsets, bool mark, Exists exists)
{
    const Reach reach = ReachOf(offsets);
    if (reach == Reach::None)
        return ThinAll(out, in, mark, invert == 0);
    return Thin(out, in, mark, MissingRule::MarkerOnly, [&](int e) {
        bool ok = true;
        if (reach != Reach::Leads)
            ok = exists(e, offsets.smallest, true);
        if (ok && reach != Reach::Lags)
            ok = exists(e, offsets.largest, false);
        return invert != 0 ? !ok : ok;
    });
}

} // namespace

int FilterByInts(IntVector& out, const IntVector& in, int invert, const IntVector& values, int test, int a, int offset)
{
    if (test < kTestEqual || test > kTestLessEqual)
        return ThinAll(out, in, false, false);
    return Thin(out, in, false, MissingRule::Negative,
                [&](int e) { return Keeps(Satisfies(values[e + offset], test, a), invert); });
}

int FilterByMask(IntVector& out, const IntVector& in, int keepSet, const BitVector& mask)
{
    return Thin(out, in, false, MissingRule::None, [&](int e) { return mask.Test(e) == (keepSet != 0); });
}

int FilterByValues(IntVector& out, const IntVector& in, int invert, const DblVector& values, int test, double a,
                   int offset, bool mark)
{
    return Thin(out, in, mark, MissingRule::Negative,
                [&](int e) { return Keeps(Satisfies(values[e + offset], test, a), invert); });
}

int FilterByGroupNA(IntVector& out, const IntVector& in, int invert, const GroupMatrix& matrix, int test, double a,
                    int offset, bool mark)
{
    if (test < kTestNA || test > kTestLessEqual)
        return mark ? 0 : ThinAll(out, in, false, false);
    const int removed = Thin(out, in, mark, MissingRule::Negative, [&](int e) {
        bool satisfied = false;
        for (int j = 0; j < matrix.Cols() && !satisfied; ++j) {
            if (const double* column = matrix.Column(j))
                satisfied = Satisfies(column[e + offset], test, a);
        }
        return Keeps(satisfied, invert);
    });
    return mark ? 0 : removed;
}

int FilterByBounds(IntVector& out, const IntVector& in, int keepInside, int lo, int hi)
{
    return Thin(out, in, false, MissingRule::None, [&](int e) { return (lo <= e && e <= hi) == (keepInside != 0); });
}

int SetFilter(IntVector& list, const IntVector& other, bool difference, bool sorted)
{
    const int m = other.Length();
    if (m == 0)
        return ThinAll(list, list, false, difference);
    auto keep = [&](bool member) { return difference ? !member : member; };

    if (sorted) {
        int p = 0;
        return Thin(list, list, false, MissingRule::None, [&](int e) {
            while (p < m && other[p] < e)
                ++p;
            return keep(p < m && other[p] == e);
        });
    }

    int low = other[0], high = other[0];
    for (int k = 1; k < m; ++k) {
        low = std::min(low, other[k]);
        high = std::max(high, other[k]);
    }
    const long long span = static_cast<long long>(high) - low + 1;
    if (span < m / 32) {
        BitVector members(static_cast<int>(span));
        for (int k = 0; k < m; ++k)
            members.Set(other[k] - low);
        return Thin(list, list, false, MissingRule::None, [&](int e) {
            return keep(e >= low && e <= high && members.Test(static_cast<int>(static_cast<long long>(e) - low)));
        });
    }

    const IntVector keys = other.Stride() == 1 ? other : other.Clone();
    IntVector order(IndexRange{0, m - 1, 1});
    if (!order.HasValues() || !keys.HasValues())
        return 0;
    SortIntsByKey(m, order.Data(), keys.Data(), 0);
    return Thin(list, list, false, MissingRule::None,
                [&](int e) { return keep(FindSortedThroughOrder(m, order.Data(), keys.Data(), e) >= 0); });
}

int RestrictToRange(IntVector& out, const IntVector& in, int invert, int n, OffsetPair offsets, bool mark)
{
    return Restrict(out, in, invert, offsets, mark, [n](int e, int offset, bool lagSide) {
        const long long p = static_cast<long long>(e) + offset;
        return lagSide ? p >= 0 : p < n;
    });
}

int RestrictToSample(IntVector& out, const IntVector& in, int invert, const ILagContext& context, OffsetPair offsets,
                     bool mark)
{
    return Restrict(out, in, invert, offsets, mark,
                    [&context](int e, int offset, bool) { return context.IsValidLag(e, offset); });
}

int CompactMissing(IntVector& list, IntVector* second, IntVector* third)
{
    if (second == &list)
        second = nullptr;
    if (third == &list)
        third = nullptr;
    const int n = list.Length();
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (list[i] == kMissingObservation)
            continue;
        list[kept] = list[i];
        if (second)
            (*second)[kept] = (*second)[i];
        if (third)
            (*third)[kept] = (*third)[i];
        ++kept;
    }
    SetListLength(list, kept);
    if (second)
        SetListLength(*second, kept);
    if (third)
        SetListLength(*third, kept);
    return n - kept;
}

void DistinctInRange(IntVector& out, const IndexRange& range, const IntVector& list)
{
    const long long span = static_cast<long long>(range.last) - range.first + 1;
    if (span <= 0 || span > INT_MAX) {
        if (ReserveList(out, 0))
            SetListLength(out, 0);
        return;
    }
    BitVector seen(static_cast<int>(span));
    for (int i = 0; i < list.Length(); ++i) {
        const long long v = list[i];
        if (v >= range.first && v <= range.last)
            seen.Set(static_cast<int>(v - range.first));
    }
    const int count = FromBits(out, seen, true);
    for (int i = 0; i < count; ++i)
        out[i] += range.first;
}
