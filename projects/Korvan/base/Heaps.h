#pragma once

// Binary heaps on arrays of doubles, used as a max-heap / min-heap pair to
// keep a running median. The root is element 0; counting from 1, the
// children of element k are 2k and 2k + 1. In a max-heap no child exceeds
// its parent, in a min-heap no child is below it. Comparisons are ordered,
// so NaN values are not placed meaningfully.

// Adds x as element n (0-based) of a heap of n elements; the array must
// have room. A parent equal to x moves down below it.
void MaxHeapPush(int n, double* heap, double x);
void MinHeapPush(int n, double* heap, double x);

// Returns the root of a heap of n >= 1 elements and puts x in its place,
// sinking it to its position.
double MaxHeapReplaceTop(int n, double* heap, double x);
double MinHeapReplaceTop(int n, double* heap, double x);
