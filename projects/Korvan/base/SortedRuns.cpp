#include "SortedRuns.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "IntSorting.h"

namespace {

// The entries of a list as one contiguous array: the list's own when its
// stride is 1, else a copy that is written back when this goes.
class ContiguousInts {
public:
    explicit ContiguousInts(IntVector& list) : m_list(list)
    {
        if (list.Stride() == 1) {
            m_data = list.Data();
            return;
        }
        m_copy.reset(new int[static_cast<size_t>(list.Length())]);
        for (int i = 0; i < list.Length(); ++i)
            m_copy[static_cast<size_t>(i)] = list[i];
        m_data = m_copy.get();
    }
    ~ContiguousInts()
    {
        if (m_copy) {
            for (int i = 0; i < m_list.Length(); ++i)
                m_list[i] = m_copy[static_cast<size_t>(i)];
        }
    }
    ContiguousInts(const ContiguousInts&) = delete;
    ContiguousInts& operator=(const ContiguousInts&) = delete;

    int* Data() const { return m_data; }

private:
    IntVector& m_list;
    std::unique_ptr<int[]> m_copy;
    int* m_data = nullptr;
};

// A contiguous copy of strided keys (the keys themselves when contiguous).
template <class Vector>
Vector ContiguousKeys(const Vector& keys)
{
    return keys.Stride() == 1 ? keys : keys.Clone();
}

bool SameKey(int a, int b) { return a == b; }
bool SameKey(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Runs from the breaks (kSortWithinRuns) or the whole list; each run is
// sorted by `sortRun` (first, count), then key changes inside it are
// marked.
template <class Key, class SortRun>
void SortRunsAndMarkBreaks(IntVector& list, BitVector& breaks, const Key* keys, int flags, SortRun sortRun)
{
    const int n = list.Length();
    if (breaks.BitCount() < n) {
        BitVector fresh(n);
        if (flags & kSortWithinRuns) {
            for (int j = 0; j < breaks.BitCount(); ++j) {
                if (breaks.Test(j))
                    fresh.Set(j);
            }
        }
        breaks = fresh;
    }
    if (!(flags & kSortWithinRuns))
        breaks.ClearAll();
    if (n > 0)
        breaks.Set(n - 1);
    ContiguousInts entries(list);
    int* data = entries.Data();
    int first = 0;
    for (int j = 0; j < n; ++j) {
        if (!breaks.Test(j) && j != n - 1)
            continue;
        sortRun(data + first, j - first + 1);
        for (int p = first; p < j; ++p) {
            if (!SameKey(keys[data[p]], keys[data[p + 1]]))
                breaks.Set(p);
        }
        first = j + 1;
    }
}

} // namespace

void SortSegments(IntVector& list, const ByteVector& flags, bool descending)
{
    ContiguousInts entries(list);
    int* data = entries.Data();
    ForEachFlaggedRun(list.Length(), flags,
                      [&](int first, int last) { SortInts(last - first + 1, data + first, descending); });
}

void SortRuns(IntVector& list, const std::function<int(int)>& runEnd, bool descending)
{
    ContiguousInts entries(list);
    int* data = entries.Data();
    const int n = list.Length();
    for (int first = 0; first < n;) {
        const int last = std::clamp(runEnd(first), first, n - 1);
        SortInts(last - first + 1, data + first, descending);
        first = last + 1;
    }
}

void SortSegmentsByKeys(IntVector& list, BitVector& breaks, const IntVector& keys, int flags)
{
    const IntVector table = ContiguousKeys(keys);
    SortRunsAndMarkBreaks(list, breaks, table.Data(), flags, [&](int* run, int count) {
        SortIntsByKey(count, run, table.Data(), flags & kSortDescending);
    });
}

void SortSegmentsByValues(IntVector& list, BitVector& breaks, const DblVector& keys, int flags)
{
    const DblVector table = ContiguousKeys(keys);
    SortRunsAndMarkBreaks(list, breaks, table.Data(), flags, [&](int* run, int count) {
        SortIndexByKeys(count, run, table.Data(), flags & kSortDescending);
    });
}

void SortByValues(IntVector& list, const DblVector& values, bool descending)
{
    const DblVector table = ContiguousKeys(values);
    ContiguousInts entries(list);
    SortIndexByKeys(list.Length(), entries.Data(), table.Data(), descending ? kSortDescending : 0);
}

int PartitionByBits(IntVector& list, const BitVector& bits, int flag)
{
    int i = 0, j = list.Length() - 1;
    while (i <= j) {
        if (!bits.Test(list[i])) {
            ++i;
        } else if (bits.Test(list[j])) {
            --j;
        } else {
            std::swap(list[i], list[j]);
            ++i;
            --j;
        }
    }
    const int set = list.Length() - i;
    if (flag & 1) {
        for (int a = 0, b = list.Length() - 1; a < b; ++a, --b)
            std::swap(list[a], list[b]);
    }
    return set;
}
