#pragma once

// Sorts n doubles in place, ascending or descending, every NaN (NA) behind
// the numbers in both directions; the infinities sort as numbers.
void SortDoublesNALast(double* values, int n, bool descending);
