#include "LinearTrend.h"

#include "krvcommon.h"

namespace {

// Calls f(t, value&) for each observation that has a number.
template <class F>
void ForEachValue(const DblVector& values, const IntVector* positions, F&& f)
{
    const int count = positions ? positions->Length() : values.Length();
    if (!values.HasValues())
        return;
    for (int i = 0; i < count; ++i) {
        const int t = positions ? (*positions)[i] : i;
        if (t < 0 || t >= values.Length())
            continue;
        double& x = values[t];
        if (!ISNA(x))
            f(t, x);
    }
}

} // namespace

bool LinearTrendFit(const DblVector& values, const IntVector* positions, double origin, double& intercept,
                    double& slope)
{
    intercept = slope = kNaValue;
    // Two passes about the means: the raw sums S_tt - S_t^2/N lose every
    // digit once t runs into the thousands.
    long n = 0;
    double sumT = 0.0, sumX = 0.0;
    ForEachValue(values, positions, [&](int t, double x) {
        ++n;
        sumT += t - origin;
        sumX += x;
    });
    if (n < 2 || ISNA(origin))
        return false;
    const double meanT = sumT / n, meanX = sumX / n;
    double stt = 0.0, stx = 0.0;
    ForEachValue(values, positions, [&](int t, double x) {
        const double dt = (t - origin) - meanT;
        stt += dt * dt;
        stx += dt * (x - meanX);
    });
    if (!(stt > 0.0))
        return false;
    slope = stx / stt;
    intercept = meanX - slope * meanT;
    return !ISNA(slope) && !ISNA(intercept);
}

void Detrend(DblVector& values, const IntVector* positions, double origin)
{
    double intercept = 0.0, slope = 0.0;
    if (!LinearTrendFit(values, positions, origin, intercept, slope))
        return;
    ForEachValue(values, positions, [&](int t, double& x) { x -= intercept + slope * (t - origin); });
}
