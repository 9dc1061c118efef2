// Sorting the rows of a dense matrix by up to three key columns.
//
// An index of the rows is sorted key by key: the first key sorts the whole
// index and records where runs of equal keys end; each later key sorts only
// inside those runs and splits them further. Within a run, rows whose key is
// NA (any NaN or infinity) go after the others and form one run of their
// own. Every sort is stable, so rows tied on all keys keep their former
// order unless the tie rule asks for the descending one. The finished index
// is applied to the rows as a permutation.

#include <algorithm>
#include <cstdint>

#include "DblMatrix.h"
#include "ErrorState.h"
#include "IntSorting.h"
#include "ScratchInts.h"
#include "krvcommon.h"

namespace {

constexpr int kErrIndexOutOfRange = 119;

// Sorts index[first .. last] by the key column and marks in `ends` the
// last position of each run of equal keys (and of the NA run).
void SortRun(int* index, uint8_t* ends, int first, int last, const double* keys, bool descending)
{
    int* begin = index + first;
    int* end = index + last + 1;
    int* missing = std::stable_partition(begin, end, [&](int row) { return !ISNA(keys[row]); });
    if (descending)
        std::stable_sort(begin, missing, [&](int a, int b) { return keys[a] > keys[b]; });
    else
        std::stable_sort(begin, missing, [&](int a, int b) { return keys[a] < keys[b]; });
    for (int* p = begin; p + 1 < missing; ++p) {
        if (keys[p[0]] != keys[p[1]])
            ends[p - index] = 1;
    }
    if (missing > begin && missing < end)
        ends[missing - 1 - index] = 1;
    ends[last] = 1;
}

} // namespace

void DblMatrix::SortRows(int key1, bool descending1, int key2, bool descending2, int key3, bool descending3, int tie)
{
    const int keys[3] = {key1, key2, key3};
    const bool descending[3] = {descending1, descending2, descending3};
    int keyCount = 0;
    while (keyCount < 3 && keys[keyCount] >= 0)
        ++keyCount;
    for (int k = 0; k < keyCount; ++k) {
        if (keys[k] >= m_cols) {
            if (ErrorCode() == 0)
                SetError(kErrIndexOutOfRange);
            return;
        }
    }
    const int n = m_rows;
    if (n < 2 || !m_data || keyCount == 0)
        return;
    ScratchInts indexScratch(n);
    ScratchInts endScratch((n + 3) / 4);
    if (!indexScratch || !endScratch || ErrorCode() != 0)
        return;
    int* index = indexScratch.Data();
    auto* ends = reinterpret_cast<uint8_t*>(endScratch.Data());
    for (int r = 0; r < n; ++r)
        index[r] = r;
    std::fill(ends, ends + n, uint8_t{0});
    ends[n - 1] = 1;

    // Calls visit(first, last) for every run the ends mark.
    auto forEachRun = [&](auto visit) {
        for (int first = 0, j = 0; j < n; ++j) {
            if (ends[j]) {
                visit(first, j);
                first = j + 1;
            }
        }
    };
    for (int k = 0; k < keyCount; ++k) {
        const double* column = Column(keys[k]);
        forEachRun([&](int first, int last) { SortRun(index, ends, first, last, column, descending[k]); });
    }
    if (tie < 0)
        forEachRun([&](int first, int last) { SortInts(last - first + 1, index + first, true); });

    IntVector order = IntVector::View(index, n);
    PermuteRows(order);
}
