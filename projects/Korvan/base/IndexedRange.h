#pragma once

// Vectors seen through an optional index vector (the observations of a
// sample), sorting with missing values last, permutations, row
// interchanges, in-place rotation and searches of sorted keys.
//
// An indexed position designates the element of a vector at the index
// vector's entry i (or at i itself without an index vector); two positions
// of the same vector and index vector form a range [begin, end).

#include <cstdint>
#include <utility>

#include "DblVector.h"
#include "IntVector.h"

template <class Vec>
struct IndexedPos {
    Vec* vector = nullptr;
    const IntVector* index = nullptr;
    int pos = 0;

    auto& operator*() const { return (*vector)[index ? (*index)[pos] : pos]; }
};

// Begin at position 0, end at the index vector's length (or the vector's
// length without one).
template <class Vec>
struct IndexedRange {
    IndexedRange(Vec& vector, const IntVector* index)
        : begin{&vector, index, 0}, end{&vector, index, index ? index->Length() : vector.Length()}
    {
    }
    int Length() const { return end.pos - begin.pos; }

    IndexedPos<Vec> begin;
    IndexedPos<Vec> end;
};

// The NA-last order: x before y when x is not NA and either y is NA or
// x < y (NA being every NaN and infinity). NA values, and equal values, are
// not ordered among themselves.
bool NaLastBefore(double x, double y);

// Sorts the range in place into NA-last order; the values move between the
// positions the range designates (the index vector is unchanged). Callers
// pass the range length as the depth budget. Introsort: ranges above 32
// elements are split by a three-way partition around a median-of-three
// pivot (a median of three medians above 40 elements), the budget becoming
// budget / 2 + budget / 4 after each split; a range whose budget is spent is
// heap-sorted; ranges of 32 or fewer are finished by insertion.
void SortNaLast(IndexedPos<DblVector> begin, IndexedPos<DblVector> end, int depthBudget);
void SortNaLast(IndexedRange<DblVector>& range);

// Exchanges the two designated elements.
void SwapIndexed(IndexedPos<DblVector> a, IndexedPos<DblVector> b);
void SwapIndexed(IndexedPos<IntVector> a, IndexedPos<IntVector> b);
// Copies [first, last) backwards onto the range that ends at destEnd;
// answers the new destination begin.
IndexedPos<DblVector> MoveBackwardIndexed(IndexedPos<DblVector> first, IndexedPos<DblVector> last,
                                          IndexedPos<DblVector> destEnd);
IndexedPos<IntVector> MoveBackwardIndexed(IndexedPos<IntVector> first, IndexedPos<IntVector> last,
                                          IndexedPos<IntVector> destEnd);

// Element i of the n strided ints receives the former element p[i],
// following the cycles of the 0-based permutation p, which serves as its
// own visited marks and is left as it was.
void ApplyPermutation(int n, int* array, int stride, int* p);

// For i = 0 ... n - 1, exchanges element q[i] with element i (q a zero-based
// pivot list as LU factorisation gives it); UndoInterchanges reverses it.
template <class T>
    requires(sizeof(T) == 8)
void ApplyInterchanges(int n, T* array, const int* q)
{
    for (int i = 0; i < n; ++i)
        std::swap(array[i], array[q[i]]);
}
template <class T>
    requires(sizeof(T) == 8)
void UndoInterchanges(int n, T* array, const int* q)
{
    for (int i = n - 1; i >= 0; --i)
        std::swap(array[i], array[q[i]]);
}

// Rotates n elements in place: with m = n - k for k >= 1 (a rotation to the
// right by k) or m = -k for k < 1 (to the left by -k), the result is the
// former elements m ... n - 1 followed by 0 ... m - 1. Nothing happens unless
// 0 < m < n. The workspace of w elements takes the smaller part when it
// fits, else the visited marks of a cycle walk ((n + 31) / 32 32-bit words);
// no memory is allocated.
void RotateInts(int n, int* array, int k, int w, int* workspace);
void RotateWords(int n, double* array, int k, int w, double* workspace);

// The position i with keys[order[i]] == key, keys through the order being
// ascending, or -1. Binary search above 15 elements, else a linear scan.
int FindSortedThroughOrder(int n, const int* order, const int* keys, int key);
// The position i with array[i x stride] == key over ascending values, or -1.
int FindSortedStrided(int n, const int* array, int stride, int key);
