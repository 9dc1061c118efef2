#pragma once

// Sorting of int arrays: plain ascending or descending, and index arrays
// ordered by the int keys their entries point at.

// Sorts n ints ascending (descending when `descending` is set).
void SortInts(int n, int* values, bool descending);

// Reorders the n entries of `index` so that keys[index[0]] <= keys[index[1]]
// <= ...; with bit 0 of `flags` the finished order is reversed. Introsort:
// median-of-three quicksort, insertion sort below 16 entries (which keeps
// equal keys of a short run in their order), heap sort when the depth
// budget runs out.
void SortIntsByKey(int n, int* index, const int* keys, int flags);
