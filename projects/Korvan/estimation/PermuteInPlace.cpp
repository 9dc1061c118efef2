#include "PermuteInPlace.h"

void PermuteInPlace(int n, double* data, int stride, int* permutation)
{
    auto at = [&](int i) -> double& { return data[static_cast<long>(i) * stride]; };
    // A visited entry is marked by storing -1 - p, undone at the end.
    for (int start = 0; start < n; ++start) {
        if (permutation[start] < 0)
            continue;
        const double first = at(start);
        int i = start;
        for (;;) {
            const int from = permutation[i];
            permutation[i] = -1 - from;
            if (from == start) {
                at(i) = first;
                break;
            }
            at(i) = at(from);
            i = from;
        }
    }
    for (int i = 0; i < n; ++i)
        permutation[i] = -1 - permutation[i];
}
