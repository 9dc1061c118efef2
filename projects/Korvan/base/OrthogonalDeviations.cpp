#include "OrthogonalDeviations.h"

#include <cmath>

#include "ErrorState.h"
#include "krvcommon.h"

void ForwardOrthogonalDeviations(DblVector& x, bool shift, const DblVector* factors)
{
    const int n = x.Length();
    if (n <= 0 || !x.HasValues())
        return;
    if (factors && factors->Length() < n) {
        SetError(16);
        return;
    }
    const double last = x[n - 1];
    bool inTrailingRun = !std::isnan(last);
    // laterSum holds the original values after position i; with `shift`
    // position i + 1 is overwritten only after it has been added there.
    double laterSum = last;
    for (int i = n - 2; i >= 0; --i) {
        const int m = n - 1 - i;
        const double value = x[i];
        inTrailingRun = inTrailingRun && value == last;
        double result;
        if (inTrailingRun) {
            result = 0.0;
        } else {
            const double c = factors ? (*factors)[m] : std::sqrt(static_cast<double>(m) / (m + 1));
            result = (value - laterSum / m) * c;
        }
        laterSum += value;
        x[shift ? i + 1 : i] = result;
    }
    x[shift ? 0 : n - 1] = kNaValue;
}
