// The NaN values are set apart first (a stable partition keeps the others
// together), so the comparison sort only ever sees ordered numbers.
#include "SortDoublesNALast.h"

#include <algorithm>
#include <cmath>
#include <functional>

void SortDoublesNALast(double* values, int n, bool descending)
{
    if (!values || n < 2)
        return;
    double* const split = std::stable_partition(values, values + n, [](double v) { return !std::isnan(v); });
    if (descending)
        std::sort(values, split, std::greater<double>());
    else
        std::sort(values, split);
}
