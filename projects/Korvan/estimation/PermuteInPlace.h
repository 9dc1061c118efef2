#pragma once

// Element i of the n strided doubles receives the former element
// permutation[i] (a 0-based permutation), by following the permutation's
// cycles. The permutation serves as its own visited marks during the call
// and is left as it was.
void PermuteInPlace(int n, double* data, int stride, int* permutation);
