#include "IndexListSearch.h"

#include <algorithm>

#include "IndexLists.h"

int FindValue(const IntVector& list, int value, int from)
{
    const int n = list.Length();
    if (!list.HasValues())
        return std::max(n, 0);
    for (int i = std::max(from, 0); i < n; ++i)
        if (list[i] == value)
            return i;
    return n;
}

int NextNonZero(const IntVector& list, int from)
{
    const int n = list.Length();
    if (!list.HasValues())
        return std::max(n, 0);
    for (int i = std::max(from, 0); i < n; ++i)
        if (list[i] != 0)
            return i;
    return n;
}

void Select(const IntVector& list, IntVector& out, const IntVector* positions)
{
    if (!positions) {
        out = list.Clone();
        return;
    }
    IntVector result(positions->Length());
    if (result.HasValues() && positions->HasValues() && list.HasValues())
        for (int i = 0; i < positions->Length(); ++i)
            result[i] = list[(*positions)[i]];
    out = result;
}

int RangeExcept(IntVector& list, const IntVector& except, int first, int last)
{
    const int count = last >= first ? last - first + 1 : 0;
    if (!ReserveList(list, count))
        return 0;
    for (int i = 0; i < count; ++i)
        list[i] = first + i;
    if (except.HasValues())
        for (int k = 0; k < except.Length(); ++k) {
            const int v = except[k];
            if (v >= first && v <= last)
                list[v - first] = kMissingObservation;
        }
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (list[i] != kMissingObservation)
            list[kept++] = list[i];
    SetListLength(list, kept);
    return kept;
}

namespace {

// p[i] - i, the same for every entry of a stretch of consecutive numbers.
long long Diagonal(const IntVector& p, int i) { return static_cast<long long>(p[i]) - i; }

bool HasLag(const IntVector& p, int i, int lag)
{
    return i >= lag && static_cast<long long>(p[i]) - p[i - lag] == lag;
}

int ForwardRun(const IntVector& p, int& pos, int lag, int limit)
{
    const int n = p.Length();
    int i = std::max(pos, 0);
    if (lag > 0) {
        i = std::max(i, lag);
        while (i < n && !HasLag(p, i, lag))
            ++i;
    }
    pos = i;
    if (i >= n)
        return 0;
    const int end = limit < 0 || static_cast<long long>(i) + limit > n ? n : i + limit;
    int j = i + 1;
    while (j < end && Diagonal(p, j) == Diagonal(p, i))
        ++j;
    return j - i;
}

int BackwardRun(const IntVector& p, int& pos, int lag, int limit)
{
    const int n = p.Length();
    if (pos < 0 || n <= 0) {
        pos = 0;
        return 0;
    }
    int i = std::min(pos, n - 1);
    if (lag > 0)
        while (i >= lag && !HasLag(p, i, lag))
            --i;
    if (i < lag) {
        pos = 0;
        return 0;
    }
    const int d = limit < 0 ? 0 : static_cast<int>(std::max(0LL, static_cast<long long>(i) - lag - limit + 1));
    if (Diagonal(p, d) == Diagonal(p, i)) {
        pos = lag + d;
        return i - d - lag + 1;
    }
    int j = i - lag - 1;
    while (j > d && Diagonal(p, j) == Diagonal(p, i))
        --j;
    pos = lag + j + 1;
    return i - j - lag;
}

} // namespace

int ContiguousRun(const IntVector& list, int& pos, int lag, int limit, bool backward)
{
    if (!list.HasValues() || lag < 0) {
        pos = 0;
        return 0;
    }
    return backward ? BackwardRun(list, pos, lag, limit) : ForwardRun(list, pos, lag, limit);
}
