#include "TrimmedMean.h"

#include <cmath>

#include "DblVector.h"
#include "IndexedRange.h"
#include "IntVector.h"
#include "Reductions.h"
#include "krvcommon.h"

double TrimmedMean(const DblVector& x, double p, const IntVector* list, int lag)
{
    if (!(p >= 0.0 && p < 50.0))
        return kNaValue;
    DblVector y = x.Shift(list, lag);
    if (!y.HasValues() || y.Length() == 0)
        return kNaValue;
    IndexedRange<DblVector> all(y, nullptr);
    SortNaLast(all);

    // Bisection for the first NA: the values before it are sorted, the NA
    // values all come after them.
    const double* v = y.Data();
    int lo = 0, hi = y.Length();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (ISNA(v[mid]))
            hi = mid;
        else
            lo = mid + 1;
    }
    const int n = lo;
    if (n == 0)
        return kNaValue;

    const double t = n * p / 100.0;
    int o = static_cast<int>(std::floor(t));
    const double u = t - o;
    if (n - 2 * o == 1)
        return v[o];
    double s = 0.0;
    if (u > 0.0) {
        s = (v[o] + v[n - o - 1]) * (1.0 - u);
        ++o;
    }
    s += VecSum(n - 2 * o, v + o, 1);
    return s / (n - n * p / 50.0);
}
