#include "KeyGrouping.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "OrderStatistics.h"

namespace {

// Key adapters: Missing(obs), Less(a, b) and Same(a, b) over observations.
struct NumericAdapter {
    const NumericKey& key;

    double At(int obs) const
    {
        const long long p = static_cast<long long>(obs) + key.lag;
        if (!key.values.HasValues() || p < 0 || p >= key.values.Length())
            return NAN;
        return key.values[static_cast<int>(p)];
    }
    bool Missing(int obs) const { return std::isnan(At(obs)); }
    // NaN after every number, so that the order is strict and weak.
    bool Less(int a, int b) const
    {
        const double x = At(a);
        const double y = At(b);
        return std::isnan(y) ? !std::isnan(x) : x < y;
    }
    bool Same(int a, int b) const { return At(a) == At(b); }
};

template <class Strn>
struct TextAdapter {
    const Strn& key;

    StrnRef At(int obs) const
    {
        if constexpr (std::is_same_v<Strn, StrnVectorL>)
            return key.Lagged(obs);
        else
            return obs >= 0 && obs < key.Count() ? key.Ref(obs) : StrnRef();
    }
    bool Missing(int obs) const { return At(obs).IsEmpty(); }
    bool Less(int a, int b) const { return At(a).Compare(At(b)) < 0; }
    bool Same(int a, int b) const { return At(a).Equal(At(b)); }
};

template <class Adapter>
void SortRange(int* first, int* last, const Adapter& key, int flags)
{
    if (flags & kKeyDescending)
        std::stable_sort(first, last, [&](int a, int b) { return key.Less(b, a); });
    else
        std::stable_sort(first, last, [&](int a, int b) { return key.Less(a, b); });
}

template <class Adapter>
int Partition(int n, int* index, const Adapter& key, bool toFront)
{
    if (n <= 0)
        return 0;
    int* split = std::stable_partition(index, index + n, [&](int obs) { return key.Missing(obs) == toFront; });
    const int at = static_cast<int>(split - index);
    return toFront ? at : n - at;
}

template <class Adapter>
int SortWithMissing(int n, int* index, const Adapter& key, int flags)
{
    const bool front = (flags & kKeyMissingFirst) != 0;
    const int missing = Partition(n, index, key, front);
    int* others = front ? index + missing : index;
    SortRange(others, others + (n - missing), key, flags);
    return missing;
}

// Sorts [first, last] and marks the ends of runs of equal keys; the last
// position always ends a group. Returns the number of groups.
template <class Adapter>
int SortAndMark(int* index, unsigned char* marks, int first, int last, const Adapter& key, int flags)
{
    SortRange(index + first, index + last + 1, key, flags);
    int groups = 1;
    for (int j = first; j < last; ++j) {
        marks[j] = key.Same(index[j], index[j + 1]) ? 0 : 1;
        groups += marks[j];
    }
    marks[last] = 1;
    return groups;
}

// Calls refine(first, last) for each current group and adds up its answers.
template <class Refine>
int ForEachGroup(int n, unsigned char* marks, int flags, Refine refine)
{
    if (n <= 0)
        return 0;
    if (!(flags & kKeyRefineGroups))
        return refine(0, n - 1);
    int groups = 0;
    int first = 0;
    for (int j = 0; j < n; ++j) {
        if (marks[j] != 0 || j == n - 1) {
            groups += refine(first, j);
            first = j + 1;
        }
    }
    return groups;
}

template <class Adapter>
int Refine(int n, int* index, unsigned char* marks, const Adapter& key, int flags)
{
    return ForEachGroup(n, marks, flags,
                        [&](int first, int last) { return SortAndMark(index, marks, first, last, key, flags); });
}

template <class Adapter>
int RefineWithMissing(int n, int* index, unsigned char* marks, const Adapter& key, int flags, int* missingCount)
{
    const bool front = (flags & kKeyMissingFirst) != 0;
    int missingTotal = 0;
    const int groups = ForEachGroup(n, marks, flags, [&](int first, int last) {
        const int size = last - first + 1;
        const int missing = Partition(size, index + first, key, front);
        missingTotal += missing;
        if (missing == size) {
            std::fill(marks + first, marks + last, 0);
            marks[last] = 1;
            return 1;
        }
        if (missing == 0)
            return SortAndMark(index, marks, first, last, key, flags);
        const int numbersFirst = front ? first + missing : first;
        const int numbersLast = front ? last : last - missing;
        const int missingFirst = front ? first : last - missing + 1;
        std::fill(marks + missingFirst, marks + missingFirst + missing - 1, 0);
        marks[missingFirst + missing - 1] = 1;
        return 1 + SortAndMark(index, marks, numbersFirst, numbersLast, key, flags);
    });
    if (missingCount)
        *missingCount += missingTotal;
    return groups;
}

} // namespace

void SortIndexesByDoubles(int n, int* index, const NumericKey& key, int flags)
{
    SortRange(index, index + std::max(n, 0), NumericAdapter{key}, flags);
}

void SortIndexesByText(int n, int* index, const StrnVector& key, int flags)
{
    SortRange(index, index + std::max(n, 0), TextAdapter<StrnVector>{key}, flags);
}

void SortIndexesByText(int n, int* index, const StrnVectorL& key, int flags)
{
    SortRange(index, index + std::max(n, 0), TextAdapter<StrnVectorL>{key}, flags);
}

int PartitionMissingKeys(int n, int* index, const NumericKey& key, bool toFront)
{
    return Partition(n, index, NumericAdapter{key}, toFront);
}

int PartitionMissingKeys(int n, int* index, const StrnVector& key, bool toFront)
{
    return Partition(n, index, TextAdapter<StrnVector>{key}, toFront);
}

int PartitionMissingKeys(int n, int* index, const StrnVectorL& key, bool toFront)
{
    return Partition(n, index, TextAdapter<StrnVectorL>{key}, toFront);
}

int SortIndexesWithMissing(int n, int* index, const NumericKey& key, int flags)
{
    return SortWithMissing(n, index, NumericAdapter{key}, flags);
}

int SortIndexesWithMissing(int n, int* index, const StrnVector& key, int flags)
{
    return SortWithMissing(n, index, TextAdapter<StrnVector>{key}, flags);
}

int SortIndexesWithMissing(int n, int* index, const StrnVectorL& key, int flags)
{
    return SortWithMissing(n, index, TextAdapter<StrnVectorL>{key}, flags);
}

int RefineGroups(int n, int* index, unsigned char* marks, const NumericKey& key, int flags)
{
    return Refine(n, index, marks, NumericAdapter{key}, flags);
}

int RefineGroups(int n, int* index, unsigned char* marks, const StrnVector& key, int flags)
{
    return Refine(n, index, marks, TextAdapter<StrnVector>{key}, flags);
}

int RefineGroupsWithMissing(int n, int* index, unsigned char* marks, const NumericKey& key, int flags,
                            int* missingCount)
{
    return RefineWithMissing(n, index, marks, NumericAdapter{key}, flags, missingCount);
}

int RefineGroupsWithMissing(int n, int* index, unsigned char* marks, const StrnVector& key, int flags,
                            int* missingCount)
{
    return RefineWithMissing(n, index, marks, TextAdapter<StrnVector>{key}, flags, missingCount);
}

int RefineGroupsWithMissing(int n, int* index, unsigned char* marks, const StrnVectorL& key, int flags,
                            int* missingCount)
{
    return RefineWithMissing(n, index, marks, TextAdapter<StrnVectorL>{key}, flags, missingCount);
}

int DistinctTextIds(int n, const int* index, const StrnVector& key, int* ids, int limit, int tableLimit)
{
    if (n <= 0)
        return 0;
    const TextAdapter<StrnVector> text{key};
    auto obs = [&](int i) { return index ? index[i] : i; };
    const long long wanted = std::min<long long>(6LL * std::min(std::max(limit, 1), n), std::max(tableLimit, 1));
    int size = 1;
    while (2LL * size <= wanted)
        size *= 2;
    const unsigned mask = static_cast<unsigned>(size - 1);
    std::vector<int> table(static_cast<size_t>(size));
    std::fill(ids, ids + n, -1);
    int distinct = 0;
    int pending = n;
    // Each pass enters new texts until half the table is used; texts left
    // without an id differ from every text entered so far and wait for the
    // next pass.
    while (pending > 0) {
        std::fill(table.begin(), table.end(), -1);
        int used = 0;
        for (int i = 0; i < n; ++i) {
            if (ids[i] >= 0)
                continue;
            const StrnRef ref = text.At(obs(i));
            unsigned slot = ref.Hash(0) & mask;
            while (table[slot] >= 0 && !text.At(obs(table[slot])).Equal(ref))
                slot = (slot + 1) & mask;
            if (table[slot] >= 0) {
                ids[i] = ids[table[slot]];
                --pending;
            } else if (2 * (used + 1) <= size || used == 0) {
                table[slot] = i;
                ++used;
                ids[i] = distinct++;
                --pending;
                if (distinct > limit)
                    return distinct;
            }
        }
    }
    return distinct;
}

int GroupByDistinctTexts(int n, int* index, unsigned char* marks, const StrnVector& key, int flags, int limit)
{
    if (n <= 0 || !index)
        return 0;
    std::vector<int> ids(static_cast<size_t>(n));
    constexpr int kTableLimit = 65536;
    const int distinct = DistinctTextIds(n, index, key, ids.data(), limit, kTableLimit);
    if (distinct > limit)
        return distinct;
    // One representative a text (its first occurrence); the ids are put in
    // the text order of their representatives. All empty texts share one
    // id, which goes first or last.
    std::vector<int> representative(static_cast<size_t>(distinct));
    for (int i = n - 1; i >= 0; --i)
        representative[static_cast<size_t>(ids[static_cast<size_t>(i)])] = index[i];
    std::vector<int> order(static_cast<size_t>(distinct));
    for (int d = 0; d < distinct; ++d)
        order[static_cast<size_t>(d)] = d;
    const TextAdapter<StrnVector> text{key};
    const bool descending = (flags & kKeyDescending) != 0;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int x = representative[static_cast<size_t>(a)];
        const int y = representative[static_cast<size_t>(b)];
        return descending ? text.Less(y, x) : text.Less(x, y);
    });
    auto isMissing = [&](int d) { return text.Missing(representative[static_cast<size_t>(d)]); };
    if (flags & kKeyMissingFirst)
        std::stable_partition(order.begin(), order.end(), isMissing);
    else
        std::stable_partition(order.begin(), order.end(), [&](int d) { return !isMissing(d); });
    std::vector<int> rank(static_cast<size_t>(distinct));
    for (int r = 0; r < distinct; ++r)
        rank[static_cast<size_t>(order[static_cast<size_t>(r)])] = r;
    std::vector<int> groupOf(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        groupOf[static_cast<size_t>(i)] = rank[static_cast<size_t>(ids[static_cast<size_t>(i)])];
    const std::vector<int> source(index, index + n);
    std::vector<int> counts(static_cast<size_t>(distinct));
    CountingSortByGroup(n, groupOf.data(), distinct, counts.data(), index, source.data(), marks);
    return distinct;
}
