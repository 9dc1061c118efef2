#include "IntSorting.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr int kInsertionLimit = 16;

struct ByKey {
    const int* keys;
    bool operator()(int a, int b) const { return keys[a] < keys[b]; }
};

void InsertionSort(int* first, int* last, ByKey less)
{
    for (int* i = first + 1; i < last; ++i) {
        const int moving = *i;
        int* j = i;
        for (; j > first && less(moving, j[-1]); --j)
            *j = j[-1];
        *j = moving;
    }
}

void HeapSort(int* first, int* last, ByKey less)
{
    std::make_heap(first, last, less);
    std::sort_heap(first, last, less);
}

// Sorts [first, last) with `depth` halvings left before heap sort.
void IntroSort(int* first, int* last, int depth, ByKey less)
{
    while (last - first >= kInsertionLimit) {
        if (depth-- == 0) {
            HeapSort(first, last, less);
            return;
        }
        // Median of first, middle and last moved to the front as the pivot.
        int* mid = first + (last - first) / 2;
        int* back = last - 1;
        if (less(*mid, *first))
            std::swap(*mid, *first);
        if (less(*back, *first))
            std::swap(*back, *first);
        if (less(*back, *mid))
            std::swap(*back, *mid);
        std::swap(*first, *mid);
        const int pivot = *first;
        int* i = first + 1;
        int* j = back;
        for (;;) {
            while (less(*i, pivot))
                ++i;
            while (less(pivot, *j))
                --j;
            if (i >= j)
                break;
            std::swap(*i, *j);
            ++i;
            --j;
        }
        std::swap(*first, *j);
        // Recurse into the smaller side, loop on the larger.
        if (j - first < last - (j + 1)) {
            IntroSort(first, j, depth, less);
            first = j + 1;
        } else {
            IntroSort(j + 1, last, depth, less);
            last = j;
        }
    }
    InsertionSort(first, last, less);
}

int DepthBudget(int n)
{
    int depth = 0;
    for (unsigned m = static_cast<unsigned>(n); m > 1; m >>= 1)
        depth += 2;
    return depth;
}

} // namespace

void SortInts(int n, int* values, bool descending)
{
    if (n < 2)
        return;
    if (descending)
        std::sort(values, values + n, std::greater<int>());
    else
        std::sort(values, values + n);
}

void SortIntsByKey(int n, int* index, const int* keys, int flags)
{
    if (n < 2)
        return;
    IntroSort(index, index + n, DepthBudget(n), ByKey{keys});
    if (flags & 1)
        std::reverse(index, index + n);
}
