#include "IndexedRange.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "krvcommon.h"

namespace {

// Elements of a range addressed by their position.
template <class Vec>
struct Positions {
    Vec* vector;
    const IntVector* index;

    auto& operator[](long p) const { return (*vector)[index ? (*index)[static_cast<int>(p)] : static_cast<int>(p)]; }
    void Swap(long a, long b) const { std::swap((*this)[a], (*this)[b]); }
};

using Doubles = Positions<DblVector>;

constexpr long kInsertionMax = 32;
constexpr long kNintherAbove = 40;

bool Before(const Doubles& s, long a, long b) { return NaLastBefore(s[a], s[b]); }

template <class Vec>
long MoveBackward(const Positions<Vec>& s, long first, long last, long destEnd)
{
    while (first != last)
        s[--destEnd] = s[--last];
    return destEnd;
}

void InsertionSort(const Doubles& s, long first, long last)
{
    for (long next = first + 1; next < last; ++next) {
        const double value = s[next];
        if (NaLastBefore(value, s[first])) {
            MoveBackward(s, first, next, next + 1);
            s[first] = value;
            continue;
        }
        long hole = next;
        for (long previous = hole - 1; NaLastBefore(value, s[previous]); --previous) {
            s[hole] = s[previous];
            hole = previous;
        }
        s[hole] = value;
    }
}

// Sifts the value down from `hole` in the max-heap [first, first + count).
void SiftDown(const Doubles& s, long first, long hole, long count, double value)
{
    const long top = hole;
    long child = 2 * hole + 2;
    for (; child < count; child = 2 * child + 2) {
        if (Before(s, first + child, first + child - 1))
            --child;
        s[first + hole] = s[first + child];
        hole = child;
    }
    if (child == count) {
        s[first + hole] = s[first + count - 1];
        hole = count - 1;
    }
    // Push back up towards the top.
    for (long parent = (hole - 1) / 2; hole > top && NaLastBefore(s[first + parent], value);
         parent = (hole - 1) / 2) {
        s[first + hole] = s[first + parent];
        hole = parent;
    }
    s[first + hole] = value;
}

void HeapSort(const Doubles& s, long first, long last)
{
    const long count = last - first;
    for (long hole = count / 2; hole-- > 0;)
        SiftDown(s, first, hole, count, s[first + hole]);
    for (long end = count - 1; end > 0; --end) {
        const double value = s[first + end];
        s[first + end] = s[first];
        SiftDown(s, first, 0, end, value);
    }
}

void Median3(const Doubles& s, long a, long b, long c)
{
    if (Before(s, b, a))
        s.Swap(a, b);
    if (Before(s, c, b)) {
        s.Swap(b, c);
        if (Before(s, b, a))
            s.Swap(a, b);
    }
}

// Leaves the median of first, mid and last (a median of three medians
// above 40 elements) at mid; last is inclusive.
void GuessMedian(const Doubles& s, long first, long mid, long last)
{
    const long count = last - first;
    if (count > kNintherAbove) {
        const long step = (count + 1) >> 3;
        const long twoSteps = step << 1;
        Median3(s, first, first + step, first + twoSteps);
        Median3(s, mid - step, mid, mid + step);
        Median3(s, last - twoSteps, last - step, last);
        Median3(s, first + step, mid, last - step);
    } else {
        Median3(s, first, mid, last);
    }
}

// Three-way partition around the guessed median: answers [pfirst, plast),
// the elements equivalent to the pivot, with the ones before it below and
// the ones after it above.
std::pair<long, long> Partition(const Doubles& s, long first, long last)
{
    const long mid = first + ((last - first) >> 1);
    GuessMedian(s, first, mid, last - 1);
    long pfirst = mid;
    long plast = pfirst + 1;
    while (first < pfirst && !Before(s, pfirst - 1, pfirst) && !Before(s, pfirst, pfirst - 1))
        --pfirst;
    while (plast < last && !Before(s, plast, pfirst) && !Before(s, pfirst, plast))
        ++plast;
    long gfirst = plast;
    long glast = pfirst;
    for (;;) {
        for (; gfirst < last; ++gfirst) {
            if (Before(s, pfirst, gfirst))
                continue;
            if (Before(s, gfirst, pfirst))
                break;
            if (plast != gfirst)
                s.Swap(plast, gfirst);
            ++plast;
        }
        for (; first < glast; --glast) {
            if (Before(s, glast - 1, pfirst))
                continue;
            if (Before(s, pfirst, glast - 1))
                break;
            if (--pfirst != glast - 1)
                s.Swap(pfirst, glast - 1);
        }
        if (glast == first && gfirst == last)
            return {pfirst, plast};
        if (glast == first) {
            // No room below: rotate the pivot run up.
            if (plast != gfirst)
                s.Swap(pfirst, plast);
            ++plast;
            s.Swap(pfirst, gfirst);
            ++pfirst;
            ++gfirst;
        } else if (gfirst == last) {
            // No room above: rotate the pivot run down.
            if (--glast != --pfirst)
                s.Swap(glast, pfirst);
            s.Swap(pfirst, --plast);
        } else {
            s.Swap(gfirst, --glast);
            ++gfirst;
        }
    }
}

void Sort(const Doubles& s, long first, long last, long budget)
{
    for (;;) {
        if (last - first <= kInsertionMax) {
            InsertionSort(s, first, last);
            return;
        }
        if (budget <= 0) {
            HeapSort(s, first, last);
            return;
        }
        const auto [pfirst, plast] = Partition(s, first, last);
        budget = (budget >> 1) + (budget >> 2);
        // The smaller side by recursion, the larger by the loop.
        if (pfirst - first < last - plast) {
            Sort(s, first, pfirst, budget);
            first = plast;
        } else {
            Sort(s, plast, last, budget);
            last = pfirst;
        }
    }
}

template <class T>
void Reverse(T* array, long first, long last)
{
    std::reverse(array + first, array + last);
}

// In-place rotation; see RotateInts.
template <class T>
void Rotate(int n, T* array, int k, int w, T* workspace)
{
    const long m = k >= 1 ? static_cast<long>(n) - k : -static_cast<long>(k);
    if (m <= 0 || m >= n)
        return;
    const long rest = n - m;
    // 1. The smaller part goes through the workspace.
    if (w >= m || w >= rest) {
        if (m <= rest && w >= m) {
            std::memcpy(workspace, array, sizeof(T) * m);
            std::memmove(array, array + m, sizeof(T) * rest);
            std::memcpy(array + rest, workspace, sizeof(T) * m);
        } else {
            std::memcpy(workspace, array + m, sizeof(T) * rest);
            std::memmove(array + rest, array, sizeof(T) * m);
            std::memcpy(array, workspace, sizeof(T) * rest);
        }
        return;
    }
    // 3. n a multiple of m: shift each residue class down by m.
    if (n % m == 0) {
        for (long r = 0; r < m; ++r) {
            const T saved = array[r];
            long x = r;
            for (; x + m < n; x += m)
                array[x] = array[x + m];
            array[x] = saved;
        }
        return;
    }
    // 2. A cycle walk with one visited bit per position kept in the
    // workspace, when it holds them; else three reversals.
    const long words = (static_cast<long>(n) + 31) / 32;
    if (static_cast<long>(sizeof(T)) * w < words * 4) {
        Reverse(array, 0, m);
        Reverse(array, m, n);
        Reverse(array, 0, n);
        return;
    }
    uint32_t* marks = reinterpret_cast<uint32_t*>(workspace);
    std::fill(marks, marks + words, 0u);
    auto visited = [&](long x) { return (marks[x / 32] >> (x % 32)) & 1u; };
    for (long start = 0; start < n; ++start) {
        if (visited(start))
            continue;
        const T saved = array[start];
        long x = start;
        for (;;) {
            marks[x / 32] |= 1u << (x % 32);
            long from = x + m;
            if (from >= n)
                from -= n;
            if (from == start) {
                array[x] = saved;
                break;
            }
            array[x] = array[from];
            x = from;
        }
    }
}

template <class Key>
int FindSorted(int n, int key, Key keyAt)
{
    if (n > 15) {
        int low = 0;
        int high = n;
        while (low < high) {
            const int middle = (low + high) / 2;
            const int value = keyAt(middle);
            if (value == key)
                return middle;
            if (value < key)
                low = middle + 1;
            else
                high = middle;
        }
        return -1;
    }
    for (int i = 0; i < n; ++i) {
        const int value = keyAt(i);
        if (value >= key)
            return value == key ? i : -1;
    }
    return -1;
}

} // namespace

bool NaLastBefore(double x, double y) { return !ISNA(x) && (ISNA(y) || x < y); }

void SortNaLast(IndexedPos<DblVector> begin, IndexedPos<DblVector> end, int depthBudget)
{
    Sort(Doubles{begin.vector, begin.index}, begin.pos, end.pos, depthBudget);
}

void SortNaLast(IndexedRange<DblVector>& range) { SortNaLast(range.begin, range.end, range.Length()); }

void SwapIndexed(IndexedPos<DblVector> a, IndexedPos<DblVector> b) { std::swap(*a, *b); }

void SwapIndexed(IndexedPos<IntVector> a, IndexedPos<IntVector> b) { std::swap(*a, *b); }

IndexedPos<DblVector> MoveBackwardIndexed(IndexedPos<DblVector> first, IndexedPos<DblVector> last,
                                          IndexedPos<DblVector> destEnd)
{
    destEnd.pos = static_cast<int>(
        MoveBackward(Positions<DblVector>{first.vector, first.index}, first.pos, last.pos, destEnd.pos));
    return destEnd;
}

IndexedPos<IntVector> MoveBackwardIndexed(IndexedPos<IntVector> first, IndexedPos<IntVector> last,
                                          IndexedPos<IntVector> destEnd)
{
    destEnd.pos = static_cast<int>(
        MoveBackward(Positions<IntVector>{first.vector, first.index}, first.pos, last.pos, destEnd.pos));
    return destEnd;
}

void ApplyPermutation(int n, int* array, int stride, int* p)
{
    // Pending entries are complemented (negative); each is restored when
    // its cycle passes it.
    for (int i = 0; i < n; ++i)
        p[i] = ~p[i];
    auto at = [&](long i) -> int& { return array[i * stride]; };
    for (int start = 0; start < n; ++start) {
        if (p[start] >= 0)
            continue;
        const int saved = at(start);
        int x = start;
        for (;;) {
            const int from = ~p[x];
            p[x] = from;
            // A malformed permutation ends its walk instead of running away.
            if (from == start || from < 0 || from >= n || p[from] >= 0) {
                at(x) = saved;
                break;
            }
            at(x) = at(from);
            x = from;
        }
    }
}

void RotateInts(int n, int* array, int k, int w, int* workspace) { Rotate(n, array, k, w, workspace); }

void RotateWords(int n, double* array, int k, int w, double* workspace) { Rotate(n, array, k, w, workspace); }

int FindSortedThroughOrder(int n, const int* order, const int* keys, int key)
{
    return FindSorted(n, key, [&](int i) { return keys[order[i]]; });
}

int FindSortedStrided(int n, const int* array, int stride, int key)
{
    return FindSorted(n, key, [&](int i) { return array[static_cast<long>(i) * stride]; });
}
